#pragma once

// The batch decoder's pipeline: inputs read in chunks, split into lines,
// each line normalised as it streams by, its frames decoded and written.
// Memory stays the same whatever the size of an input or of a line.

#include "decoder/telemetry_frame.h"
#include "frame_line_text.h"
#include "line_splitter.h"
#include "options.h"
#include "output_buffer.h"
#include "record_writer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta::cli {

class BatchDecoder
{
  public:
    static constexpr std::size_t ChunkSize = std::size_t{64} * 1024;

    // output receives the rows; messages the --skipped reports.
    BatchDecoder(const Options &options, OutputSink &output, OutputSink &messages);

    void writeHeader();

    // Decodes what fd yields up to its end. Messages name the input by name;
    // flushEachFrame hands every frame's row to the output at once. Returns 0,
    // or the errno of a failed read. Stops early when the output failed.
    int decode(int fd, std::string_view name, bool flushEachFrame);

    // Hands everything buffered to the output and the messages.
    void flush();

    [[nodiscard]] const OutputBuffer &output() const { return m_out; }

  private:
    void beginLine();
    void appendPiece(std::string_view piece);
    void endLine();
    void reportSkipped();

    Options m_options;
    OutputBuffer m_out;
    OutputBuffer m_messages;
    std::unique_ptr<RecordWriter> m_writer;
    bool m_keepLineText = false;

    std::vector<char> m_chunk;
    LineSplitter m_splitter;
    NormalisedLine m_line;
    FrameLineText m_lineText;
    bool m_lineStarted = false;
    FrameValues m_values{};
    std::uint64_t m_recordNumber = 0;

    // The input being decoded.
    std::string_view m_name;
    std::uint64_t m_lineNumber = 0;
    bool m_flushEachFrame = false;
};

} // namespace orvanta::cli
