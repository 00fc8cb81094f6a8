#pragma once

// The batch decoder's rows in either output format.
//
// CSV: "record", the 48 captions and "time", then the number, the 48 cells
// and the time of each frame: general number texts, or with display the
// texts the window shows and empty cells where it shows nothing; the time is
// empty for a line that had none. LF line ends.
//
// JSON Lines: no header, one object per frame with "record", "time" (only
// for a line that had one), "line" (upper-cased, blanks kept), "satellite"
// (name or null) and "values" keyed by caption: numbers, or with display the
// texts the window shows or null.

#include "cell_table.h"
#include "decoder/telemetry_frame.h"
#include "frame_line_text.h"
#include "options.h"
#include "output_buffer.h"

#include <cstdint>
#include <string_view>

namespace orvanta::cli {

class RecordWriter
{
  public:
    RecordWriter(OutputBuffer &out, OutputFormat format, bool display)
        : m_out(out), m_format(format), m_cells(format, display)
    {}

    void writeHeader();
    // number counts the frames across all inputs from 1; line is the frame's
    // raw line, numbers what its fields read as, time the line's time or empty.
    void writeRecord(std::uint64_t number, const FrameLineText &line, const FieldNumbers &numbers,
                     std::string_view time);
    // Whether writeRecord reads the line, so that it need not be kept.
    [[nodiscard]] bool needsLineText() const { return m_format == OutputFormat::JsonLines; }

  private:
    OutputBuffer &m_out;
    OutputFormat m_format;
    CellTable m_cells;
};

} // namespace orvanta::cli
