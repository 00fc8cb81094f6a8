#pragma once

// Mixes the audio down by the tracked frequency: one complex sum per hop,
// turned by a local oscillator whose phase runs on continuously across hops,
// so that the sums of consecutive hops add up coherently while the tone stays
// on. Summing them over a dot is a filter matched to the dot, far narrower
// than a spectrum bin.
//
// Each hop's sum reaches over its neighbours with a Hann taper: a sum over
// the hop alone (a boxcar) lets a carrier a few hundred hertz away through
// its sidelobes at -13 to -20 dB, and the hop rate folds it next to the tone.
// The taper holds everything from 130 Hz off the tone 30 dB down. Its copies
// one hop apart add up to one, so a steady tone sums as through the boxcar,
// but the noise of neighbouring sums is correlated (noiseCorrelation()).

#include <complex>
#include <cstddef>
#include <span>
#include <vector>

namespace orvanta::cw {

class ToneMixer
{
  public:
    ToneMixer(double sampleRateHz, std::size_t hopSamples);

    // The samples of one hop with one hop on either side (spanSamples()),
    // turned by exp(-j phase) with the oscillator at frequencyHz, summed
    // under the taper. The phase then moves on by one hop.
    [[nodiscard]] std::complex<float> mix(std::span<const float> samples, double frequencyHz);

    [[nodiscard]] std::size_t spanSamples() const { return m_window.size(); }
    // For k = 0, 1, 2: the covariance of the noise of two sums k hops apart,
    // over what white noise gives a boxcar sum of one hop. Adds up to one
    // over k = -2..2.
    [[nodiscard]] std::span<const float> noiseCorrelation() const { return m_correlation; }

  private:
    double m_sampleRateHz = 0.0;  // [Hz]
    std::size_t m_hopSamples = 0; // [samples]
    double m_phase = 0.0;         // [radians] at the hop's first sample, within one turn
    std::vector<double> m_window; // [spanSamples()] taper weights
    std::vector<float> m_correlation;
};

} // namespace orvanta::cw
