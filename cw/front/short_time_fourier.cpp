#include "cw/front/short_time_fourier.h"

#include <algorithm>
#include <cmath>
#include <kissfft/kissfft.hh>
#include <numbers>

namespace orvanta::cw {

struct ShortTimeSpectrum::Fft
{
    explicit Fft(std::size_t halfLength) : fft(halfLength, false) {}
    kissfft<float> fft;
};

ShortTimeSpectrum::ShortTimeSpectrum(double sampleRateHz, SpectrumSettings settings)
{
    m_hop = std::max<std::size_t>(
        1, static_cast<std::size_t>(std::lround(settings.hopSeconds * sampleRateHz)));
    m_hopSeconds = static_cast<double>(m_hop) / sampleRateHz;
    m_windowLength = std::max<std::size_t>(
        8, static_cast<std::size_t>(std::lround(settings.windowSeconds * sampleRateHz)));
    // Zero-padded to one and a half windows or more: bins finer than the
    // resolution let the tracker follow a drifting tone without jumps.
    m_fftLength = 16;
    while (2 * m_fftLength < 3 * m_windowLength) {
        m_fftLength *= 2;
    }
    m_fft = std::make_unique<Fft>(m_fftLength / 2);
    m_binHz = sampleRateHz / static_cast<double>(m_fftLength);
    m_firstBin = static_cast<std::size_t>(std::floor(settings.lowHz / m_binHz));
    const auto lastBin = std::min<std::size_t>(
        m_fftLength / 2 - 1, static_cast<std::size_t>(std::ceil(settings.highHz / m_binHz)));
    m_power.assign(lastBin >= m_firstBin ? lastBin - m_firstBin + 1 : 0, 0.0F);

    m_window.resize(m_windowLength);
    double sum = 0.0;
    for (std::size_t i = 0; i < m_windowLength; ++i) {
        const double w =
            0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (static_cast<double>(i) + 0.5) /
                                 static_cast<double>(m_windowLength));
        m_window[i] = static_cast<float>(w);
        sum += w;
    }
    // Scaled so a sine of amplitude a gives a peak power of about a*a/4 at any rate.
    const auto scale = static_cast<float>(1.0 / sum);
    for (float &w : m_window) {
        w *= scale;
        m_noiseGain += static_cast<double>(w) * static_cast<double>(w);
    }
    m_history.assign(2 * m_windowLength, 0.0F);
    m_input.assign(m_fftLength, 0.0F);
    m_output.resize(m_fftLength / 2);
}

ShortTimeSpectrum::~ShortTimeSpectrum() = default;
ShortTimeSpectrum::ShortTimeSpectrum(ShortTimeSpectrum &&) noexcept = default;
ShortTimeSpectrum &ShortTimeSpectrum::operator=(ShortTimeSpectrum &&) noexcept = default;

bool ShortTimeSpectrum::append(float sample)
{
    // Each sample is written twice, a window apart, so the window from the
    // oldest sample on always lies in one piece.
    m_history[m_oldest] = sample;
    m_history[m_oldest + m_windowLength] = sample;
    if (++m_oldest == m_windowLength) {
        m_oldest = 0;
    }
    if (++m_sinceFrame < m_hop) {
        return false;
    }
    m_sinceFrame = 0;
    const float *window = m_history.data() + m_oldest;
    for (std::size_t i = 0; i < m_windowLength; ++i) {
        m_input[i] = window[i] * m_window[i];
    }
    m_fft->fft.transform_real(m_input.data(), m_output.data());
    for (std::size_t k = 0; k < m_power.size(); ++k) {
        m_power[k] = std::norm(m_output[m_firstBin + k]);
    }
    return true;
}

} // namespace orvanta::cw
