/*
 * Tests the three steps that carry raw text to a possible frame: splitting chunks into lines,
 * reducing a line to the characters that decide whether it is a frame, and keeping the line's
 * bytes with its blanks. Each class takes its input in pieces, so most tests cut a text in two at
 * every byte and expect the result of the uncut text. Others check when a line can no longer be a
 * frame, and how much of it is kept.
 */
#include "cli/frame_line_text.h"
#include "decoder/telemetry_frame.h"
#include "decoder/text_lines.h"
#include "tests/support/frame_builder.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta::cli {
namespace {

// The lines of text fed as the given chunks.
std::vector<std::string> SplitChunks(const std::vector<std::string_view> &chunks)
{
    std::vector<std::string> lines;
    // A line may arrive in several pieces, so they are gathered here and handed over only when the
    // splitter reports the end of the line.
    std::string current;
    LineSplitter splitter;
    const auto onPiece = [&current](std::string_view piece) {
        current += piece;
    };
    const auto onEnd = [&] {
        lines.push_back(current);
        current.clear();
    };
    for (const std::string_view chunk : chunks) {
        splitter.feed(chunk, onPiece, onEnd);
    }
    // Needed for text that does not end in a line end: "last" becomes a line only here. After
    // "a\r\n" no line is open, so nothing is added.
    splitter.finish(onEnd);
    return lines;
}

struct SplitCase
{
    const char *name;
    // A view is enough because the texts are literals. The pieces cut from it below point into the
    // same bytes.
    std::string_view text;
    std::vector<std::string> lines;
};

TEST(LineSplitter, SplitsAtEveryLineEndWhereverTheChunksBreak)
{
    const std::vector<SplitCase> cases = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR", "a\rb\r", {"a", "b"}},
        {"mixed, empty lines kept", "a\r\n\nb\r\rc", {"a", "", "b", "", "c"}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"last line without line end", "a\r\nlast", {"a", "last"}},
        {"empty input", "", {}},
        {"a lone line end", "\r\n", {""}},
    };
    for (const SplitCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitChunks({c.text}), c.lines);
        // Every place a chunk can end, inside CR LF too.
        for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
            // For "a\r\nb\r\n" a cut at 2 falls between CR and LF. The LF that opens the second
            // piece still belongs to the line end already reported and must not add an empty line.
            SCOPED_TRACE(cut);
            EXPECT_EQ(SplitChunks({c.text.substr(0, cut), c.text.substr(cut)}), c.lines);
        }
    }
}

TEST(LineSplitter, CrLfAcrossThreeChunksWithAnEmptyOneBetween)
{
    EXPECT_EQ(SplitChunks({"a\r", "", "\nb"}), (std::vector<std::string>{"a", "", "b"}));
}

struct NormaliseCase
{
    const char *name;
    std::string line;
};

// Fed in two pieces at every byte, a line reads as when assigned whole.
TEST(NormalisedLine, PiecewiseEqualsWholeWhereverTheLineIsCut)
{
    const std::string frame = test::MakeFrame({{15, "AAAA"}});
    // The odd cases are about characters of several bytes, whole, broken off or invalid, since a
    // cut inside one must not change how it is counted. Most are built from a frame with some of
    // its characters replaced, so that they stay close to a frame's length.
    const std::vector<NormaliseCase> cases = {
        {"frame", frame},
        {"lower case with blanks", "bj1sg " + std::string(frame.substr(5)) + "  "},
        {"Latin-1 letter in a frame", frame.substr(0, 100) + "\xc3\xa9" + frame.substr(101)},
        {"euro sign and a 4-byte character",
         frame.substr(0, 90) + "\xe2\x82\xac\xf0\x9f\x93\xa1" + frame.substr(92)},
        {"truncated sequence then blank", frame.substr(0, 60) + "\xe2\x82 " + frame.substr(62)},
        {"invalid bytes", frame.substr(0, 50) + "\xff\x80\xc0" + frame.substr(53)},
        {"sequence cut by the line end", frame.substr(0, 121) + "\xf0\x9f"},
        {"tab", frame.substr(0, 30) + "\t" + frame.substr(31)},
        {"123 characters", frame + "E"},
        {"chatter", "CQ CQ DE \xc3\xa9 BJ1SG"},
        {"prefix broken by a multi-byte letter", "BJ\xc3\xa9S"},
    };
    for (const NormaliseCase &c : cases) {
        SCOPED_TRACE(c.name);
        NormalisedLine whole;
        // assign reads the whole line in one call. The other path needs reset before the first
        // piece and finish after the last one.
        whole.assign(c.line);
        for (std::size_t cut = 0; cut <= c.line.size(); ++cut) {
            SCOPED_TRACE(cut);
            NormalisedLine pieces;
            pieces.reset();
            pieces.append(std::string_view(c.line).substr(0, cut));
            pieces.append(std::string_view(c.line).substr(cut));
            // Only now is it known that no more bytes follow, which settles a sequence left open,
            // such as F0 9F at the end of the line.
            pieces.finish();
            ASSERT_EQ(pieces.isFrame(), whole.isFrame());
            ASSERT_EQ(pieces.beginsWithPrefix(), whole.beginsWithPrefix());
            ASSERT_EQ(pieces.length(), whole.length());
            ASSERT_EQ(pieces.hasTab(), whole.hasTab());
            // Positions count from 1, and 122 is the length of a frame. The call is made for short
            // lines too, such as the chatter, where both paths must still agree.
            ASSERT_EQ(pieces.field(1, 122), whole.field(1, 122));
        }
    }
}

