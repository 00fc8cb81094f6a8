#pragma once

// The record store that the window owns: the frames of the last parse of the
// paste box, decoded.

#include "telemetry_frame.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace orvanta {

class TelemetryStore
{
  public:
    static constexpr int Capacity = 100;

    // Recognises the frame lines of text and decodes them into records 1 to
    // RecordCount(), in order. Records above keep what an earlier, longer
    // parse put there; frames after the hundredth are ignored.
    void ParseTelemetryText(std::string_view text);

    [[nodiscard]] std::int16_t RecordCount() const { return m_recordCount; }

    // Record 1 to Capacity. Any other number gives a record never filled.
    [[nodiscard]] const TelemetryRecord &Records(int number) const;

    // The normalised form of the line examined last.
    [[nodiscard]] const NormalisedLine &CurrentLine() const { return m_currentLine; }

  private:
    std::array<TelemetryRecord, Capacity> m_records;
    std::int16_t m_recordCount = 0;
    NormalisedLine m_currentLine;
};

} // namespace orvanta
