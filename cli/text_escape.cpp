#include "text_escape.h"

#include "decoder/utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace orvanta::cli {
namespace {

char *Copy(char *out, std::string_view text)
{
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// Longest text one character becomes: \u00XX.
constexpr std::size_t MaxEscapeSize = 6;

// What JSON makes of each ASCII byte: nothing for a byte it takes as it is,
// else the byte's escape.
struct JsonEscape
{
    std::array<char, MaxEscapeSize> text{};
    std::uint8_t size = 0;
};

constexpr std::array<JsonEscape, 128> JsonEscapes = [] {
    std::array<JsonEscape, 128> escapes{};
    constexpr std::string_view Hex = "0123456789abcdef";
    for (std::size_t c = 0; c < 0x20; ++c) {
        escapes[c] = {{'\\', 'u', '0', '0', Hex[c >> 4U], Hex[c & 0xFU]}, MaxEscapeSize};
    }
    // Each byte with a short escape, followed by its letter.
    constexpr std::string_view Short = "\"\"\\\\\bb\ff\nn\rr\tt";
    for (std::size_t i = 0; i < Short.size(); i += 2) {
        escapes[static_cast<unsigned char>(Short[i])] = {{'\\', Short[i + 1]}, 2};
    }
    return escapes;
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
            if (b >= 0x80U || JsonEscapes[b].size != 0) {
                break;
            }
            write[n] = static_cast<char>(Upper ? UpperCaseAscii(b) : b);
        }
        write += n;
        pos += n;
        if (n == stretch) {
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80U) {
            const JsonEscape &escape = JsonEscapes[byte];
            write = Copy(write, std::string_view(escape.text.data(), escape.size));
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
