/*
 * Checks the simulated receiver's filter and AGC by passing made-up tones through it and comparing
 * RMS levels. ApplyReceiver works in place, so each run needs its own buffer. The filter test
 * leaves the third setting at 0 and the AGC tests leave both band edges at 0, so that one stage is
 * measured at a time.
 */
#include "sim/receiver.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <vector>

namespace {

namespace sim = orvanta::sim;

constexpr double Rate = 8000.0;

std::vector<float> Tone(double hz, double amplitude, double seconds)
{
    std::vector<float> samples(static_cast<std::size_t>(seconds * Rate));
    for (std::size_t n = 0; n < samples.size(); ++n) {
        samples[n] = static_cast<float>(
            amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(n) / Rate));
    }
    return samples;
}

// Root mean square over [from, to) seconds.
double Rms(const std::vector<float> &samples, double from, double to)
{
    // The range is not checked: it must lie within the samples and hold at least one, or the
    // division below is by zero.
    const auto first = static_cast<std::size_t>(from * Rate);
    const auto last = static_cast<std::size_t>(to * Rate);
    double sum = 0.0;
    for (std::size_t n = first; n < last; ++n) {
        sum += static_cast<double>(samples[n]) * samples[n];
    }
    return std::sqrt(sum / static_cast<double>(last - first));
}

TEST(Receiver, SsbFilterPassesThePassbandAndStopsWhatLiesOutside)
{
    struct Case
    {
        double hz;
        double lowestDb;
        double highestDb;
    };
    // 4th-order slopes: an octave outside an edge is down by about 24 dB.
    const Case cases[] = {
        {100.0, -100.0, -20.0}, {500.0, -1.0, 0.5},      {1500.0, -1.0, 0.5},
        {2500.0, -1.0, 0.5},    {3800.0, -100.0, -20.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hz);
        std::vector<float> samples = Tone(c.hz, 0.1, 2.0);
        sim::ApplyReceiver(samples, Rate, {300.0, 2700.0, 0.0});
        // A sine's RMS is its amplitude over the square root of 2, so an unchanged tone gives 0 dB
        // and a tenth of it -20 dB. Measuring from second 1 skips the filter's start-up.
        const double gainDb = 20.0 * std::log10(Rms(samples, 1.0, 2.0) / (0.1 / std::sqrt(2.0)));
        EXPECT_GT(gainDb, c.lowestDb);
        EXPECT_LT(gainDb, c.highestDb);
    }
}

TEST(Receiver, AgcBringsQuietAndLoudTonesToOneLevel)
{
    // The loudest tone is 800 times the quietest, about 58 dB.
    for (const double amplitude : {0.001, 0.02, 0.8}) {
        SCOPED_TRACE(amplitude);
        std::vector<float> samples = Tone(1000.0, amplitude, 2.0);
        sim::ApplyReceiver(samples, Rate, {0.0, 0.0, 0.3});
        // The common level is a tone of amplitude 0.5, an RMS of about 0.354.
        EXPECT_NEAR(Rms(samples, 1.0, 2.0), 0.5 / std::sqrt(2.0), 0.05);
    }
}

// Between marks the AGC lets the noise rise, and a longer decay lets it rise later.
TEST(Receiver, AgcRaisesTheNoiseAfterAToneAtItsDecayRate)
{
    std::mt19937_64 random(5);
    std::normal_distribution<double> gauss(0.0, 0.001);
    std::vector<float> input = Tone(1000.0, 0.05, 1.0);
    // The added samples are zeros, so one second of tone is followed by seven of noise alone.
    input.resize(static_cast<std::size_t>(8.0 * Rate), 0.0F);
    for (float &sample : input) {
        sample += static_cast<float>(gauss(random));
    }
    // Both runs get the same noise, so only the decay can make them differ.
    std::vector<float> fast = input;
    std::vector<float> slow = input;
    sim::ApplyReceiver(fast, Rate, {0.0, 0.0, 0.3});
    sim::ApplyReceiver(slow, Rate, {0.0, 0.0, 2.0});
    // The tone ends at 1.0 s, so here the gain is still held down by it; by 7 s, 20 decay times of
    // 0.3 s have passed.
    const double early = Rms(fast, 1.05, 1.15);
    const double late = Rms(fast, 7.0, 8.0);
    EXPECT_GT(late, 10.0 * early);
    // Half a second after the tone is about 1.7 decay times for the fast run but only a quarter of
    // one for the slow.
    EXPECT_GT(Rms(fast, 1.5, 1.6), 3.0 * Rms(slow, 1.5, 1.6));
}

} // namespace
