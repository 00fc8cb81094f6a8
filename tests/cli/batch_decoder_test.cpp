/*
 * Runs the batch decoder on logs held in memory and compares the text it writes as records and as
 * messages. Both helpers end in DecodePieces, which feeds the chunks between beginInput and
 * endInput and returns the two texts as one comparable value. The tests take one decoding as the
 * reference and then vary the encoding, the chunk borders or a time in front of the line. What
 * must not matter is compared for equality, and what must matter is compared with literal text.
 */
#include "cli/batch_decoder.h"
#include "cli/options.h"
#include "cli/output_buffer.h"
#include "tests/support/frame_builder.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta::cli {
namespace {

// The defaulted comparison covers both texts, so a change in a message alone fails a test as a
// changed record does.
struct Decoded
{
    std::string records;
    std::string messages;

    bool operator==(const Decoded &) const = default;
};

// JSON Lines with --skipped: every line's text and number shows in the output.
Decoded DecodePieces(const std::vector<std::string_view> &pieces)
{
    Options options;
    options.format = OutputFormat::JsonLines;
    options.skipped = true;
    StringSink recordSink;
    StringSink messageSink;
    OutputBuffer records(recordSink);
    OutputBuffer messages(messageSink);
    BatchDecoder decoder(options, records, messages);
    // The name given here leads the messages, as in "log:1: 4 characters after removing blanks".
    decoder.beginInput("log");
    for (const std::string_view piece : pieces) {
        decoder.feed(piece);
    }
    // A last line without a line end is completed only here, so this must come before the flushes,
    // and the flushes before the sinks are read.
    decoder.endInput();
    records.flush();
    messages.flush();
    return {recordSink.text, messageSink.text};
}

// The chunk size must not be zero, or the loop would not advance. The chunks are views into bytes,
// which has to outlive the call. With 5 bytes and a size of 2 the pieces are 2, 2 and 1 long, and
// empty input gives no chunk at all.
Decoded DecodeInChunks(std::string_view bytes, std::size_t chunkSize)
{
    std::vector<std::string_view> chunks;
    for (std::size_t pos = 0; pos < bytes.size(); pos += chunkSize) {
        chunks.push_back(bytes.substr(pos, chunkSize));
    }
    return DecodePieces(chunks);
}

// Only right for ASCII, because the other byte of each unit is always zero: 'A' becomes 41 00 in
// little-endian order and 00 41 in big-endian order. The byte order mark comes first.
std::string ToUtf16(std::string_view ascii, bool littleEndian)
{
    std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char c : ascii) {
        out.push_back(littleEndian ? c : '\0');
        out.push_back(littleEndian ? '\0' : c);
    }
    return out;
}

TEST(BatchDecoder, MarkedLogsReadAsThePlainLogWhereverTheChunksBreak)
{
    // The log mixes what a line can be: chatter, a frame after CR LF, one with a lower-case start
    // and blanks, one cut to 90 characters, one with a time, and a last line without a line end.
    const std::string frame = test::MakeFrame({{15, "7F"}});
    const std::string plain = "chatter\r\n" + frame + "\r\n  bj1sg " + frame.substr(5) + "\n" +
                              frame.substr(0, 90) + "\n+00:01:23.4\t" + frame + "\nlast " + frame;
    const Decoded expected = DecodeInChunks(plain, plain.size());
    // Two empty results would also be equal, so the reference must hold both records and messages
    // before it is worth comparing with.
    ASSERT_NE(expected.records, "");
    ASSERT_NE(expected.messages, "");

    const std::vector<std::pair<const char *, std::string>> logs = {
        {"UTF-8 mark", "\xEF\xBB\xBF" + plain},
        {"UTF-16 LE", ToUtf16(plain, true)},
        {"UTF-16 BE", ToUtf16(plain, false)},
    };
    for (const auto &[name, bytes] : logs) {
        SCOPED_TRACE(name);
        // Chunks that cut the mark, a UTF-16 unit, or neither.
        for (const std::size_t chunkSize :
             {std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{64}, bytes.size()}) {
            // The UTF-8 mark has 3 bytes, so sizes 1 and 2 cut it and 5 does not. Sizes 1 and 5
            // are odd and cut UTF-16 units, while 2 and 64 keep them whole.
            SCOPED_TRACE(chunkSize);
            EXPECT_EQ(DecodeInChunks(bytes, chunkSize), expected);
        }
    }
}

