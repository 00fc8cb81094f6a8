#include "cw/frame_prior.h"

#include <algorithm>
#include <array>

namespace orvanta::cw {

namespace {

constexpr std::string_view Digits =
    "0123456789ABCDEFTRUVIKMN"; // hexadecimal and cut-number letters
constexpr std::string_view Closing = "AR";
constexpr std::size_t MaxClosingShift = 2; // characters gained or lost before the closing "AR"

constexpr std::array<std::string_view, 14> Head{
    "B", "J", "1", "S", "BCDEFG", "X", "W", "2", "ABCDEF", "T", "L", "M", "D", "E",
};

constexpr std::size_t HeadMustMatch = 8; // of 14: several misread characters still count
constexpr std::size_t MaxLeadingCharacters = 2;
constexpr std::size_t MaxLostHeadCharacters = 2; // before the tone was found
constexpr std::string_view FixedHead = "BJ";     // the head's first characters, one choice each
static_assert(FixedHead.size() >= MaxLostHeadCharacters);

constexpr std::array<CharacterSlot, Head.size() + 1> MakeGrammar()
{
    std::array<CharacterSlot, Head.size() + 1> slots{};
    for (std::size_t i = 0; i < Head.size(); ++i) {
        slots[i] = {Head[i], i + 1};
    }
    // The closing "AR" is made of body characters.
    slots[Head.size()] = {Digits, Head.size()};
    return slots;
}

constexpr std::array<CharacterSlot, Head.size() + 1> Grammar = MakeGrammar();

// How many head characters, from head position skipHead on, text matches
// from position skipText on.
std::size_t HeadMatches(std::string_view text, std::size_t skipText, std::size_t skipHead)
{
    std::size_t count = 0;
    for (std::size_t i = skipHead; i < Head.size(); ++i) {
        const std::size_t at = skipText + i - skipHead;
        count += at < text.size() && Head[i].find(text[at]) != std::string_view::npos ? 1 : 0;
    }
    return count;
}

} // namespace

std::optional<std::size_t> FrameHeadAt(std::string_view text)
{
    for (std::size_t offset = 0; offset <= MaxLeadingCharacters; ++offset) {
        if (HeadMatches(text, offset, 0) >= HeadMustMatch) {
            return offset;
        }
    }
    for (std::size_t lost = 1; lost <= MaxLostHeadCharacters; ++lost) {
        if (HeadMatches(text, 0, lost) >= HeadMustMatch) {
            return 0;
        }
    }
    return std::nullopt;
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
