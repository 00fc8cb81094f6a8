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
// From here up, 15-digit numbers are plain and doubles have their full
// precision; below, the general path decides.
constexpr double SmallestPlainNumber = 1e-4;

constexpr std::size_t MaxSignificantDigits = 15;

std::size_t SignificantDigits(std::string_view fixedText)
{
    std::size_t count = 0;
    bool leading = true;
    for (const char c : fixedText) {
        if (c >= '1' && c <= '9') {
            leading = false;
        }
        if (c >= '0' && c <= '9' && !leading) {
            ++count;
        }
    }
    return count;
}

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
        if (std::abs(v) < WholeNumberLimit && std::abs(v) >= SmallestPlainNumber) {
            // The shortest text that reads back as v: when it has at most 15
            // significant digits it is the 15-digit rounding too, as no other
            // 15-digit number lies that close to v.
            const auto result = std::to_chars(out, out + MaxCellText, v, std::chars_format::fixed);
            if (SignificantDigits(std::string_view(
                    out, static_cast<std::size_t>(result.ptr - out))) <= MaxSignificantDigits) {
                return result.ptr;
            }
            // Otherwise rounded to 15 digits, in plain notation unless the
            // exponent is very small; those rare cases take the general path.
            const auto rounded =
                std::to_chars(out, out + MaxCellText, v, std::chars_format::general, 15);
            if (std::memchr(out, 'e', static_cast<std::size_t>(rounded.ptr - out)) == nullptr) {
                return rounded.ptr;
            }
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
