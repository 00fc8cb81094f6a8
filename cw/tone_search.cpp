/*
 * Finds keyed tones by how strongly the power of a bin swings over a sliding window. push() writes
 * each spectrum into a ring of rows and, once the ring is full, calls score() at block ends.
 * score() takes percentiles over time for each bin, then divides the swing by a local noise
 * reference. A steady carrier has high and low close together, so it scores near zero.
 */
#include "cw/tone_search.h"

#include <algorithm>
#include <cmath>

namespace orvanta::cw {

namespace {

float Percentile(std::vector<float> &values, double fraction)
{
    // The index is cut down: 8 values at 0.8 give 5.6, so index 5. values must not be empty, since
    // size() - 1 would wrap.
    const auto at = static_cast<std::ptrdiff_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + at, values.end());
    return values[static_cast<std::size_t>(at)];
}

} // namespace

ToneSearch::ToneSearch(std::size_t binCount, double binHz, double hopSeconds,
                       ToneSearchSettings settings)
    : m_binCount(binCount)
{
    // With the minimum of 8 frames, the 0.3, 0.5 and 0.8 percentiles still fall on different
    // indices: 2, 3 and 5.
    m_windowFrames = std::max<std::size_t>(
        8, static_cast<std::size_t>(std::lround(settings.windowSeconds / hopSeconds)));
    m_blockFrames = std::max<std::size_t>(
        1, static_cast<std::size_t>(std::lround(settings.blockSeconds / hopSeconds)));
    m_floorSpan = std::max<std::size_t>(
        4, static_cast<std::size_t>(std::lround(settings.floorSpanHz / binHz)));
    m_history.assign(m_windowFrames * m_binCount, 0.0F);
    m_scores.assign(m_binCount, 0.0F);
    m_median.assign(m_binCount, 0.0F);
    m_column.reserve(m_windowFrames);
}

bool ToneSearch::push(std::span<const float> power)
{
    // Three neighbouring bins summed: the tone's main lobe spans them, and a
    // tone drifting by a bin during the window still stays in the sum.
    float *row = &m_history[(m_frames % m_windowFrames) * m_binCount];
    for (std::size_t k = 0; k < m_binCount; ++k) {
        // An edge bin stands in for its missing neighbour, so each sum has three terms.
        const float left = k > 0 ? power[k - 1] : power[k];
        const float right = k + 1 < m_binCount ? power[k + 1] : power[k];
        row[k] = left + power[k] + right;
    }
    ++m_frames;
    if (m_frames < m_windowFrames || m_frames % m_blockFrames != 0) {
        return false;
    }
    score();
    return true;
}

void ToneSearch::score()
{
    std::vector<float> high(m_binCount);
    std::vector<float> low(m_binCount);
    // Percentiles ignore order, so the ring is read without unwinding it. This loop must finish
    // first: the next one reads the medians of bins on both sides.
    for (std::size_t k = 0; k < m_binCount; ++k) {
        m_column.clear();
        for (std::size_t t = 0; t < m_windowFrames; ++t) {
            m_column.push_back(m_history[t * m_binCount + k]);
        }
        high[k] = Percentile(m_column, 0.8);
        low[k] = Percentile(m_column, 0.3);
        m_median[k] = Percentile(m_column, 0.5);
    }
    for (std::size_t k = 0; k < m_binCount; ++k) {
        const std::size_t from = k > m_floorSpan ? k - m_floorSpan : 0;
        const std::size_t to = std::min(m_binCount, k + m_floorSpan + 1);
        m_scratch.assign(m_median.begin() + static_cast<std::ptrdiff_t>(from),
                         m_median.begin() + static_cast<std::ptrdiff_t>(to));
        const float floor = Percentile(m_scratch, 0.5);
        // The tiny constant prevents a division by zero when the input is silent.
        const float reference = std::max({low[k], floor, 1e-20F});
        m_scores[k] = (high[k] - low[k]) / reference;
    }
}

} // namespace orvanta::cw
