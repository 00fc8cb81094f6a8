/*
 * Checks three things about the resampler: cutting the input into pushes does not change the
 * output, a tone keeps its strength from 48 kHz down to 8 kHz, and equal rates return the input
 * untouched. Each run pushes its samples and then calls finish once, which completes the output
 * vector that the pushes add to.
 */
#include "audio/resampler.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace {

using orvanta::audio::Resampler;

std::vector<float> Sine(double frequencyHz, double rateHz, std::size_t count)
{
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] = static_cast<float>(
            0.5 * std::sin(2.0 * std::numbers::pi * frequencyHz * static_cast<double>(i) / rateHz));
    }
    return samples;
}

TEST(Resampler, ChunkedGivesTheSameSamplesAsWholeAndKeepsTheTone)
{
    const std::vector<float> input = Sine(1000.0, 48000.0, 48000);
    Resampler whole(48000.0, 8000.0);
    std::vector<float> expected;
    whole.push(input, expected);
    whole.finish(expected);

    Resampler chunked(48000.0, 8000.0);
    std::vector<float> got;
    // 997 is one more than a multiple of 6, the ratio of the rates, so each chunk starts at
    // another place in the cycle of six. The last chunk holds the remaining 144 samples.
    for (std::size_t at = 0; at < input.size(); at += 997) {
        const std::size_t n = std::min<std::size_t>(997, input.size() - at);
        chunked.push(std::span(input).subspan(at, n), got);
        chunked.push({}, got);
    }
    chunked.finish(got);

    ASSERT_EQ(got.size(), expected.size());
    EXPECT_NEAR(static_cast<double>(got.size()), 8000.0, 2.0);
    for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_FLOAT_EQ(got[i], expected[i]) << i;
    }
    // Away from the edges the 1 kHz tone keeps its amplitude of 0.5.
    double power = 0.0;
    // 6000 samples are 750 whole periods of 8 samples. The mean square of a sine is half its
    // squared amplitude, hence the factor 2 under the root.
    for (std::size_t i = 1000; i < 7000; ++i) {
        power += static_cast<double>(got[i]) * got[i];
    }
    EXPECT_NEAR(std::sqrt(2.0 * power / 6000.0), 0.5, 0.01);
}

TEST(Resampler, EqualRatesPassSamplesThrough)
{
    const std::vector<float> input = Sine(440.0, 8000.0, 100);
    Resampler same(8000.0, 8000.0);
    std::vector<float> out;
    same.push(input, out);
    same.finish(out);
    EXPECT_EQ(out, input);
}

} // namespace
