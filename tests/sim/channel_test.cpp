/*
 * Checks the simulated channel by measuring the samples and times it returns. The tests start from
 * ToneAlone, which switches the disturbances off, and then change just the settings they look at.
 * MakePass can also fill a PassTruth with start and end times in seconds, which are scaled by the
 * sample rate to find samples or subtracted to get gaps.
 */
#include "sim/channel.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

namespace sim = orvanta::sim;

// A channel with the tone alone: no noise, clicks, carrier or fading.
sim::ChannelSettings ToneAlone()
{
    sim::ChannelSettings channel;
    // Any finite ratio would put noise into the gaps and break the exact comparison with zero.
    channel.snrDb = std::numeric_limits<double>::infinity();
    channel.clicksPerSecond = 0.0;
    channel.carrierHz = 0.0;
    channel.fadeDb = 0.0;
    channel.seed = 21;
    return channel;
}

float Peak(const std::vector<float> &samples)
{
    // Starting at zero gives an empty vector a peak of 0.
    float peak = 0.0F;
    for (const float x : samples) {
        peak = std::max(peak, std::abs(x));
    }
    return peak;
}

TEST(Channel, InfiniteSnrLeavesDigitalSilenceBetweenMarks)
{
    sim::PassTruth truth;
    const sim::ChannelSettings channel = ToneAlone();
    const std::vector<float> samples = sim::MakePass({"BJ1S TEST", "AR"}, channel, &truth);
    // Between one mark's trailing edge and the next one's start.
    std::size_t checked = 0;
    for (std::size_t i = 0; i + 1 < truth.marks.size(); ++i) {
        // The margins of 5 ms and 3 ms keep the keying edges out, and rounding inwards keeps the
        // range inside them. A gap shorter than both margins gives an empty range.
        const auto first = static_cast<std::size_t>(
            std::ceil((truth.marks[i].end + 0.005) * channel.sampleRateHz));
        const auto last = static_cast<std::size_t>(
            std::floor((truth.marks[i + 1].start - 0.003) * channel.sampleRateHz));
        for (std::size_t n = first; n < last; ++n) {
            ASSERT_EQ(samples[n], 0.0F) << "at " << n;
            ++checked;
        }
    }
    // Without this count the test would also pass if no gap had been compared; the peak below
    // rules out a wholly silent pass.
    EXPECT_GT(checked, 1000U);
    EXPECT_GT(Peak(samples), 0.0F);
}

TEST(Channel, GapsAreDrawnWithinTheirRange)
{
    sim::ChannelSettings channel = ToneAlone();
    channel.gapSeconds = 0.5;
    channel.gapRangeSeconds = 1.5;
    sim::PassTruth truth;
    // Eight texts give seven gaps to compare.
    const std::vector<std::string> texts(8, "E");
    static_cast<void>(sim::MakePass(texts, channel, &truth));
    ASSERT_EQ(truth.texts.size(), texts.size());
    double shortest = 1e9;
    double longest = 0.0;
    for (std::size_t i = 1; i < truth.texts.size(); ++i) {
        const double gap = truth.texts[i].start - truth.texts[i - 1].end;
        shortest = std::min(shortest, gap);
        longest = std::max(longest, gap);
    }
    // The fixed 0.5 s plus a drawn part of up to 1.5 s gives 0.5 to 2.0 s; 1e-9 absorbs rounding.
    EXPECT_GE(shortest, 0.5 - 1e-9);
    EXPECT_LE(longest, 2.0 + 1e-9);
    EXPECT_GT(longest - shortest, 0.1); // drawn, not one fixed gap
}

TEST(Channel, AnotherStationKeysAtItsLevelOverTheBeacon)
{
    sim::ChannelSettings beacon = ToneAlone();
    beacon.dopplerHz = 0.0;
    const std::vector<float> alone = sim::MakePass({"TEST"}, beacon);

    sim::ChannelSettings other = ToneAlone();
    other.others.push_back({"TEST", 1.0, 1500.0, -6.0, {}});
    const std::vector<float> background = sim::MakeBackground(4.0, other);
    // A level of -6 dB is an amplitude ratio of 10^(-0.3), about 0.501, so this peak must be half
    // the beacon's.
    EXPECT_NEAR(Peak(background) / Peak(alone), std::pow(10.0, -6.0 / 20.0), 0.01);
    // Nothing before its first mark.
    EXPECT_EQ(Peak({background.begin(), background.begin() + 7900}), 0.0F);
}

} // namespace
