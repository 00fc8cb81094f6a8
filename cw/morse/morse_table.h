#pragma once

// The International Morse code: characters and their element patterns, a
// pattern written as '.' for a dot and '-' for a dash.

#include <span>
#include <string_view>

namespace orvanta::cw {

struct MorseSymbol
{
    char character = 0;       // upper case
    std::string_view pattern; // e.g. "-..." for 'B'
};

// Every symbol the decoder can read, letters and digits first.
[[nodiscard]] std::span<const MorseSymbol> MorseAlphabet();

// The pattern of a character (either case); empty when it has none.
[[nodiscard]] std::string_view MorsePattern(char character);

} // namespace orvanta::cw
