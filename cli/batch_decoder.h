#pragma once

// The batch decoder's pipeline: inputs read in chunks, split into lines,
// each line normalised as it streams by, its frames decoded and written.
// Memory stays the same whatever the size of an input or of a line.
//
// An input with a UTF-16 byte order mark is read as UTF-16; a UTF-8 mark is
// dropped. Any other input goes through byte for byte: a stray byte is one
// character of its line, as it always was.
//
// A line may begin with its time, TIME<TAB>TEXT (decoder/line_time.h): the
// time goes to the line's record and TEXT is read as a line of its own. Any
// other line, a TAB in it or not, is read whole.

#include "decoder/telemetry_frame.h"
#include "decoder/text_encoding.h"
#include "decoder/text_lines.h"
#include "frame_line_text.h"
#include "options.h"
#include "output_buffer.h"
#include "record_writer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta::cli {

class BatchDecoder
{
  public:
    static constexpr std::size_t ChunkSize = std::size_t{64} * 1024;

    // output receives the rows; messages the --skipped reports. Both are
    // flushed by their owner, the decoder only ends its records.
    BatchDecoder(const Options &options, OutputBuffer &output, OutputBuffer &messages);

    void writeHeader();

    // Decodes what fd yields up to its end; messages name the input by name.
    // Returns 0, or the errno of a failed read. Stops early when the output
    // failed.
    int decode(int fd, std::string_view name);

    // The same for an input in memory, given in chunks: beginInput, feed for
    // every chunk (of any size), endInput.
    void beginInput(std::string_view name);
    void feed(std::string_view chunk);
    void endInput();

  private:
    // How the bytes of the input reach the line splitter.
    enum class Reading
    {
        Undecided, // the first bytes are held until the byte order mark is known
        AsIs,      // UTF-8, ASCII or anything else without a UTF-16 mark
        Utf16,     // through the text decoder
    };

    void decideReading(bool atEnd);
    void splitLines(std::string_view bytes);
    void takePiece(std::string_view piece);
    std::string_view takeTime(std::string_view piece);
    void appendPiece(std::string_view piece);
    void endLine();
    void reportSkipped();

    bool m_reportSkipped = false;
    OutputBuffer &m_out;
    OutputBuffer &m_messages;
    RecordWriter m_writer;
    bool m_keepLineText = false;

    std::vector<char> m_chunk;
    Reading m_reading = Reading::Undecided;
    std::string m_head; // the bytes that decide the reading
    TextDecoder m_text; // UTF-16 input only
    std::string m_utf8; // the UTF-8 of one UTF-16 chunk
    LineSplitter m_splitter;
    // The first bytes of a line are held until they tell whether it begins
    // with a time; at most a time and its TAB.
    bool m_timeUndecided = true;
    std::string m_timeHead;
    std::string m_time; // the line's time, or empty
    NormalisedLine m_line;
    FrameLineText m_lineText;
    bool m_lineStarted = false;
    FieldNumbers m_numbers{};
    std::uint64_t m_recordNumber = 0;

    // The input being decoded.
    std::string_view m_name;
    std::uint64_t m_lineNumber = 0;
};

} // namespace orvanta::cli
