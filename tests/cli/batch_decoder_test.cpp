#include "cli/batch_decoder.h"
#include "cli/options.h"
#include "cli/output_buffer.h"
#include "tests/support/frame_builder.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace orvanta::cli {
namespace {

struct Decoded
{
    std::string records;
    std::string messages;

    bool operator==(const Decoded &) const = default;
};

// JSON Lines with --skipped: every line's text and number shows in the output.
Decoded DecodeInChunks(std::string_view bytes, std::size_t chunkSize)
{
    Options options;
    options.format = OutputFormat::JsonLines;
    options.skipped = true;
    StringSink recordSink;
    StringSink messageSink;
    OutputBuffer records(recordSink);
    OutputBuffer messages(messageSink);
    BatchDecoder decoder(options, records, messages);
    decoder.beginInput("log");
    for (std::size_t pos = 0; pos < bytes.size(); pos += chunkSize) {
        decoder.feed(bytes.substr(pos, chunkSize));
    }
    decoder.endInput();
    records.flush();
    messages.flush();
    return {recordSink.text, messageSink.text};
}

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
    const std::string frame = test::MakeFrame({{15, "7F"}});
    const std::string plain = "chatter\r\n" + frame + "\r\n  bj1sg " + frame.substr(5) + "\n" +
                              frame.substr(0, 90) + "\nlast " + frame;
    const Decoded expected = DecodeInChunks(plain, plain.size());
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
    frame[100] = '\xE9';
    const Decoded decoded = DecodeInChunks(frame + "\n", 1);
    EXPECT_NE(decoded.records.find(frame.substr(95, 5) + "\xEF\xBF\xBD" + frame.substr(101, 5)),
              std::string::npos);
    // Fewer bytes than a mark has still make a line.
    EXPECT_EQ(DecodeInChunks("BJ1S", 1).messages,
              "log:1: 4 characters after removing blanks, 122 expected\n");
}

} // namespace
} // namespace orvanta::cli
