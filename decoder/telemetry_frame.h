#pragma once

// One telemetry frame: recognising a frame line and decoding its 48 fields.

#include "field_table.h"
#include "frame_format.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvanta {

struct TelemetryRecord
{
    std::array<double, ParameterCount> Values{};
    std::string LineText; // the pasted line upper-cased, blanks kept (UTF-8)

    bool operator==(const TelemetryRecord &) const = default;
};

// The pasted line upper-cased with its blanks kept, as valid UTF-8.
void UpperCaseLine(std::string_view line, std::string &out);

// The normalised form of a line: upper-cased, every space removed (tabs and
// all other characters stay). Only what recognition and decoding need is
// kept: the first characters, and the full length only for lines that begin
// with the frame prefix, so a long line of chatter costs a few characters.
class NormalisedLine
{
  public:
    void assign(std::string_view line);

    // The same, fed piece by piece for lines read in chunks: reset(), append()
    // for every piece (a UTF-8 sequence may be split between pieces), then
    // finish(). After finish() the line reads exactly as after assign().
    void reset();
    void append(std::string_view piece);
    void finish();
    // While a line is being fed: false once it can no longer become a frame
    // (its prefix failed or it grew past the frame length).
    [[nodiscard]] bool mayBeFrame() const { return !m_prefixFailed && m_length <= FrameLength; }

    [[nodiscard]] bool beginsWithPrefix() const { return m_beginsWithPrefix; }
    // Characters after removing blanks; counted to the end only when the line
    // begins with the prefix.
    [[nodiscard]] std::size_t length() const { return m_length; }
    [[nodiscard]] bool hasTab() const { return m_hasTab; }
    [[nodiscard]] bool isFrame() const { return m_beginsWithPrefix && m_length == FrameLength; }

    // Characters start..start+length-1 (1-based), cut at the characters held.
    [[nodiscard]] std::u32string_view field(int start, int length) const;

  private:
    void take(char32_t c);
    void appendAscii(std::string_view piece, std::size_t &pos);
    void takePending();

    std::array<char32_t, FrameLength + 1> m_chars{};
    std::array<char, 4> m_pending{}; // an unfinished UTF-8 sequence
    std::size_t m_pendingSize = 0;
    bool m_prefixFailed = false;
    std::size_t m_held = 0;
    std::size_t m_length = 0;
    bool m_beginsWithPrefix = false;
    bool m_hasTab = false;
};

// The numbers the 48 fields of a frame read as, before their conversion.
using FieldNumbers = std::array<std::int32_t, ParameterCount>;
void DecodeFieldNumbers(const NormalisedLine &frame, FieldNumbers &numbers);

// Decodes the 48 fields of a frame by the field table.
void DecodeValues(const NormalisedLine &frame, std::array<double, ParameterCount> &values);

} // namespace orvanta
