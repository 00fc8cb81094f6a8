#include "batch_decoder.h"

#include "decoder/line_time.h"
#include "platform.h"

#include <algorithm>
#include <cerrno>

namespace orvanta::cli {
namespace {

// The longest byte order mark, UTF-8's, decides how an input is read.
constexpr std::size_t DecidingBytes = 3;
constexpr std::size_t Utf8MarkSize = 3;

// Every time begins with a digit of its year or with the offset's '+'.
constexpr bool MayBeginLineTime(char c)
{
    return c == '+' || (c >= '0' && c <= '9');
}

} // namespace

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
    m_timeUndecided = true;
    m_timeHead.clear();
    m_time.clear();
    m_splitter = LineSplitter{};
    m_reading = Reading::Undecided;
    m_head.clear();
    m_text = TextDecoder{};
}

void BatchDecoder::feed(std::string_view chunk)
{
    if (m_reading == Reading::Undecided) {
        const std::size_t taken = std::min(chunk.size(), DecidingBytes - m_head.size());
        m_head.append(chunk.substr(0, taken));
        chunk.remove_prefix(taken);
        if (m_head.size() < DecidingBytes) {
            return;
        }
        decideReading(false);
    }
    if (m_reading == Reading::AsIs) {
        splitLines(chunk);
        return;
    }
    m_utf8.clear();
    m_text.push(chunk, m_utf8);
    splitLines(m_utf8);
}

void BatchDecoder::endInput()
{
    if (m_reading == Reading::Undecided) {
        decideReading(true);
    } else if (m_reading == Reading::Utf16) {
        m_utf8.clear();
        m_text.finish(m_utf8);
        splitLines(m_utf8);
    }
    m_splitter.finish([this] { endLine(); });
    m_messages.flush();
}

void BatchDecoder::decideReading(bool atEnd)
{
    // The text decoder finds the mark; its UTF-8 is used only for UTF-16,
    // because elsewhere it would turn stray bytes into Latin-1 characters.
    m_utf8.clear();
    m_text.push(m_head, m_utf8);
    if (atEnd) {
        m_text.finish(m_utf8);
    }
    const TextEncoding encoding = m_text.encoding();
    if (encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be) {
        m_reading = Reading::Utf16;
        splitLines(m_utf8);
        return;
    }
    m_reading = Reading::AsIs;
    std::string_view head = m_head;
    if (BeginsWithByteOrderMark(head)) {
        head.remove_prefix(Utf8MarkSize);
    }
    splitLines(head);
}

void BatchDecoder::splitLines(std::string_view bytes)
{
    // The splitter takes an empty chunk for a break between a CR and its LF,
    // and half a UTF-16 unit gives no text.
    if (bytes.empty()) {
        return;
    }
    m_splitter.feed(
        bytes, [this](std::string_view piece) { takePiece(piece); }, [this] { endLine(); });
}

void BatchDecoder::takePiece(std::string_view piece)
{
    if (m_timeUndecided) {
        piece = takeTime(piece);
        if (m_timeUndecided) {
            return;
        }
    }
    appendPiece(piece);
}

// Holds the line's first bytes until a TAB, a byte that no time begins with,
// or more bytes than a time has decide; returns what follows them.
std::string_view BatchDecoder::takeTime(std::string_view piece)
{
    if (m_timeHead.empty() && !piece.empty() && !MayBeginLineTime(piece[0])) {
        m_timeUndecided = false;
        return piece;
    }
    const std::string_view held = piece.substr(0, LongestLineTime + 1 - m_timeHead.size());
    const std::size_t tab = held.find('\t');
    if (tab != std::string_view::npos) {
        m_timeHead.append(held.substr(0, tab));
        piece.remove_prefix(tab + 1);
        m_timeUndecided = false;
        if (IsLineTime(m_timeHead)) {
            m_time = m_timeHead;
        } else {
            m_timeHead += '\t';
            appendPiece(m_timeHead);
        }
        return piece;
    }
    m_timeHead.append(held);
    piece.remove_prefix(held.size());
    if (m_timeHead.size() > LongestLineTime) {
        m_timeUndecided = false;
        appendPiece(m_timeHead);
    }
    return piece;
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
    if (m_timeUndecided && !m_timeHead.empty()) {
        appendPiece(m_timeHead); // a short line without a TAB
    }
    if (!m_lineStarted) {
        appendPiece({}); // an empty line, or a time alone
    }
    m_lineStarted = false;
    ++m_lineNumber;
    m_line.finish();
    if (m_line.isFrame()) {
        DecodeFieldNumbers(m_line, m_numbers);
        m_writer.writeRecord(++m_recordNumber, m_lineText, m_numbers, m_time);
    } else if (m_line.beginsWithPrefix() && m_reportSkipped) {
        reportSkipped();
    }
    m_timeUndecided = true;
    m_timeHead.clear();
    m_time.clear();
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
