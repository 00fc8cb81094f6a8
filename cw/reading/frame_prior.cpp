#include "cw/reading/frame_prior.h"

#include <algorithm>
#include <array>
#include <vector>

namespace orvanta::cw {

namespace {

constexpr std::string_view Digits =
    "0123456789ABCDEFTRUVIKMN"; // hexadecimal and cut-number letters
constexpr std::string_view CutLetters = "TRUVIKMN";
// Cut-number letters stand in for digits in some fields only: in a frame
// they come several times less often than a hexadecimal digit (9 % of the
// body characters of samples/beacons.txt, against a third if all were
// alike). Short as they are, a faded digit is often read as one without
// this; a third is on the safe side of what the sample shows (a fifth).
constexpr double CutLetterWeight = 1.0 / 3.0;
constexpr std::string_view Closing = "AR";
constexpr std::size_t MaxClosingShift = 2; // characters gained or lost before the closing "AR"

constexpr std::array<std::string_view, 14> Head{
    "B", "J", "1", "S", "BCDEFG", "X", "W", "2", "ABCDEF", "T", "L", "M", "D", "E",
};

// Of the head's 14 characters, this many may be misread, missing or joined
// by one too many, and the line still begins like a frame: spin fading
// takes a few, and a text that merely mentions the call sign is still far.
constexpr std::size_t MaxHeadEdits = 5;
constexpr std::size_t MaxLeadingCharacters = 2;
constexpr std::size_t MaxLostHeadCharacters = 2; // before the tone was found
constexpr std::string_view FixedHead = "BJ";     // the head's first characters, one choice each
static_assert(FixedHead.size() >= MaxLostHeadCharacters);

constexpr std::array<CharacterSlot, Head.size() + 1> MakeGrammar()
{
    std::array<CharacterSlot, Head.size() + 1> slots{};
    for (std::size_t i = 0; i < Head.size(); ++i) {
        slots[i] = {Head[i], i + 1, {}, 1.0};
    }
    // The closing "AR" is made of body characters.
    slots[Head.size()] = {Digits, Head.size(), CutLetters, CutLetterWeight};
    return slots;
}

constexpr std::array<CharacterSlot, Head.size() + 1> Grammar = MakeGrammar();

// The fewest edits (a character misread, one too many, one missing) that
// turn the beginning of text into the head.
std::size_t HeadEdits(std::string_view text)
{
    // row[j]: edits to match the head so far with text's first j characters.
    const std::size_t length = std::min(text.size(), Head.size() + MaxHeadEdits);
    std::vector<std::size_t> row(length + 1);
    for (std::size_t j = 0; j <= length; ++j) {
        row[j] = j;
    }
    for (std::size_t i = 0; i < Head.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i + 1;
        for (std::size_t j = 1; j <= length; ++j) {
            const std::size_t above = row[j];
            const std::size_t misread = Head[i].find(text[j - 1]) == std::string_view::npos ? 1 : 0;
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + misread});
            diagonal = above;
        }
    }
    // The head may end anywhere in text.
    return *std::min_element(row.begin(), row.end());
}

} // namespace

std::optional<std::size_t> FrameHeadAt(std::string_view text)
{
    std::optional<std::size_t> at;
    std::size_t fewest = MaxHeadEdits + 1;
    for (std::size_t offset = 0; offset <= std::min(MaxLeadingCharacters, text.size()); ++offset) {
        const std::size_t edits = HeadEdits(text.substr(offset));
        if (edits < fewest) {
            fewest = edits;
            at = offset;
        }
    }
    return at;
}

TextGrammar FrameGrammar()
{
    return {Grammar, MaxLostHeadCharacters + 1, false};
}

std::string_view SkippedHead(std::size_t openingSlot)
{
    return FixedHead.substr(0, std::min(openingSlot, MaxLostHeadCharacters));
}

std::size_t FrameEnd(std::string_view text)
{
    // A misread character or two before it moves the closing "AR": the one
    // nearest the frame's length counts.
    std::size_t best = text.size();
    std::size_t bestDistance = MaxClosingShift + 1;
    for (std::size_t end = FrameLength - MaxClosingShift;
         end <= FrameLength + MaxClosingShift && end < text.size(); ++end) {
        const std::size_t distance = end > FrameLength ? end - FrameLength : FrameLength - end;
        if (text.substr(end - Closing.size(), Closing.size()) == Closing &&
            distance < bestDistance) {
            best = end;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace orvanta::cw
