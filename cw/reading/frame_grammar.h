#pragma once

// A frame as a prior for reading: a line whose free reading begins like a
// frame's head is read again with the characters a frame allows, a slot for
// each character of the head and then the body's characters, and ends at the
// closing characters nearest the frame's length. Only a line whose free
// reading already shows a head gets the prior, so noise never becomes a frame.

#include "cw/reading/frame_format.h"
#include "cw/reading/soft_sequence.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta::cw {

struct FrameReadingSettings
{
    // Of a head of 14 characters, this many may be misread, missing or
    // joined by one too many, and the line still begins like a frame: spin
    // fading takes a few, and a text that merely mentions the call sign is
    // still far.
    std::size_t maxHeadEdits = 5;
    std::size_t maxLeadingCharacters = 2;  // stray characters before the head
    std::size_t maxLostHeadCharacters = 2; // before the tone was found
    std::size_t maxClosingShift = 2;       // characters gained or lost before the closing
    // Within a line: a head within this many edits starts the next frame. Of
    // 14 head characters, 11 in order read right from hexadecimal noise would
    // happen about once in 1e9 positions.
    std::size_t maxNextHeadEdits = 3;
    // The next head is sought from the frame's length less this many
    // characters: fading may lose a few characters of a frame.
    std::size_t nextHeadReach = 12;
};

class FrameGrammar
{
  public:
    explicit FrameGrammar(FrameFormat format, FrameReadingSettings settings = {});
    // Holds spans into itself: not copied or moved once made.
    FrameGrammar(const FrameGrammar &) = delete;
    FrameGrammar &operator=(const FrameGrammar &) = delete;

    [[nodiscard]] std::size_t length() const { return m_format.length; }

    // Where the head starts in text (blanks removed) when its beginning, or
    // that after one or two stray characters, is within a few edits of the
    // head (characters misread, lost or split in two); nothing when text does
    // not begin like a frame.
    [[nodiscard]] std::optional<std::size_t> headAt(std::string_view text) const;

    // Where the next frame's head starts in text (blanks removed), searched
    // from where the frame that starts at 0 would end less a few characters:
    // frames a second or less apart read as one line until the grammar says
    // where one ends and the next begins. Stricter than headAt(), as the body
    // of a frame is long enough to hold near-heads by chance.
    [[nodiscard]] std::optional<std::size_t> nextHeadAt(std::string_view text) const;

    // Where a frame's head starts further into text (blanks removed) than
    // headAt() looks, as strictly as nextHeadAt(): a station's text (or
    // noise) read straight into a frame, with no silence between them.
    [[nodiscard]] std::optional<std::size_t> laterHeadAt(std::string_view text) const;

    // The grammar for soft decoding: no blanks; the reading may open a
    // character or two into the head, where the head's characters are fixed.
    [[nodiscard]] TextGrammar grammar() const;

    // The head characters a reading that opened in slot openingSlot skipped:
    // they are fixed, so they are known though they were not heard.
    [[nodiscard]] std::string_view skippedHead(std::size_t openingSlot) const;

    // The body's characters a frame never holds at position (blanks
    // removed): the rarer ones from the format's rarerEnd to the closing
    // characters. The grammar counts no positions, so a reading may hold
    // them there.
    [[nodiscard]] std::string_view barredAt(std::size_t position) const;

    // Per character of a frame reading (blanks removed), whether it cannot
    // stand there whatever its evidence: a barred character (barredAt()),
    // either of a pair of head characters that do not go together, or, in a
    // reading of the frame's whole length, a last character that is not the
    // closing one.
    [[nodiscard]] std::vector<bool> misfits(std::string_view frame) const;

    // Margins [nats] of a frame reading's characters, the first of them at
    // position first (blanks removed; head characters before it skipped). A
    // pair of head characters that go together cannot be read otherwise one
    // at a time, as the two would no longer match: each is as sure as the
    // two together, the sum of their margins, the least that a reading which
    // changes both costs where their neighbourhoods lie apart.
    void joinPairedMargins(std::span<float> margins, std::size_t first) const;

    // The length of the frame in a frame reading (blanks removed): a reading
    // that runs on past the closing characters at about the frame's length (a
    // character or two gained or lost) ends there.
    [[nodiscard]] std::size_t end(std::string_view text) const;

  private:
    [[nodiscard]] std::size_t headEdits(std::string_view text) const;
    // The first start at or after first where the head fits within
    // maxNextHeadEdits (the best fit among the starts just after it).
    [[nodiscard]] std::optional<std::size_t> headFrom(std::string_view text,
                                                      std::size_t first) const;

    FrameFormat m_format;
    FrameReadingSettings m_settings;
    std::vector<CharacterSlot> m_slots;
    std::string m_fixedHead; // the head's first characters that have one choice each
};

} // namespace orvanta::cw
