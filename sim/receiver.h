#pragma once

// A receiver's audio path behind the channel: the SSB filter's passband, then
// an AGC that holds the audio's peak level. The AGC acts on whatever is
// there, so between elements and frames it raises the noise until the tone's
// next mark pulls it down again.

#include <vector>

namespace orvanta::sim {

struct ReceiverSettings
{
    double lowHz = 0.0;      // [Hz] the passband's lower edge; 0: no filter
    double highHz = 0.0;     // [Hz] its upper edge
    double agcSeconds = 0.0; // [s] the AGC's decay time constant; 0: no AGC
};

// Filters samples at sampleRateHz in place, then applies the AGC.
void ApplyReceiver(std::vector<float> &samples, double sampleRateHz,
                   const ReceiverSettings &settings);

} // namespace orvanta::sim
