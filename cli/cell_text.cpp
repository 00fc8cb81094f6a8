#include "cell_text.h"

#include "decoder/display_text.h"
#include "decoder/field_table.h"
#include "decoder/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace orvanta::cli {
namespace {

constexpr double FrameMarkValue = -21846; // AAAA as a 16-bit number
// Whole numbers below this have at most 15 digits: exact in the general text.
constexpr double WholeNumberLimit = 1e15;

char *Copy(char *out, std::string_view text)
{
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

} // namespace

char *WriteGeneralNumber(char *out, double v)
{
    if (v == 0) {
        *out = '0'; // negative zero too, as the general text has no sign for 0
        return out + 1;
    }
    if (std::isfinite(v)) {
        if (std::abs(v) < WholeNumberLimit && v == std::trunc(v)) {
            return std::to_chars(out, out + MaxCellText, static_cast<std::int64_t>(v)).ptr;
        }
        // Fifteen significant digits without trailing zeros, in plain
        // notation unless the exponent is very small or large; those rare
        // cases take the general path below.
        const auto result =
            std::to_chars(out, out + MaxCellText, v, std::chars_format::general, 15);
        if (std::memchr(out, 'e', static_cast<std::size_t>(result.ptr - out)) == nullptr) {
            return result.ptr;
        }
    }
    return Copy(out, GeneralNumberText(v));
}

std::optional<char *> WriteDisplayText(char *out, int index, double v)
{
    if (index < 0 || index >= ParameterCount) {
        return std::nullopt;
    }
    switch (Fields[static_cast<std::size_t>(index)].display) {
    case DisplayKind::FrameMark:
        if (v == FrameMarkValue) {
            return Copy(out, "Telemetry");
        }
        return std::nullopt;
    case DisplayKind::Mode:
        if (const auto text = ModeText(v)) {
            return Copy(out, *text);
        }
        return std::nullopt;
    case DisplayKind::OkFail:
        return Copy(out, v == 0 ? "OK" : "FAIL");
    case DisplayKind::OnOff:
        return Copy(out, v == 0 ? "ON" : "OFF");
    case DisplayKind::TwoDecimals:
        return Copy(out, TwoDecimalText(v));
    case DisplayKind::Satellite:
    case DisplayKind::Number:
        return WriteGeneralNumber(out, v);
    }
    return std::nullopt;
}

} // namespace orvanta::cli
