#pragma once

// The beacon frame as a prior for decoding: a line that begins like a frame
// ("BJ1S", the satellite letter, "XW2", the model letter, "TLMDE") is read
// again with the characters a frame allows: the fixed head, then hexadecimal
// digits and the cut-number letters, the last two being the closing "AR".
// Only a line whose free reading already shows a frame head gets the prior,
// so noise never becomes a frame.

#include "cw/reading/soft_sequence.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace orvanta::cw {

// Characters in a frame, blanks not counted.
inline constexpr std::size_t FrameLength = 122;

// Where the frame head starts in text (blanks removed) when its beginning,
// or that after one or two stray characters, is within a few edits of the
// head (characters misread, lost or split in two); nothing when text does
// not begin like a frame.
[[nodiscard]] std::optional<std::size_t> FrameHeadAt(std::string_view text);

// The frame as a grammar for soft decoding: a slot for each character of
// the head, then one slot for every character of the body. No blanks; the
// reading may open a character or two into the head.
[[nodiscard]] TextGrammar FrameGrammar();

// The head characters a frame reading that opened in slot openingSlot
// skipped: they are fixed, so they are known though they were not heard.
[[nodiscard]] std::string_view SkippedHead(std::size_t openingSlot);

// The length of the frame in a frame reading (blanks removed): a reading
// that runs on past a closing "AR" at about the frame's length (a character
// or two gained or lost) ends there.
[[nodiscard]] std::size_t FrameEnd(std::string_view text);

} // namespace orvanta::cw
