#include "cell_text.h"

#include "decoder/display_text.h"
#include "decoder/field_table.h"
#include "decoder/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace orvanta::cli {
namespace {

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

// 10^0 to 10^19: exact as doubles, and as 64-bit integers.
constexpr std::array<double, 20> PowersOfTen = [] {
    std::array<double, 20> powers{};
    double p = 1;
    for (double &power : powers) {
        power = p;
        p *= 10;
    }
    return powers;
}();

char *WriteScaled(char *out, bool negative, std::uint64_t digits, std::size_t places);

// A value that is not whole, 1e-4 <= |v| < 1e15, as the decimal with the
// fewest places that reads back as v, when one with at most 15 significant
// digits exists; nullptr otherwise. Such a decimal is the 15-digit rounding
// too, as no other 15-digit number lies that close to v. The values of the
// field formulas are mostly a whole number over a power of ten, found in a
// place or two, which is much cheaper than the general shortest conversion.
char *WriteShortDecimal(char *out, double v)
{
    const double a = std::abs(v);
    for (std::size_t places = 1; places < PowersOfTen.size(); ++places) {
        const double scaled = a * PowersOfTen[places];
        if (scaled >= WholeNumberLimit) {
            return nullptr; // more than 15 significant digits
        }
        // Below 2^52 adding one half rounds to the nearest; a near-half that
        // rounds the wrong way fails the exactness test below and falls back.
        const auto digits =
            static_cast<std::uint64_t>(scaled + 0.5); // NOLINT(bugprone-incorrect-roundings)
        // Both exact, so the quotient is the correctly rounded decimal.
        if (static_cast<double>(digits) / PowersOfTen[places] != a) {
            continue;
        }
        return WriteScaled(out, v < 0, digits, places);
    }
    return nullptr;
}

// Writes digits / 10^places in plain notation without trailing zeros.
char *WriteScaled(char *out, bool negative, std::uint64_t digits, std::size_t places)
{
    if (negative) {
        *out++ = '-';
    }
    const auto unit = static_cast<std::uint64_t>(PowersOfTen[places]);
    out = std::to_chars(out, out + MaxCellText, digits / unit).ptr;
    std::uint64_t fraction = digits % unit;
    if (fraction == 0) {
        return out;
    }
    *out++ = '.';
    char *const first = out;
    out += places;
    for (char *p = out; p != first;) {
        *--p = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    while (out[-1] == '0') {
        --out;
    }
    return out;
}

// 1e-4 <= |v| < 1e15 rounded to 15 significant digits, from v scaled by a
// power of ten into [1e14, 1e15). The scaled double errs from the exact
// product by half its ulp at most, while its distance to the next half,
// unless zero, is a whole number of ulps: so it rounds the same way as the
// exact product. Only an exact half, or a product on the range's edge, is
// left (nullptr) to the exact conversion.
char *WriteFifteenDigits(char *out, double v)
{
    constexpr double Lowest = 1e14;
    const double a = std::abs(v);
    for (std::size_t places = 0; places < PowersOfTen.size(); ++places) {
        const double scaled = a * PowersOfTen[places];
        if (scaled < Lowest) {
            continue;
        }
        if (scaled == Lowest || scaled >= WholeNumberLimit) {
            return nullptr;
        }
        const auto below = static_cast<std::uint64_t>(scaled);
        const double aboveHalf = scaled - static_cast<double>(below) - 0.5; // exact
        if (aboveHalf == 0) {
            return nullptr;
        }
        return WriteScaled(out, v < 0, below + (aboveHalf > 0 ? 1 : 0), places);
    }
    return nullptr;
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
        if (std::abs(v) < WholeNumberLimit) {
            const auto whole = static_cast<std::int64_t>(v);
            if (static_cast<double>(whole) == v) {
                return std::to_chars(out, out + MaxCellText, whole).ptr;
            }
        }
        if (std::abs(v) < WholeNumberLimit && std::abs(v) >= SmallestPlainNumber) {
            if (char *end = WriteShortDecimal(out, v)) {
                return end;
            }
            // No decimal of at most 15 significant digits reads back as v:
            // the text is its 15-digit rounding.
            if (char *end = WriteFifteenDigits(out, v)) {
                return end;
            }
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

GeneralNumberCache::GeneralNumberCache(std::size_t columns) : m_slots(columns * SlotsPerColumn) {}

char *GeneralNumberCache::write(char *out, std::size_t column, double v)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    // Fibonacci hashing: the top bits of the product mix every bit of v.
    constexpr std::uint64_t Golden = 0x9E3779B97F4A7C15ULL;
    constexpr unsigned SlotBits = 9; // 512 slots
    static_assert(SlotsPerColumn == std::size_t{1} << SlotBits);
    Slot &slot = m_slots[column * SlotsPerColumn + ((bits * Golden) >> (64U - SlotBits))];
    if (slot.size != 0 && slot.bits == bits) {
        std::memcpy(out, slot.text.data(), SlotText);
        return out + slot.size;
    }
    char *const end = WriteGeneralNumber(out, v);
    const auto size = static_cast<std::size_t>(end - out);
    if (size <= SlotText) {
        slot.bits = bits;
        slot.size = static_cast<std::uint8_t>(size);
        std::memcpy(slot.text.data(), out, size);
    }
    return end;
}

std::optional<char *> WriteDisplayText(char *out, int index, double v)
{
    // Plain numbers are most cells: written directly. Every other text is
    // the window's own.
    if (index >= 0 && index < ParameterCount) {
        const DisplayKind kind = Fields[static_cast<std::size_t>(index)].display;
        if (kind == DisplayKind::Number || kind == DisplayKind::Satellite) {
            return WriteGeneralNumber(out, v);
        }
    }
    if (const auto text = ValueText(index, v)) {
        return Copy(out, *text);
    }
    return std::nullopt;
}

} // namespace orvanta::cli
