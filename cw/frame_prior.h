#pragma once

// The beacon frame as a prior for decoding: a line that begins like a frame
// ("BJ1S", the satellite letter, "XW2", the model letter, "TLMDE") is decoded
// again with the characters a frame allows at each position: the fixed head,
// then hexadecimal digits and the cut-number letters, and "AR" at the end.
// Only a line whose free decoding already reads as a frame head gets the
// prior, so noise never becomes a frame.

#include <span>
#include <string_view>

namespace orvanta::cw {

// True when the first characters of text (blanks ignored), or those after
// one or two stray characters, match the frame head closely: at most a few
// head characters misread.
[[nodiscard]] bool BeginsLikeFrame(std::string_view text);

// The characters allowed at each of the frame's 122 positions.
[[nodiscard]] std::span<const std::string_view> FramePositionAlphabets();

} // namespace orvanta::cw
