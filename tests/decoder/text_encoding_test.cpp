/*
 * Checks the conversion of text bytes to UTF-8, made in one call by TextToUtf8 and piece by piece
 * by TextDecoder, and the two questions asked about the first bytes of some data. One table of
 * cases feeds both conversion tests, so the two routes are held to the same expected text. A
 * decoder takes its bytes through push and is closed with finish; both append to a string that the
 * caller keeps. Only after finish is the reported encoding certain for very short input.
 */
#include "decoder/text_encoding.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orvanta {
namespace {

using namespace std::string_literals;

struct EncodingCase
{
    const char *name;
    // Entries with a NUL inside need the s suffix: a plain literal converts to std::string only up
    // to its first NUL.
    std::string bytes;
    std::string utf8;
    // What the decoder reports after finish. Bytes read as Latin-1 are reported as Utf8 too, so
    // this field alone does not show that the fallback was taken.
    TextEncoding encoding;
};

const std::vector<EncodingCase> &Cases()
{
    // Some literals are split because a hex escape swallows every hex digit after it: "\xBF"
    // followed directly by "BJ" would be read as \xBFB. For the surrogate pair, D83D and DCE1 give
    // 0x10000 + (0x3D << 10) + 0xE1 = 0x1F4E1, which is F0 9F 93 A1 in UTF-8.
    static const std::vector<EncodingCase> cases = {
        {"empty", "", "", TextEncoding::Utf8},
        {"one byte", "B", "B", TextEncoding::Utf8},
        {"ASCII with CR LF", "BJ1SB 12\r\nxy", "BJ1SB 12\r\nxy", TextEncoding::Utf8},
        {"UTF-8 kept", "\xC3\xBC\xE2\x82\xAC\xF0\x9F\x93\xA1",
         "\xC3\xBC\xE2\x82\xAC\xF0\x9F\x93\xA1", TextEncoding::Utf8},
        {"UTF-8 mark dropped",
         "\xEF\xBB\xBF"
         "BJ1S\xC3\xBC",
         "BJ1S\xC3\xBC", TextEncoding::Utf8},
        {"UTF-8 mark alone", "\xEF\xBB\xBF", "", TextEncoding::Utf8},
        {"a second mark is text", "\xEF\xBB\xBF\xEF\xBB\xBF", "\xEF\xBB\xBF", TextEncoding::Utf8},
        {"Latin-1 letters",
         "Gr\xFC\xDF"
         "e \xB0"
         "C",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xC2\xB0"
         "C",
         TextEncoding::Utf8},
        {"stray byte in UTF-8", "\xC3\xBC \xFF \xC3\xBC", "\xC3\xBC \xC3\xBF \xC3\xBC",
         TextEncoding::Utf8},
        {"sequence cut at the end", "ab\xE2\x82", "ab\xC3\xA2\xC2\x82", TextEncoding::Utf8},
        {"overlong and surrogate as Latin-1", "\xC0\x80\xED\xA0\x80",
         "\xC3\x80\xC2\x80\xC3\xAD\xC2\xA0\xC2\x80", TextEncoding::Utf8},
        {"NUL kept", "a\0b"s, "a\0b"s, TextEncoding::Utf8},
        {"UTF-16 LE",
         "\xFF\xFE"
         "B\0J\0\xFC\0\r\0\n\0"s,
         "BJ\xC3\xBC\r\n", TextEncoding::Utf16Le},
        {"UTF-16 BE", "\xFE\xFF\0B\0J\0\xFC\x20\xAC"s, "BJ\xC3\xBC\xE2\x82\xAC",
         TextEncoding::Utf16Be},
        {"UTF-16 mark alone", "\xFF\xFE", "", TextEncoding::Utf16Le},
        {"UTF-16 surrogate pair", "\xFF\xFE\x3D\xD8\xE1\xDC", "\xF0\x9F\x93\xA1",
         TextEncoding::Utf16Le},
        {"UTF-16 lone surrogates",
         "\xFF\xFE\x3D\xD8"
         "A\0\xE1\xDC"
         "B\0"s,
         "\xEF\xBF\xBD"
         "A"
         "\xEF\xBF\xBD"
         "B",
         TextEncoding::Utf16Le},
        {"UTF-16 odd last byte",
         "\xFF\xFE"
         "A\0B"s,
         "A\xEF\xBF\xBD", TextEncoding::Utf16Le},
        {"UTF-16 high surrogate at the end", "\xFE\xFF\xD8\x3D", "\xEF\xBF\xBD",
         TextEncoding::Utf16Be},
        {"UTF-16 NUL kept", "\xFF\xFE\0\0"s, "\0"s, TextEncoding::Utf16Le},
    };
    return cases;
}

TEST(TextEncoding, WholeTextToUtf8)
{
    for (const EncodingCase &c : Cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextToUtf8(c.bytes), c.utf8);
        TextDecoder decoder;
        std::string out;
        decoder.push(c.bytes, out);
        // Needed before asking for the encoding: "B" and a lone two-byte mark are too short to be
        // decided by push.
        decoder.finish(out);
        EXPECT_EQ(decoder.encoding(), c.encoding);
    }
}

