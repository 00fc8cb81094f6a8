#pragma once

// The bytes of a text log read as UTF-8, whatever the program that wrote it
// used: UTF-8 with or without a byte order mark, UTF-16 little or big endian
// with a byte order mark. Any byte that does not begin a valid UTF-8
// sequence is read as a Latin-1 character, so a Latin-1 log reads right and a
// UTF-8 log with a stray byte keeps all its other characters. The result is
// always valid UTF-8; the byte order mark is dropped.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace orvanta {

enum class TextEncoding
{
    Undecided, // fewer than three bytes seen so far
    Utf8,      // with or without its mark; stray bytes as Latin-1
    Utf16Le,
    Utf16Be,
};

// The whole text at once.
std::string TextToUtf8(std::string_view bytes);

// Whether bytes begin with the mark of UTF-8 or UTF-16: surely text, even
// where a sniffing reader of other formats might see something else (the
// UTF-16 mark FF FE looks like the sync word of an MPEG audio frame).
bool BeginsWithByteOrderMark(std::string_view bytes);

// How much of a file's start TextLooksLikeText needs to see.
inline constexpr std::size_t TextSniffBytes = 4096;

// Whether the start of a file (its first TextSniffBytes or all of a shorter
// one) reads as text: a byte order mark, or no NUL byte and at most half of
// the bytes control characters other than line ends, tabs and form feeds. A
// program or an image has NUL bytes from its first kilobytes on; UTF-16 text
// has them too, and carries the mark that tells it apart.
bool LooksLikeText(std::string_view start);

// The same for text that arrives in chunks: chunks of any size give the same
// UTF-8 as the whole text. The encoding is decided on the first three bytes.
class TextDecoder
{
  public:
    // Appends to out the UTF-8 of what bytes complete.
    void push(std::string_view bytes, std::string &out);
    // End of the text: appends what is still held back (an unfinished
    // sequence, a lone byte of UTF-16), each broken piece read as U+FFFD or
    // Latin-1 as it would be in the middle of the text.
    void finish(std::string &out);

    [[nodiscard]] TextEncoding encoding() const { return m_encoding; }

  private:
    void decide(std::string &out, bool atEnd);
    // Decodes held + bytes, keeping back a tail that later bytes may complete.
    void decodeUtf8(std::string_view bytes, std::string &out, bool atEnd);
    void decodeUtf16(std::string_view bytes, std::string &out, bool atEnd);

    TextEncoding m_encoding = TextEncoding::Undecided;
    std::array<char, 4> m_held{}; // bytes of an unfinished character
    std::size_t m_heldSize = 0;
    char16_t m_highSurrogate = 0; // UTF-16: waiting for its low half
};

} // namespace orvanta
