// The live session on a seeded pass pushed in blocks as a sound card hands
// them over: finished lines with the times of their first marks, provisional
// text while a frame is still being sent, the waterfall's rows and the level.

#include "audio/live_session.h"
#include "cli/beacon_format.h"
#include "cw/front/carrier_canceller.h"
#include "sim/beacon_text.h"
#include "sim/channel.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace orvanta::audio {
namespace {

constexpr double BlockSeconds = 0.1; // a sound card's period, give or take
// The edge of a first mark lies within a few 5 ms hops; a dot at 24 WPM is 50 ms.
constexpr double StartToleranceSeconds = 0.05;
// A provisional reading runs every second of audio: the first characters show
// within a few, after the history the carrier canceller holds back.
const double ProvisionalDelaySeconds = 5.0 + cw::CarrierSettings{}.historySeconds;
constexpr std::size_t PrefixCharacters = 20; // the satellite and the head of the frame

std::string WithoutBlanks(std::string text)
{
    std::erase(text, ' ');
    return text;
}

// What the session handed over, and when, in seconds of audio pushed.
struct Heard
{
    std::vector<cw::DecodedLine> lines;
    std::vector<double> lineArrivals;
    std::vector<std::pair<double, std::string>> provisional; // each change, with its time
    std::vector<WaterfallRow> rows;
    float peak = 0.0F;
    double wordsPerMinute = 0.0;
};

void Take(LiveUpdate update, double seconds, Heard &heard)
{
    for (cw::DecodedLine &line : update.lines) {
        heard.lines.push_back(std::move(line));
        heard.lineArrivals.push_back(seconds);
    }
    if (update.provisional) {
        heard.provisional.emplace_back(seconds, std::move(*update.provisional));
    }
    std::ranges::move(update.rows, std::back_inserter(heard.rows));
    heard.peak = std::max(heard.peak, update.peak);
    heard.wordsPerMinute =
        update.wordsPerMinute > 0.0 ? update.wordsPerMinute : heard.wordsPerMinute;
}

// Pushes the samples block by block; each provisional reading is let finish
// before the next block, so that what the test sees does not hang on the
// machine's speed.
Heard Listen(LiveSession &session, const std::vector<float> &samples, double rateHz)
{
    Heard heard;
    const auto block = static_cast<std::size_t>(BlockSeconds * rateHz);
    for (std::size_t at = 0; at < samples.size(); at += block) {
        const std::size_t count = std::min(block, samples.size() - at);
        LiveUpdate update = session.push(std::span(samples).subspan(at, count));
        session.settle();
        Take(std::move(update), static_cast<double>(at + count) / rateHz, heard);
    }
    Take(session.finish(), static_cast<double>(samples.size()) / rateHz, heard);
    return heard;
}

class LiveSessionTest : public ::testing::TestWithParam<double>
{
  public:
    static constexpr std::uint64_t FramesSeed = 5;

