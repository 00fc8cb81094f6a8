/*
 * Both readers run through one parser, ReadHex, which walks the text once and looks each character
 * up in a table built at compile time. The two tables differ only in the cut letters, so prefixes,
 * length limits and sign rules are the same for both. Byte and char32_t text use the same
 * templates and therefore agree on ASCII. No state is kept between calls.
 */
#include "value_conversion.h"

#include "frame_format.h"

#include <array>
#include <type_traits>

namespace orvanta {
namespace {

constexpr int NotADigit = -1;
constexpr std::size_t AsciiSize = 128;

using DigitTable = std::array<std::int8_t, AsciiSize>;

// The value of each ASCII character as a hexadecimal digit, either case; with
// cutLetters also the cut-number letters (upper case only) as their digits.
constexpr DigitTable MakeDigitTable(bool cutLetters)
{
    DigitTable table{};
    for (std::size_t c = 0; c < AsciiSize; ++c) {
        // The zeroed entries would otherwise read as the digit 0, so each one is marked before the
        // real digits go in.
        table[c] = NotADigit;
    }
    for (std::size_t d = 0; d < 10; ++d) {
        table['0' + d] = static_cast<std::int8_t>(d);
    }
    for (std::size_t d = 0; d < 6; ++d) {
        table['A' + d] = static_cast<std::int8_t>(10 + d);
        table['a' + d] = static_cast<std::int8_t>(10 + d);
    }
    if (cutLetters) {
        for (const CutNumber &cut : CutNumbers) {
            table[static_cast<std::size_t>(cut.letter)] = static_cast<std::int8_t>(cut.digit);
        }
    }
    return table;
}

constexpr DigitTable HexDigits = MakeDigitTable(false);
constexpr DigitTable CutDigits = MakeDigitTable(true);

template <typename Char> int DigitValue(const DigitTable &table, Char c)
{
    // Byte 0xC3 becomes 195 even where char is signed, so the one comparison below keeps all
    // non-ASCII characters from indexing the table.
    const auto code = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Char>>(c));
    return code < AsciiSize ? table[code] : NotADigit;
}

// "0x" or "&H", either case. A character whose digit value is 0 is "0", or
// the cut letter T that stands for it.
template <typename Char> bool HasHexPrefix(const DigitTable &table, Char first, Char second)
{
    return (DigitValue(table, first) == 0 && (second == 'x' || second == 'X')) ||
           (first == '&' && (second == 'h' || second == 'H'));
}

template <typename Char>
std::int32_t ReadHex(const DigitTable &table, std::basic_string_view<Char> text)
{
    std::size_t pos = 0;
    if (text.size() >= 2 && HasHexPrefix(table, text[0], text[1])) {
        pos = 2;
    }
    std::uint32_t bits = 0;
    int digits = 0;
    for (; pos < text.size(); ++pos) {
        const int d = DigitValue(table, text[pos]);
        if (d == NotADigit) {
            break;
        }
        // Leading zeros count as digits: 000000001 has nine and gives 0, not 1.
        if (++digits > 8) {
            return 0;
        }
        bits = (bits << 4U) | static_cast<std::uint32_t>(d);
    }
    if (digits == 0) {
        return 0;
    }
    // The number of digits decides the sign, not the value: FFFF gives -1, while 0FFFF has five
    // digits and gives 65535.
    if (digits <= 4) {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
    }
    return static_cast<std::int32_t>(bits);
}

} // namespace

std::int32_t HexToLong(std::string_view text)
{
    return ReadHex(HexDigits, text);
}

std::int32_t HexToLong(std::u32string_view text)
{
    return ReadHex(HexDigits, text);
}

std::int32_t CutDigitsToValue(std::string_view text)
{
    return ReadHex(CutDigits, text);
}

std::int32_t CutDigitsToValue(std::u32string_view text)
{
    return ReadHex(CutDigits, text);
}

} // namespace orvanta
