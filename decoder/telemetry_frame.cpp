#include "telemetry_frame.h"

#include "utf8.h"
#include "value_conversion.h"

#include <algorithm>

namespace orvanta {

char32_t UpperCase(char32_t c)
{
    if (c >= U'a' && c <= U'z') {
        return c - (U'a' - U'A');
    }
    // Latin-1 lower-case letters sit 0x20 above their capitals, except the
    // division sign; sharp s and y-diaeresis have no one-character capital.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
        return c - 0x20;
    }
    return c;
}

void UpperCaseLine(std::string_view line, std::string &out)
{
    out.clear();
    out.reserve(line.size());
    for (std::size_t pos = 0; pos < line.size();) {
        const auto byte = static_cast<unsigned char>(line[pos]);
        if (byte < 0x80U) {
            out.push_back(static_cast<char>(UpperCase(byte)));
            ++pos;
        } else {
            AppendUtf8(out, UpperCase(NextCodePoint(line, pos)));
        }
    }
}

void NormalisedLine::assign(std::string_view line)
{
    m_held = 0;
    m_length = 0;
    m_beginsWithPrefix = false;
    m_hasTab = false;
    for (std::size_t pos = 0; pos < line.size();) {
        const auto byte = static_cast<unsigned char>(line[pos]);
        char32_t c = 0;
        if (byte < 0x80U) {
            c = byte;
            ++pos;
        } else {
            c = NextCodePoint(line, pos);
        }
        if (c == U' ') {
            continue;
        }
        c = UpperCase(c);
        if (m_length < FramePrefix.size() && c != FramePrefix[m_length]) {
            ++m_length;
            return;
        }
        if (m_held < m_chars.size()) {
            m_chars[m_held++] = c;
        }
        m_hasTab = m_hasTab || c == U'\t';
        ++m_length;
    }
    m_beginsWithPrefix = m_length >= FramePrefix.size();
}

std::u32string_view NormalisedLine::field(int start, int length) const
{
    const auto first = std::min(static_cast<std::size_t>(start - 1), m_held);
    const auto count = std::min(static_cast<std::size_t>(length), m_held - first);
    return {m_chars.data() + first, count};
}

void DecodeValues(const NormalisedLine &frame, std::array<double, ParameterCount> &values)
{
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        const FieldSpec &spec = Fields[i];
        values[i] = spec.conversion.apply(CutDigitsToValue(frame.field(spec.start, spec.length)));
    }
}

} // namespace orvanta
