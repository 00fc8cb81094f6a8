/*
 * Checks the two forms of time a line can carry, a UTC time and an offset from the start, along
 * with reading a start time from a recording's file name. Texts made by the two writers are also
 * passed to IsLineTime, so writers and recogniser must accept the same shapes. Out-of-range and
 * NaN inputs must still give a well-formed text, whereas an unsuitable file name gives
 * std::nullopt.
 */
#include "decoder/line_time.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {
namespace {

// Unix seconds of whole UTC times, as the calendar gives them.
constexpr double Dec13At10 = 1797156000.0;    // 2026-12-13T10:00:00Z
constexpr double LeapDayLast = 1709251199.0;  // 2024-02-29T23:59:59Z
constexpr double YearEndLast = 1798761599.0;  // 2026-12-31T23:59:59Z
// The last whole second that a four-digit year can express; later times are held at its final
// tenth.
constexpr double LastOf9999 = 253402300799.0; // 9999-12-31T23:59:59Z
constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

// Shared by both writer tests; seconds counts from the Unix epoch in one and from the start of the
// recording in the other.
struct TextCase
{
    const char *name;
    double seconds;
    std::string expected;
};

TEST(UtcTimeText, WritesTheCalendarTimeCutToTheTenth)
{
    // Tenths are cut downwards, also before the epoch: -0.05 belongs to the last tenth of 1969,
    // where cutting towards zero would give 1970. Times outside the years 0 to 9999 are held at
    // the nearest end, and NaN reads as the epoch.
    const std::vector<TextCase> cases = {
        {"epoch", 0.0, "1970-01-01T00:00:00.0Z"},
        {"a beacon", Dec13At10 + 5.2, "2026-12-13T10:00:05.2Z"},
        {"leap day", LeapDayLast + 0.95, "2024-02-29T23:59:59.9Z"},
        {"day after the leap day", LeapDayLast + 1.0, "2024-03-01T00:00:00.0Z"},
        {"end of year", YearEndLast + 0.99, "2026-12-31T23:59:59.9Z"},
        {"new year", YearEndLast + 1.0, "2027-01-01T00:00:00.0Z"},
        {"cut, never rounded up", Dec13At10 + 59.99, "2026-12-13T10:00:59.9Z"},
        {"half a tenth cut", Dec13At10 + 0.25, "2026-12-13T10:00:00.2Z"},
        {"just before the epoch", -0.05, "1969-12-31T23:59:59.9Z"},
        {"beyond year 9999", 1e300, "9999-12-31T23:59:59.9Z"},
        {"last tenth of 9999", LastOf9999 + 0.9, "9999-12-31T23:59:59.9Z"},
        {"before year 0", -1e300, "0000-01-01T00:00:00.0Z"},
        {"not a number", NotANumber, "1970-01-01T00:00:00.0Z"},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UtcTimeText(c.seconds), c.expected);
        EXPECT_TRUE(IsLineTime(c.expected));
    }
}

// Every tenth of a long day reads back as itself: seconds made by adding
// tenths to a start never fall a tenth short.
TEST(UtcTimeText, EveryTenthOfADayIsItself)
{
    // A step of 7 shares no factor with 10, so all ten final digits come up without trying each of
    // the 864000 tenths. Near 1.8e9 doubles lie about 2.4e-7 apart, so a sum can fall just below
    // its tenth, and a bare cut would then show the tenth before.
    for (int tenth = 0; tenth < 864000; tenth += 7) {
        const std::string text = UtcTimeText(Dec13At10 + tenth / 10.0);
        // The text ends in the tenth and then Z, so the tenth is the last character but one.
        ASSERT_EQ(text[text.size() - 2], static_cast<char>('0' + tenth % 10)) << text;
    }
}

TEST(OffsetTimeText, WritesHoursMinutesSecondsAndTenths)
{
    // In doubles 0.7 + 0.1 is slightly under 0.8 yet must read .8, while 83.49 must stay at .4:
    // the allowance for rounding error has to be far smaller than a hundredth. Hours grow past two
    // digits as needed, 360000 / 3600 = 100, up to nine digits.
    const std::vector<TextCase> cases = {
        {"start", 0.0, "+00:00:00.0"},
        {"a minute in", 83.4, "+00:01:23.4"},
        {"cut, never rounded up", 83.49, "+00:01:23.4"},
        {"a sum a hair short of its tenth", 0.7 + 0.1, "+00:00:00.8"},
        {"a tenth short of the next minute", 119.99, "+00:01:59.9"},
        {"last of two digits", 359999.9, "+99:59:59.9"},
        {"three digits when needed", 360000.0, "+100:00:00.0"},
        {"a year", 365.0 * 86400 + 0.5, "+8760:00:00.5"},
        {"negative clamps to the start", -3.5, "+00:00:00.0"},
        {"not a number", NotANumber, "+00:00:00.0"},
        {"beyond nine digits of hours", 1e300, "+999999999:59:59.9"},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OffsetTimeText(c.seconds), c.expected);
        EXPECT_TRUE(IsLineTime(c.expected));
    }
}

struct NameCase
{
    const char *name;
    std::string_view path;
    std::optional<double> start;
};

