#include "cw/front/tone_front_end.h"
#include "sim/channel.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using orvanta::cw::ToneFrontEnd;
using orvanta::cw::Transmission;
namespace sim = orvanta::sim;

// A short transmission at +6 dB with the steady carrier 6 dB stronger a
// couple of hundred hertz from the tone, where the hop rate folds it next to
// the tone: the marks stand high, and after the last one the envelope falls
// to the noise for as long as the tracker holds on.
TEST(ToneFrontEnd, AfterTheLastMarkTheEnvelopeFallsToTheNoiseBesideACarrier)
{
    for (const double carrierOffsetHz : {170.0, 230.0, -210.0}) {
        SCOPED_TRACE(carrierOffsetHz);
        sim::ChannelSettings channel;
        channel.snrDb = 6.0;
        channel.dopplerHz = 20.0;
        channel.carrierHz = channel.toneHz + carrierOffsetHz;
        channel.leadSeconds = 3.0;
        channel.seed = 5;
        sim::PassTruth truth;
        const std::vector<float> pass =
            sim::MakePass({"CQ CQ DE BJ1SB BJ1SB TEST"}, channel, &truth);
        ToneFrontEnd frontEnd(channel.sampleRateHz);
        frontEnd.push(pass);
        frontEnd.finish();
        const std::vector<Transmission> transmissions = frontEnd.takeTransmissions();
        ASSERT_FALSE(transmissions.empty());
        std::size_t marks = 0;
        double markSum = 0.0;
        std::size_t after = 0;
        std::size_t high = 0;
        for (const Transmission &transmission : transmissions) {
            for (std::size_t i = 0; i < transmission.envelope.size(); ++i) {
                const double t = frontEnd.hopCentreSeconds(transmission.firstHop + i);
                // Past the 30 ms the envelope's window reaches.
                if (t > truth.texts.back().end + 0.1) {
                    ++after;
                    high += 10.0 * std::log10(transmission.envelope[i]) > 6.0 ? 1 : 0;
                }
                for (const sim::PassTruth::Span &mark : truth.marks) {
                    if (t > mark.start + 0.015 && t < mark.end - 0.015) {
                        ++marks;
                        markSum += transmission.envelope[i];
                    }
                }
            }
        }
        // The tracker lets go after 1.5 s of silence: some 300 hops.
        EXPECT_GT(after, 100U);
        // Noise alone stands over 6 dB in some 1 hop in 50; the carrier
        // let through filled most of them.
        EXPECT_LT(high, after / 10);
        EXPECT_GT(10.0 * std::log10(markSum / static_cast<double>(marks)), 15.0);
    }
}

// A transmission that never lets go (here a pinned tone) is handed on in
// pieces of at most ten minutes; each piece must end in a silence, not in
// the middle of a text.
TEST(ToneFrontEnd, ALongTransmissionIsCutBetweenTexts)
{
    sim::ChannelSettings channel;
    channel.snrDb = 10.0;
    channel.dopplerHz = 0.0;
    channel.wanderHz = 0.0;
    channel.gapSeconds = 2.0;
    channel.seed = 9;
    const std::vector<std::string> texts(80, "BJ1SB DE TEST");
    sim::PassTruth truth;
    const std::vector<float> pass = sim::MakePass(texts, channel, &truth);
    ASSERT_GT(truth.texts.back().end, 620.0);
    ToneFrontEnd frontEnd(channel.sampleRateHz, channel.toneHz);
    frontEnd.push(pass);
    frontEnd.finish();
    const std::vector<Transmission> transmissions = frontEnd.takeTransmissions();
    ASSERT_GE(transmissions.size(), 2U);
    for (std::size_t k = 1; k < transmissions.size(); ++k) {
        const double cut = frontEnd.hopCentreSeconds(transmissions[k].firstHop);
        SCOPED_TRACE(cut);
        for (const sim::PassTruth::Span &text : truth.texts) {
            EXPECT_FALSE(cut > text.start - 0.1 && cut < text.end + 0.1);
        }
    }
}

} // namespace
