#include "value_conversion.h"

namespace orvanta {
namespace {

constexpr int NotADigit = -1;

constexpr int HexDigitValue(char32_t c)
{
    if (c >= U'0' && c <= U'9') {
        return static_cast<int>(c - U'0');
    }
    if (c >= U'A' && c <= U'F') {
        return static_cast<int>(c - U'A') + 10;
    }
    if (c >= U'a' && c <= U'f') {
        return static_cast<int>(c - U'a') + 10;
    }
    return NotADigit;
}

constexpr char32_t UpperAscii(char32_t c)
{
    return (c >= U'a' && c <= U'z') ? c - (U'a' - U'A') : c;
}

constexpr char32_t CutLetterDigit(char32_t c)
{
    switch (c) {
    case U'T':
        return U'0';
    case U'R':
        return U'1';
    case U'U':
        return U'2';
    case U'V':
        return U'3';
    case U'I':
        return U'5';
    case U'K':
        return U'7';
    case U'M':
        return U'8';
    case U'N':
        return U'9';
    default:
        return c;
    }
}

template <typename CharAt> std::int32_t ReadHex(std::size_t size, CharAt charAt)
{
    std::size_t pos = 0;
    if (size >= 2) {
        const char32_t first = UpperAscii(charAt(0));
        const char32_t second = UpperAscii(charAt(1));
        if ((first == U'0' && second == U'X') || (first == U'&' && second == U'H')) {
            pos = 2;
        }
    }
    std::uint32_t bits = 0;
    int digits = 0;
    for (; pos < size; ++pos) {
        const int d = HexDigitValue(charAt(pos));
        if (d == NotADigit) {
            break;
        }
        if (++digits > 8) {
            return 0;
        }
        bits = (bits << 4U) | static_cast<std::uint32_t>(d);
    }
    if (digits == 0) {
        return 0;
    }
    if (digits <= 4) {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
    }
    return static_cast<std::int32_t>(bits);
}

} // namespace

std::int32_t HexToLong(std::string_view text)
{
    return ReadHex(text.size(), [text](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(text[i]));
    });
}

std::int32_t HexToLong(std::u32string_view text)
{
    return ReadHex(text.size(), [text](std::size_t i) { return text[i]; });
}

std::int32_t CutDigitsToValue(std::string_view text)
{
    return ReadHex(text.size(), [text](std::size_t i) {
        return CutLetterDigit(static_cast<char32_t>(static_cast<unsigned char>(text[i])));
    });
}

std::int32_t CutDigitsToValue(std::u32string_view text)
{
    return ReadHex(text.size(), [text](std::size_t i) { return CutLetterDigit(text[i]); });
}

} // namespace orvanta
