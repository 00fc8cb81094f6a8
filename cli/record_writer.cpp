#include "record_writer.h"

#include "cell_text.h"
#include "decoder/display_text.h"
#include "text_escape.h"

#include <array>
#include <charconv>
#include <cmath>

namespace orvanta::cli {
namespace {

constexpr std::size_t SatelliteIndex = 44;

void AppendRecordNumber(OutputBuffer &out, std::uint64_t number)
{
    char *room = out.room(MaxCellText);
    out.commit(std::to_chars(room, room + MaxCellText, number).ptr);
}

} // namespace

void CsvWriter::writeHeader()
{
    m_out.append("record");
    for (const FieldSpec &field : Fields) {
        m_out.append(',');
        AppendCsvCell(m_out, field.caption);
    }
    m_out.append('\n');
}

void CsvWriter::writeRecord(std::uint64_t number, const FrameLineText & /*line*/,
                            const FrameValues &values)
{
    AppendRecordNumber(m_out, number);
    for (std::size_t i = 0; i < values.size(); ++i) {
        m_out.append(',');
        if (!m_display) {
            char *room = m_out.room(MaxCellText);
            m_out.commit(m_numbers.write(room, i, values[i]));
            continue;
        }
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): written before read
        std::array<char, MaxCellText> cell;
        if (const auto end = WriteDisplayText(cell.data(), static_cast<int>(i), values[i])) {
            AppendCsvCell(
                m_out, std::string_view(cell.data(), static_cast<std::size_t>(*end - cell.data())));
        }
    }
    m_out.append('\n');
}

JsonLinesWriter::JsonLinesWriter(OutputBuffer &out, bool display)
    : m_out(out), m_display(display), m_numbers(ParameterCount)
{
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        StringSink sink;
        {
            OutputBuffer key(sink, OutputBuffer::MaxRoom);
            if (i > 0) {
                key.append(',');
            }
            AppendJsonString(key, Fields[i].caption);
            key.append(':');
            key.flush();
        }
        m_keys[i] = std::move(sink.text);
    }
}

void JsonLinesWriter::writeRecord(std::uint64_t number, const FrameLineText &line,
                                  const FrameValues &values)
{
    m_out.append("{\"record\":");
    AppendRecordNumber(m_out, number);
    m_out.append(",\"line\":\"");
    line.forEachRun([this](std::uint64_t blanks, std::string_view bytes) {
        m_out.appendRepeated(' ', blanks);
        AppendUpperCaseJsonText(m_out, bytes);
    });
    m_out.append("\",\"satellite\":");
    if (const auto name = SatelliteName(values[SatelliteIndex])) {
        AppendJsonString(m_out, *name);
    } else {
        m_out.append("null");
    }
    m_out.append(",\"values\":{");
    for (std::size_t i = 0; i < values.size(); ++i) {
        m_out.append(m_keys[i]);
        if (!m_display) {
            if (std::isfinite(values[i])) {
                char *room = m_out.room(MaxCellText);
                m_out.commit(m_numbers.write(room, i, values[i]));
            } else {
                m_out.append("null"); // JSON has no infinities
            }
            continue;
        }
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): written before read
        std::array<char, MaxCellText> cell;
        if (const auto end = WriteDisplayText(cell.data(), static_cast<int>(i), values[i])) {
            AppendJsonString(
                m_out, std::string_view(cell.data(), static_cast<std::size_t>(*end - cell.data())));
        } else {
            m_out.append("null");
        }
    }
    m_out.append("}}\n");
}

std::unique_ptr<RecordWriter> MakeRecordWriter(OutputFormat format, bool display, OutputBuffer &out)
{
    if (format == OutputFormat::JsonLines) {
        return std::make_unique<JsonLinesWriter>(out, display);
    }
    return std::make_unique<CsvWriter>(out, display);
}

} // namespace orvanta::cli