TEST(BatchDecoder, UnmarkedBytesReachTheLinesAsTheyAre)
{
    // A stray byte in a field that is not decoded leaves the frame a frame;
    // it stays one invalid byte of the line, which JSON Lines writes as a
    // replacement character (read as Latin-1 it would become a letter).
    std::string frame = test::MakeFrame();
    // E9 would start a three-byte UTF-8 sequence, but the ASCII after it breaks the sequence off.
    // The search below takes five characters on each side to show that the neighbours are not
    // swallowed.
    frame[100] = '\xE9';
    const Decoded decoded = DecodeInChunks(frame + "\n", 1);
    EXPECT_NE(decoded.records.find(frame.substr(95, 5) + "\xEF\xBF\xBD" + frame.substr(101, 5)),
              std::string::npos);
    // Fewer bytes than a mark has still make a line.
    EXPECT_EQ(DecodeInChunks("BJ1S", 1).messages,
              "log:1: 4 characters after removing blanks, 122 expected\n");
}

// The records of lines fed whole, with "time" given to the first.
std::string WithTime(std::string records, std::string_view time)
{
    // The time is expected directly after the record number, so the insertion point is the length
    // of this start. EXPECT is used because ASSERT cannot stand in a function that returns a
    // value.
    const std::string start = "{\"record\":1,";
    EXPECT_TRUE(records.starts_with(start));
    return records.insert(start.size(), "\"time\":\"" + std::string(time) + "\",");
}

struct TimedCase
{
    const char *name;
    std::string line;
    std::string records; // JSON Lines
};

TEST(BatchDecoder, ATimeBeforeATabGoesToTheRecordAndTheRestIsTheLine)
{
    const std::string frame = test::MakeFrame({{15, "AAAA"}});
    // The same frame without a time is the reference. The expected records differ from it only by
    // the inserted "time" member.
    const std::string untimed = DecodeInChunks(frame, frame.size()).records;
    ASSERT_NE(untimed, "");
    const std::vector<TimedCase> cases = {
        {"UTC", "2026-12-13T10:00:05.2Z\t" + frame, WithTime(untimed, "2026-12-13T10:00:05.2Z")},
        {"UTC in milliseconds", "2026-12-13T10:00:05.123Z\t" + frame,
         WithTime(untimed, "2026-12-13T10:00:05.123Z")},
        {"offset", "+00:01:23.4\t" + frame, WithTime(untimed, "+00:01:23.4")},
        {"offset of many hours", "+123456:00:00.0\t" + frame, WithTime(untimed, "+123456:00:00.0")},
        {"blanks after the tab are the line's", "+00:01:23.4\t  " + frame,
         WithTime(DecodeInChunks("  " + frame, 1).records, "+00:01:23.4")},
        {"no time", frame, untimed},
        // A TAB without a time before it stays in the line: not a frame.
        {"clock time", "10:00:05\t" + frame, ""},
        {"no such day", "2026-02-30T10:00:05.2Z\t" + frame, ""},
        {"blank before the tab", "+00:01:23.4 \t" + frame, ""},
        {"two tabs", "+00:01:23.4\t\t" + frame, ""},
        {"time after the frame", frame + "\t+00:01:23.4", ""},
        {"time and tab alone", "+00:01:23.4\t", ""},
        {"time alone", "+00:01:23.4", ""},
    };
    for (const TimedCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The extra 1 takes in the line end, so the line arrives in one chunk. An empty
        // expectation means that the line gave no record, which is how a refused time shows: the
        // TAB stays in the line and spoils the frame.
        EXPECT_EQ(DecodeInChunks(c.line + "\n", c.line.size() + 1).records, c.records);
    }
}

TEST(BatchDecoder, TimedLinesReadTheSameWhereverTheChunksBreak)
{
    const std::string frame = test::MakeFrame({{15, "AAAA"}, {19, "2B"}});
    // Six lines, of which four give records: the clock time is not accepted before a TAB, and the
    // chatter is no frame. The last line therefore has record number 4, which the check below
    // looks for together with its time.
    const std::string log = "2026-12-13T10:00:05.2Z\t" + frame + "\r\n+00:01:23.4\t" + frame +
                            "\n" + frame + "\n12:00:00\t" + frame + "\n+00:00:00.1\tchatter\n" +
                            "2026-12-31T23:59:59Z\t" + frame;
    const Decoded whole = DecodeInChunks(log, log.size());
    ASSERT_NE(whole.records.find("\"record\":4,\"time\":\"2026-12-31T23:59:59Z\""),
              std::string::npos);
    // The cut runs from 0 to the full size, so an empty first and an empty second piece are tried
    // too.
    for (std::size_t cut = 0; cut <= log.size(); ++cut) {
        SCOPED_TRACE(cut);
        ASSERT_EQ(
            DecodePieces({std::string_view(log).substr(0, cut), std::string_view(log).substr(cut)}),
            whole);
    }
    // One byte at a time puts a border at every place at once, which a single cut cannot do.
    EXPECT_EQ(DecodeInChunks(log, 1), whole);
}

} // namespace
} // namespace orvanta::cli
