/*
 * Estimates the noise around a tone from a single power spectrum, as the scaled median of the bins
 * lying between an inner and an outer distance on either side of it.
 */
#include "cw/front/tone_envelope.h"

#include "cw/floor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvanta::cw {

ToneEnvelope::ToneEnvelope(double firstBinHz, double binHz, ToneEnvelopeSettings settings)
    : m_firstBinHz(firstBinHz), m_binHz(binHz)
{
    m_inner = static_cast<std::size_t>(std::ceil(settings.innerHz / binHz));
    // At least five distances a side, however coarse the bins. Bins of 10 Hz and the default
    // settings give 9 to 40, so up to 64 neighbours.
    m_outer = std::max(m_inner + 4, static_cast<std::size_t>(std::ceil(settings.outerHz / binHz)));
    m_neighbours.reserve(2 * (m_outer - m_inner + 1));
}

float ToneEnvelope::noise(std::span<const float> power, double frequencyHz)
{
    const auto count = static_cast<long>(power.size());
    const long centre =
        std::clamp(std::lround((frequencyHz - m_firstBinHz) / m_binHz), 1L, count - 2);
    const auto at = [&](long k) {
        return power[static_cast<std::size_t>(k)];
    };
    m_neighbours.clear();
    for (auto k = static_cast<long>(m_inner); k <= static_cast<long>(m_outer); ++k) {
        // Near an edge of the spectrum one side runs out, and the median rests on the other.
        if (centre - k >= 0) {
            m_neighbours.push_back(at(centre - k));
        }
        if (centre + k < count) {
            m_neighbours.push_back(at(centre + k));
        }
    }
    const auto middle = m_neighbours.begin() + static_cast<std::ptrdiff_t>(m_neighbours.size() / 2);
    std::nth_element(m_neighbours.begin(), middle, m_neighbours.end());
    // The power of a noise bin is exponential: its median is ln 2 times its mean.
    return std::max(*middle / std::numbers::ln2_v<float>, PowerFloor);
}

} // namespace orvanta::cw
