/*
 * Turns a decoded number into display text by the display kind its parameter has in Fields. Mode
 * and satellite texts come from tables indexed by the number less one, and the other kinds from
 * fixed words or the number formatters.
 */
#include "display_text.h"

#include "field_table.h"
#include "frame_format.h"
#include "number_text.h"

#include <array>

namespace orvanta {
namespace {

// 0xAAAA is 43690, less 65536 gives -21846, so the mark matches only as a signed value.
constexpr double FrameMarkValue = -21846; // AAAA as a 16-bit number

// The order is the mode number. The mode field's mask and divisor give 0 to 15, so 0 and 10 to 15
// find no entry.
constexpr std::array<std::string_view, 9> ModeTexts{
    "Mode 1: CW Beacon transmit per 6 minutes",
    "Mode 2: CW Beacon continously",
    "Mode 3: CW Beacon and Linear Transponder",
    "Mode 4: CW Beacon and Telemetry",
    "Mode 5: CW Beacon and Telemetry and Linear Transponder",
    "Mode 6: Inter-Satellite Link",
    "Mode 7: Testmode",
    "Mode 8: CW Beacon, Telemetry, Transponder, 2 Ch Heater",
    "Mode 9: CW Beacon, Telemetry, Transponder, 4 Ch Heater",
};

constexpr std::array<std::string_view, 6> SatelliteNames{
    "XW-2A (BJ1SB)", "XW-2B (BJ1SC)", "XW-2C (BJ1SD)",
    "XW-2D (BJ1SE)", "XW-2E (BJ1SF)", "XW-2F (BJ1SG)",
};
static_assert(SatelliteNames.size() == SatelliteLetters.size());

// Entry n-1 for a whole number n from 1 to the table's size, else nothing.
template <std::size_t N>
std::optional<std::string_view> Lookup(const std::array<std::string_view, N> &table, double v)
{
    // Comparing as doubles lets fractions, NaN and huge values match nothing, without converting v
    // to an integer, which is undefined when out of range.
    for (std::size_t i = 0; i < N; ++i) {
        if (v == static_cast<double>(i + 1)) {
            return table[i];
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string_view> ModeText(double v)
{
    return Lookup(ModeTexts, v);
}

std::optional<std::string_view> SatelliteName(double v)
{
    return Lookup(SatelliteNames, v);
}

std::optional<std::string> ValueText(int index, double v, std::string_view decimalSeparator)
{
    // This must come before Fields is indexed.
    if (index < 0 || index >= ParameterCount) {
        return std::nullopt;
    }
    switch (Fields[static_cast<std::size_t>(index)].display) {
    case DisplayKind::FrameMark:
        if (v == FrameMarkValue) {
            return "Telemetry";
        }
        return std::nullopt;
    case DisplayKind::Mode:
        if (const auto text = ModeText(v)) {
            return std::string(*text);
        }
        return std::nullopt;
    case DisplayKind::OkFail:
        return v == 0 ? "OK" : "FAIL";
    case DisplayKind::OnOff:
        // Any non-zero value counts as OFF: the battery discharge switch has mask 8 and no
        // divisor, so it arrives as 8, not 1.
        return v == 0 ? "ON" : "OFF";
    case DisplayKind::TwoDecimals:
        return TwoDecimalText(v, decimalSeparator);
    // A satellite shows as its number here; its name comes from SatelliteName.
    case DisplayKind::Satellite:
    case DisplayKind::Number:
        return GeneralNumberText(v, decimalSeparator);
    }
    return std::nullopt;
}

} // namespace orvanta
