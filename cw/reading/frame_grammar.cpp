#include "cw/reading/frame_grammar.h"

#include "cw/reading/sequence_margin.h"

#include <algorithm>
#include <utility>

namespace orvanta::cw {

FrameGrammar::FrameGrammar(FrameFormat format, FrameReadingSettings settings)
    : m_format(std::move(format)), m_settings(settings)
{
    const std::vector<std::string> &head = m_format.head;
    for (std::size_t i = 0; i < head.size(); ++i) {
        m_slots.push_back({.alphabet = head[i], .next = i + 1});
    }
    // The closing characters are body characters.
    m_slots.push_back({.alphabet = m_format.body,
                       .next = head.size(),
                       .rarer = m_format.rarer,
                       .rarerWeight = m_format.rarerWeight});
    for (std::size_t i = 0;
         i < std::min(head.size(), m_settings.maxLostHeadCharacters) && head[i].size() == 1; ++i) {
        m_fixedHead += head[i];
    }
}

std::size_t FrameGrammar::headEdits(std::string_view text) const
{
    // row[j]: edits to match the head so far with text's first j characters.
    const std::vector<std::string> &head = m_format.head;
    const std::size_t length = std::min(text.size(), head.size() + m_settings.maxHeadEdits);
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
    std::size_t fewest = m_settings.maxHeadEdits + 1;
    for (std::size_t offset = 0; offset <= std::min(m_settings.maxLeadingCharacters, text.size());
         ++offset) {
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
    const std::size_t reach = m_settings.nextHeadReach;
    if (m_format.length <= reach) {
        return std::nullopt;
    }
    return headFrom(text, m_format.length - reach);
}

std::optional<std::size_t> FrameGrammar::laterHeadAt(std::string_view text) const
{
    return headFrom(text, m_settings.maxLeadingCharacters + 1);
}

std::optional<std::size_t> FrameGrammar::headFrom(std::string_view text, std::size_t first) const
{
    const std::size_t edits = m_settings.maxNextHeadEdits;
    if (m_format.head.empty()) {
        return std::nullopt;
    }
    // Edits to a head starting at offset; more than allowed where none can.
    const auto editsAt = [&](std::size_t offset) {
        // The head itself, not a head that ends in the text's last characters.
        if (text.size() - offset + edits < m_format.head.size() ||
            m_format.head.front().find(text[offset]) == std::string::npos) {
            return edits + 1;
        }
        return headEdits(text.substr(offset));
    };
    for (std::size_t offset = first; offset < text.size(); ++offset) {
        std::size_t fewest = editsAt(offset);
        if (fewest > edits) {
            continue;
        }
        // The first fit may still begin in the frame's own closing: "BAR"
        // then "BJ1S" is a head with "AR" and a "B" too many. Of the starts
        // within as many characters, the one the head fits best.
        std::size_t best = offset;
        for (std::size_t later = offset + 1; later <= offset + edits && later < text.size();
             ++later) {
            const std::size_t laterEdits = editsAt(later);
            if (laterEdits < fewest) {
                fewest = laterEdits;
                best = later;
            }
        }
        return best;
    }
    return std::nullopt;
}

TextGrammar FrameGrammar::grammar() const
{
    return {.characterSlots = m_slots, .openingSlots = m_fixedHead.size() + 1, .blanks = false};
}

std::string_view FrameGrammar::skippedHead(std::size_t openingSlot) const
{
    return std::string_view(m_fixedHead).substr(0, openingSlot);
}

std::string_view FrameGrammar::barredAt(std::size_t position) const
{
    const std::size_t closingAt =
        m_format.length - std::min(m_format.length, m_format.closing.size());
    if (position < m_format.rarerEnd || position >= closingAt) {
        return {};
    }
    return m_format.rarer;
}

std::vector<bool> FrameGrammar::misfits(std::string_view frame) const
{
    std::vector<bool> misfit(frame.size(), false);
    for (std::size_t i = 0; i < frame.size(); ++i) {
        misfit[i] = barredAt(i).find(frame[i]) != std::string_view::npos;
    }
    // A whole frame ends in its closing characters: the grammar reads them as
    // body characters, so it may read others there.
    const std::string_view closing = m_format.closing;
    if (frame.size() == m_format.length && frame.size() >= closing.size()) {
        const std::size_t closingAt = frame.size() - closing.size();
        for (std::size_t i = 0; i < closing.size(); ++i) {
            misfit[closingAt + i] = misfit[closingAt + i] || frame[closingAt + i] != closing[i];
        }
    }
    const std::vector<std::string> &head = m_format.head;
    for (const auto &[first, second] : m_format.pairedHead) {
        if (std::max(first, second) < std::min(frame.size(), head.size()) &&
            head[first].find(frame[first]) != head[second].find(frame[second])) {
            misfit[first] = true;
            misfit[second] = true;
        }
    }
    return misfit;
}

void FrameGrammar::joinPairedMargins(std::span<float> margins, std::size_t first) const
{
    // A character's margin weighs readings that change it and its neighbours:
    // pairs nearer than that share a reading, and their margins do not add.
    constexpr std::size_t Apart = 2 * MarginNeighbours + 1;
    for (const auto &[one, other] : m_format.pairedHead) {
        if (std::min(one, other) < first || std::max(one, other) - first >= margins.size() ||
            std::max(one, other) - std::min(one, other) < Apart) {
            continue;
        }
        float &a = margins[one - first];
        float &b = margins[other - first];
        a = b = a + b;
    }
}

std::size_t FrameGrammar::end(std::string_view text) const
{
    // A misread character or two before it moves the closing: the one
    // nearest the frame's length counts.
    const std::size_t frameLength = m_format.length;
    const std::string_view closing = m_format.closing;
    std::size_t best = text.size();
    std::size_t bestDistance = m_settings.maxClosingShift + 1;
    for (std::size_t end =
             std::max(frameLength, m_settings.maxClosingShift) - m_settings.maxClosingShift;
         end <= frameLength + m_settings.maxClosingShift && end < text.size(); ++end) {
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
