#pragma once

// The cells of the batch decoder's rows, looked up by field number. A field
// of up to three characters reads as one of at most 4,096 numbers, so the
// cell text of each, in the output's own form (CSV cell or JSON value, plain
// number or the window's text), is made once by the shared text functions;
// the 16-bit fields are whole numbers, written as such. Each cell comes with
// what precedes it in the row: a comma, or a JSON member's key.

#include "decoder/field_table.h"
#include "decoder/telemetry_frame.h"
#include "options.h"
#include "output_buffer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta::cli {

class CellTable
{
  public:
    CellTable(OutputFormat format, bool display);

    // Appends the cell of parameter index, with what precedes it, for its
    // field's number.
    void append(OutputBuffer &out, std::size_t index, std::int32_t number) const;

    // The 48 cells of a frame.
    void appendRow(OutputBuffer &out, const FieldNumbers &numbers) const;

  private:
    // Most texts are at most this long: copied as one block of this size.
    static constexpr std::size_t CopyBlock = 32;

    struct Column
    {
        std::uint32_t first = 0; // of its texts in m_texts
        std::uint32_t count = 0; // numbers 0 to count - 1 are in the table
        bool whole = false;      // the cell is the number itself, in m_quote
    };
    struct Text
    {
        std::uint32_t begin = 0;
        std::uint32_t size = 0;
    };

    void appendUntabled(OutputBuffer &out, std::size_t index, std::int32_t number) const;

    OutputFormat m_format;
    bool m_display;
    std::string_view m_quote; // around a whole number written directly
    std::array<std::string, ParameterCount> m_before;
    std::array<Column, ParameterCount> m_columns{};
    std::vector<Text> m_texts;
    std::string m_bytes;
};

} // namespace orvanta::cli
