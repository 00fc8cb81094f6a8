/*
 * Checks the texts shown for decoded values, from plain number formatting up to the wording chosen
 * by field index. Each table row pairs an input with the exact text expected, and std::nullopt
 * stands for a value that has no text.
 */
#include "decoder/display_text.h"
#include "decoder/number_text.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace orvanta {
namespace {

struct NumberCase
{
    double value;
    const char *general; // with "."
    const char *twoDecimals;
};

// The general text carries at most 15 significant digits and no exponent. The two-decimal text
// rounds halves away from zero, as 0.125 and -0.125 show, and goes by the decimal digits rather
// than the exact double: 9.995 is stored slightly below that value, yet must give 10.00. A
// negative value that rounds to zero loses its sign.
TEST(NumberText, GeneralAndTwoDecimalTexts)
{
    const NumberCase cases[] = {
        {4.3, "4.3", "4.30"},
        {-64, "-64", "-64.00"},
        {0.25, "0.25", "0.25"},
        {0, "0", "0.00"},
        {5, "5", "5.00"},
        {-600, "-600", "-600.00"},
        {0.125, "0.125", "0.13"},
        {-0.125, "-0.125", "-0.13"},
        {0.091, "0.091", "0.09"},
        {1.3, "1.3", "1.30"},
        {0.005, "0.005", "0.01"},
        {0.004999, "0.004999", "0.00"},
        {0.0004, "0.0004", "0.00"},
        {-0.004, "-0.004", "0.00"},
        {9.995, "9.995", "10.00"},
        {99.999, "99.999", "100.00"},
        {-21846, "-21846", "-21846.00"},
        {1e-7, "0.0000001", "0.00"},
        {123456789012345678.0, "123456789012346000", "123456789012346000.00"},
        {1.0 / 3, "0.333333333333333", "0.33"},
        {76.70454545454545, "76.7045454545455", "76.70"},
        {std::nextafter(1318.125, 0.0), "1318.125", "1318.13"},
        {1023 * ((4.3 * 2.4) / 512), "20.61984375", "20.62"},
        {-0.0, "0", "0.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.general);
        EXPECT_EQ(GeneralNumberText(c.value), c.general);
        EXPECT_EQ(TwoDecimalText(c.value), c.twoDecimals);
    }
}

TEST(NumberText, UsesTheGivenSeparator)
{
    EXPECT_EQ(GeneralNumberText(4.3, ","), "4,3");
    EXPECT_EQ(GeneralNumberText(-64, ","), "-64");
    EXPECT_EQ(TwoDecimalText(-600, ","), "-600,00");
    EXPECT_EQ(TwoDecimalText(0.091, ","), "0,09");
    // The literal is split because a hex escape takes in any hex digits that follow, so a 5 right
    // after \xAB would become part of it.
    EXPECT_EQ(GeneralNumberText(0.5, "\xD9\xAB"), "0\xD9\xAB"
                                                  "5");
}

struct ValueCase
{
    int index;
    double value;
    std::optional<std::string> expected;
};

// The index selects the kind of text, so the same value can read differently: 1 is "FAIL" at index
// 14 and "OFF" at 46. Switch fields may hold their bit unshifted, hence 8 at index 9 and 4 at
// index 10 both read "OFF". Indices outside 0 to 47 give no text.
TEST(ValueText, ByDisplayKind)
{
    const ValueCase cases[] = {
        {0, -21846, "Telemetry"},
        {0, 4660, std::nullopt},
        {11, 2, "Mode 2: CW Beacon continously"},
        {11, 1, "Mode 1: CW Beacon transmit per 6 minutes"},
        {11, 9, "Mode 9: CW Beacon, Telemetry, Transponder, 4 Ch Heater"},
        {11, 0, std::nullopt},
        {11, 12, std::nullopt},
        {14, 0, "OK"},
        {14, 1, "FAIL"},
        {15, 1, "FAIL"},
        {9, 8, "OFF"},
        {9, 0, "ON"},
        {10, 4, "OFF"},
        {46, 1, "OFF"},
        {33, 0, "ON"},
        {44, 5, "5"},
        {44, 7, "7"},
        {8, 1.3, "1.30"},
        {8, 0.091, "0.09"},
        {12, -600, "-600.00"},
        {13, 0, "0.00"},
        {22, 76.70454545454545, "76.70"},
        {1, 4.3, "4.3"},
        {6, -64, "-64"},
        {47, 7.75, "7.75"},
        {-1, 1, std::nullopt},
        {48, 1, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " value " << c.value);
        EXPECT_EQ(ValueText(c.index, c.value), c.expected);
    }
    // The separator has to reach both numeric kinds, the general one and the one with two
    // decimals.
    EXPECT_EQ(ValueText(1, 4.3, ","), "4,3");
    EXPECT_EQ(ValueText(12, -600, ","), "-600,00");
}

TEST(SatelliteName, NamesSatellitesOneToSix)
{
    EXPECT_EQ(SatelliteName(1), "XW-2A (BJ1SB)");
    EXPECT_EQ(SatelliteName(5), "XW-2E (BJ1SF)");
    EXPECT_EQ(SatelliteName(6), "XW-2F (BJ1SG)");
    // The argument is a double, so 1.5 must be refused and not cut to satellite 1.
    for (const double v : {0.0, 7.0, 1.5, -1.0, 15.0}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(SatelliteName(v), std::nullopt);
    }
}

} // namespace
} // namespace orvanta
