/*
 * Judges finished output text, each check returning false at the first violation and accepting
 * empty text. JSON Lines are cut at each LF and handed to a fresh JsonChecker, a recursive-descent
 * reader whose methods share one position that only moves forward. The CSV check is a small state
 * machine over single characters. TimesWellFormed looks only at the last cell or the first keys of
 * a row, so the rest of a row's form is left to the other checks.
 */
#include "output_checks.h"

#include "decoder/line_time.h"

#include <algorithm>
#include <array>

namespace orvanta::fuzz {
namespace {

// JSON's digits, whatever the locale.
constexpr bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A strict JSON reader that only says whether text[pos...] is one value.
class JsonChecker
{
  public:
    explicit JsonChecker(std::string_view text) : m_text(text) {}

    // Good for one call per checker, since the position is not reset. The test of the first
    // character rejects arrays and bare values, and also an object with a blank before it.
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
        // Bounds the recursion: the outer object is level 1, a number directly inside it level 2,
        // and a 17th level fails. A failure ends the whole check, so m_depth need not be restored
        // on this path.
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
            // Whatever starts no other value must be a number; number() fails without a digit,
            // which is how stray letters and a misplaced "]" are refused.
            ok = number();
        }
        --m_depth;
        return ok;
    }
    bool object()
    {
        // value() has seen the opening brace but not consumed it.
        ++m_pos;
        skipBlanks();
        if (peek('}')) {
            return true;
        }
        // After a comma the loop demands another key, so {"a":1,} fails in string() at the closing
        // brace.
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
        // The failed test for a comma moved nothing, so the closing brace is looked for at that
        // same position.
        return peek('}');
    }
    bool array()
    {
        ++m_pos;
        skipBlanks();
        if (peek(']')) {
            return true;
        }
        // As in object(), a comma must be followed by a value: [1,] fails at the bracket.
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
            // Control characters must be escaped. The unsigned comparison lets bytes from 0x80 up
            // pass; whether they form characters is for ValidUtf8 to say.
            if (c < 0x20) {
                return false;
            }
            if (c == '\\') {
                if (m_pos >= m_text.size()) {
                    return false;
                }
                // Taking the escaped character here keeps \" from ending the string.
                const char e = m_text[m_pos++];
                if (e == 'u') {
                    for (int i = 0; i < 4; ++i) {
                        if (m_pos >= m_text.size() || !IsHexDigit(m_text[m_pos++])) {
                            return false;
                        }
                    }
                } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                    return false;
                }
            }
        }
        // The text ran out before the closing quote.
        return false;
    }
    // Accepts 0, -12 and 0.5, but not 01, .5 or 1. with nothing after the point. No exponent is
    // read: 1e5 stops after the 1, and the caller then fails on the e.
    bool number()
    {
        const std::size_t start = m_pos;
        peek('-');
        const std::size_t digits = m_pos;
        while (m_pos < m_text.size() && IsDigit(m_text[m_pos])) {
            ++m_pos;
        }
        if (m_pos == digits || (m_text[digits] == '0' && m_pos - digits > 1)) {
            return false;
        }
        if (peek('.')) {
            const std::size_t fraction = m_pos;
            while (m_pos < m_text.size() && IsDigit(m_text[m_pos])) {
                ++m_pos;
            }
            if (m_pos == fraction) {
                return false;
            }
        }
        return m_pos > start;
    }
    // substr shortens its result at the end of the text, so a cut-off word such as "tru" compares
    // unequal instead of reading past the end.
    bool word(std::string_view w)
    {
        if (m_text.substr(m_pos, w.size()) != w) {
            return false;
        }
        m_pos += w.size();
        return true;
    }
    // Consumes c when it comes next and otherwise leaves the position alone; callers rely on both,
    // to step over punctuation and to try alternatives.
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
        // Only spaces count as blanks; a tab between tokens makes the line fail.
        while (m_pos < m_text.size() && m_text[m_pos] == ' ') {
            ++m_pos;
        }
    }

    std::string_view m_text;
    // Never passes the end of m_text, which word() needs, as substr throws for a start beyond it.
    std::size_t m_pos = 0;
    int m_depth = 0;
};

} // namespace

