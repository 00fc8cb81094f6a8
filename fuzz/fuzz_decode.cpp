// Any input through orvanta-decode, with options taken from the first byte:
// never crash, and the output is always well-formed CSV (49 cells a row) or
// JSON Lines (one valid JSON object a line) in valid UTF-8.
#include "cli/decode_command.h"
#include "decoder/utf8.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

int MemoryFile(std::string_view content)
{
    const int fd = memfd_create("fuzz", 0);
    if (fd < 0 ||
        write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size())) {
        std::abort();
    }
    lseek(fd, 0, SEEK_SET);
    return fd;
}

std::string ReadAll(int fd)
{
    lseek(fd, 0, SEEK_SET);
    std::string text;
    char buf[65536];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) {
        text.append(buf, static_cast<std::size_t>(n));
    }
    return text;
}

void Check(bool ok)
{
    if (!ok) {
        std::abort();
    }
}

// A strict JSON reader that only says whether text[pos...] is one value.
class JsonChecker
{
  public:
    explicit JsonChecker(std::string_view text) : m_text(text) {}

    bool wholeObject()
    {
        skipBlanks();
        if (!value()) {
            return false;
        }
        skipBlanks();
        return m_pos == m_text.size() && !m_text.empty() && m_text[0] == '{';
    }

  private:
    bool value()
    {
        if (m_pos >= m_text.size() || ++m_depth > 16) {
            return false;
        }
        bool ok = false;
        switch (m_text[m_pos]) {
        case '{':
            ok = object();
            break;
        case '[':
            ok = array();
            break;
        case '"':
            ok = string();
            break;
        case 't':
            ok = word("true");
            break;
        case 'f':
            ok = word("false");
            break;
        case 'n':
            ok = word("null");
            break;
        default:
            ok = number();
        }
        --m_depth;
        return ok;
    }
    bool object()
    {
        ++m_pos;
        skipBlanks();
        if (peek('}')) {
            return true;
        }
        do {
            skipBlanks();
            if (!string()) {
                return false;
            }
            skipBlanks();
            if (!peek(':')) {
                return false;
            }
            skipBlanks();
            if (!value()) {
                return false;
            }
            skipBlanks();
        } while (peek(','));
        return peek('}');
    }
    bool array()
    {
        ++m_pos;
        skipBlanks();
        if (peek(']')) {
            return true;
        }
        do {
            skipBlanks();
            if (!value()) {
                return false;
            }
            skipBlanks();
        } while (peek(','));
        return peek(']');
    }
    bool string()
    {
        if (!peek('"')) {
            return false;
        }
        while (m_pos < m_text.size()) {
            const auto c = static_cast<unsigned char>(m_text[m_pos++]);
            if (c == '"') {
                return true;
            }
            if (c < 0x20) {
                return false;
            }
            if (c == '\\') {
                if (m_pos >= m_text.size()) {
                    return false;
                }
                const char e = m_text[m_pos++];
                if (e == 'u') {
                    for (int i = 0; i < 4; ++i) {
                        if (m_pos >= m_text.size() ||
                            !std::isxdigit(static_cast<unsigned char>(m_text[m_pos++]))) {
                            return false;
                        }
                    }
                } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                    return false;
                }
            }
        }
        return false;
    }
    bool number()
    {
        const std::size_t start = m_pos;
        peek('-');
        const std::size_t digits = m_pos;
        while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos]))) {
            ++m_pos;
        }
        if (m_pos == digits || (m_text[digits] == '0' && m_pos - digits > 1)) {
            return false;
        }
        if (peek('.')) {
            const std::size_t fraction = m_pos;
            while (m_pos < m_text.size() &&
                   std::isdigit(static_cast<unsigned char>(m_text[m_pos]))) {
                ++m_pos;
            }
            if (m_pos == fraction) {
                return false;
            }
        }
        return m_pos > start;
    }
    bool word(std::string_view w)
    {
        if (m_text.substr(m_pos, w.size()) != w) {
            return false;
        }
        m_pos += w.size();
        return true;
    }
    bool peek(char c)
    {
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos] == ' ') {
            ++m_pos;
        }
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_depth = 0;
};

// RFC 4180 records ended by LF; every record must have `cells` cells.
bool WellFormedCsv(std::string_view text, std::size_t cells)
{
    std::size_t count = 1;
    bool quoted = false;
    bool cellStart = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    ++i;
                } else {
                    quoted = false;
                    if (i + 1 < text.size() && text[i + 1] != ',' && text[i + 1] != '\n') {
                        return false;
                    }
                }
            }
            continue;
        }
        if (c == '"') {
            if (!cellStart) {
                return false;
            }
            quoted = true;
        } else if (c == ',') {
            ++count;
            cellStart = true;
            continue;
        } else if (c == '\n') {
            if (count != cells) {
                return false;
            }
            count = 1;
        } else if (c == '\r') {
            return false;
        }
        cellStart = c == '\n';
    }
    return !quoted && (text.empty() || text.back() == '\n');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const unsigned flags = data[0];
    const std::string_view input(reinterpret_cast<const char *>(data) + 1, size - 1);
    std::vector<std::string_view> arguments;
    const bool json = (flags & 1U) != 0;
    if (json) {
        arguments.push_back("--format=jsonl");
    }
    if ((flags & 2U) != 0) {
        arguments.push_back("--display");
    }
    if ((flags & 4U) != 0) {
        arguments.push_back("--skipped");
    }

    const int in = MemoryFile(input);
    const int out = MemoryFile({});
    const int err = MemoryFile({});
    const int status = orvanta::cli::RunDecodeCommand(arguments, {in, out, err});
    const std::string output = ReadAll(out);
    close(in);
    close(out);
    close(err);

    Check(status == 0);
    Check(orvanta::ToValidUtf8(output) == output);
    if (json) {
        std::size_t start = 0;
        for (std::size_t end; (end = output.find('\n', start)) != std::string::npos;
             start = end + 1) {
            Check(JsonChecker(std::string_view(output).substr(start, end - start)).wholeObject());
        }
        Check(start == output.size());
    } else {
        Check(WellFormedCsv(output, 49));
    }
    return 0;
}
