#pragma once

// The reading of one transmission: from its envelope to its text lines.
// Keying decisions give a first timing; the soft sequence decoder reads the
// whole transmission as free text; a silence of lineBreakSeconds or more
// splits it into lines, and a line that begins like a frame is read again
// with the frame grammar.
//
// A transmission takes a good fraction of a second to read: callers choose
// the thread. Reading is a pure function of its arguments.

#include "cw/reading/frame_format.h"
#include "cw/transmission.h"

#include <optional>
#include <string>
#include <vector>

namespace orvanta::cw {

struct ReadingOptions
{
    double lineBreakSeconds = 1.5;    // a word gap at 10 WPM is 0.84 s
    double wordsPerMinute = 0.0;      // 0: from the signal
    std::optional<FrameFormat> frame; // the frames to read; none: free text only
};

[[nodiscard]] std::vector<DecodedLine> ReadTransmission(const Transmission &transmission,
                                                        const ReadingOptions &options);

} // namespace orvanta::cw
