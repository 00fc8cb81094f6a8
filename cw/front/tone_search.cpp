/*
 * Keeps the recent three-bin power sums of each bin twice, in arrival order and in ascending
 * order, and turns them into keying scores. On a kept frame, push() overwrites one slot per bin in
 * the history and swaps the same value in the sorted run, so both hold the same values. When a
 * block ends, score() reads percentiles straight from the sorted runs and divides each bin's keyed
 * power by a floor taken from nearby bins.
 */
#include "cw/front/tone_search.h"

#include "cw/floor.h"
#include "cw/hops.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvanta::cw {

namespace {

// The value at a fraction of the way through ascending values, as
// std::nth_element would place it there.
float AtFraction(std::span<const float> ascending, double fraction)
{
    // The index rounds down: among 100 values, 0.8 gives 79.2 and so index 79. The run must not be
    // empty, or size() - 1 wraps around.
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(ascending.size() - 1));
    return ascending[at];
}

// Replaces one value of an ascending run by another, keeping it ascending:
// the values between the two places move by one.
void Replace(std::span<float> ascending, float leaving, float arriving)
{
    // Among equal values the first is taken; which copy leaves makes no difference.
    auto at = static_cast<std::size_t>(
        std::lower_bound(ascending.begin(), ascending.end(), leaving) - ascending.begin());
    at = std::min(at, ascending.size() - 1);
    if (arriving >= leaving) {
        // In 1, 3, 5, 7 with 3 leaving and 6 arriving, 5 moves down one place and the result is 1,
        // 5, 6, 7.
        while (at + 1 < ascending.size() && ascending[at + 1] < arriving) {
            ascending[at] = ascending[at + 1];
            ++at;
        }
    } else {
        while (at > 0 && ascending[at - 1] > arriving) {
            ascending[at] = ascending[at - 1];
            --at;
        }
    }
    ascending[at] = arriving;
}

} // namespace

// kept is computed from window and stride, so both must stay declared before it.
SearchFrames::SearchFrames(const ToneSearchSettings &settings, double hopSeconds)
    : window(std::max<std::size_t>(
          8, static_cast<std::size_t>(std::lround(settings.windowSeconds / hopSeconds)))),
      block(std::max<std::size_t>(
          1, static_cast<std::size_t>(std::lround(settings.blockSeconds / hopSeconds)))),
      stride(HopsIn(settings.keptStepSeconds, hopSeconds)),
      kept(std::max<std::size_t>(1, window / stride))
{}

std::optional<std::size_t> SearchFrames::slot(std::int64_t frame) const
{
    // With a stride of 2 and 100 kept, frames 0 and 2 go to slots 0 and 1, and frame 200 returns
    // to slot 0, over the oldest value.
    const auto step = static_cast<std::int64_t>(stride);
    if (frame % step != 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>((frame / step) % static_cast<std::int64_t>(kept));
}

bool SearchFrames::blockEnds(std::int64_t seen) const
{
    // With a window of 200 and a block of 30, the first map is due at 210 frames, the next at 240.
    return seen >= static_cast<std::int64_t>(window) &&
           seen % static_cast<std::int64_t>(block) == 0;
}

float ThreeBinSum(std::span<const float> power, std::size_t k)
{
    const float left = k > 0 ? power[k - 1] : power[k];
    const float right = k + 1 < power.size() ? power[k + 1] : power[k];
    const float sum = left + power[k] + right;
    // NaN fails both comparisons and infinity the second. A NaN let through would break the
    // ordering that the binary searches in Replace() rely on.
    return sum >= 0.0F && sum <= std::numeric_limits<float>::max() ? sum : 0.0F;
}

double PeakOffset(double left, double centre, double right)
{
    // Values 1, 4, 3 give a curvature of -4 and an offset of 0.25, towards the higher neighbour.
    const double curvature = left - 2.0 * centre + right;
    return curvature < 0.0 ? std::clamp(0.5 * (left - right) / curvature, -0.5, 0.5) : 0.0;
}

ToneSearch::ToneSearch(std::size_t binCount, double binHz, double hopSeconds,
                       ToneSearchSettings settings)
    : m_binCount(binCount), m_frameCounts(settings, hopSeconds), m_kept(m_frameCounts.kept)
{
    m_floorSpan = std::max<std::size_t>(
        4, static_cast<std::size_t>(std::lround(settings.floorSpanHz / binHz)));
    // All zeros is already ascending, so the two copies agree from the start.
    m_history.assign(m_kept * m_binCount, 0.0F);
    m_sorted.assign(m_kept * m_binCount, 0.0F);
    m_scores.assign(m_binCount, 0.0F);
    m_keyed.assign(m_binCount, 0.0F);
    m_median.assign(m_binCount, 0.0F);
    m_neighbours.reserve(2 * m_floorSpan + 1);
}

bool ToneSearch::push(std::span<const float> power)
{
    // Here m_frames is the index of this frame; once incremented below, it is the count that
    // blockEnds() expects.
    if (const std::optional<std::size_t> slot = m_frameCounts.slot(m_frames)) {
        for (std::size_t k = 0; k < m_binCount; ++k) {
            const float sum = ThreeBinSum(power, k);
            float &value = m_history[k * m_kept + *slot];
            // Replace() needs the old value to find what leaves, so it must run before the slot is
            // overwritten.
            Replace(std::span(m_sorted).subspan(k * m_kept, m_kept), value, sum);
            value = sum;
        }
    }
    ++m_frames;
    if (!m_frameCounts.blockEnds(m_frames)) {
        return false;
    }
    score();
    return true;
}

void ToneSearch::score()
{
    for (std::size_t k = 0; k < m_binCount; ++k) {
        m_median[k] = AtFraction(std::span(m_sorted).subspan(k * m_kept, m_kept), 0.5);
    }
    // The floor: the median of the medians around each bin, the window slid
    // along the bins one in and one out.
    m_neighbours.clear();
    const auto enter = [this](std::size_t k) {
        m_neighbours.insert(std::upper_bound(m_neighbours.begin(), m_neighbours.end(), m_median[k]),
                            m_median[k]);
    };
    // Bin m_floorSpan is left out, as the first pass of the loop below enters it.
    for (std::size_t k = 0; k < std::min(m_binCount, m_floorSpan); ++k) {
        enter(k);
    }
    for (std::size_t k = 0; k < m_binCount; ++k) {
        if (k + m_floorSpan < m_binCount) {
            enter(k + m_floorSpan);
        }
        if (k > m_floorSpan) {
            // With a span of 4, bin 5 enters bin 9 and drops bin 0, leaving bins 1 to 9. Near the
            // band's edges the window is simply shorter.
            const float leaving = m_median[k - m_floorSpan - 1];
            m_neighbours.erase(std::lower_bound(m_neighbours.begin(), m_neighbours.end(), leaving));
        }
        const std::span<const float> column = std::span(m_sorted).subspan(k * m_kept, m_kept);
        const float high = AtFraction(column, 0.8);
        const float low = AtFraction(column, 0.3);
        const float floor = AtFraction(m_neighbours, 0.5);
        // With a floor of 2, a high of 50 over a low of 1 scores 24.5, while 50 over 48 scores
        // about 0.04, as long as PowerFloor is lower.
        const float reference = std::max({low, floor, PowerFloor});
        m_keyed[k] = high - low;
        m_scores[k] = m_keyed[k] / reference;
    }
}

} // namespace orvanta::cw
