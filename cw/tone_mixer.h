#pragma once

// Mixes the audio down by the tracked frequency: one complex sum of the
// samples of each hop, turned by a local oscillator whose phase runs on
// continuously across hops, so that the sums of consecutive hops add up
// coherently while the tone stays on. Summing them over a dot is a filter
// matched to the dot, far narrower than a spectrum bin.

#include <complex>
#include <cstddef>
#include <span>

namespace orvanta::cw {

class ToneMixer
{
  public:
    explicit ToneMixer(double sampleRateHz) : m_sampleRateHz(sampleRateHz) {}

    // The sum of samples (one hop) turned by exp(-j phase), the oscillator at frequencyHz.
    [[nodiscard]] std::complex<float> mix(std::span<const float> samples, double frequencyHz);

  private:
    double m_sampleRateHz = 0.0; // [Hz]
    double m_phase = 0.0;        // [radians], kept within one turn
};

} // namespace orvanta::cw
