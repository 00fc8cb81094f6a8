/*
 * Estimates the dot length in two steps. A search over candidates 2 % apart keeps the dot whose
 * Morse lengths fit the runs at least cost; the means of the short marks and short spaces then
 * refine it and give the bias. If those runs are too few or their mean strays over 30 % from the
 * search, its result stands with no bias.
 */
#include "cw/reading/morse_timing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvanta::cw {

namespace {

constexpr double DotUnits[] = {1.0, 3.0};
constexpr double GapUnits[] = {1.0, 3.0, 7.0};

template <std::size_t N>
double FitCost(double seconds, double dot, const double (&units)[N], double cap)
{
    double best = cap;
    for (const double unit : units) {
        // The logarithm makes twice too long cost as much as half too long: 0.12 s at a 0.06 s dot
        // costs 0.48 as a dot, 0.16 as a dash.
        const double deviation = std::log(seconds / (unit * dot));
        best = std::min(best, deviation * deviation);
    }
    return best;
}

} // namespace

MorseTiming EstimateTiming(std::span<const KeyingRun> runs, TimingSettings settings)
{
    MorseTiming timing;
    std::size_t marks = 0;
    for (const KeyingRun &run : runs) {
        marks += run.mark ? 1 : 0;
    }
    // Passing this also means runs is not empty, which subspan(1, ...) below relies on.
    if (marks < 4) {
        return timing;
    }
    // Interior runs only: the first and last spaces have no meaningful length.
    const std::span<const KeyingRun> interior =
        runs.subspan(1, runs.size() > 2 ? runs.size() - 2 : 0);
    double bestCost = std::numeric_limits<double>::max();
    for (double dot = settings.minDotSeconds; dot <= settings.maxDotSeconds; dot *= 1.02) {
        double cost = 0.0;
        for (const KeyingRun &run : interior) {
            if (run.mark) {
                cost += FitCost(run.seconds, dot, DotUnits, settings.runCostCap);
            } else if (run.seconds < 10.0 * dot) {
                cost += FitCost(run.seconds, dot, GapUnits, settings.runCostCap);
            }
        }
        if (cost < bestCost) {
            bestCost = cost;
            timing.dotSeconds = dot;
        }
    }
    // Dots are d + b long and element gaps d - b: their means give d and b.
    double dotSum = 0.0;
    double gapSum = 0.0;
    std::size_t dots = 0;
    std::size_t gaps = 0;
    for (const KeyingRun &run : interior) {
        // Two dots lies between the one-unit and three-unit lengths, so only dots and element gaps
        // are averaged.
        if (run.seconds >= 2.0 * timing.dotSeconds) {
            continue;
        }
        (run.mark ? dotSum : gapSum) += run.seconds;
        ++(run.mark ? dots : gaps);
    }
    if (dots >= 3 && gaps >= 3) {
        const double dotMean = dotSum / static_cast<double>(dots);
        const double gapMean = gapSum / static_cast<double>(gaps);
        // The bias cancels in this mean: marks of 0.07 s and gaps of 0.05 s give a dot of 0.06 s
        // and a bias of 0.01 s.
        const double dot = 0.5 * (dotMean + gapMean);
        if (dot >= 0.7 * timing.dotSeconds && dot <= 1.3 * timing.dotSeconds) {
            timing.dotSeconds = dot;
            timing.markBiasSeconds = std::clamp(0.5 * (dotMean - gapMean), -0.3 * dot, 0.3 * dot);
        }
    }
    return timing;
}

} // namespace orvanta::cw
