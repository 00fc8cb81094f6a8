/*
 * Turns an envelope into timed runs of key down and key up, then cleans them. The envelope is
 * smoothed as power, a percentile of the smoothed values gives the on level around each moment,
 * and each hop is compared in ln power with a level derived from it. Merging is a separate step,
 * as it needs a dot length.
 */
#include "cw/reading/keying.h"

#include "cw/floor.h"
#include "cw/front/sliding_percentile.h"
#include "cw/hops.h"

#include <algorithm>
#include <cmath>

namespace orvanta::cw {

namespace {

// Centred moving average of the power (not of its logarithm: averaging the
// power is what integrates the tone's energy over an element).
std::vector<float> Smoothed(std::span<const float> envelope, std::size_t span)
{
    std::vector<float> smooth(envelope.size());
    // span must be at least 1, or ahead wraps round. An even span reaches one further back: 4
    // gives 2 behind and 1 ahead.
    const std::size_t behind = span / 2;
    const std::size_t ahead = span - behind - 1;
    double sum = 0.0;
    std::size_t head = 0; // next value to add
    std::size_t tail = 0; // next value to remove
    for (std::size_t i = 0; i < envelope.size(); ++i) {
        for (; head < envelope.size() && head <= i + ahead; ++head) {
            sum += envelope[head];
        }
        for (; tail + behind < i; ++tail) {
            sum -= envelope[tail];
        }
        // Adding and removing floats can leave the sum slightly below zero. Near the ends the
        // window is cut short, so the divisor is the count actually held.
        smooth[i] = static_cast<float>(std::max(sum, 0.0) / static_cast<double>(head - tail));
    }
    return smooth;
}

} // namespace

std::vector<KeyingRun> DecideKeying(std::span<const float> envelope, double hopSeconds,
                                    double smoothSeconds, KeyingSettings settings)
{
    std::vector<KeyingRun> runs;
    if (envelope.empty()) {
        return runs;
    }
    const auto span = HopsIn(smoothSeconds, hopSeconds);
    const std::vector<float> smooth = Smoothed(envelope, span);
    const auto halfWindow =
        static_cast<std::size_t>(std::lround(0.5 * settings.levelWindowSeconds / hopSeconds));
    const std::size_t levelStep = HopsIn(settings.levelStepSeconds, hopSeconds);
    std::vector<float> onLevels =
        SlidingPercentile(smooth, levelStep, halfWindow, settings.onPercentile);
    for (float &level : onLevels) {
        level = std::log(std::max(level, PowerFloor)); // [ln power]
    }
    // Decibels to ln power: 8 dB becomes about 1.84.
    const auto minOn = static_cast<float>(settings.minOnDb * std::log(10.0) / 10.0);
    const auto maxBelowOn = static_cast<float>(settings.maxBelowOnDb * std::log(10.0) / 10.0);

    // The off level is the noise, 1 (ln 0) by the envelope's normalisation.
    bool mark = false;
    std::size_t length = 0;
    runs.push_back({false, 0.0});
    for (std::size_t i = 0; i < smooth.size(); ++i) {
        const float on = onLevels[i / levelStep];
        bool next = false;
        if (on >= minOn) {
            const float value = std::log(std::max(smooth[i], PowerFloor));
            // With on at 10 dB the fraction wins (4 against 3); at 20 dB the cap does (13 against
            // 8).
            const float middle =
                std::max(static_cast<float>(settings.decisionFraction) * on, on - maxBelowOn);
            // Scales with the distance from middle to on: 1 dB for on at 10 dB, so a mark starts
            // above 5 dB and lasts until 3.
            const auto margin = static_cast<float>(settings.hysteresis) * (on - middle) /
                                static_cast<float>(1.0 - settings.decisionFraction);
            next = mark ? value > middle - margin : value > middle + margin;
        }
        if (next != mark) {
            // A mark at the first hop leaves the opening space at zero seconds, which keeps the
            // alternation.
            runs.back().seconds = static_cast<double>(length) * hopSeconds;
            runs.push_back({next, 0.0});
            mark = next;
            length = 0;
        }
        ++length;
    }
    runs.back().seconds = static_cast<double>(length) * hopSeconds;
    return runs;
}

std::vector<KeyingRun> MergeShortRuns(std::span<const KeyingRun> runs, const MorseTiming &timing)
{
    const double shortest = 0.4 * timing.dotSeconds;
    std::vector<KeyingRun> merged;
    for (const KeyingRun &run : runs) {
        const bool isShort = run.seconds < shortest && !merged.empty();
        // With 0.06 s dots, mark 0.10, space 0.01, mark 0.05 become one mark of 0.16 s. A short
        // first run stays, having none before it.
        if (isShort || (!merged.empty() && merged.back().mark == run.mark)) {
            // A short run joins the run before it, and so does the run after it.
            merged.back().seconds += run.seconds;
            continue;
        }
        merged.push_back(run);
    }
    return merged;
}

} // namespace orvanta::cw
