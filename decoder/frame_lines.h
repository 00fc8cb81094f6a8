#pragma once

// Counting the frame lines of a text by the same recognition as the parse,
// without the store's limit of 100: what a log or a recording holds, and
// what it holds that begins like a frame but is not one.

#include <cstddef>
#include <string_view>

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

} // namespace orvanta
