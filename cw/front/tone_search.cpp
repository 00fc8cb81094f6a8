#include "cw/front/tone_search.h"

#include "cw/floor.h"
#include "cw/hops.h"

#include <algorithm>
#include <cmath>

namespace orvanta::cw {

namespace {

float Percentile(std::vector<float> &values, double fraction)
{
    const auto at = static_cast<std::ptrdiff_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + at, values.end());
    return values[static_cast<std::size_t>(at)];
}

struct Quantiles
{
    float low = 0.0F; // 30th percentile
    float median = 0.0F;
    float high = 0.0F; // 80th percentile
};

// One partition for the median, then each side searched alone.
Quantiles LowMedianHigh(std::vector<float> &values)
{
    const std::size_t last = values.size() - 1;
    const auto at = [last](double fraction) {
        return static_cast<std::ptrdiff_t>(fraction * static_cast<double>(last));
    };
    const auto begin = values.begin();
    std::nth_element(begin, begin + at(0.5), values.end());
    std::nth_element(begin, begin + at(0.3), begin + at(0.5));
    std::nth_element(begin + at(0.5) + 1, begin + at(0.8), values.end());
    return {*(begin + at(0.3)), *(begin + at(0.5)), *(begin + at(0.8))};
}

} // namespace

ToneSearch::ToneSearch(std::size_t binCount, double binHz, double hopSeconds,
                       ToneSearchSettings settings)
    : m_binCount(binCount)
{
    m_windowFrames = std::max<std::size_t>(
        8, static_cast<std::size_t>(std::lround(settings.windowSeconds / hopSeconds)));
    m_blockFrames = std::max<std::size_t>(
        1, static_cast<std::size_t>(std::lround(settings.blockSeconds / hopSeconds)));
    m_floorSpan = std::max<std::size_t>(
        4, static_cast<std::size_t>(std::lround(settings.floorSpanHz / binHz)));
    m_stride = HopsIn(settings.keptStepSeconds, hopSeconds);
    m_kept = m_windowFrames / m_stride;
    m_history.assign(m_kept * m_binCount, 0.0F);
    m_scores.assign(m_binCount, 0.0F);
    m_keyed.assign(m_binCount, 0.0F);
    m_median.assign(m_binCount, 0.0F);
    m_column.reserve(m_kept);
}

bool ToneSearch::push(std::span<const float> power)
{
    // Three neighbouring bins summed: the tone's main lobe spans them, and a
    // tone drifting by a bin during the window still stays in the sum.
    const auto frames = [](std::size_t count) {
        return static_cast<std::int64_t>(count);
    };
    if (m_frames % frames(m_stride) == 0) {
        const auto slot = static_cast<std::size_t>((m_frames / frames(m_stride)) % frames(m_kept));
        for (std::size_t k = 0; k < m_binCount; ++k) {
            const float left = k > 0 ? power[k - 1] : power[k];
            const float right = k + 1 < m_binCount ? power[k + 1] : power[k];
            m_history[k * m_kept + slot] = left + power[k] + right;
        }
    }
    ++m_frames;
    if (m_frames < frames(m_windowFrames) || m_frames % frames(m_blockFrames) != 0) {
        return false;
    }
    score();
    return true;
}

void ToneSearch::score()
{
    m_high.resize(m_binCount);
    m_low.resize(m_binCount);
    std::vector<float> &high = m_high;
    std::vector<float> &low = m_low;
    for (std::size_t k = 0; k < m_binCount; ++k) {
        const auto column = m_history.begin() + static_cast<std::ptrdiff_t>(k * m_kept);
        m_column.assign(column, column + static_cast<std::ptrdiff_t>(m_kept));
        const Quantiles quantiles = LowMedianHigh(m_column);
        high[k] = quantiles.high;
        low[k] = quantiles.low;
        m_median[k] = quantiles.median;
    }
    for (std::size_t k = 0; k < m_binCount; ++k) {
        const std::size_t from = k > m_floorSpan ? k - m_floorSpan : 0;
        const std::size_t to = std::min(m_binCount, k + m_floorSpan + 1);
        m_scratch.assign(m_median.begin() + static_cast<std::ptrdiff_t>(from),
                         m_median.begin() + static_cast<std::ptrdiff_t>(to));
        const float floor = Percentile(m_scratch, 0.5);
        const float reference = std::max({low[k], floor, PowerFloor});
        m_keyed[k] = high[k] - low[k];
        m_scores[k] = m_keyed[k] / reference;
    }
}

} // namespace orvanta::cw
