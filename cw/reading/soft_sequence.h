#pragma once

// Sequence decoding on soft evidence: the text, the marks and the gaps of a
// transmission are chosen together, as the reading whose elements best
// explain the evidence of every hop and whose durations best fit a dot and
// its multiples. No hop, element or gap is decided on its own, so an element
// that fades into the noise is still read where the code needs it, and a
// burst of noise is read as a mark only where it fits one.
//
// A grammar of character slots says which characters may follow each other:
// one slot holding every character reads free text; a chain of slots reads a
// frame whose head is fixed and whose body allows a few characters.

#include "cw/reading/morse_timing.h"
#include "cw/reading/path_score.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta::cw {

struct SoftSequenceSettings
{
    // [ln ratio] spread of a mark's length around its multiple of the dot:
    // an electronic keyer's jitter (a few per cent) and what the envelope's
    // blur leaves once the timing's bias is taken out. Tight: wider spreads
    // let a faded gap or dot go unread far more often (the benchmark's passes
    // at -3 and -6 dB: 0.25 gave twice the character errors of 0.1).
    // Hand-sent Morse with looser timing reads worse for it; beacons are
    // keyed by machine.
    double markSigma = 0.10;
    double gapSigma = 0.12;       // [ln ratio] gaps suffer more from fading
    double wordGapShare = 0.2;    // of the gaps between characters
    double openingSlotCost = 3.0; // [nats] for each slot skipped at the opening
};

struct CharacterSlot
{
    std::string_view alphabet; // characters allowed here; empty: every character
    std::size_t next = 0;      // the slot of the character after this one
    // Characters of the alphabet less likely than the others, by this factor;
    // the others are equally likely.
    std::string_view rarer{};
    double rarerWeight = 1.0;
    // Characters of the alphabet not read here, though they count among its
    // characters in the others' probabilities: to weigh a reading against
    // those that hold another character in this slot.
    std::string_view barred{};
};

struct TextGrammar
{
    std::span<const CharacterSlot> characterSlots; // the first character is read in the first
    // The line may open in any of the first few slots, at a price, when the
    // characters of the others were lost before the tone was found.
    std::size_t openingSlots = 1;
    bool blanks = true; // word gaps give blanks; else every gap between characters is one
    // Without blanks: the share of the gaps between characters that are word
    // gaps, as the text shows them elsewhere (a frame keyed in groups of five
    // has one in five, an ungrouped frame next to none); 0: not known, a gap
    // of either length as likely. Where word gaps are rare, a gap between a
    // character gap's and a word gap's length is dear, and a character that
    // lost its last dot to a fade reads as the shorter one less readily.
    double wordGapShare = 0.0;
    // [nats] the price of each character read: above zero the reading
    // prefers fewer characters, below more (to read a text of known length).
    double characterCost = 0.0;
    // The reading ends only with a character that leads into this slot;
    // none: after any character.
    std::optional<std::size_t> closingSlot{};
};

struct SoftReading
{
    struct Mark
    {
        std::size_t beginHop = 0;
        std::size_t endHop = 0; // one past the last
    };
    struct Character
    {
        char character = 0;
        std::size_t firstMark = 0;
        std::size_t markCount = 0;
        bool blankBefore = false; // a word gap comes before it
    };
    std::vector<Mark> marks;
    std::vector<Character> characters;
    std::size_t openingSlot = 0; // the slot of the first character

    // The hop where character c's first mark begins, and one past where its
    // last mark ends.
    [[nodiscard]] std::size_t beginHop(std::size_t c) const
    {
        return marks[characters[c].firstMark].beginHop;
    }
    [[nodiscard]] std::size_t endHop(std::size_t c) const
    {
        return marks[characters[c].firstMark + characters[c].markCount - 1].endHop;
    }
};

// evidence: one log-likelihood ratio (key down over up) per hop of
// hopSeconds (MarkEvidence). Silence before the first and after the last
// mark costs nothing.
[[nodiscard]] SoftReading DecodeSoft(std::span<const float> evidence, double hopSeconds,
                                     const MorseTiming &timing, const TextGrammar &grammar,
                                     const SoftSequenceSettings &settings = {});

// The score of the best reading DecodeSoft() would give (Impossible when the
// grammar allows none): for comparing readings of the same evidence under
// different grammars.
[[nodiscard]] PathScore BestReadingScore(std::span<const float> evidence, double hopSeconds,
                                         const MorseTiming &timing, const TextGrammar &grammar,
                                         const SoftSequenceSettings &settings = {});

// The grammar of free text: every character may follow every other.
[[nodiscard]] TextGrammar FreeText();

// The marks and gaps of characters [first, last) of a reading as runs, from a
// space before the first mark, for timing estimation.
[[nodiscard]] std::vector<KeyingRun> ReadingRuns(const SoftReading &reading, std::size_t first,
                                                 std::size_t last, double hopSeconds);

// The text of characters [first, last), word gaps as single blanks.
[[nodiscard]] std::string ReadingText(const SoftReading &reading, std::size_t first,
                                      std::size_t last);

} // namespace orvanta::cw
