#include "batch_decoder.h"

#include "platform.h"

#include <cerrno>

namespace orvanta::cli {

BatchDecoder::BatchDecoder(const Options &options, OutputBuffer &output, OutputBuffer &messages)
    : m_reportSkipped(options.skipped), m_out(output), m_messages(messages),
      m_writer(output, options.format, options.display), m_keepLineText(m_writer.needsLineText()),
      m_chunk(ChunkSize)
{}

void BatchDecoder::writeHeader()
{
    m_writer.writeHeader();
}

int BatchDecoder::decode(int fd, std::string_view name)
{
    beginInput(name);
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
        feed(std::string_view(m_chunk.data(), static_cast<std::size_t>(got)));
    }
    // A read error still ends the line read so far: its frame is decoded.
    endInput();
    return error;
}

void BatchDecoder::beginInput(std::string_view name)
{
    m_name = name;
    m_lineNumber = 0;
    m_lineStarted = false;
    m_splitter = LineSplitter{};
}

void BatchDecoder::feed(std::string_view chunk)
{
    m_splitter.feed(
        chunk, [this](std::string_view piece) { appendPiece(piece); }, [this] { endLine(); });
}

void BatchDecoder::endInput()
{
    m_splitter.finish([this] { endLine(); });
    m_messages.flush();
}

void BatchDecoder::appendPiece(std::string_view piece)
{
    if (!m_lineStarted) {
        m_line.reset();
        m_lineText.clear();
        m_lineStarted = true;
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
        appendPiece({}); // an empty line
    }
    m_lineStarted = false;
    ++m_lineNumber;
    m_line.finish();
    if (m_line.isFrame()) {
        DecodeFieldNumbers(m_line, m_numbers);
        m_writer.writeRecord(++m_recordNumber, m_lineText, m_numbers);
    } else if (m_line.beginsWithPrefix() && m_reportSkipped) {
        reportSkipped();
    }
}

void BatchDecoder::reportSkipped()
{
    m_messages.append(m_name);
    m_messages.append(':');
    m_messages.appendNumber(m_lineNumber);
    m_messages.append(": ");
    m_messages.appendNumber(m_line.length());
    m_messages.append(" characters after removing blanks, ");
    m_messages.appendNumber(FrameLength);
    m_messages.append(" expected");
    if (m_line.hasTab()) {
        m_messages.append(" (contains a tab)");
    }
    m_messages.append('\n');
    m_messages.endRecord();
}

} // namespace orvanta::cli
