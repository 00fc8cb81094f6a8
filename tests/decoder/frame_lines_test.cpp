/*
 * Checks two helpers that look at text line by line: one counts frame lines and near misses, the
 * other lists the older frame lines above a limit. The counts are compared with what
 * TelemetryStore takes from the same text, so both must agree on what a frame is.
 */
#include "decoder/frame_lines.h"
#include "decoder/telemetry_store.h"
#include "tests/support/frame_builder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orvanta {
namespace {

struct CountCase
{
    const char *name;
    std::string text;
    FrameLineCount count;
};

TEST(CountFrameLines, CountsWhatTheParseRecognises)
{
    const std::string frame = test::MakeFrame();
    std::string lower = frame;
    lower[0] = 'b';
    std::string many;
    for (int i = 0; i < 150; ++i) {
        many += frame + "\r\nchatter\n";
    }
    // Dropping the first character also spoils the prefix, so that line counts as neither, while
    // the frame with an extra 0 still begins like one and counts in notFrames.
    const std::vector<CountCase> cases = {
        {"empty", "", {0, 0}},
        {"one frame, lower case, spaced", lower.substr(0, 60) + "  " + lower.substr(60), {1, 0}},
        {"line ends of every kind", frame + "\r\n" + frame + "\n" + frame + "\r" + frame, {4, 0}},
        // Only a line that begins like a frame counts as a line that is not one.
        {"121 and 123 characters", frame.substr(1) + "\n" + frame + "0", {0, 1}},
        {"short lines with and without the prefix", "BJ1SB 12\nCQ CQ\nbj1s", {0, 2}},
        {"a tab inside", frame.substr(0, 50) + "\t" + frame.substr(50), {0, 1}},
        {"beyond the store's 100", many, {150, 0}},
    };
    for (const CountCase &c : cases) {
        SCOPED_TRACE(c.name);
        const FrameLineCount count = CountFrameLines(c.text);
        EXPECT_EQ(count.frames, c.count.frames);
        EXPECT_EQ(count.notFrames, c.count.notFrames);
        TelemetryStore store;
        store.ParseTelemetryText(c.text);
        // The store stops at its capacity but the count does not: 150 frames leave 100 records.
        EXPECT_EQ(static_cast<std::size_t>(store.RecordCount()),
                  std::min<std::size_t>(c.count.frames, TelemetryStore::Capacity));
    }
}

struct BeyondCase
{
    const char *name;
    std::string text;
    // How many of the last frames stay; the expected lines are zero-based indices into the text.
    std::size_t keep;
    std::vector<std::size_t> lines;
};

TEST(FrameLinesBeyond, NamesTheOldestFrameLinesOnly)
{
    const std::string frame = test::MakeFrame();
    const std::vector<BeyondCase> cases = {
        {"empty", "", 2, {}},
        {"within the limit", frame + "\n" + frame, 2, {}},
        {"chatter stays", "CQ\n" + frame + "\nDE\n" + frame + "\n" + frame + "\nK", 1, {1, 3}},
        {"a line like a frame but none stays", frame + "0\n" + frame + "\n" + frame, 1, {1}},
        {"line ends of every kind", frame + "\r\n" + frame + "\r" + frame, 1, {0, 1}},
        {"none kept", frame + "\n" + frame, 0, {0, 1}},
    };
    for (const BeyondCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FrameLinesBeyond(c.text, c.keep), c.lines);
    }
}

} // namespace
} // namespace orvanta
