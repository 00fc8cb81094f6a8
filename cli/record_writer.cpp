/*
 * Lays out each frame as a CSV row or a JSON object, written piece by piece into the buffer, with
 * m_cells filling in the field values for both. endRecord() comes after the line end, so flushing
 * by record hands on finished lines.
 */
#include "record_writer.h"

#include "decoder/display_text.h"
#include "text_escape.h"

namespace orvanta::cli {

void RecordWriter::writeHeader()
{
    if (m_format == OutputFormat::JsonLines) {
        return;
    }
    m_out.append("record");
    for (const FieldSpec &field : Fields) {
        m_out.append(',');
        AppendCsvCell(m_out, field.caption);
    }
    // Last, so that the columns before it keep their places.
    m_out.append(",time\n");
    m_out.endRecord();
}

void RecordWriter::writeRecord(std::uint64_t number, const FrameLineText &line,
                               const FieldNumbers &numbers, std::string_view time)
{
    if (m_format == OutputFormat::Csv) {
        m_out.appendNumber(number);
        // No comma is written here before the first cell: separators within the row are left to
        // m_cells.
        m_cells.appendRow(m_out, numbers);
        m_out.append(',');
        AppendCsvCell(m_out, time);
        m_out.append('\n');
        m_out.endRecord();
        return;
    }
    m_out.append("{\"record\":");
    m_out.appendNumber(number);
    if (!time.empty()) {
        m_out.append(",\"time\":");
        AppendJsonString(m_out, time);
    }
    m_out.append(",\"line\":\"");
    // The quotes stand outside the loop because the line comes in runs: "ab  c" arrives as "ab",
    // then two blanks with "c", and is written as "AB  C".
    line.forEachRun([this](std::uint64_t blanks, std::string_view bytes) {
        m_out.appendRepeated(' ', blanks);
        AppendUpperCaseJsonText(m_out, bytes);
    });
    m_out.append("\",\"satellite\":");
    const FieldSpec &satellite = Fields[SatelliteIndex];
    if (const auto name = SatelliteName(satellite.conversion.apply(numbers[SatelliteIndex]))) {
        AppendJsonString(m_out, *name);
    } else {
        m_out.append("null");
    }
    m_out.append(",\"values\":{");
    m_cells.appendRow(m_out, numbers);
    m_out.append("}}\n");
    m_out.endRecord();
}

} // namespace orvanta::cli
