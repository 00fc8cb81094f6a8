#pragma once

// The two output formats of the batch decoder behind one interface: a header
// (CSV only) and one row or object per decoded frame.

#include "cell_text.h"
#include "decoder/field_table.h"
#include "frame_line_text.h"
#include "output_buffer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace orvanta::cli {

enum class OutputFormat : std::uint8_t
{
    Csv,
    JsonLines
};

using FrameValues = std::array<double, ParameterCount>;

class RecordWriter
{
  public:
    virtual ~RecordWriter() = default;

    virtual void writeHeader() = 0;
    // number counts the frames across all inputs from 1; line is the frame's
    // raw line.
    virtual void writeRecord(std::uint64_t number, const FrameLineText &line,
                             const FrameValues &values) = 0;
    // Whether writeRecord reads the line, so that it need not be kept.
    [[nodiscard]] virtual bool needsLineText() const = 0;
};

// CSV: "record" and the 48 captions, then the number and the 48 cells of each
// frame: general number texts, or with display the texts the window shows
// and empty cells where it shows nothing. LF line ends.
class CsvWriter final : public RecordWriter
{
  public:
    CsvWriter(OutputBuffer &out, bool display)
        : m_out(out), m_display(display), m_numbers(ParameterCount)
    {}

    void writeHeader() override;
    void writeRecord(std::uint64_t number, const FrameLineText &line,
                     const FrameValues &values) override;
    [[nodiscard]] bool needsLineText() const override { return false; }

  private:
    OutputBuffer &m_out;
    bool m_display;
    GeneralNumberCache m_numbers;
};

// JSON Lines: one object per frame with "record", "line" (upper-cased, blanks
// kept), "satellite" (name or null) and "values" keyed by caption: numbers,
// or with display the texts the window shows or null.
class JsonLinesWriter final : public RecordWriter
{
  public:
    JsonLinesWriter(OutputBuffer &out, bool display);

    void writeHeader() override {}
    void writeRecord(std::uint64_t number, const FrameLineText &line,
                     const FrameValues &values) override;
    [[nodiscard]] bool needsLineText() const override { return true; }

  private:
    OutputBuffer &m_out;
    bool m_display;
    GeneralNumberCache m_numbers;
    std::array<std::string, ParameterCount> m_keys; // "caption": with its comma
};

std::unique_ptr<RecordWriter> MakeRecordWriter(OutputFormat format, bool display,
                                               OutputBuffer &out);

} // namespace orvanta::cli
