#pragma once

// Counting the frame lines of a text by the same recognition as the parse,
// without the store's limit of 100: what a log or a recording holds, and
// what it holds that begins like a frame but is not one.

#include <cstddef>
#include <string_view>
#include <vector>

namespace orvanta {

struct FrameLineCount
{
    std::size_t frames = 0;
    // Lines that begin with the frame prefix but are no frame (a character
    // too many or too few, a tab): what `orvanta-decode --skipped` names.
    std::size_t notFrames = 0;

    friend bool operator==(const FrameLineCount &, const FrameLineCount &) = default;
};

FrameLineCount CountFrameLines(std::string_view text);

// The numbers (from 0, ascending) of the lines of text that hold its frames
// beyond the newest keep: removing them leaves the newest keep frames and
// every other line. A box that takes frames as they are heard stays within
// the store's 100 this way.
std::vector<std::size_t> FrameLinesBeyond(std::string_view text, std::size_t keep);

} // namespace orvanta
