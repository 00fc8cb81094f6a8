#include "cw/front/tone_mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvanta::cw {

namespace {

constexpr double Turn = 2.0 * std::numbers::pi;
// The taper spans this many hops: its main lobe reaches 2 / 3 of the hop
// rate (133 Hz at 200 hops a second), its sidelobes lie 31 dB down and fall.
constexpr std::size_t SpanHops = 3;

} // namespace

ToneMixer::ToneMixer(double sampleRateHz, std::size_t hopSamples)
    : m_sampleRateHz(sampleRateHz), m_hopSamples(hopSamples), m_window(SpanHops * hopSamples)
{
    // A periodic Hann window: its copies one hop apart add up to SpanHops / 2,
    // scaled here to one.
    const auto span = static_cast<double>(m_window.size());
    for (std::size_t n = 0; n < m_window.size(); ++n) {
        m_window[n] =
            (1.0 - std::cos(Turn * static_cast<double>(n) / span)) / static_cast<double>(SpanHops);
    }
    for (std::size_t k = 0; k < SpanHops; ++k) {
        double sum = 0.0;
        for (std::size_t n = 0; n + k * hopSamples < m_window.size(); ++n) {
            sum += m_window[n] * m_window[n + k * hopSamples];
        }
        m_correlation.push_back(static_cast<float>(sum / static_cast<double>(hopSamples)));
    }
}

std::complex<float> ToneMixer::mix(std::span<const float> samples, double frequencyHz)
{
    const double step = Turn * frequencyHz / m_sampleRateHz;
    // A rotation per sample, renewed every hop from the phase so errors do
    // not build up; the span starts a hop before the hop's own first sample.
    const std::complex<double> turn = std::polar(1.0, -step);
    std::complex<double> oscillator =
        std::polar(1.0, -(m_phase - step * static_cast<double>(m_hopSamples)));
    std::complex<double> sum;
    const std::size_t count = std::min(samples.size(), m_window.size());
    for (std::size_t n = 0; n < count; ++n) {
        sum += static_cast<double>(samples[n]) * m_window[n] * oscillator;
        oscillator *= turn;
    }
    m_phase = std::fmod(m_phase + step * static_cast<double>(m_hopSamples), Turn);
    return {static_cast<float>(sum.real()), static_cast<float>(sum.imag())};
}

} // namespace orvanta::cw
