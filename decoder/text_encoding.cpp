/*
 * Turns text bytes of unknown encoding into UTF-8 and judges whether the start of a file reads as
 * text. A TextDecoder gathers the first three bytes in m_held, picks the encoding from them once,
 * then sends what follows to the UTF-8 or the UTF-16 decoder. Both reuse m_held for the unfinished
 * tail of a chunk, so chunks must be pushed in order and finish called last. finish leaves the
 * encoding decided, so another text needs a new decoder, as TextToUtf8 makes for each call.
 */
#include "text_encoding.h"

#include "utf8.h"

#include <algorithm>

namespace orvanta {
namespace {

struct ByteOrderMark
{
    // The length is taken up to the literal's terminating NUL, so a mark containing a zero byte
    // would be cut short.
    std::string_view bytes;
    TextEncoding encoding;
};

constexpr std::array<ByteOrderMark, 3> ByteOrderMarks{{
    {"\xEF\xBB\xBF", TextEncoding::Utf8},
    {"\xFF\xFE", TextEncoding::Utf16Le},
    {"\xFE\xFF", TextEncoding::Utf16Be},
}};

// The longest mark decides the encoding.
constexpr std::size_t DecidingBytes = 3;

// Tells only how many bytes to wait for; NextCodePoint judges validity. A continuation byte or
// 0xF8 and above gives 1, so it is never held back.
std::size_t SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0U && lead <= 0xF7U) {
        return 4;
    }
    if (lead >= 0xE0U) {
        return lead <= 0xEFU ? 3 : 1;
    }
    return lead >= 0xC0U ? 2 : 1;
}

// Control characters that plain text holds.
constexpr std::string_view TextControls = "\t\n\v\f\r";

constexpr bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::string TextToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    TextDecoder decoder;
    decoder.push(bytes, out);
    decoder.finish(out);
    return out;
}

bool BeginsWithByteOrderMark(std::string_view bytes)
{
    return std::any_of(
        ByteOrderMarks.begin(), ByteOrderMarks.end(),
        [bytes](const ByteOrderMark &mark) { return bytes.starts_with(mark.bytes); });
}

bool LooksLikeText(std::string_view start)
{
    if (BeginsWithByteOrderMark(start)) {
        return true;
    }
    const std::string_view sniffed = start.substr(0, TextSniffBytes);
    if (sniffed.find('\0') != std::string_view::npos) {
        return false;
    }
    const auto controls = std::count_if(sniffed.begin(), sniffed.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20U || byte == 0x7FU) && TextControls.find(c) == std::string_view::npos;
    });
    // Exactly half still passes: 2048 control bytes of 4096 do, 2049 do not. Empty input gives 0
    // <= 0 and counts as text.
    return static_cast<std::size_t>(controls) * 2 <= sniffed.size();
}

void TextDecoder::push(std::string_view bytes, std::string &out)
{
    if (m_encoding == TextEncoding::Undecided) {
        const std::size_t taken = std::min(bytes.size(), DecidingBytes - m_heldSize);
        std::copy_n(bytes.begin(), taken, m_held.begin() + static_cast<std::ptrdiff_t>(m_heldSize));
        m_heldSize += taken;
        bytes.remove_prefix(taken);
        if (m_heldSize < DecidingBytes) {
            return;
        }
        decide(out, false);
    }
    // decide may have left a tail in m_held: after the first chunk 61 E2 82 it holds E2 82, and a
    // following AC completes the euro sign.
    if (m_encoding == TextEncoding::Utf8) {
        decodeUtf8(bytes, out, false);
    } else {
        decodeUtf16(bytes, out, false);
    }
}

void TextDecoder::finish(std::string &out)
{
    if (m_encoding == TextEncoding::Undecided) {
        // A text under three bytes is decided and flushed here; the decoder call below then finds
        // nothing held and adds nothing.
        decide(out, true);
    }
    if (m_encoding == TextEncoding::Utf8) {
        decodeUtf8({}, out, true);
    } else {
        decodeUtf16({}, out, true);
    }
}

