#include "batch_decoder.h"

#include "platform.h"

#include <cerrno>
#include <charconv>

namespace orvanta::cli {
namespace {

constexpr std::size_t MessageBufferSize = std::size_t{16} * 1024;

void AppendNumber(OutputBuffer &out, std::uint64_t n)
{
    char *room = out.room(OutputBuffer::MaxRoom);
    out.commit(std::to_chars(room, room + OutputBuffer::MaxRoom, n).ptr);
}

} // namespace

BatchDecoder::BatchDecoder(const Options &options, OutputSink &output, OutputSink &messages)
    : m_options(options), m_out(output), m_messages(messages, MessageBufferSize),
      m_writer(MakeRecordWriter(options.format, options.display, m_out)),
      m_keepLineText(m_writer->needsLineText()), m_chunk(ChunkSize)
{}

void BatchDecoder::writeHeader()
{
    m_writer->writeHeader();
}

int BatchDecoder::decode(int fd, std::string_view name, bool flushEachFrame)
{
    m_name = name;
    m_lineNumber = 0;
    m_flushEachFrame = flushEachFrame;
    m_splitter = LineSplitter{};
    const auto onPiece = [this](std::string_view piece) {
        appendPiece(piece);
    };
    const auto onEnd = [this] {
        endLine();
    };
    int error = 0;
    while (!m_out.failed()) {
        const std::ptrdiff_t got = ReadSome(fd, m_chunk.data(), m_chunk.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            break;
        }
        if (got == 0) {
            break;
        }
        m_splitter.feed(std::string_view(m_chunk.data(), static_cast<std::size_t>(got)), onPiece,
                        onEnd);
    }
    // A read error still ends the line read so far: its frame is decoded.
    m_splitter.finish(onEnd);
    m_messages.flush();
    return error;
}

void BatchDecoder::flush()
{
    m_out.flush();
    m_messages.flush();
}

void BatchDecoder::beginLine()
{
    m_line.reset();
    if (m_keepLineText) {
        m_lineText.clear();
    }
    m_lineStarted = true;
}

void BatchDecoder::appendPiece(std::string_view piece)
{
    if (!m_lineStarted) {
        beginLine();
    }
    // Once the line cannot be a frame only its length still matters, and
    // only when it began like one.
    if (m_keepLineText && m_line.mayBeFrame()) {
        m_lineText.append(piece);
    }
    m_line.append(piece);
}

void BatchDecoder::endLine()
{
    if (!m_lineStarted) {
        beginLine(); // an empty line
    }
    m_lineStarted = false;
    ++m_lineNumber;
    m_line.finish();
    if (m_line.isFrame()) {
        DecodeValues(m_line, m_values);
        m_writer->writeRecord(++m_recordNumber, m_lineText, m_values);
        if (m_flushEachFrame) {
            flush();
        }
    } else if (m_line.beginsWithPrefix() && m_options.skipped) {
        reportSkipped();
    }
}

void BatchDecoder::reportSkipped()
{
    m_messages.append(m_name);
    m_messages.append(':');
    AppendNumber(m_messages, m_lineNumber);
    m_messages.append(": ");
    AppendNumber(m_messages, m_line.length());
    m_messages.append(" characters after removing blanks, ");
    AppendNumber(m_messages, FrameLength);
    m_messages.append(" expected");
    if (m_line.hasTab()) {
        m_messages.append(" (contains a tab)");
    }
    m_messages.append('\n');
    if (m_flushEachFrame) {
        m_messages.flush();
    }
}

} // namespace orvanta::cli
