/*
 * Holds the Morse symbols in one constant table, which is handed out whole as a span or searched
 * by character for a pattern.
 */
#include "cw/morse/morse_table.h"

#include <array>

namespace orvanta::cw {

namespace {

// The size must match the entries: a larger one would compile and leave symbols with character 0
// and an empty pattern at the end.
constexpr std::array<MorseSymbol, 53> Alphabet{{
    {'A', ".-"},      {'B', "-..."},   {'C', "-.-."},   {'D', "-.."},    {'E', "."},
    {'F', "..-."},    {'G', "--."},    {'H', "...."},   {'I', ".."},     {'J', ".---"},
    {'K', "-.-"},     {'L', ".-.."},   {'M', "--"},     {'N', "-."},     {'O', "---"},
    {'P', ".--."},    {'Q', "--.-"},   {'R', ".-."},    {'S', "..."},    {'T', "-"},
    {'U', "..-"},     {'V', "...-"},   {'W', ".--"},    {'X', "-..-"},   {'Y', "-.--"},
    {'Z', "--.."},    {'0', "-----"},  {'1', ".----"},  {'2', "..---"},  {'3', "...--"},
    {'4', "....-"},   {'5', "....."},  {'6', "-...."},  {'7', "--..."},  {'8', "---.."},
    {'9', "----."},   {'.', ".-.-.-"}, {',', "--..--"}, {'?', "..--.."}, {'/', "-..-."},
    {'=', "-...-"},   {'+', ".-.-."},  {'-', "-....-"}, {'(', "-.--."},  {')', "-.--.-"},
    {'\'', ".----."}, {'"', ".-..-."}, {':', "---..."}, {';', "-.-.-."}, {'@', ".--.-."},
    {'!', "-.-.--"},  {'&', ".-..."},  {'_', "..--.-"},
}};

} // namespace

std::span<const MorseSymbol> MorseAlphabet()
{
    return Alphabet;
}

std::string_view MorsePattern(char character)
{
    // Only a to z are folded, whatever the locale: 'q' becomes 'Q', while digits and signs pass
    // unchanged.
    const char upper = (character >= 'a' && character <= 'z')
                           ? static_cast<char>(character - 'a' + 'A')
                           : character;
    for (const MorseSymbol &symbol : MorseAlphabet()) {
        if (symbol.character == upper) {
            return symbol.pattern;
        }
    }
    // A character without an entry, such as a space, ends here, so callers must expect an empty
    // pattern.
    return {};
}

} // namespace orvanta::cw
