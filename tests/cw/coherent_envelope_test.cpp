#include "cw/front/coherent_envelope.h"
#include "cw/front/tone_mixer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <vector>

namespace {

using orvanta::cw::CoherentEnvelope;
using orvanta::cw::ToneMixer;

constexpr double RateHz = 8000.0;
constexpr std::size_t HopSamples = 40; // 5 ms
constexpr double HopSeconds = static_cast<double>(HopSamples) / RateHz;
constexpr double ToneHz = 700.0;
constexpr double NoiseSigma = 0.1;
constexpr double DotSeconds = 0.06; // 20 WPM

// A signal in white noise mixed down along a track that is trackErrorHz(t)
// off the tone; the envelope in dB at each hop. besideHz: a tone another
// channel follows, off the tone (0: none).
template <typename Signal, typename TrackError>
std::vector<double> EnvelopeDb(Signal signal, TrackError trackErrorHz, double besideHz = 0.0)
{
    std::mt19937 random(5);
    std::normal_distribution<float> noise(0.0F, static_cast<float>(NoiseSigma));
    constexpr std::size_t Hops = 800; // 4 s
    std::vector<float> samples(Hops * HopSamples);
    for (std::size_t n = 0; n < samples.size(); ++n) {
        samples[n] = static_cast<float>(signal(static_cast<double>(n) / RateHz)) + noise(random);
    }
    ToneMixer mixer(RateHz, HopSamples);
    std::vector<std::complex<float>> mixed;
    std::vector<float> hopNoise;
    std::vector<float> trackHz;
    std::vector<float> span(mixer.spanSamples());
    for (std::size_t h = 0; h < Hops; ++h) {
        // The hop with one on either side, zeros past the ends.
        for (std::size_t k = 0; k < span.size(); ++k) {
            const std::size_t n = h * HopSamples + k;
            span[k] =
                n >= HopSamples && n - HopSamples < samples.size() ? samples[n - HopSamples] : 0.0F;
        }
        const double track = ToneHz + trackErrorHz(static_cast<double>(h) * HopSeconds);
        mixed.push_back(mixer.mix(span, track));
        hopNoise.push_back(static_cast<float>(NoiseSigma * NoiseSigma * HopSamples));
        trackHz.push_back(static_cast<float>(track));
    }
    const std::vector<float> beside(Hops, static_cast<float>(besideHz));
    std::vector<double> db;
    for (const float value :
         CoherentEnvelope(mixed, hopNoise, trackHz, beside, mixer.noiseCorrelation(), HopSeconds)) {
        db.push_back(10.0 * std::log10(std::max(value, 1e-9F)));
    }
    return db;
}

// Dots and equal gaps of the tone.
template <typename TrackError>
std::vector<double> EnvelopeDb(TrackError trackErrorHz, double amplitude)
{
    return EnvelopeDb(
        [amplitude](double t) {
            const bool key = std::fmod(t, 2.0 * DotSeconds) < DotSeconds;
            return (key ? amplitude : 0.0) * std::sin(2.0 * std::numbers::pi * ToneHz * t);
        },
        trackErrorHz);
}

// The median of the envelope at the middle of the marks, or of the gaps.
double MedianDb(const std::vector<double> &db, bool marks)
{
    std::vector<double> values;
    const auto period = static_cast<std::size_t>(std::lround(2.0 * DotSeconds / HopSeconds));
    const std::size_t middle = period / 4 + (marks ? 0 : period / 2);
    for (std::size_t at = middle + period; at + period < db.size(); at += period) {
        values.push_back(db[at]);
    }
    std::nth_element(values.begin(),
                     values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

TEST(CoherentEnvelope, TheTracksErrorIsTakenOutEvenWhenItJumps)
{
    constexpr double Amplitude = 0.05; // some 10 dB over the noise of a dot-long sum
    const std::vector<double> exact = EnvelopeDb([](double) { return 0.0; }, Amplitude);
    struct Case
    {
        const char *name;
        double (*errorHz)(double);
    };
    const Case cases[] = {
        {"a steady 12 Hz",
         [](double) {
             return 12.0;
         }},
        {"steps of up to 40 Hz every 0.1 s, as the tracker moves",
         [](double t) {
             constexpr std::array<double, 5> Steps = {25.0, -10.0, 5.0, -15.0, 20.0};
             return Steps.at(static_cast<std::size_t>(t / 0.1) % Steps.size());
         }},
    };
    const double exactMarks = MedianDb(exact, true);
    EXPECT_GT(exactMarks - MedianDb(exact, false), 12.0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> db = EnvelopeDb(c.errorHz, Amplitude);
        // Left in, a mean offset over steps costs 1.5 dB and more.
        EXPECT_NEAR(MedianDb(db, true), exactMarks, 0.5);
        EXPECT_LT(MedianDb(db, false), exactMarks - 12.0);
    }
}

TEST(CoherentEnvelope, AStationKeyingBesideIsNulledWhereItsTrackIsKnown)
{
    // Some 27 dB over the noise of a dot-long sum, the station as strong,
    // keying in the tone's gaps.
    constexpr double Amplitude = 0.3;
    const std::vector<double> alone = EnvelopeDb([](double) { return 0.0; }, Amplitude);
    for (const double offsetHz : {30.0, 35.0, 55.0, -60.0}) {
        SCOPED_TRACE(offsetHz);
        const auto signal = [offsetHz](double t) {
            const bool tone = std::fmod(t, 2.0 * DotSeconds) < DotSeconds;
            const double hz = tone ? ToneHz : ToneHz + offsetHz;
            return Amplitude * std::sin(2.0 * std::numbers::pi * hz * t);
        };
        const std::vector<double> blind = EnvelopeDb(signal, [](double) { return 0.0; });
        const std::vector<double> nulled = EnvelopeDb(
            signal, [](double) { return 0.0; }, offsetHz);
        const auto contrast = [](const std::vector<double> &db) {
            return MedianDb(db, true) - MedianDb(db, false);
        };
        // Let through 11-18 dB down by the window's main lobe and sidelobes,
        // it stands in every gap, and what the key-up level takes of it
        // leaves the marks 8-20 dB less over the gaps.
        EXPECT_LT(contrast(blind), contrast(alone) - 6.0);
        EXPECT_GT(contrast(nulled), contrast(alone) - 2.0);
        EXPECT_NEAR(MedianDb(nulled, true), MedianDb(alone, true), 1.0);
    }
}

TEST(CoherentEnvelope, NoiseAloneStaysNearOne)
{
    const std::vector<double> db = EnvelopeDb([](double) { return 0.0; }, 0.0);
    double mean = 0.0;
    for (const double value : db) {
        mean += std::pow(10.0, value / 10.0);
    }
    mean /= static_cast<double>(db.size());
    // The noise level is read low on purpose (a quartile), a little under its mean.
    EXPECT_GT(mean, 0.6);
    EXPECT_LT(mean, 1.2);
}

TEST(CoherentEnvelope, AStrongCarrierNearTheToneStaysUnderTheNoise)
{
    // Some 27 dB over the noise of a dot-long sum: 6 dB over a tone received
    // at +6 dB in 2500 Hz.
    constexpr double Amplitude = 0.3;
    // Where a plain sum of each hop let the carrier through (its envelope
    // standing 2-10 dB over the noise): the sidelobes of a 5 ms boxcar,
    // folded next to the tone by the 200 Hz hop rate.
    for (const double offsetHz : {150.0, 170.0, 190.0, 210.0, 250.0, -170.0}) {
        SCOPED_TRACE(offsetHz);
        const std::vector<double> db = EnvelopeDb(
            [offsetHz](double t) {
                return Amplitude * std::sin(2.0 * std::numbers::pi * (ToneHz + offsetHz) * t);
            },
            [](double) { return 0.0; });
        std::size_t high = 0;
        for (const double value : db) {
            high += value > 6.0 ? 1 : 0;
        }
        // Noise alone stands over 6 dB in about 1 hop in 50 (its power is
        // exponential); a leaking carrier would fill most of them.
        EXPECT_LT(high, db.size() / 20);
    }
}

} // namespace