    static sim::ChannelSettings Channel(double rateHz)
    {
        sim::ChannelSettings channel;
        channel.sampleRateHz = rateHz;
        channel.dopplerHz = 0.0; // the tracker's latest point lags a moment behind the tone
        channel.snrDb = 15.0;
        channel.seed = 9;
        return channel;
    }
};

// One rate is enough here: every provisional reading reads the transmission
// so far again, which makes this test the slowest of the suite.
TEST(LiveSession, FramesComeOutTimedWithProvisionalTextBeforeTheirEnd)
{
    const double rateHz = 16000.0;
    const std::vector<std::string> frames = sim::MakeBeaconFrames(1, LiveSessionTest::FramesSeed);
    sim::PassTruth truth;
    const std::vector<float> pass = sim::MakePass(frames, LiveSessionTest::Channel(rateHz), &truth);
    LiveSession session(rateHz, cli::BeaconDecoderOptions());
    const Heard heard = Listen(session, pass, rateHz);

    ASSERT_EQ(heard.lines.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(WithoutBlanks(heard.lines[i].text), frames[i]);
        EXPECT_NEAR(heard.lines[i].startSeconds, truth.texts[i].start, StartToleranceSeconds);
        EXPECT_GT(heard.lineArrivals[i], truth.texts[i].end) << "a line before its last mark";
    }
    // Within seconds of the frame's start, long before its end (a frame takes
    // over a minute), the characters read so far; the last text before the
    // end holds most of the frame.
    const auto firstText = std::ranges::find_if(
        heard.provisional, [](const auto &change) { return !change.second.empty(); });
    ASSERT_NE(firstText, heard.provisional.end());
    EXPECT_GT(firstText->first, truth.texts[0].start);
    EXPECT_LT(firstText->first, truth.texts[0].start + ProvisionalDelaySeconds);
    const auto lastBeforeEnd = std::ranges::find_if(
        heard.provisional.rbegin(), heard.provisional.rend(),
        [&truth](const auto &change) { return change.first < truth.texts[0].end; });
    ASSERT_NE(lastBeforeEnd, heard.provisional.rend());
    const std::string read = WithoutBlanks(lastBeforeEnd->second);
    EXPECT_GT(read.size(), frames[0].size() * 3 / 4) << read;
    EXPECT_EQ(read.substr(0, PrefixCharacters), frames[0].substr(0, PrefixCharacters));
    // The final line replaces it.
    EXPECT_EQ(heard.provisional.back().second, "");
    EXPECT_EQ(session.samplesPushed(), static_cast<std::int64_t>(pass.size()));
    // The pass is keyed at 20 to 24 WPM.
    EXPECT_GT(heard.wordsPerMinute, 18.0);
    EXPECT_LT(heard.wordsPerMinute, 26.0);
}

TEST_P(LiveSessionTest, WaterfallRowsSpanTheBandAndShowTheTrackedTone)
{
    const double rateHz = GetParam();
    sim::PassTruth truth;
    const std::vector<float> pass =
        sim::MakePass({"CQ CQ DE BJ1SB BJ1SB TEST"}, Channel(rateHz), &truth);
    const LiveSettings settings;
    LiveSession session(rateHz, {}, settings);
    const WaterfallBand band = session.band();
    EXPECT_GE(band.firstHz, settings.lowHz);
    EXPECT_LT(band.firstHz, settings.lowHz + band.binHz);
    const double lastHz = band.firstHz + static_cast<double>(band.binCount - 1) * band.binHz;
    EXPECT_LE(lastHz, settings.highHz);
    EXPECT_GT(lastHz, settings.highHz - band.binHz);

    const Heard heard = Listen(session, pass, rateHz);
    const double seconds = static_cast<double>(pass.size()) / rateHz;
    EXPECT_NEAR(static_cast<double>(heard.rows.size()), seconds / settings.rowSeconds, 2.0);
    for (const WaterfallRow &row : heard.rows) {
        ASSERT_EQ(row.levelDb.size(), band.binCount);
    }
    // In the middle of the text the tone is tracked where it is, and its bin
    // stands out of the row.
    const double middle = 0.5 * (truth.texts[0].start + truth.texts[0].end);
    const WaterfallRow &row = heard.rows.at(static_cast<std::size_t>(middle / settings.rowSeconds));
    ASSERT_EQ(row.trackedHz.size(), 1U);
    EXPECT_NEAR(row.trackedHz[0], truth.toneHzAt(middle), 2.0 * band.binHz);

    float largest = 0.0F;
    for (const float sample : pass) {
        largest = std::max(largest, std::abs(sample));
    }
    EXPECT_EQ(heard.peak, largest);
}

INSTANTIATE_TEST_SUITE_P(InputRates, LiveSessionTest, ::testing::Values(8000.0, 16000.0),
                         [](const ::testing::TestParamInfo<double> &info) {
                             return std::to_string(static_cast<int>(info.param)) + "Hz";
                         });

} // namespace
} // namespace orvanta::audio