// Every split of the bytes, down to one byte a chunk, gives the same text.
TEST(TextEncoding, ChunksOfAnySizeGiveTheSameText)
{
    for (const EncodingCase &c : Cases()) {
        SCOPED_TRACE(c.name);
        // Sizes 1 and 2 cut through the three-byte mark, and 1 to 3 through a four-byte character
        // at the start. The last chunk may be shorter, since substr stops at the end.
        for (std::size_t chunk = 1; chunk <= 4; ++chunk) {
            SCOPED_TRACE(chunk);
            TextDecoder decoder;
            std::string out;
            for (std::size_t at = 0; at < c.bytes.size(); at += chunk) {
                decoder.push(std::string_view(c.bytes).substr(at, chunk), out);
                // An empty push between chunks must neither end a pending sequence nor add output.
                decoder.push({}, out);
            }
            decoder.finish(out);
            EXPECT_EQ(out, c.utf8);
        }
    }
}

TEST(TextEncoding, ByteOrderMarksTellText)
{
    EXPECT_TRUE(BeginsWithByteOrderMark("\xEF\xBB\xBF"));
    EXPECT_TRUE(BeginsWithByteOrderMark("\xFF\xFE"
                                        "B\0"s));
    EXPECT_TRUE(BeginsWithByteOrderMark("\xFE\xFF\0B"s));
    // Two of the three bytes of the UTF-8 mark are not yet a mark.
    EXPECT_FALSE(BeginsWithByteOrderMark("\xEF\xBB"));
    EXPECT_FALSE(BeginsWithByteOrderMark("\xFF\xFB\x90\x64")); // an MPEG audio frame
    EXPECT_FALSE(BeginsWithByteOrderMark("RIFF"));
    EXPECT_FALSE(BeginsWithByteOrderMark(""));
}

struct SniffCase
{
    const char *name;
    std::string start;
    bool text;
};

TEST(TextEncoding, TextIsToldFromOtherBytesByItsStart)
{
    // Ten control characters set the boundary: 10 of 20 bytes still pass as text, 10 of 19 do not,
    // so only more than half is refused.
    const std::string controls(10, '\x1B');
    const std::vector<SniffCase> cases = {
        {"empty", "", true},
        {"a log with every line end and a tab", "BJ1SB\t12\r\nCQ\rDE\n\f", true},
        {"Latin-1 and UTF-8",
         "Gr\xFC\xDF"
         "e \xC3\xBC",
         true},
        {"UTF-16 with its mark",
         "\xFF\xFE"
         "B\0J\0"s,
         true},
        {"UTF-16 big endian with its mark", "\xFE\xFF\0B\0J"s, true},
        {"UTF-16 without a mark", "B\0J\0"s, false},
        {"a program",
         "\x7F"
         "ELF\x02\x01\x01\0\0\0"s,
         false},
        {"a NUL after the first kilobytes is not looked at",
         std::string(TextSniffBytes, 'A') + '\0', true},
        {"half control characters", controls + std::string(10, 'A'), true},
        {"mostly control characters", controls + std::string(9, 'A'), false},
    };
    for (const SniffCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The same UTF-16 bytes are text behind a mark and refused without one, because their NULs
        // then count against them. The NUL placed at index TextSniffBytes is the first byte
        // outside the inspected part.
        EXPECT_EQ(LooksLikeText(c.start), c.text);
    }
}

TEST(TextEncoding, EncodingIsUndecidedUntilThreeBytes)
{
    TextDecoder decoder;
    std::string out;
    // The two bytes are held back, so the output stays empty although they already form a whole
    // UTF-16 mark.
    decoder.push("\xFF\xFE", out);
    EXPECT_EQ(decoder.encoding(), TextEncoding::Undecided);
    EXPECT_EQ(out, "");
    // The third byte settles the encoding even though it is only half of a UTF-16 unit.
    decoder.push("A"s, out);
    EXPECT_EQ(decoder.encoding(), TextEncoding::Utf16Le);
}

} // namespace
} // namespace orvanta
