#pragma once

// Envelope along the track: the power of the bins at the tracked frequency
// over the noise of the bins beside it, in the same frame. Noise alone gives
// about 1 on average. A click is broadband and lifts both alike, and a
// carrier among the neighbours barely moves their median.

#include <cstddef>
#include <span>
#include <vector>

namespace orvanta::cw {

struct ToneEnvelopeSettings
{
    double innerHz = 90.0;  // past the main lobe of the 32 ms Hann window (62 Hz)
    double outerHz = 400.0; // still near enough to share the receiver's noise shape
};

class ToneEnvelope
{
  public:
    ToneEnvelope(double firstBinHz, double binHz, ToneEnvelopeSettings settings = {});

    // Tone over noise for one power spectrum at frequencyHz.
    [[nodiscard]] float value(std::span<const float> power, double frequencyHz);
    // The mean power of a noise bin near frequencyHz, from the bins beside it.
    [[nodiscard]] float noise(std::span<const float> power, double frequencyHz);

  private:
    double m_firstBinHz = 0.0; // [Hz]
    double m_binHz = 0.0;      // [Hz]
    std::size_t m_inner = 0;   // [bins]
    std::size_t m_outer = 0;   // [bins]
    std::vector<float> m_neighbours;
};

} // namespace orvanta::cw
