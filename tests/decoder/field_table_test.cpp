/*
 * Checks how the characters of a frame become the array of parameter values, and the layout table
 * behind it. Tests build a frame with chosen characters at given positions, normalise it, decode
 * it and compare values by index. One full frame covers all the fields together; single-field
 * frames then pin down masks, signs, offsets and rounding.
 */
#include "decoder/field_table.h"
#include "decoder/telemetry_frame.h"
#include "tests/support/frame_builder.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace orvanta {
namespace {

// EXPECT_TRUE is used since the ASSERT macros return without a value and so cannot stand in a
// function that returns one. A rejected line is therefore reported, and decoding still runs.
std::array<double, ParameterCount> Decode(const std::string &line)
{
    NormalisedLine normalised;
    normalised.assign(line);
    EXPECT_TRUE(normalised.isFrame()) << line;
    std::array<double, ParameterCount> values{};
    DecodeValues(normalised, values);
    return values;
}

// Positions 15 to 86 of a frame chosen so that every field reads something
// distinct; the expected values are worked out by hand from the formulas.
constexpr std::string_view AllFields =
    "AAAA2B964C1EA5564A07A540CCA5C80F1B4000503C7F41FF03E8FFFF8000F3801274699F";

// In index order. For example AAAA is 43690, which as a signed 16-bit number is 43690 - 65536 =
// -21846, and 2B is 43 tenths, 4.3.
constexpr std::array<double, ParameterCount> AllFieldsExpected{
    -21846,
    4.3,
    150,
    3.32,
    286,
    3.3,
    22,
    15,
    0.091,
    8,
    0,
    9,
    0,
    16.4878125,
    1,
    0,
    0,
    1,
    0,
    1,
    200,
    1.5,
    76.70454545454545,
    0,
    -64,
    16,
    -4,
    63,
    1,
    255,
    1000,
    -1,
    -32768,
    1,
    7,
    0,
    3,
    1,
    0,
    0,
    0,
    18,
    7,
    4,
    6,
    9,
    1,
    7.75,
};

TEST(FieldTable, DecodesEveryFieldOfAFrame)
{
    ASSERT_EQ(AllFields.size(), 72U);
    const auto values = Decode(test::MakeFrame({{15, AllFields}}));
    for (int i = 0; i < ParameterCount; ++i) {
        SCOPED_TRACE(Fields[static_cast<std::size_t>(i)].caption);
        EXPECT_NEAR(values[static_cast<std::size_t>(i)],
                    AllFieldsExpected[static_cast<std::size_t>(i)], 1e-9);
    }
}

// Letters and digits pair up by place in the two strings, T for 0 up to N for 9. The digits 4 and
// 6 have no letter here and stay as they are.
TEST(FieldTable, CutNumberLettersDecodeLikeTheirDigits)
{
    std::string cut(AllFields);
    const std::string_view letters = "TRUVIKMN";
    const std::string_view digits = "01235789";
    // Changing only alternate characters leaves letters and digits mixed within one field.
    for (std::size_t i = 0; i < cut.size(); i += 2) { // every other character
        const auto at = digits.find(cut[i]);
        if (at != std::string_view::npos) {
            cut[i] = letters[at];
        }
    }
    // Guards against a comparison of two identical frames, which would prove nothing.
    ASSERT_NE(cut, AllFields);
    EXPECT_EQ(Decode(test::MakeFrame({{15, cut}})), Decode(test::MakeFrame({{15, AllFields}})));
}

struct EdgeCase
{
    const char *name;
    int position;
    std::string_view field;
    int index;
    double expected;
};

TEST(FieldTable, EdgeValues)
{
    // Battery current uses the low ten bits: D40 keeps 140, which is 320 counts, and 320 * 1.875 -
    // 600 = 0. The mode is four bits above the lowest two, so 3C gives 15. In 9F the top bit is
    // the enable flag and the low five bits, 31, are quarters: 7.75. Reading stops at a junk
    // character, so 1G is 1, not 16.
    const EdgeCase cases[] = {
        {"frame mark AAAA", 15, "AAAA", 0, -21846},
        {"frame mark 7FFF", 15, "7FFF", 0, 32767},
        {"frame mark 8000", 15, "8000", 0, -32768},
        {"battery current zero", 36, "140", 12, 0},
        {"battery current 000", 36, "000", 12, -600},
        {"battery current ignores bits above ten", 36, "D40", 12, 0},
        {"pack temperature 40", 49, "40", 23, 0},
        {"pack temperature 00", 49, "00", 23, -64},
        {"recon enable 9F", 85, "9F", 46, 1},
        {"packets 9F", 85, "9F", 47, 7.75},
        {"recon enable 1F", 85, "1F", 46, 0},
        {"packets 1F", 85, "1F", 47, 7.75},
        {"junk first reads 0", 19, "G1", 1, 0},
        {"junk second reads the digit before", 21, "1G", 2, 1},
        {"discharge switch keeps its bit", 35, "8", 9, 8},
        {"charge switch keeps its bit", 35, "4", 10, 4},
        {"mode 2", 35, "08", 11, 2},
        {"mode 15", 35, "3C", 11, 15},
        {"CRC bit", 41, "2", 14, 1},
        {"instruction bit", 41, "1", 15, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto values = Decode(test::MakeFrame({{c.position, c.field}}));
        EXPECT_EQ(values[static_cast<std::size_t>(c.index)], c.expected);
    }
}

TEST(FieldTable, ExtremeFractionalValuesComeOutAsComputed)
{
    // 3FF: the order of operations gives the double just below 1318.125.
    const auto battery = Decode(test::MakeFrame({{36, "3FF"}}))[12];
    EXPECT_LT(battery, 1318.125);
    // Exact equality is intended: regrouping the arithmetic could give 1318.125 itself and fail
    // here.
    EXPECT_EQ(battery, std::nextafter(1318.125, 0.0));

    // FFF: 1023 times the factor, up to the last bit of the product.
    const auto output = Decode(test::MakeFrame({{39, "FFF"}}))[13];
    // The low two bits of the three digits are the flags checked below, so FFF leaves 1023 for the
    // value.
    EXPECT_DOUBLE_EQ(output, 1023 * 0.02015625);
    const auto flags = Decode(test::MakeFrame({{39, "FFF"}}));
    EXPECT_EQ(flags[14], 1);
    EXPECT_EQ(flags[15], 1);
}

TEST(FieldTable, UnitsAreBlankOrEmptyAsLaidOut)
{
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        SCOPED_TRACE(i);
        // A single blank and an empty unit are distinct. Indices in neither group, 1 to 8, 12, 13
        // and 20 to 28, need a visible unit.
        const bool singleBlank = (i >= 9 && i <= 11) || i >= 40;
        const bool empty = i == 0 || (i >= 14 && i <= 19) || (i >= 29 && i <= 39);
        if (singleBlank) {
            EXPECT_EQ(Fields[i].unit, " ");
        } else if (empty) {
            EXPECT_EQ(Fields[i].unit, "");
        } else {
            EXPECT_NE(Fields[i].unit.find_first_not_of(' '), std::string_view::npos);
        }
        // Positions count from 1, so a two-character field at 85 ends at 86, the last one allowed.
        EXPECT_LE(Fields[i].start + Fields[i].length - 1, 86);
        EXPECT_GE(Fields[i].start, 15);
    }
}

} // namespace
} // namespace orvanta
