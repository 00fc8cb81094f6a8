/*
 * Checks two readers that turn hexadecimal text into a signed 32-bit number; the second first
 * replaces certain letters by digits. Each table runs over narrow and over 32-bit characters, and
 * both forms must agree.
 */
#include "decoder/value_conversion.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string_view>

namespace orvanta {
namespace {

struct ConversionCase
{
    std::string_view text;
    std::int32_t expected;
};

TEST(HexToLong, ReadsHexWithPrefixesAndWidths)
{
    // Reading stops at the first character that is not a hex digit, so "1G" gives 1. Exactly four
    // digits are taken as a signed 16-bit value: AAAA is 43690 - 65536 = -21846, while the five
    // digits 0FFFF stay 65535. Nine digits give 0.
    const ConversionCase cases[] = {
        {"1F", 31},       {"0x1F", 31},
        {"0X1f", 31},     {"&H1F", 31},
        {"&h1f", 31},     {"", 0},
        {"0X", 0},        {"&H", 0},
        {"1G", 1},        {"G1", 0},
        {"O7", 0},        {"12", 18},
        {"AAAA", -21846}, {"FFFF", -1},
        {"7FFF", 32767},  {"8000", -32768},
        {"0", 0},         {"FFF", 4095},
        {"10000", 65536}, {"0FFFF", 65535},
        {"FFFFFFFF", -1}, {"7FFFFFFF", 2147483647},
        {"123456789", 0}, {"12 34", 0x12},
        {"-1", 0},        {"x1", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HexToLong(c.text), c.expected);
        // Copying char by char is a true widening only because the table is pure ASCII.
        const std::u32string wide(c.text.begin(), c.text.end());
        EXPECT_EQ(HexToLong(wide), c.expected);
    }
}

TEST(CutDigitsToValue, ReplacesCutNumberLettersBeforeReading)
{
    // The replacement comes before the prefix is looked for: TX1F becomes 0X1F and so 31. MTTT
    // becomes 8000, which is then signed like any four digits. Small letters are not replaced, so
    // t1 gives 0.
    const ConversionCase cases[] = {
        {"TT", 0},        {"RU", 0x12},     {"A5", 165},  {"IK", 0x57}, {"NM", 0x98},
        {"AAAA", -21846}, {"8000", -32768}, {"t1", 0},    {"VV", 0x33}, {"RTTT", 0x1000},
        {"KFFF", 0x7FFF}, {"MTTT", -32768}, {"TX1F", 31}, {"4G", 4},    {"6", 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CutDigitsToValue(c.text), c.expected);
        const std::u32string wide(c.text.begin(), c.text.end());
        EXPECT_EQ(CutDigitsToValue(wide), c.expected);
    }
}

TEST(CutDigitsToValue, NonAsciiCharacterStopsTheReading)
{
    EXPECT_EQ(CutDigitsToValue(std::u32string_view(U"1\u00B0")), 1);
    // A foreign character in front ends the reading at once; it is not skipped to reach the A.
    EXPECT_EQ(CutDigitsToValue(std::u32string_view(U"\u00C4A")), 0);
    EXPECT_EQ(CutDigitsToValue(std::string_view("1\xC2\xB0")), 1);
}

} // namespace
} // namespace orvanta
