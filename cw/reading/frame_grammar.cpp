#include "cw/reading/frame_grammar.h"

#include <algorithm>
#include <utility>

namespace orvanta::cw {

namespace {

// Of a head of 14 characters, this many may be misread, missing or joined by
// one too many, and the line still begins like a frame: spin fading takes a
// few, and a text that merely mentions the call sign is still far.
constexpr std::size_t MaxHeadEdits = 5;
constexpr std::size_t MaxLeadingCharacters = 2;
constexpr std::size_t MaxLostHeadCharacters = 2; // before the tone was found
constexpr std::size_t MaxClosingShift = 2;       // characters gained or lost before the closing
// Within a line: a head within this many edits starts the next frame. Of 14
// head characters, 11 in order read right from hexadecimal noise would
// happen about once in 1e9 positions.
constexpr std::size_t MaxNextHeadEdits = 3;
// The next head is sought from the frame's length less this many characters:
// fading may lose a few characters of a frame.
constexpr std::size_t NextHeadReach = 12;

} // namespace

FrameGrammar::FrameGrammar(FrameFormat format) : m_format(std::move(format))
{
    const std::vector<std::string> &head = m_format.head;
    for (std::size_t i = 0; i < head.size(); ++i) {
        m_slots.push_back({head[i], i + 1, {}, 1.0});
    }
    // The closing characters are body characters.
    m_slots.push_back({m_format.body, head.size(), m_format.rarer, m_format.rarerWeight});
    for (std::size_t i = 0; i < std::min(head.size(), MaxLostHeadCharacters) && head[i].size() == 1;
         ++i) {
        m_fixedHead += head[i];
    }
}

std::size_t FrameGrammar::headEdits(std::string_view text) const
{
    // row[j]: edits to match the head so far with text's first j characters.
    const std::vector<std::string> &head = m_format.head;
    const std::size_t length = std::min(text.size(), head.size() + MaxHeadEdits);
    std::vector<std::size_t> row(length + 1);
    for (std::size_t j = 0; j <= length; ++j) {
        row[j] = j;
    }
    for (std::size_t i = 0; i < head.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i + 1;
        for (std::size_t j = 1; j <= length; ++j) {
            const std::size_t above = row[j];
            const std::size_t misread = head[i].find(text[j - 1]) == std::string::npos ? 1 : 0;
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + misread});
            diagonal = above;
        }
    }
    // The head may end anywhere in text.
    return *std::min_element(row.begin(), row.end());
}

std::optional<std::size_t> FrameGrammar::headAt(std::string_view text) const
{
    std::optional<std::size_t> at;
    if (m_format.head.empty()) {
        return at;
    }
    std::size_t fewest = MaxHeadEdits + 1;
    for (std::size_t offset = 0; offset <= std::min(MaxLeadingCharacters, text.size()); ++offset) {
        const std::size_t edits = headEdits(text.substr(offset));
        if (edits < fewest) {
            fewest = edits;
            at = offset;
        }
    }
    return at;
}

std::optional<std::size_t> FrameGrammar::nextHeadAt(std::string_view text) const
{
    if (m_format.head.empty() || m_format.length <= NextHeadReach) {
        return std::nullopt;
    }
    for (std::size_t offset = m_format.length - NextHeadReach; offset < text.size(); ++offset) {
        // The head itself, not a head that ends in the text's last characters.
        if (text.size() - offset + MaxNextHeadEdits >= m_format.head.size() &&
            headEdits(text.substr(offset)) <= MaxNextHeadEdits &&
            m_format.head.front().find(text[offset]) != std::string::npos) {
            return offset;
        }
    }
    return std::nullopt;
}

TextGrammar FrameGrammar::grammar() const
{
    return {m_slots, m_fixedHead.size() + 1, false};
}

std::string_view FrameGrammar::skippedHead(std::size_t openingSlot) const
{
    return std::string_view(m_fixedHead).substr(0, openingSlot);
}

std::size_t FrameGrammar::end(std::string_view text) const
{
    // A misread character or two before it moves the closing: the one
    // nearest the frame's length counts.
    const std::size_t frameLength = m_format.length;
    const std::string_view closing = m_format.closing;
    std::size_t best = text.size();
    std::size_t bestDistance = MaxClosingShift + 1;
    for (std::size_t end = std::max(frameLength, MaxClosingShift) - MaxClosingShift;
         end <= frameLength + MaxClosingShift && end < text.size(); ++end) {
        const std::size_t distance = end > frameLength ? end - frameLength : frameLength - end;
        if (end >= closing.size() && text.substr(end - closing.size(), closing.size()) == closing &&
            distance < bestDistance) {
            best = end;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace orvanta::cw