bool WellFormedCsv(std::string_view text, std::size_t cells)
{
    // Cells are commas plus one, so a row starts at 1: "a,b" counts 2. An empty row still counts
    // as one cell.
    std::size_t count = 1;
    bool quoted = false;
    bool cellStart = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                // A doubled quote is a literal one: both are passed over and the cell stays
                // quoted.
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    ++i;
                } else {
                    quoted = false;
                    // Only a comma or a line end may follow a closing quote, so "a"b is refused.
                    if (i + 1 < text.size() && text[i + 1] != ',' && text[i + 1] != '\n') {
                        return false;
                    }
                }
            }
            // Commas and line ends inside quotes are data and must not reach the counting below.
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
    // Requiring a final LF also ensures that the last row had its cells counted, since that
    // happens only at a line end.
    return !quoted && (text.empty() || text.back() == '\n');
}

bool ValidUtf8(std::string_view text)
{
    // Well-formed sequences by their lead byte (Unicode, table 3-7): the
    // range of the second byte and the number of bytes after the lead; any
    // further byte is 80..BF. A lead not listed never starts a sequence.
    struct Sequence
    {
        unsigned char firstLead, lastLead, low, high;
        std::size_t following;
    };
    // The narrowed second-byte ranges shut out overlong forms (after E0 and F0), surrogates (after
    // ED) and values above U+10FFFF (after F4).
    constexpr std::array<Sequence, 8> Sequences{{
        {0xC2, 0xDF, 0x80, 0xBF, 1},
        {0xE0, 0xE0, 0xA0, 0xBF, 2},
        {0xE1, 0xEC, 0x80, 0xBF, 2},
        {0xED, 0xED, 0x80, 0x9F, 2},
        {0xEE, 0xEF, 0x80, 0xBF, 2},
        {0xF0, 0xF0, 0x90, 0xBF, 3},
        {0xF1, 0xF3, 0x80, 0xBF, 3},
        {0xF4, 0xF4, 0x80, 0x8F, 3},
    }};
    const auto byteAt = [text](std::size_t i) {
        return static_cast<unsigned char>(text[i]);
    };
    for (std::size_t pos = 0; pos < text.size();) {
        const unsigned char lead = byteAt(pos);
        if (lead < 0x80U) {
            ++pos;
            continue;
        }
        const auto *found =
            std::find_if(Sequences.begin(), Sequences.end(), [lead](const Sequence &s) {
                return lead >= s.firstLead && lead <= s.lastLead;
            });
        // The length test must come before the reads of the second byte: E2 82 at the end of the
        // text leaves 2 bytes where more than 2 are needed, and fails here.
        if (found == Sequences.end() || text.size() - pos <= found->following ||
            byteAt(pos + 1) < found->low || byteAt(pos + 1) > found->high) {
            return false;
        }
        // Starts at 2 because the second byte was already held to its lead's own range.
        for (std::size_t i = 2; i <= found->following; ++i) {
            if ((byteAt(pos + i) & 0xC0U) != 0x80U) {
                return false;
            }
        }
        pos += found->following + 1;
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
    // Text left after the last LF means an unfinished line. An empty line fails earlier, as it
    // holds no object.
    return start == text.size();
}

bool TimesWellFormed(std::string_view text, bool json)
{
    constexpr std::string_view Record = "{\"record\":";
    constexpr std::string_view Time = "\"time\":\"";
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string_view::npos;
         start = end + 1) {
        std::string_view row = text.substr(start, end - start);
        if (!json) {
            // Without a comma, rfind gives npos and adding 1 wraps to 0, so the whole row is taken
            // as the time.
            const std::string_view time = row.substr(row.rfind(',') + 1);
            if (!time.empty() && !IsLineTime(time)) {
                return false;
            }
            continue;
        }
        if (!row.starts_with(Record)) {
            return false;
        }
        // Drops the record number with its comma, leaving the next key in front. Without a comma
        // nothing is removed, and the row fails the "line" test below.
        row.remove_prefix(std::min(row.find(',') + 1, row.size()));
        if (row.starts_with(Time)) {
            row.remove_prefix(Time.size());
            const std::size_t quote = row.find('"');
            if (quote == std::string_view::npos || !IsLineTime(row.substr(0, quote))) {
                return false;
            }
            row.remove_prefix(quote + 1);
            if (!row.starts_with(",")) {
                return false;
            }
            row.remove_prefix(1);
        }
        // With a time or without, "line" must come next, so a time placed later cannot slip by
        // unnoticed behind another key.
        if (!row.starts_with("\"line\":")) {
            return false;
        }
    }
    return true;
}

} // namespace orvanta::fuzz
