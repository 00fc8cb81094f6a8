#include "telemetry_store.h"

#include "text_lines.h"

namespace orvanta {

void TelemetryStore::ParseTelemetryText(std::string_view text)
{
    m_recordCount = 0;
    // A frame has 122 characters besides its blanks, each of one byte at
    // least: a shorter line is passed over without being normalised, which
    // is most of the chatter a long paste holds. Only the last line examined
    // is then normalised, for CurrentLine().
    std::string_view lastExamined;
    bool lastNormalised = true;
    ForEachLine(text, [&](std::string_view line) {
        if (m_recordCount == Capacity) {
            return;
        }
        lastExamined = line;
        lastNormalised = line.size() >= FrameLength;
        if (!lastNormalised) {
            return;
        }
        m_currentLine.assign(line);
        if (!m_currentLine.isFrame()) {
            return;
        }
        TelemetryRecord &record = m_records[static_cast<std::size_t>(m_recordCount)];
        ++m_recordCount;
        UpperCaseLine(line, record.LineText);
        DecodeValues(m_currentLine, record.Values);
    });
    if (!lastNormalised) {
        m_currentLine.assign(lastExamined);
    }
}

const TelemetryRecord &TelemetryStore::Records(int number) const
{
    static const TelemetryRecord NeverFilled;
    if (number < 1 || number > Capacity) {
        return NeverFilled;
    }
    return m_records[static_cast<std::size_t>(number - 1)];
}

} // namespace orvanta
