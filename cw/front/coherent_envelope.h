#pragma once

// Envelope of a transmission from its mixed-down hops (ToneMixer): the power
// of their coherent sum over a window of about a dot, over the power that
// noise alone gives the same sum. Noise alone gives about 1 on average, as
// the bin envelope did, but the noise bandwidth is that of the window (some
// 20-30 Hz for a dot) rather than that of a spectrum bin.

#include <complex>
#include <span>
#include <vector>

namespace orvanta::cw {

struct CoherentEnvelopeSettings
{
    // The coherent window: about a dot at 30-40 WPM; no longer than a dot at
    // the fastest speeds wanted, or the gaps between elements would fill in.
    double windowSeconds = 0.030;
    // The tone's remaining frequency is measured over this much: long enough
    // to hold several marks, short against the drift of the Doppler shift.
    double offsetSeconds = 0.3;
    // The noise level from this much around each hop: a second holds many
    // gaps and still follows a change of level or a click.
    double noiseSeconds = 1.0;
    double noiseStepSeconds = 0.020; // the noise level is computed this often, held between
    // Low: hard-keyed edges lift most hops of fast dots. The quartile of a
    // median of a few bins lies below their mean; lowToMean brings it back
    // (measured on noise alone, where the envelope then averages 1).
    double noisePercentile = 0.25;
    double lowToMean = 1.25;
    // The tone's key-down level, for the noise floor under it
    // (NoiseUnderTone): a high percentile of the sums' power over this much,
    // which holds marks at any speed and still follows deep spin fading.
    double toneLevelSeconds = 1.0;
    double toneLevelPercentile = 0.9;
    // The key-up level: a low percentile of the sums' power over this much.
    // In noise alone it lies far under the noise's mean and changes nothing;
    // where a carrier's leakage or its beat with the tone stays in the sums
    // through the gaps, it is that level, and the gaps read as key-up however
    // steady it is. Two seconds hold gaps enough even in a run of dashes.
    double keyUpSeconds = 2.0;
    double keyUpPercentile = 0.1;
    // A tone another channel follows beside this one is cancelled by a null
    // of the window on it, no nearer than this: nearer, the null would take
    // much of the tone's own power (2 dB at 25 Hz, 4 dB at 20 Hz).
    double nullFromHz = 20.0;
};

// mixedHops: one sum per hop (ToneMixer); hopNoise: the mean power noise
// alone gives a plain sum of a hop's samples (per hop, so a click or a change
// of level is followed); trackHz: the frequency the hop was mixed down by;
// besideHz: per hop, a tone another channel follows, as an offset from the
// track (TrackPoint::besideHz; 0 or empty: none), on which the window then
// has a null, so that its keying does not read as this tone's;
// noiseCorrelation: the covariance of the noise of sums 0, 1, 2... hops
// apart in units of hopNoise (ToneMixer::noiseCorrelation()). The tone's
// frequency left after the tracker is measured and taken out before the sum,
// over a window tapered at its ends so a strong carrier a hundred hertz or
// more away stays below the noise.
[[nodiscard]] std::vector<float>
CoherentEnvelope(std::span<const std::complex<float>> mixedHops, std::span<const float> hopNoise,
                 std::span<const float> trackHz, std::span<const float> besideHz,
                 std::span<const float> noiseCorrelation, double hopSeconds,
                 const CoherentEnvelopeSettings &settings = {});

} // namespace orvanta::cw
