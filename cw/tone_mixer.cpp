#include "cw/tone_mixer.h"

#include <cmath>
#include <numbers>

namespace orvanta::cw {

std::complex<float> ToneMixer::mix(std::span<const float> samples, double frequencyHz)
{
    constexpr double Turn = 2.0 * std::numbers::pi;
    const double step = Turn * frequencyHz / m_sampleRateHz;
    // A rotation per sample, renewed every hop from the phase so errors do not build up.
    const std::complex<double> turn = std::polar(1.0, -step);
    std::complex<double> oscillator = std::polar(1.0, -m_phase);
    std::complex<double> sum;
    for (const float sample : samples) {
        sum += static_cast<double>(sample) * oscillator;
        oscillator *= turn;
    }
    m_phase = std::fmod(m_phase + step * static_cast<double>(samples.size()), Turn);
    return {static_cast<float>(sum.real()), static_cast<float>(sum.imag())};
}

} // namespace orvanta::cw
