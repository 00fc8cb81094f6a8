/*
 * Checks how TelemetryStore turns pasted text into numbered records, and what remains when a later
 * text holds fewer frames. Frames with a running number in one field show which line ended up in
 * which record. RecordCount tells how many records the last parse filled; records above it can
 * still hold older data.
 */
#include "decoder/telemetry_store.h"
#include "tests/support/frame_builder.h"

#include <gtest/gtest.h>
#include <string>

namespace orvanta {
namespace {

// Puts a blank after each fifth character, so a frame of 122 characters gains 24 blanks.
std::string Spaced(const std::string &frame)
{
    std::string out;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        out += frame[i];
        if (i % 5 == 4) {
            out += ' ';
        }
    }
    return out;
}

// Changes A to Z only, so the result does not depend on the locale and other bytes stay as they
// are.
std::string Lower(std::string text)
{
    for (char &c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// A frame whose "Primary Power Supply Curr" field (positions 21-22) holds n.
std::string NumberedFrame(int n)
{
    static constexpr std::string_view Hex = "0123456789ABCDEF";
    // Two hex digits, high one first: 101 gives 65. Numbers from 256 up would wrap, which the
    // tests here stay below.
    const std::string field{Hex[static_cast<std::size_t>(n / 16 % 16)],
                            Hex[static_cast<std::size_t>(n % 16)]};
    return test::MakeFrame({{21, field}});
}

struct LineCase
{
    const char *name;
    std::string text;
    int expectedCount;
};

TEST(ParseTelemetryText, RecognisesFrameLines)
{
    const std::string frame = test::MakeFrame();
    // Blanks are left out before length and prefix are checked, so "BJ 1S" still matches. A tab
    // counts as a character and makes the line one too long. Length is in characters, not bytes:
    // the two-byte degree sign counts once, and so does a byte that is not valid UTF-8.
    const LineCase cases[] = {
        {"plain frame", frame, 1},
        {"blanks between groups", Spaced(frame), 1},
        {"lower case", Lower(Spaced(frame)), 1},
        {"leading and trailing blanks", "   " + frame + "  ", 1},
        {"a tab between groups", frame.substr(0, 60) + "\t" + frame.substr(60), 0},
        {"a tab added", frame + "\t", 0},
        {"121 characters", frame.substr(0, 121), 0},
        {"123 characters", frame + "0", 0},
        {"wrong prefix", "BJ2S" + frame.substr(4), 0},
        {"prefix split by a blank", "BJ 1S" + frame.substr(4), 1},
        {"CR LF", frame + "\r\n" + frame, 2},
        {"LF", frame + "\n" + frame, 2},
        {"lone CR", frame + "\r" + frame, 2},
        {"trailing line end", frame + "\r\n", 1},
        {"trailing lone CR", frame + "\r", 1},
        {"a lone CR only", "\r", 0},
        {"CR LF only", "\r\n", 0},
        {"LF CR", frame + "\n\r" + frame, 2},
        {"empty text", "", 0},
        {"chatter around", "CQ CQ DE BJ1SG\n" + frame + "\nBJ1SG 73\n", 1},
        {"NUL inside", frame.substr(0, 50) + std::string(1, '\0') + frame.substr(51), 1},
        // a degree sign is one character: 122 characters, 123 bytes
        {"non-ASCII character", frame.substr(0, 121) + "\xC2\xB0", 1},
        {"invalid UTF-8 byte counts as one", frame.substr(0, 121) + "\xFF", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TelemetryStore store;
        store.ParseTelemetryText(c.text);
        EXPECT_EQ(store.RecordCount(), c.expectedCount);
    }
}

TEST(ParseTelemetryText, KeepsTheLineUpperCasedWithBlanks)
{
    const std::string line = Lower(Spaced(test::MakeFrame({{19, "2B"}})));
    TelemetryStore store;
    store.ParseTelemetryText("chatter\r\n" + line + "\r\n");
    ASSERT_EQ(store.RecordCount(), 1);
    // The stored line keeps its blanks, though field positions are counted without them: 2B at
    // position 19 is still found and gives 43 tenths.
    EXPECT_EQ(store.Records(1).LineText, Spaced(test::MakeFrame({{19, "2B"}})));
    EXPECT_DOUBLE_EQ(store.Records(1).Values[1], 4.3);
}

TEST(ParseTelemetryText, ShorterParseLeavesTheRecordsAbove)
{
    TelemetryStore store;
    std::string five;
    for (int n = 1; n <= 5; ++n) {
        five += NumberedFrame(n) + "\r\n";
    }
    store.ParseTelemetryText(five);
    ASSERT_EQ(store.RecordCount(), 5);

    // Three frames overwrite records 1 to 3 and lower the count, but 4 and 5 keep their values and
    // text. A reader that wants only the latest parse must stop at RecordCount.
    store.ParseTelemetryText(NumberedFrame(11) + "\n" + NumberedFrame(12) + "\n" +
                             NumberedFrame(13));
    EXPECT_EQ(store.RecordCount(), 3);
    EXPECT_EQ(store.Records(3).Values[2], 13);
    EXPECT_EQ(store.Records(4).Values[2], 4);
    EXPECT_EQ(store.Records(5).Values[2], 5);
    EXPECT_EQ(store.Records(5).LineText, NumberedFrame(5));

    store.ParseTelemetryText("");
    EXPECT_EQ(store.RecordCount(), 0);
    // An empty text resets the count alone; record 1 still holds 11 from the parse before.
    EXPECT_EQ(store.Records(1).Values[2], 11);
}

TEST(ParseTelemetryText, StopsAtTheHundredthFrame)
{
    std::string text;
    // One frame more than the store holds. Record 100 must contain 100, so the first hundred are
    // kept and the last is dropped, with no wrapping round.
    for (int n = 1; n <= 101; ++n) {
        text += NumberedFrame(n) + "\n";
    }
    TelemetryStore store;
    store.ParseTelemetryText(text);
    EXPECT_EQ(store.RecordCount(), TelemetryStore::Capacity);
    EXPECT_EQ(store.Records(100).Values[2], 100);
}

TEST(TelemetryStore, NumbersOutsideTheStoreGiveARecordNeverFilled)
{
    TelemetryStore store;
    store.ParseTelemetryText(test::MakeFrame({{15, "AAAA"}}));
    // Records are numbered from 1, so 0 lies outside just as 101 does. Such numbers give an empty
    // record, equal to one inside the store that was never filled.
    for (const int number : {0, -1, 101, 32767}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(store.Records(number), TelemetryRecord{});
    }
    EXPECT_EQ(store.Records(2), TelemetryRecord{});
    EXPECT_EQ(store.Records(1).Values[0], -21846);
}

} // namespace
} // namespace orvanta
