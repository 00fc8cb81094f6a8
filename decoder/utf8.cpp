#include "utf8.h"

#include <array>

namespace orvanta {
namespace {

constexpr bool IsContinuation(unsigned char b)
{
    return (b & 0xC0U) == 0x80U;
}

} // namespace

char32_t UpperCase(char32_t c)
{
    if (c < 0x80) {
        return UpperCaseAscii(static_cast<unsigned char>(c));
    }
    // Latin-1 lower-case letters sit 0x20 above their capitals, except the
    // division sign; sharp s and y-diaeresis have no one-character capital.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
        return c - 0x20;
    }
    return c;
}

char32_t NextCodePoint(std::string_view text, std::size_t &pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80U) {
        ++pos;
        return lead;
    }
    // The payload bits of the lead and the smallest code point, by the
    // sequence's size: shorter forms of a code point are invalid.
    constexpr std::array<unsigned, 5> LeadBits{0, 0, 0x1FU, 0x0FU, 0x07U};
    constexpr std::array<char32_t, 5> Minimum{0, 0, 0x80, 0x800, 0x10000};
    const std::size_t size = SequenceSize(lead);
    const std::size_t extra = size - 1;
    char32_t cp = lead & LeadBits[size];
    if (extra == 0 || pos + extra >= text.size()) {
        ++pos;
        return ReplacementCharacter;
    }
    for (std::size_t i = 1; i <= extra; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + i]);
        if (!IsContinuation(b)) {
            ++pos;
            return ReplacementCharacter;
        }
        cp = (cp << 6U) | (b & 0x3FU);
    }
    if (cp < Minimum[size] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return ReplacementCharacter;
    }
    pos += extra + 1;
    return cp;
}

void AppendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0U | (c >> 6U)));
        out.push_back(static_cast<char>(0x80U | (c & 0x3FU)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0U | (c >> 12U)));
        out.push_back(static_cast<char>(0x80U | ((c >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | (c & 0x3FU)));
    } else {
        out.push_back(static_cast<char>(0xF0U | (c >> 18U)));
        out.push_back(static_cast<char>(0x80U | ((c >> 12U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | ((c >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | (c & 0x3FU)));
    }
}

} // namespace orvanta
