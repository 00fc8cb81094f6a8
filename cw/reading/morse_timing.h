#pragma once

// Timing: the dot length of a transmission, estimated from the durations of
// its marks and spaces, and the clean-up of runs too short to be elements.

#include "cw/reading/keying.h"

#include <span>
#include <vector>

namespace orvanta::cw {

struct MorseTiming
{
    double dotSeconds = 0.06;     // [s]; 1.2 / WPM
    double markBiasSeconds = 0.0; // [s] the decisions lengthen marks (and shorten spaces) by this
};

struct TimingSettings
{
    double minDotSeconds = 0.025; // a little faster than 40 WPM (30 ms)
    double maxDotSeconds = 0.15;  // a little slower than 10 WPM (120 ms)
};

// The dot length that best explains the marks as dots and dashes and the
// spaces as element, character and word gaps; then the bias from the mean
// dot and element gap. Default timing when there are too few marks.
[[nodiscard]] MorseTiming EstimateTiming(std::span<const KeyingRun> runs,
                                         TimingSettings settings = {});

// Marks shorter than 0.4 dot are taken as noise and spaces shorter than that
// as drop-outs within a mark; both merge into their neighbours. (Keyer
// jitter keeps a real element above 0.6 dot.)
[[nodiscard]] std::vector<KeyingRun> MergeShortRuns(std::span<const KeyingRun> runs,
                                                    const MorseTiming &timing);

} // namespace orvanta::cw
