#include "output_checks.h"

#include "decoder/utf8.h"

#include <cctype>

namespace orvanta::fuzz {
namespace {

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

} // namespace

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

bool ValidUtf8(std::string_view text)
{
    // A replacement character that was not in the text marks a byte replaced.
    constexpr std::string_view Replacement = "\xef\xbf\xbd";
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        if (static_cast<unsigned char>(text[pos]) < 0x80U) {
            ++pos;
        } else if (NextCodePoint(text, pos) == ReplacementCharacter &&
                   text.substr(start, pos - start) != Replacement) {
            return false;
        }
    }
    return true;
}

bool WellFormedJsonLines(std::string_view text)
{
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string_view::npos;
         start = end + 1) {
        if (!JsonChecker(text.substr(start, end - start)).wholeObject()) {
            return false;
        }
    }
    return start == text.size();
}

} // namespace orvanta::fuzz
