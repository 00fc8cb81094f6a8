/*
 * Formats doubles as plain decimal text without an exponent, with a separator the caller chooses.
 * Both public functions first turn the value into 15 decimal digits and a power of ten, then place
 * the separator by string work alone, so what they cut or round is the decimal digits rather than
 * the binary value.
 */
#include "number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace orvanta {
namespace {

// Few enough digits to hide binary noise: 0.1 + 0.2 comes out as 0.3.
constexpr int SignificantDigits = 15;

// A finite double rounded to 15 significant digits: value = 0.digits * 10^(exponent + 1).
struct DecimalDigits
{
    bool negative = false;
    std::string digits; // exactly 15, the first non-zero unless the value is zero
    int exponent = 0;   // power of ten of the first digit
};

DecimalDigits ToDecimalDigits(double v)
{
    std::array<char, 64> buf{};
    const auto result = std::to_chars(buf.data(), buf.data() + buf.size(), v,
                                      std::chars_format::scientific, SignificantDigits - 1);
    const std::string_view text(buf.data(), static_cast<std::size_t>(result.ptr - buf.data()));
    DecimalDigits d;
    std::size_t pos = 0;
    if (text[pos] == '-') {
        d.negative = true;
        ++pos;
    }
    const std::size_t e = text.find('e');
    // 12.5 is written as 1.25000000000000e+01, which gives the digits 125 followed by twelve
    // zeros, and exponent 1.
    for (; pos < e; ++pos) {
        if (text[pos] != '.') {
            d.digits.push_back(text[pos]);
        }
    }
    // from_chars does not accept a plus sign, so it is stepped over; a minus is read as part of
    // the number.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                    d.exponent);
    return d;
}

std::string NonFiniteText(double v)
{
    if (std::isnan(v)) {
        return "NaN";
    }
    return v < 0 ? "-Infinity" : "Infinity";
}

bool AllZeros(std::string_view digits)
{
    return digits.find_first_not_of('0') == std::string_view::npos;
}

} // namespace

std::string GeneralNumberText(double v, std::string_view decimalSeparator)
{
    if (!std::isfinite(v)) {
        return NonFiniteText(v);
    }
    DecimalDigits d = ToDecimalDigits(v);
    const std::size_t lastNonZero = d.digits.find_last_not_of('0');
    // Only zero has no non-zero digit, so negative zero also becomes "0" without a sign.
    if (lastNonZero == std::string::npos) {
        return "0";
    }
    d.digits.resize(lastNonZero + 1);

    std::string out;
    if (d.negative) {
        out.push_back('-');
    }
    const int before = d.exponent + 1; // digits before the separator
    const auto count = static_cast<int>(d.digits.size());
    // The three cases by example: 0.05 has before -1 and gets one zero after the separator; 1200
    // has digits "12" and gets two zeros appended; 12.5 is split after "12".
    if (before <= 0) {
        out += '0';
        out += decimalSeparator;
        out.append(static_cast<std::size_t>(-before), '0');
        out += d.digits;
    } else if (before >= count) {
        out += d.digits;
        out.append(static_cast<std::size_t>(before - count), '0');
    } else {
        out.append(d.digits, 0, static_cast<std::size_t>(before));
        out += decimalSeparator;
        out.append(d.digits, static_cast<std::size_t>(before));
    }
    return out;
}

std::string TwoDecimalText(double v, std::string_view decimalSeparator)
{
    if (!std::isfinite(v)) {
        return NonFiniteText(v);
    }
    const DecimalDigits d = ToDecimalDigits(v);

    // Hundredths as a digit string: the digits down to the hundredths place,
    // rounded on the next digit.
    std::string hundredths;
    // Digits up to the units number exponent + 1, and two more reach the hundredths. A negative
    // count means the value is below 0.001 and shows as zero.
    const int keep = d.exponent + 3;
    if (keep >= 0) {
        const auto kept = static_cast<std::size_t>(keep);
        hundredths = d.digits.substr(0, std::min(kept, d.digits.size()));
        // Values from 1e13 up need more digits than the 15 available, so zeros fill the rest.
        hundredths.append(kept - hundredths.size(), '0');
        // Halves round away from zero on the decimal digits: 1.005 gives 1.01, although its binary
        // value lies just below.
        if (kept < d.digits.size() && d.digits[kept] >= '5') {
            auto it = hundredths.rbegin();
            // The carry runs through trailing nines: 9.999 keeps "999", turns to "000" and gains a
            // leading 1, giving 10.00.
            for (; it != hundredths.rend() && *it == '9'; ++it) {
                *it = '0';
            }
            if (it == hundredths.rend()) {
                hundredths.insert(hundredths.begin(), '1');
            } else {
                ++*it;
            }
        }
    }
    // Three digits guarantee one before the separator: 0.05 has only "5", padded to "005".
    if (hundredths.size() < 3) {
        hundredths.insert(0, 3 - hundredths.size(), '0');
    }

    std::string out;
    // A value that rounds to zero loses its sign, so -0.001 shows as 0.00.
    if (d.negative && !AllZeros(hundredths)) {
        out.push_back('-');
    }
    out.append(hundredths, 0, hundredths.size() - 2);
    out += decimalSeparator;
    out.append(hundredths, hundredths.size() - 2);
    return out;
}

} // namespace orvanta
