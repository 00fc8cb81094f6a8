#pragma once

// Minimal UTF-8 reading and writing for pasted and logged text. Lengths and
// positions of telemetry lines count characters, not bytes; a byte that does
// not start a valid sequence counts as one character, U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace orvanta {

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

// Bytes a UTF-8 sequence starting with lead takes when valid; a byte that
// cannot start one is one character on its own.
constexpr std::size_t SequenceSize(unsigned char lead)
{
    if ((lead & 0xE0U) == 0xC0U) {
        return 2;
    }
    if ((lead & 0xF0U) == 0xE0U) {
        return 3;
    }
    return (lead & 0xF8U) == 0xF0U ? 4 : 1;
}

// An ASCII letter upper-cased; every other byte as it is. Branch-free, so
// that loops over whole lines vectorise.
constexpr unsigned char UpperCaseAscii(unsigned char byte)
{
    return static_cast<unsigned char>(byte -
                                      (static_cast<unsigned>(byte - 'a') < 26U ? 'a' - 'A' : 0));
}

// Upper-cases ASCII and Latin-1 letters, one character for one, so that a
// line keeps its length in characters.
char32_t UpperCase(char32_t c);

// The code point starting at text[pos]; advances pos past it.
char32_t NextCodePoint(std::string_view text, std::size_t &pos);

void AppendUtf8(std::string &out, char32_t c);

} // namespace orvanta
