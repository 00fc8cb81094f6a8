#include "telemetry_store.h"

#include "text_lines.h"

namespace orvanta {

void TelemetryStore::ParseTelemetryText(std::string_view text)
{
    m_recordCount = 0;
    ForEachLine(text, [this](std::string_view line) {
        if (m_recordCount == Capacity) {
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
