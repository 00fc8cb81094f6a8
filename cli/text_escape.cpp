#include "text_escape.h"

#include "decoder/telemetry_frame.h"
#include "decoder/utf8.h"

#include <array>
#include <string>

namespace orvanta::cli {
namespace {

constexpr std::string_view HexDigits = "0123456789abcdef";

void AppendEscapedAscii(OutputBuffer &out, char c)
{
    switch (c) {
    case '"':
        out.append("\\\"");
        return;
    case '\\':
        out.append("\\\\");
        return;
    case '\b':
        out.append("\\b");
        return;
    case '\f':
        out.append("\\f");
        return;
    case '\n':
        out.append("\\n");
        return;
    case '\r':
        out.append("\\r");
        return;
    case '\t':
        out.append("\\t");
        return;
    default:
        break;
    }
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20U) {
        const std::array<char, 6> escape{
            '\\', 'u', '0', '0', HexDigits[byte >> 4U], HexDigits[byte & 0xFU]};
        out.append(std::string_view(escape.data(), escape.size()));
    } else {
        out.append(c);
    }
}

template <typename MapCharacter>
void AppendJsonTextWith(OutputBuffer &out, std::string_view text, MapCharacter map)
{
    for (std::size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80U) {
            AppendEscapedAscii(out, static_cast<char>(map(byte)));
            ++pos;
            continue;
        }
        // Characters above ASCII need no escape; re-encoding them replaces
        // invalid bytes. Four bytes fit the string's own storage.
        std::string encoded;
        AppendUtf8(encoded, map(NextCodePoint(text, pos)));
        out.append(std::string_view(encoded));
    }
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