TEST(NormalisedLine, SequenceSplitOverThreePiecesIsOneCharacter)
{
    NormalisedLine line;
    line.reset();
    for (const std::string_view piece : {"BJ1S\xf0", "\x9f", "\x93\xa1X"}) {
        line.append(piece);
    }
    line.finish();
    // Five ASCII characters and one of four bytes make 6, although 9 bytes were fed. The check
    // below finds the long one at position 5.
    EXPECT_EQ(line.length(), 6U);
    EXPECT_EQ(line.field(5, 1), std::u32string_view(U"\U0001F4E1"));
}

TEST(NormalisedLine, StopsAskingForMoreOnceTheLineCannotBeAFrame)
{
    NormalisedLine line;
    line.reset();
    line.append("BJ1S");
    EXPECT_TRUE(line.mayBeFrame());
    // 4 and 200 characters are more than the 122 of a frame, so no later piece could make this
    // line one.
    line.append(std::string(200, 'A'));
    EXPECT_FALSE(line.mayBeFrame());
    line.reset();
    // Here the first character already differs from the start of a frame, so two characters settle
    // it. The reset before it clears the earlier verdict.
    line.append("CQ");
    EXPECT_FALSE(line.mayBeFrame());
}

// Turns the stored form back into text. Each run gives a count of blanks and then the bytes that
// follow them, so writing both in order restores the line.
std::string Rebuilt(const FrameLineText &text)
{
    std::string out;
    text.forEachRun([&out](std::uint64_t blanks, std::string_view bytes) {
        out.append(blanks, ' ');
        out += bytes;
    });
    return out;
}

TEST(FrameLineText, KeepsTheLineWithItsBlanksWhateverThePieces)
{
    const std::vector<std::string> lines = {
        "", "   ", "BJ1SG", "  BJ1SG XW2FT  LMDEA  ", "a b  c   d",
    };
    for (const std::string &line : lines) {
        SCOPED_TRACE(line);
        // Some cuts fall inside a group of blanks, whose count then has to go on from one append
        // to the next.
        for (std::size_t cut = 0; cut <= line.size(); ++cut) {
            FrameLineText text;
            text.append(std::string_view(line).substr(0, cut));
            text.append(std::string_view(line).substr(cut));
            EXPECT_TRUE(text.complete());
            EXPECT_EQ(Rebuilt(text), line);
        }
    }
}

TEST(FrameLineText, MillionsOfBlanksCostOneCount)
{
    // Each piece has 1048576 blanks, and eight of them make 8388608. The expected counts are 0
    // before "BJ1SG" and that sum before "X", so the pieces must join into a single run.
    const std::string blanks(1 << 20, ' ');
    FrameLineText text;
    text.append("BJ1SG");
    for (int i = 0; i < 8; ++i) {
        text.append(blanks);
    }
    text.append("X");
    std::vector<std::uint64_t> counts;
    text.forEachRun([&counts](std::uint64_t count, std::string_view) { counts.push_back(count); });
    EXPECT_EQ(counts, (std::vector<std::uint64_t>{0, std::uint64_t{8} << 20}));
}

TEST(FrameLineText, GivesUpBeyondTheBytesAFrameCanHave)
{
    FrameLineText text;
    // Exactly MaxBytes is still complete, and one byte more is not. clear lifts that state and
    // also drops the text.
    text.append(std::string(FrameLineText::MaxBytes, 'A'));
    EXPECT_TRUE(text.complete());
    text.append("A");
    EXPECT_FALSE(text.complete());
    text.clear();
    EXPECT_TRUE(text.complete());
    EXPECT_EQ(Rebuilt(text), "");
}

} // namespace
} // namespace orvanta::cli
