#include "text_escape.h"

#include "decoder/telemetry_frame.h"
#include "decoder/utf8.h"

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

// Writes through the buffer's room directly: a JSON line is most of the
// output, one character at a time.
template <typename MapCharacter>
void AppendJsonTextWith(OutputBuffer &out, std::string_view text, MapCharacter map)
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
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80U) {
            write = WriteEscapedAscii(write, static_cast<unsigned char>(map(byte)));
            ++pos;
            continue;
        }
        // Characters above ASCII need no escape; re-encoding them replaces
        // invalid bytes. Four bytes fit the string's own storage.
        encoded.clear();
        AppendUtf8(encoded, map(NextCodePoint(text, pos)));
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
    AppendJsonTextWith(out, text, [](char32_t c) { return c; });
}

void AppendUpperCaseJsonText(OutputBuffer &out, std::string_view text)
{
    AppendJsonTextWith(out, text, [](char32_t c) { return UpperCase(c); });
}

void AppendJsonString(OutputBuffer &out, std::string_view text)
{
    out.append('"');
    AppendJsonText(out, text);
    out.append('"');
}

} // namespace orvanta::cli
