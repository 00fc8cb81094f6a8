/*
 * Collects output in memory and passes it to a sink in large writes. The first failure is kept in
 * m_error; from then on flush() only empties the buffer.
 */
#include "output_buffer.h"

#include "platform.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orvanta::cli {

// A descriptor may take fewer bytes than offered: if 4 of 10 are written, the loop offers the
// other 6. An interrupted call is simply repeated.
bool FdSink::write(std::string_view bytes)
{
    while (!bytes.empty()) {
        const std::ptrdiff_t written = WriteSome(m_fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// room() flushes once and then relies on MaxRoom bytes being free, so a capacity of 100 is raised
// to 512.
OutputBuffer::OutputBuffer(OutputSink &sink, std::size_t capacity)
    : m_sink(sink), m_data(std::max(capacity, MaxRoom))
{}

void OutputBuffer::appendInParts(std::string_view bytes)
{
    while (!bytes.empty()) {
        if (m_size == m_data.size()) {
            flush();
        }
        const std::size_t count = std::min(bytes.size(), m_data.size() - m_size);
        std::memcpy(m_data.data() + m_size, bytes.data(), count);
        m_size += count;
        bytes.remove_prefix(count);
    }
}

void OutputBuffer::appendRepeated(char c, std::size_t count)
{
    while (count > 0) {
        if (m_size == m_data.size()) {
            flush();
        }
        const std::size_t n = std::min(count, m_data.size() - m_size);
        std::memset(m_data.data() + m_size, c, n);
        m_size += n;
        count -= n;
    }
}

void OutputBuffer::flush()
{
    // After a failure (a closed pipe) the output is dropped, so the caller
    // may finish its row and stop at its own pace.
    if (m_error == 0 && m_size > 0 && !m_sink.write({m_data.data(), m_size})) {
        // A sink that failed without setting errno is recorded as EIO, since 0 would read as
        // success.
        m_error = errno != 0 ? errno : EIO;
    }
    m_size = 0;
}

} // namespace orvanta::cli
