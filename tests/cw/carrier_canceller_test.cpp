#include "cw/front/carrier_canceller.h"
#include "sim/channel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace {

using orvanta::cw::CarrierCanceller;
namespace sim = orvanta::sim;

// A steady keyed tone with a steady carrier offsetHz above it, levelDb over it.
sim::ChannelSettings CarrierBesideTone(double offsetHz = 40.0, double levelDb = 0.0,
                                       double snrDb = 6.0)
{
    sim::ChannelSettings channel;
    channel.snrDb = snrDb;
    channel.dopplerHz = 0.0;
    channel.wanderHz = 0.0;
    channel.fadeDb = 0.0;
    channel.clicksPerSecond = 0.0;
    channel.carrierHz = channel.toneHz + offsetHz;
    channel.carrierDb = levelDb;
    channel.seed = 11;
    return channel;
}

std::vector<float> Clean(const std::vector<float> &samples, double rateHz, std::size_t chunk)
{
    CarrierCanceller canceller(rateHz);
    std::vector<float> cleaned;
    for (std::size_t at = 0; at < samples.size(); at += chunk) {
        canceller.process(std::span(samples).subspan(at, std::min(chunk, samples.size() - at)),
                          cleaned);
    }
    canceller.finish(cleaned);
    return cleaned;
}

// [full scale] the amplitude of the sinusoid at frequencyHz over the samples
// from fromSeconds on.
double AmplitudeAt(const std::vector<float> &samples, double rateHz, double frequencyHz,
                   double fromSeconds)
{
    std::complex<double> sum;
    const auto first = static_cast<std::size_t>(fromSeconds * rateHz);
    for (std::size_t n = first; n < samples.size(); ++n) {
        sum += static_cast<double>(samples[n]) *
               std::polar(1.0,
                          -2.0 * std::numbers::pi * frequencyHz * static_cast<double>(n) / rateHz);
    }
    return 2.0 * std::abs(sum) / static_cast<double>(samples.size() - first);
}

struct CarrierCase
{
    const char *name;
    double offsetHz;
    double levelDb; // over the tone
    double snrDb;
};

// The carrier goes, from the start of the evidence that found it (one
// history in), while the keyed tone beside it stays as it was. A weak
// carrier's power moves with the noise in its bin more than a strong one's:
// it is still steady.
TEST(CarrierCanceller, TakesOutACarrierBesideAKeyedToneAndLeavesTheTone)
{
    constexpr std::array Cases{
        CarrierCase{"as strong, 40 Hz away", 40.0, 0.0, 6.0},
        CarrierCase{"8 dB weaker, 20 Hz away, at 0 dB", 20.0, -8.0, 0.0},
        CarrierCase{"8 dB weaker, 20 Hz below, at -3 dB", -20.0, -8.0, -3.0},
    };
    for (const CarrierCase &row : Cases) {
        SCOPED_TRACE(row.name);
        const sim::ChannelSettings channel =
            CarrierBesideTone(row.offsetHz, row.levelDb, row.snrDb);
        const std::vector<float> pass = sim::MakePass(
            {"CQ CQ DE BJ1SB BJ1SB TEST 1234567890", "CQ CQ DE BJ1SB BJ1SB TEST"}, channel);
        const std::vector<float> cleaned = Clean(pass, channel.sampleRateHz, pass.size());
        ASSERT_EQ(cleaned.size(), pass.size());

        // Past the first second the average needs to settle.
        constexpr double FromSeconds = 1.0;
        const double carrierBefore =
            AmplitudeAt(pass, channel.sampleRateHz, channel.carrierHz, FromSeconds);
        const double carrierAfter =
            AmplitudeAt(cleaned, channel.sampleRateHz, channel.carrierHz, FromSeconds);
        EXPECT_LT(carrierAfter, carrierBefore / 10.0); // 20 dB down at least
        const double toneBefore =
            AmplitudeAt(pass, channel.sampleRateHz, channel.toneHz, FromSeconds);
        const double toneAfter =
            AmplitudeAt(cleaned, channel.sampleRateHz, channel.toneHz, FromSeconds);
        EXPECT_NEAR(toneAfter / toneBefore, 1.0, 0.1);
    }
}

// A carrier 85 dB over the noise in a bin: its window sidelobes stand over
// the noise as steady peaks. Taken for lines, they were drawn onto the
// carrier and took it out six times over, leaving it 14 dB stronger than it
// came. It must go from the first sample on.
TEST(CarrierCanceller, TakesOutAVeryStrongCarrierFromTheFirstSample)
{
    sim::ChannelSettings channel;
    channel.snrDb = 55.0;
    channel.clicksPerSecond = 0.0;
    channel.seed = 5;
    const std::vector<float> carrier = sim::MakeBackground(6.0, channel);
    const std::vector<float> cleaned = Clean(carrier, channel.sampleRateHz, 4096);
    ASSERT_EQ(cleaned.size(), carrier.size());

    // Both over the first half second, where a residue would fade in.
    const std::vector<float> head(
        carrier.begin(), carrier.begin() + static_cast<std::ptrdiff_t>(0.5 * channel.sampleRateHz));
    const std::vector<float> cleanedHead(
        cleaned.begin(), cleaned.begin() + static_cast<std::ptrdiff_t>(head.size()));
    const double before = AmplitudeAt(head, channel.sampleRateHz, channel.carrierHz, 0.0);
    const double after = AmplitudeAt(cleanedHead, channel.sampleRateHz, channel.carrierHz, 0.0);
    // 60 dB down at least: it goes 72 dB down; the six lines left it 6 dB down.
    EXPECT_LT(after, before / 1e3);
}

TEST(CarrierCanceller, ChunksOfAnySizeGiveTheSameAudio)
{
    const sim::ChannelSettings channel = CarrierBesideTone();
    const std::vector<float> pass = sim::MakePass({"CQ DE BJ1SB"}, channel);
    const std::vector<float> whole = Clean(pass, channel.sampleRateHz, pass.size());
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{333}, std::size_t{4096}}) {
        SCOPED_TRACE(chunk);
        EXPECT_EQ(Clean(pass, channel.sampleRateHz, chunk), whole);
    }
}

} // namespace
