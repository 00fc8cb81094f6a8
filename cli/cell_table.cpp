#include "cell_table.h"

#include "decoder/display_text.h"
#include "decoder/number_text.h"
#include "text_escape.h"

#include <cmath>
#include <cstring>

namespace orvanta::cli {
namespace {

// Up to three hexadecimal digits read as 0 to 16^3 - 1; four as a 16-bit
// signed number, too many to tabulate.
constexpr int LongestTabledField = 3;

constexpr std::uint32_t NumbersOf(const FieldSpec &field)
{
    return field.length <= LongestTabledField ? std::uint32_t{1} << (4U * field.length) : 0;
}

// The cell of parameter index for a value, made by the shared text functions.
void AppendValue(OutputBuffer &out, OutputFormat format, bool display, int index, double v)
{
    const bool json = format == OutputFormat::JsonLines;
    if (!display) {
        // JSON has no infinities.
        out.append(json && !std::isfinite(v) ? std::string("null") : GeneralNumberText(v));
        return;
    }
    const auto text = ValueText(index, v);
    if (!text) {
        out.append(json ? "null" : "");
    } else if (json) {
        AppendJsonString(out, *text);
    } else {
        AppendCsvCell(out, *text);
    }
}

// What precedes cell index in a row: a comma, or the member's key.
std::string Before(OutputFormat format, std::size_t index)
{
    if (format == OutputFormat::Csv) {
        return ",";
    }
    StringSink key;
    OutputBuffer out(key, OutputBuffer::MaxRoom);
    out.append(index > 0 ? "," : "");
    AppendJsonString(out, Fields[index].caption);
    out.append(':');
    out.flush();
    return key.text;
}

} // namespace

CellTable::CellTable(OutputFormat format, bool display)
    : m_format(format), m_display(display),
      m_quote(display && format == OutputFormat::JsonLines ? "\"" : "")
{
    StringSink bytes;
    OutputBuffer out(bytes, OutputBuffer::MaxRoom);
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        const FieldSpec &field = Fields[i];
        Column &column = m_columns[i];
        m_before[i] = Before(format, i);
        column.first = static_cast<std::uint32_t>(m_texts.size());
        column.count = NumbersOf(field);
        column.whole =
            field.conversion == Conversion{} && (!display || field.display == DisplayKind::Number);
        for (std::uint32_t n = 0; n < column.count; ++n) {
            const auto begin = static_cast<std::uint32_t>(bytes.text.size());
            out.append(m_before[i]);
            AppendValue(out, format, display, static_cast<int>(i),
                        field.conversion.apply(static_cast<std::int32_t>(n)));
            out.flush();
            const auto size = static_cast<std::uint32_t>(bytes.text.size()) - begin;
            m_texts.push_back({begin, size});
            // Every text must fit the room append() asks for.
            if (size > OutputBuffer::MaxRoom) {
                column.count = 0;
            }
        }
    }
    // Slack for the fixed-size copy of the last text.
    bytes.text.append(CopyBlock, '\0');
    m_bytes = std::move(bytes.text);
}

void CellTable::append(OutputBuffer &out, std::size_t index, std::int32_t number) const
{
    const Column &column = m_columns[index];
    const auto at = static_cast<std::uint32_t>(number);
    if (at >= column.count) {
        appendUntabled(out, index, number);
        return;
    }
    // A copy of a fixed size needs no call; the slack after the last text
    // and in the room makes it safe.
    const Text text = m_texts[column.first + at];
    const char *from = m_bytes.data() + text.begin;
    char *room = out.room(OutputBuffer::MaxRoom);
    if (text.size <= CopyBlock) {
        std::memcpy(room, from, CopyBlock);
    } else {
        std::memcpy(room, from, text.size);
    }
    out.commit(room + text.size);
}

void CellTable::appendRow(OutputBuffer &out, const FieldNumbers &numbers) const
{
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        append(out, i, numbers[i]);
    }
}

void CellTable::appendUntabled(OutputBuffer &out, std::size_t index, std::int32_t number) const
{
    out.append(m_before[index]);
    if (!m_columns[index].whole) {
        AppendValue(out, m_format, m_display, static_cast<int>(index),
                    Fields[index].conversion.apply(number));
        return;
    }
    out.append(m_quote);
    out.appendNumber(number);
    out.append(m_quote);
}

} // namespace orvanta::cli
