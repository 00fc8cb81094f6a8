#pragma once

// The noise level along the track: the mean power of a noise bin at the
// tracked frequency, from the median of the bins beside it in the same
// frame, which the envelope is measured against. A click is broadband and
// lifts it with the tone, and a carrier among the neighbours barely moves
// their median.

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
