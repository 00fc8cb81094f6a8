#pragma once

// Where the batch decoder's output goes: a large buffer in front of a sink,
// so that a row costs no system call. A sink is a file descriptor for the
// program and a string for the tests.

#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta::cli {

class OutputSink
{
  public:
    virtual ~OutputSink() = default;
    // Writes all of bytes; false on failure, with errno set.
    virtual bool write(std::string_view bytes) = 0;
};

class FdSink final : public OutputSink
{
  public:
    explicit FdSink(int fd) : m_fd(fd) {}
    bool write(std::string_view bytes) override;

  private:
    int m_fd;
};

class StringSink final : public OutputSink
{
  public:
    bool write(std::string_view bytes) override
    {
        text.append(bytes);
        return true;
    }

    std::string text;
};

// When the buffer hands its bytes on: when full (a file, decoded at full
// speed), or also at the end of every record (rows from a pipe or a terminal
// are wanted as they arrive).
enum class Flushing : std::uint8_t
{
    WhenFull,
    EachRecord
};

class OutputBuffer
{
  public:
    static constexpr std::size_t DefaultCapacity = std::size_t{256} * 1024;
    // Room that room() always grants: enough for any one number or cell.
    static constexpr std::size_t MaxRoom = 512;

    explicit OutputBuffer(OutputSink &sink, std::size_t capacity = DefaultCapacity);

    void append(std::string_view bytes)
    {
        if (bytes.size() <= m_data.size() - m_size) {
            std::memcpy(m_data.data() + m_size, bytes.data(), bytes.size());
            m_size += bytes.size();
            return;
        }
        appendInParts(bytes);
    }
    void append(char c)
    {
        if (m_size == m_data.size()) {
            flush();
        }
        m_data[m_size++] = c;
    }
    void appendRepeated(char c, std::size_t count);
    template <std::integral Number> void appendNumber(Number n)
    {
        char *at = room(MaxRoom);
        commit(std::to_chars(at, at + MaxRoom, n).ptr);
    }

    void setFlushing(Flushing flushing) { m_flushing = flushing; }
    // A row or a message is complete.
    void endRecord()
    {
        if (m_flushing == Flushing::EachRecord) {
            flush();
        }
    }

    // Direct writing: at least `size` (at most MaxRoom) free bytes at room(),
    // then commit(end) with the end of what was written.
    char *room(std::size_t size)
    {
        if (m_data.size() - m_size < size) {
            flush();
        }
        return m_data.data() + m_size;
    }
    void commit(const char *end) { m_size = static_cast<std::size_t>(end - m_data.data()); }

    // Hands the buffered bytes to the sink. After a failure nothing more is
    // written and failed() tells why (errno value).
    void flush();
    [[nodiscard]] bool failed() const { return m_error != 0; }
    [[nodiscard]] int error() const { return m_error; }

  private:
    void appendInParts(std::string_view bytes);

    OutputSink &m_sink;
    std::vector<char> m_data;
    std::size_t m_size = 0;
    int m_error = 0;
    Flushing m_flushing = Flushing::WhenFull;
};

} // namespace orvanta::cli
