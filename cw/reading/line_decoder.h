#pragma once

// From the envelope of one tracked transmission to its text lines: keying
// decisions, timing, sequence decoding with the frame prior. A silence of
// about two seconds or more within it splits it into lines.

#include <span>
#include <string>
#include <vector>

namespace orvanta::cw {

struct LineDecoderSettings
{
    double lineBreakSeconds = 1.5; // a word gap at 10 WPM is 0.84 s
    double wordsPerMinute = 0.0;   // 0: from the signal
};

// envelope: tone over noise power, one value per hop of hopSeconds.
[[nodiscard]] std::vector<std::string> DecodeTransmission(std::span<const float> envelope,
                                                          double hopSeconds,
                                                          LineDecoderSettings settings = {});

} // namespace orvanta::cw
