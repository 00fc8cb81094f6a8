#include "sim/receiver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace orvanta::sim {

namespace {

// The Q of the two sections of a 4th-order Butterworth filter.
constexpr std::array<double, 2> ButterworthQ{0.5412, 1.3066};
// An AGC's attack is a few milliseconds: the first cycles of a mark are loud.
constexpr double AgcAttackSeconds = 0.005;
constexpr double AgcPeak = 0.5;    // the output's peak level, full scale 1
constexpr double AgcFloor = 1e-9;  // never divide by zero in digital silence
constexpr double AgcMaxGain = 1e5; // a receiver's gain ends somewhere

// A biquad section (direct form I) with coefficients from the audio cookbook.
class Biquad
{
  public:
    static Biquad lowPass(double cornerHz, double q, double rateHz)
    {
        const auto [cosine, alpha] = prewarp(cornerHz, q, rateHz);
        return {(1.0 - cosine) / 2.0, 1.0 - cosine, (1.0 - cosine) / 2.0, cosine, alpha};
    }
    static Biquad highPass(double cornerHz, double q, double rateHz)
    {
        const auto [cosine, alpha] = prewarp(cornerHz, q, rateHz);
        return {(1.0 + cosine) / 2.0, -(1.0 + cosine), (1.0 + cosine) / 2.0, cosine, alpha};
    }

    double step(double x)
    {
        const double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
        m_x2 = m_x1;
        m_x1 = x;
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }

  private:
    Biquad(double b0, double b1, double b2, double cosine, double alpha)
    {
        const double a0 = 1.0 + alpha;
        m_b0 = b0 / a0;
        m_b1 = b1 / a0;
        m_b2 = b2 / a0;
        m_a1 = -2.0 * cosine / a0;
        m_a2 = (1.0 - alpha) / a0;
    }
    static std::array<double, 2> prewarp(double cornerHz, double q, double rateHz)
    {
        const double w = 2.0 * std::numbers::pi * cornerHz / rateHz;
        return {std::cos(w), std::sin(w) / (2.0 * q)};
    }

    double m_b0 = 0.0, m_b1 = 0.0, m_b2 = 0.0, m_a1 = 0.0, m_a2 = 0.0;
    double m_x1 = 0.0, m_x2 = 0.0, m_y1 = 0.0, m_y2 = 0.0;
};

void Filter(std::vector<float> &samples, double rateHz, const ReceiverSettings &settings)
{
    std::vector<Biquad> sections;
    for (const double q : ButterworthQ) {
        sections.push_back(Biquad::highPass(settings.lowHz, q, rateHz));
        sections.push_back(Biquad::lowPass(settings.highHz, q, rateHz));
    }
    for (float &sample : samples) {
        double x = sample;
        for (Biquad &section : sections) {
            x = section.step(x);
        }
        sample = static_cast<float>(x);
    }
}

// A peak follower with a fast attack and a slow decay sets the gain.
void Agc(std::vector<float> &samples, double rateHz, double decaySeconds)
{
    const double attack = 1.0 - std::exp(-1.0 / (AgcAttackSeconds * rateHz));
    const double decay = std::exp(-1.0 / (decaySeconds * rateHz));
    double peak = 0.0;
    for (float &sample : samples) {
        const double level = std::abs(static_cast<double>(sample));
        peak = level > peak ? peak + attack * (level - peak) : peak * decay;
        const double gain = std::min(AgcMaxGain, AgcPeak / std::max(peak, AgcFloor));
        sample = static_cast<float>(std::clamp(gain * sample, -1.0, 1.0));
    }
}

} // namespace

void ApplyReceiver(std::vector<float> &samples, double sampleRateHz,
                   const ReceiverSettings &settings)
{
    if (settings.lowHz > 0.0 && settings.highHz > settings.lowHz) {
        Filter(samples, sampleRateHz, settings);
    }
    if (settings.agcSeconds > 0.0) {
        Agc(samples, sampleRateHz, settings.agcSeconds);
    }
}

} // namespace orvanta::sim
