#pragma once

// A synthetic satellite pass for measuring the Morse decoder: texts keyed at
// 20-24 WPM with keyer jitter, a gap between them, on a tone with Doppler
// drift (an S-curve whose steepest slope is maxDriftHzPerSecond) and slow
// wander, spin fading, clicks, a steady carrier in the passband, and white
// noise whose level changes slowly. On request also mains hum, other keyed
// signals in the passband, and a receiver's filter and AGC behind it all.
// SNR is the key-down tone power (unfaded) over the noise power in 2500 Hz;
// an infinite SNR gives no noise at all. Seeded: the same settings give the
// same samples.

#include "sim/keyer.h"
#include "sim/receiver.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvanta::sim {

inline constexpr double SnrBandHz = 2500.0; // [Hz] the band the SNR counts noise in

// Another station keying in the passband, steady in frequency.
struct KeyedSignal
{
    std::string text;
    double startSeconds = 0.0; // [s] its first mark, from the pass's first sample
    double toneHz = 1000.0;    // [Hz]
    double levelDb = 0.0;      // [dB] over the beacon's key-down tone
    KeyingStyle keying;
};

struct ChannelSettings
{
    double sampleRateHz = 8000.0;
    double snrDb = 10.0;      // [dB] in 2500 Hz
    double toneHz = 700.0;    // [Hz] in the middle of the pass
    double dopplerHz = 250.0; // [Hz] half of the S-curve's swing
    double maxDriftHzPerSecond = 50.0;
    double wanderHz = 10.0;         // [Hz] peak of the slow wander
    double fadeDb = 6.0;            // [dB] depth of the spin fading
    double fadePeriodSeconds = 4.0; // [s]
    double noiseWanderDb = 1.5;     // [dB] slow change of the noise level
    double clicksPerSecond = 0.5;
    double clickAmplitude = 15.0; // [noise rms]
    double carrierHz = 1400.0;    // [Hz]; 0: none
    double carrierDb = 6.0;       // [dB] over the key-down tone
    double humHz = 0.0;           // [Hz] mains hum's fundamental; 0: none
    double humDb = 0.0;           // [dB] the hum's power over the key-down tone's
    KeyingStyle keying;           // the beacon's
    double gapSeconds = 5.0;      // [s] between texts
    double gapRangeSeconds = 0.0; // [s] each gap drawn from gapSeconds to this much longer
    double leadSeconds = 2.0;     // [s] noise before the first and after the last text
    std::vector<KeyedSignal> others;
    ReceiverSettings receiver;
    std::uint64_t seed = 1;
};

// What a pass holds, for measuring the stages of the decoder against it.
struct PassTruth
{
    struct Span
    {
        double start = 0.0; // [s] from the pass's first sample
        double end = 0.0;   // [s]
    };
    std::vector<Span> marks; // key down (the edges' midpoints)
    std::vector<Span> texts; // from the first mark's start to the last mark's end of each text
    double toneStepSeconds = 0.0;
    std::vector<double> toneHz; // [Hz] the tone's frequency every toneStepSeconds from 0

    // [Hz] the tone's frequency at a moment of the pass.
    [[nodiscard]] double toneHzAt(double seconds) const;
};

// [dB] the spin fading at a moment of the pass, 0 to -fadeDb: a raised
// cosine in decibels; phase [rad] places the pass in the fade's cycle.
[[nodiscard]] double FadeDb(const ChannelSettings &settings, double seconds, double phase);

// The pass as mono samples at settings.sampleRateHz, full scale +-1; truth,
// when given, receives what it holds.
[[nodiscard]] std::vector<float> MakePass(const std::vector<std::string> &texts,
                                          const ChannelSettings &settings,
                                          PassTruth *truth = nullptr);

// Noise and clicks only, at the level a pass with these settings would have.
[[nodiscard]] std::vector<float> MakeNoise(double seconds, const ChannelSettings &settings);

// Everything a pass with these settings holds but the beacon: carrier, hum,
// other signals, noise and clicks, through the receiver.
[[nodiscard]] std::vector<float> MakeBackground(double seconds, const ChannelSettings &settings);

} // namespace orvanta::sim