void TextDecoder::decide(std::string &out, bool atEnd)
{
    const std::string_view start(m_held.data(), m_heldSize);
    m_encoding = TextEncoding::Utf8;
    std::size_t markSize = 0;
    for (const ByteOrderMark &mark : ByteOrderMarks) {
        if (start.starts_with(mark.bytes)) {
            m_encoding = mark.encoding;
            markSize = mark.bytes.size();
            break;
        }
    }
    // What follows the mark is text; it goes through like any other bytes.
    const std::array<char, 4> rest = m_held;
    // The decoders write to m_held while reading these bytes, hence the copy. Without clearing the
    // size first, decodeUtf8 would join the same bytes in again.
    m_heldSize = 0;
    const std::string_view after(rest.data() + markSize, start.size() - markSize);
    if (m_encoding == TextEncoding::Utf8) {
        decodeUtf8(after, out, atEnd);
    } else {
        decodeUtf16(after, out, atEnd);
    }
}

void TextDecoder::decodeUtf8(std::string_view bytes, std::string &out, bool atEnd)
{
    // Rare: only a chunk that ended inside a character leaves bytes held.
    std::string joined;
    if (m_heldSize > 0) {
        joined.assign(m_held.data(), m_heldSize);
        joined.append(bytes);
        // bytes now views joined, which therefore has to live until the method returns.
        bytes = joined;
        m_heldSize = 0;
    }
    std::size_t pos = 0;
    const std::size_t size = bytes.size();
    while (pos < size) {
        const std::size_t asciiStart = pos;
        while (pos < size && static_cast<unsigned char>(bytes[pos]) < 0x80U) {
            ++pos;
        }
        out.append(bytes.substr(asciiStart, pos - asciiStart));
        if (pos == size) {
            break;
        }
        const auto lead = static_cast<unsigned char>(bytes[pos]);
        if (!atEnd && pos + SequenceLength(lead) > size) {
            // Later bytes decide it; held, it reads exactly as in one piece.
            m_heldSize = size - pos;
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(pos), m_heldSize,
                        m_held.begin());
            return;
        }
        std::size_t next = pos;
        // The lead is above ASCII here, so a valid sequence moves next by at least two and a step
        // of one means failure: E9 20 74 gives U+00E9, a space and t.
        const char32_t c = NextCodePoint(bytes, next);
        // A byte that begins no valid sequence is Latin-1.
        AppendUtf8(out, next == pos + 1 ? char32_t{lead} : c);
        pos = next;
    }
}

void TextDecoder::decodeUtf16(std::string_view bytes, std::string &out, bool atEnd)
{
    const bool littleEndian = m_encoding == TextEncoding::Utf16Le;
    const auto emit = [this, &out](char16_t unit) {
        if (m_highSurrogate != 0) {
            if (IsLowSurrogate(unit)) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                AppendUtf8(out, 0x10000 + ((char32_t{m_highSurrogate} - 0xD800) << 10U) +
                                    (char32_t{unit} - 0xDC00));
                m_highSurrogate = 0;
                return;
            }
            // The waiting half is broken, but the unit that showed it still goes through the
            // checks below, since it may begin a pair itself.
            AppendUtf8(out, ReplacementCharacter);
            m_highSurrogate = 0;
        }
        if (IsHighSurrogate(unit)) {
            m_highSurrogate = unit;
        } else if (IsLowSurrogate(unit)) {
            AppendUtf8(out, ReplacementCharacter);
        } else {
            AppendUtf8(out, unit);
        }
    };
    const auto unitOf = [littleEndian](char first, char second) {
        const auto a = static_cast<unsigned char>(first);
        const auto b = static_cast<unsigned char>(second);
        return static_cast<char16_t>(littleEndian ? a | (b << 8U) : (a << 8U) | b);
    };
    // Pairs the odd last byte of the previous chunk with the first of this one; otherwise every
    // later unit would be read one byte off.
    if (m_heldSize == 1 && !bytes.empty()) {
        emit(unitOf(m_held[0], bytes[0]));
        bytes.remove_prefix(1);
        m_heldSize = 0;
    }
    std::size_t pos = 0;
    for (; pos + 1 < bytes.size(); pos += 2) {
        emit(unitOf(bytes[pos], bytes[pos + 1]));
    }
    if (pos < bytes.size()) {
        m_held[0] = bytes[pos];
        m_heldSize = 1;
    }
    if (atEnd) {
        // A lone byte and a waiting high surrogate are separate broken pieces, so together they
        // give two U+FFFD.
        if (m_heldSize > 0 || m_highSurrogate != 0) {
            AppendUtf8(out, ReplacementCharacter);
        }
        if (m_heldSize > 0 && m_highSurrogate != 0) {
            AppendUtf8(out, ReplacementCharacter);
        }
        m_heldSize = 0;
        m_highSurrogate = 0;
    }
}

} // namespace orvanta
