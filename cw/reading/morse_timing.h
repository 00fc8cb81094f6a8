#pragma once

// Timing: the dot length of a transmission, estimated from the durations of
// its marks and spaces, whether those come from hard keying decisions or
// from a soft reading.

#include <span>

namespace orvanta::cw {

// A mark or a space and how long it lasts.
struct KeyingRun
{
    bool mark = false;
    double seconds = 0.0; // [s]
};

struct MorseTiming
{
    double dotSeconds = 0.06;     // [s]; 1.2 / WPM
    double markBiasSeconds = 0.0; // [s] the decisions lengthen marks (and shorten spaces) by this
};

struct TimingSettings
{
    double minDotSeconds = 0.025; // a little faster than 40 WPM (30 ms)
    double maxDotSeconds = 0.15;  // a little slower than 10 WPM (120 ms)
    double runCostCap = 0.3;      // [ln ratio squared] an odd run costs no more than this
};

// The dot length that best explains the marks as dots and dashes and the
// spaces as element, character and word gaps; then the bias from the mean
// dot and element gap. Default timing when there are too few marks.
[[nodiscard]] MorseTiming EstimateTiming(std::span<const KeyingRun> runs,
                                         TimingSettings settings = {});

} // namespace orvanta::cw
