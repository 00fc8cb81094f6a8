#pragma once

// The reading of one transmission: from its envelope to its text lines.
// Keying decisions give a first timing; the soft sequence decoder reads the
// whole transmission as free text; a silence of lineBreakSeconds or more
// splits it into lines, and a line that begins like a frame is read again
// with the frame grammar. Every line carries its confidence; a frame's
// doubtful characters are written as DoubtfulCharacter.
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
    // [nats] a frame's character read with less margin than this is doubtful
    // (CharacterMargins), written as DoubtfulCharacter. Zero: where the
    // evidence of its own hops leans to another reading and only the grammar
    // and the timing chose it (on the benchmark this took every wrong frame
    // at -3 and -6 dB out, and cost no frame from 0 dB up).
    double doubtNats = 0.0;
};

inline constexpr char DoubtfulCharacter = '?';

[[nodiscard]] std::vector<DecodedLine> ReadTransmission(const Transmission &transmission,
                                                        const ReadingOptions &options);

} // namespace orvanta::cw