TEST(RecordingStartFromName, ReadsTheNetworksNamesOnly)
{
    // Only the part after the last separator counts, and both kinds of slash separate on any
    // platform. The date must exist, so 29 February passes in 2024 and fails in 2026. The epoch
    // row shows that a start of 0.0 differs from no start.
    const std::vector<NameCase> cases = {
        {"bare name", "satnogs_10234567_2026-12-13T10-00-00.ogg", Dec13At10},
        {"POSIX folder", "/srv/passes/satnogs_1_2024-02-29T23-59-59.wav", LeapDayLast},
        {"Windows folder", "C:\\passes\\satnogs_1_2026-12-31T23-59-59.flac", YearEndLast},
        {"mixed separators", "C:/passes\\satnogs_7_2026-12-13T10-00-00.ogg", Dec13At10},
        {"epoch", "satnogs_5_1970-01-01T00-00-00.ogg", 0.0},
        {"no such day", "satnogs_1_2026-02-29T10-00-00.ogg", std::nullopt},
        {"month 13", "satnogs_1_2026-13-01T10-00-00.ogg", std::nullopt},
        {"hour 24", "satnogs_1_2026-12-13T24-00-00.ogg", std::nullopt},
        {"minute 60", "satnogs_1_2026-12-13T10-60-00.ogg", std::nullopt},
        {"second 60", "satnogs_1_2026-12-13T10-00-60.ogg", std::nullopt},
        {"colons", "satnogs_1_2026-12-13T10:00:00.ogg", std::nullopt},
        {"no observation", "satnogs__2026-12-13T10-00-00.ogg", std::nullopt},
        {"observation not a number", "satnogs_12a_2026-12-13T10-00-00.ogg", std::nullopt},
        {"no extension", "satnogs_1_2026-12-13T10-00-00", std::nullopt},
        {"empty extension", "satnogs_1_2026-12-13T10-00-00.", std::nullopt},
        {"two extensions", "satnogs_1_2026-12-13T10-00-00.ogg.part", std::nullopt},
        {"more after the time", "satnogs_1_2026-12-13T10-00-00-1.ogg", std::nullopt},
        {"short year", "satnogs_1_226-12-13T10-00-00.ogg", std::nullopt},
        {"upper case", "SATNOGS_1_2026-12-13T10-00-00.ogg", std::nullopt},
        {"other name", "pass.ogg", std::nullopt},
        {"the folder has the name", "satnogs_1_2026-12-13T10-00-00.ogg/pass.ogg", std::nullopt},
        {"ends with a separator", "satnogs_1_2026-12-13T10-00-00.ogg/", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const NameCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RecordingStartFromName(c.path), c.start);
    }
}

struct ShapeCase
{
    std::string_view text;
    bool isTime;
};

TEST(IsLineTime, AcceptsExactlyTheTwoForms)
{
    // The UTC form takes no fraction or one to three digits, and the offset form exactly one.
    // Offset hours need at least two digits, and more only without a leading zero, so +100 passes
    // and +000 does not. Nothing may stand before or after the time, not even a blank.
    const std::vector<ShapeCase> cases = {
        {"2026-12-13T10:00:05.2Z", true},
        {"2026-12-13T10:00:05Z", true},
        {"2026-12-13T10:00:05.12Z", true},
        {"2026-12-13T10:00:05.123Z", true},
        {"2024-02-29T23:59:59.9Z", true},
        {"+00:01:23.4", true},
        {"+100:00:00.0", true},
        {"+999999999:59:59.9", true},
        // UTC shapes that are not the form.
        {"2026-12-13T10:00:05.1234Z", false},
        {"2026-12-13T10:00:05.Z", false},
        {"2026-12-13T10:00:05.2", false},
        {"2026-12-13T10:00:05.2z", false},
        {"2026-12-13 10:00:05.2Z", false},
        {"2026-12-13T10:00:05.2+00:00", false},
        {"2026-12-13T10:00Z", false},
        {"2026-12-13T10-00-05Z", false},
        {"26-12-13T10:00:05Z", false},
        {" 2026-12-13T10:00:05Z", false},
        {"2026-12-13T10:00:05Z ", false},
        // Invalid dates and times of day.
        {"2026-02-29T10:00:05Z", false},
        {"2026-00-13T10:00:05Z", false},
        {"2026-12-32T10:00:05Z", false},
        {"2026-12-13T24:00:00Z", false},
        {"2026-12-13T10:60:00Z", false},
        {"2026-12-13T10:00:60Z", false},
        // Offset shapes that are not the form.
        {"+0:01:23.4", false},
        {"+000:01:23.4", false},
        {"+1000000000:00:00.0", false},
        {"+00:01:23", false},
        {"+00:01:23.45", false},
        {"+00:1:23.4", false},
        {"+00:60:00.0", false},
        {"+00:00:60.0", false},
        {"-00:01:23.4", false},
        {"00:01:23.4", false},
        {"+00:01:23.4\t", false},
        {"++00:01:23.4", false},
        {"", false},
        {"+", false},
        {"BJ1SG", false},
    };
    for (const ShapeCase &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsLineTime(c.text), c.isTime);
        // Rejected texts count as 0, so the limit applies to accepted ones alone; the longest
        // here, with three decimals, has 24 characters.
        EXPECT_LE(c.isTime ? c.text.size() : 0, LongestLineTime);
    }
}

} // namespace
} // namespace orvanta
