#pragma once

// Minimal UTF-8 reading and writing for pasted and logged text. Lengths and
// positions of telemetry lines count characters, not bytes; a byte that does
// not start a valid sequence counts as one character, U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace orvanta {

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

// The code point starting at text[pos]; advances pos past it.
char32_t NextCodePoint(std::string_view text, std::size_t &pos);

void AppendUtf8(std::string &out, char32_t c);

// Valid UTF-8 with every invalid byte replaced by U+FFFD.
std::string ToValidUtf8(std::string_view text);

} // namespace orvanta
