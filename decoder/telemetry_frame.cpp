#include "telemetry_frame.h"

#include "utf8.h"
#include "value_conversion.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace orvanta {

void UpperCaseLine(std::string_view line, std::string &out)
{
    // Frame lines are ASCII: find the ASCII run first, then upper-case it in a
    // loop without early exit (which the compiler vectorises), and decode
    // characters only from the first byte above ASCII.
    unsigned allBits = 0;
    for (const char c : line) {
        allBits |= static_cast<unsigned char>(c);
    }
    const std::size_t ascii =
        allBits < 0x80U
            ? line.size()
            : static_cast<std::size_t>(
                  std::find_if(line.begin(), line.end(),
                               [](char c) { return static_cast<unsigned char>(c) >= 0x80U; }) -
                  line.begin());
    out.resize(ascii);
    char *const upper = out.data();
    for (std::size_t i = 0; i < ascii; ++i) {
        upper[i] = static_cast<char>(UpperCaseAscii(static_cast<unsigned char>(line[i])));
    }
    std::size_t pos = ascii;
    while (pos < line.size()) {
        AppendUtf8(out, UpperCase(NextCodePoint(line, pos)));
    }
}

void NormalisedLine::assign(std::string_view line)
{
    reset();
    append(line);
    finish();
}

void NormalisedLine::reset()
{
    m_held = 0;
    m_length = 0;
    m_pendingSize = 0;
    m_beginsWithPrefix = false;
    m_prefixFailed = false;
    m_hasTab = false;
}

void NormalisedLine::take(char32_t c)
{
    if (c == U' ') {
        return;
    }
    c = UpperCase(c);
    if (m_length < CallPrefix.size() && c != static_cast<char32_t>(CallPrefix[m_length])) {
        ++m_length;
        m_prefixFailed = true;
        return;
    }
    if (m_held < m_chars.size()) {
        m_chars[m_held++] = c;
    }
    m_hasTab = m_hasTab || c == U'\t';
    ++m_length;
}

// Decodes the first character of the pending bytes, which are either a whole
// sequence or the end of the line; what it leaves stays pending.
void NormalisedLine::takePending()
{
    const std::string_view bytes(m_pending.data(), m_pendingSize);
    std::size_t used = 0;
    take(NextCodePoint(bytes, used));
    std::copy(m_pending.begin() + static_cast<std::ptrdiff_t>(used),
              m_pending.begin() + static_cast<std::ptrdiff_t>(m_pendingSize), m_pending.begin());
    m_pendingSize -= used;
}

// The bulk of a frame after its prefix: ASCII, only counted, held and checked
// for a tab, in a tight loop up to the next byte above ASCII.
void NormalisedLine::appendAscii(std::string_view piece, std::size_t &pos)
{
    const char *const bytes = piece.data();
    const std::size_t size = piece.size();
    char32_t *const chars = m_chars.data();
    // Locals throughout: the stores into m_chars could alias members.
    std::size_t at = pos;
    std::size_t held = m_held;
    std::size_t length = m_length;
    bool hasTab = m_hasTab;
    // While there is room: held, upper-cased; beyond, only counted. Eight
    // bytes without a blank or a byte above ASCII (most of a frame written
    // without groups) go at once; other stretches of eight byte by byte.
    constexpr std::size_t Block = sizeof(std::uint64_t);
    constexpr std::uint64_t Ones = 0x0101010101010101ULL;
    constexpr std::uint64_t Highs = 0x8080808080808080ULL;
    const auto hasByte = [](std::uint64_t word, unsigned char c) {
        const std::uint64_t x = word ^ (Ones * c); // bytes equal to c become 0
        return ((x - Ones) & ~x & Highs) != 0;
    };
    bool aboveAscii = false;
    while (at < size && held < m_chars.size() && !aboveAscii) {
        std::size_t stretch = std::min(size - at, m_chars.size() - held);
        if (stretch >= Block) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + at, Block);
            if ((word & Highs) == 0 && !hasByte(word, ' ')) {
                for (std::size_t k = 0; k < Block; ++k) {
                    chars[held + k] = UpperCaseAscii(static_cast<unsigned char>(bytes[at + k]));
                }
                hasTab = hasTab || hasByte(word, '\t');
                held += Block;
                at += Block;
                continue;
            }
            stretch = Block;
        }
        for (const std::size_t stop = at + stretch; at < stop; ++at) {
            const auto byte = static_cast<unsigned char>(bytes[at]);
            if (byte >= 0x80U) {
                aboveAscii = true;
                break;
            }
            if (byte == ' ') {
                continue;
            }
            chars[held++] = UpperCaseAscii(byte);
            hasTab = hasTab || byte == '\t';
        }
    }
    length += held - m_held;
    for (; at < size; ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte >= 0x80U) {
            break;
        }
        length += byte != ' ' ? 1 : 0;
        hasTab = hasTab || byte == '\t';
    }
    pos = at;
    m_held = held;
    m_length = length;
    m_hasTab = hasTab;
}

void NormalisedLine::append(std::string_view piece)
{
    std::size_t pos = 0;
    while (pos < piece.size() && !m_prefixFailed) {
        if (m_pendingSize > 0) {
            const std::size_t needed = SequenceSize(static_cast<unsigned char>(m_pending[0]));
            while (m_pendingSize < needed && pos < piece.size()) {
                m_pending[m_pendingSize++] = piece[pos++];
            }
            if (m_pendingSize < needed) {
                return;
            }
            takePending();
            continue;
        }
        const auto byte = static_cast<unsigned char>(piece[pos]);
        if (byte < 0x80U && m_length >= CallPrefix.size()) {
            appendAscii(piece, pos);
        } else if (byte < 0x80U) {
            take(byte);
            ++pos;
        } else if (pos + SequenceSize(byte) <= piece.size()) {
            take(NextCodePoint(piece, pos));
        } else {
            m_pendingSize = piece.size() - pos;
            std::copy(piece.begin() + static_cast<std::ptrdiff_t>(pos), piece.end(),
                      m_pending.begin());
            return;
        }
    }
}

void NormalisedLine::finish()
{
    while (m_pendingSize > 0 && !m_prefixFailed) {
        takePending();
    }
    m_pendingSize = 0;
    m_beginsWithPrefix = !m_prefixFailed && m_length >= CallPrefix.size();
}

std::u32string_view NormalisedLine::field(int start, int length) const
{
    const auto first = std::min(static_cast<std::size_t>(start - 1), m_held);
    const auto count = std::min(static_cast<std::size_t>(length), m_held - first);
    return {m_chars.data() + first, count};
}

void DecodeFieldNumbers(const NormalisedLine &frame, FieldNumbers &numbers)
{
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        numbers[i] = CutDigitsToValue(frame.field(Fields[i].start, Fields[i].length));
    }
}

void DecodeValues(const NormalisedLine &frame, std::array<double, ParameterCount> &values)
{
    FieldNumbers numbers{};
    DecodeFieldNumbers(frame, numbers);
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        values[i] = Fields[i].conversion.apply(numbers[i]);
    }
}

} // namespace orvanta
