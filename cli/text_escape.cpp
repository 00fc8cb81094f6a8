#include "text_escape.h"

#include "decoder/telemetry_frame.h"
#include "decoder/utf8.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace orvanta::cli {
namespace {

constexpr std::string_view HexDigits = "0123456789abcdef";

char *Copy(char *out, std::string_view text)
{
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// Longest text one character becomes: \u00XX.
constexpr std::size_t MaxEscapeSize = 6;

char *WriteEscapedAscii(char *out, unsigned char byte)
{
    switch (byte) {
    case '"':
        return Copy(out, "\\\"");
    case '\\':
        return Copy(out, "\\\\");
    case '\b':
        return Copy(out, "\\b");
    case '\f':
        return Copy(out, "\\f");
    case '\n':
        return Copy(out, "\\n");
    case '\r':
        return Copy(out, "\\r");
    case '\t':
        return Copy(out, "\\t");
    default:
        break;
    }
    if (byte < 0x20U) {
        out = Copy(out, "\\u00");
        *out++ = HexDigits[byte >> 4U];
        *out++ = HexDigits[byte & 0xFU];
        return out;
    }
    *out = static_cast<char>(byte);
    return out + 1;
}

// Printable ASCII that JSON takes as it is.
constexpr std::array<bool, 128> PlainJson = [] {
    std::array<bool, 128> plain{};
    for (std::size_t c = 0x20; c < plain.size(); ++c) {
        plain[c] = c != '"' && c != '\\';
    }
    return plain;
}();

// Writes through the buffer's room directly: a JSON line is most of the
// output, one character at a time. With upper, letters are upper-cased.
template <bool Upper> void AppendJsonTextWith(OutputBuffer &out, std::string_view text)
{
    char *write = out.room(OutputBuffer::MaxRoom);
    const char *limit = write + OutputBuffer::MaxRoom - MaxEscapeSize;
    std::string encoded;
    for (std::size_t pos = 0; pos < text.size();) {
        if (write >= limit) {
            out.commit(write);
            write = out.room(OutputBuffer::MaxRoom);
            limit = write + OutputBuffer::MaxRoom - MaxEscapeSize;
        }
        // A stretch of plain ASCII, as far as the room goes, in a tight loop.
        const std::size_t stretch =
            std::min(text.size() - pos, static_cast<std::size_t>(limit - write));
        const char *const bytes = text.data() + pos;
        std::size_t n = 0;
        for (; n < stretch; ++n) {
            const auto b = static_cast<unsigned char>(bytes[n]);
            if (b >= 0x80U || !PlainJson[b]) {
                break;
            }
            write[n] = static_cast<char>(
                Upper && static_cast<unsigned>(b - 'a') < 26U ? b - ('a' - 'A') : b);
        }
        write += n;
        pos += n;
        if (n == stretch) {
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80U) {
            const auto c = static_cast<unsigned char>(
                Upper && static_cast<unsigned>(byte - 'a') < 26U ? byte - ('a' - 'A') : byte);
            if (PlainJson[c]) {
                *write++ = static_cast<char>(c);
            } else {
                write = WriteEscapedAscii(write, c);
            }
            ++pos;
            continue;
        }
        // Characters above ASCII need no escape; re-encoding them replaces
        // invalid bytes. Four bytes fit the string's own storage.
        encoded.clear();
        const char32_t c = NextCodePoint(text, pos);
        AppendUtf8(encoded, Upper ? UpperCase(c) : c);
        write = Copy(write, encoded);
    }
    out.commit(write);
}

} // namespace

void AppendCsvCell(OutputBuffer &out, std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(text);
        return;
    }
    out.append('"');
    for (const char c : text) {
        if (c == '"') {
            out.append('"');
        }
        out.append(c);
    }
    out.append('"');
}

void AppendJsonText(OutputBuffer &out, std::string_view text)
{
    AppendJsonTextWith<false>(out, text);
}

void AppendUpperCaseJsonText(OutputBuffer &out, std::string_view text)
{
    AppendJsonTextWith<true>(out, text);
}

void AppendJsonString(OutputBuffer &out, std::string_view text)
{
    out.append('"');
    AppendJsonText(out, text);
    out.append('"');
}

} // namespace orvanta::cli
