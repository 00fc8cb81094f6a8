#include "cw/front/short_time_fourier.h"
#include "cw/front/tone_search.h"
#include "cw/front/tone_tracker.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

namespace {

using namespace orvanta::cw;

constexpr double Rate = 8000.0;

// A tone keyed in a dot-dash rhythm (50 ms dot) for keyedSeconds, rising
// linearly at driftHzPerSecond from startHz, beside a steady carrier twice as
// strong, in white noise at 0 dB in 2500 Hz.
std::vector<float> KeyedChirpWithCarrier(double seconds, double startHz, double driftHzPerSecond,
                                         double carrierHz, double keyedSeconds = 1e9)
{
    std::mt19937_64 random(5);
    std::normal_distribution<double> gauss(0.0, 1.0);
    const double amplitude = 0.1;
    const double noiseRms = std::sqrt(0.5 * amplitude * amplitude * (Rate / 2.0) / 2500.0);
    constexpr int Pattern[] = {1, 0, 1, 1, 1, 0, 0, 0}; // dot, dash, character gap; in dots
    std::vector<float> samples(static_cast<std::size_t>(seconds * Rate));
    double phase = 0.0;
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const double t = static_cast<double>(n) / Rate;
        phase += 2.0 * std::numbers::pi * (startHz + driftHzPerSecond * t) / Rate;
        const auto dot = static_cast<std::size_t>(t / 0.05);
        const double key = t < keyedSeconds ? Pattern[dot % std::size(Pattern)] : 0.0;
        samples[n] =
            static_cast<float>(key * amplitude * std::sin(phase) +
                               2.0 * amplitude * std::sin(2.0 * std::numbers::pi * carrierHz * t) +
                               noiseRms * gauss(random));
    }
    return samples;
}

struct TimedPoint
{
    double seconds = 0.0; // the middle of the point's search window
    TrackPoint point;
};

// The track of samples through the spectrum and the tone search.
std::vector<TimedPoint> Track(const std::vector<float> &samples)
{
    ShortTimeSpectrum spectrum(Rate);
    ToneSearch search(spectrum.binCount(), spectrum.binHz(), spectrum.hopSeconds());
    const double block = static_cast<double>(search.blockFrames()) * spectrum.hopSeconds();
    ToneTracker tracker(spectrum.firstBinHz(), spectrum.binHz(), block);
    spectrum.push(samples, [&](std::span<const float> power) {
        if (search.push(power)) {
            tracker.push(search.scores(), search.keyedPower());
        }
    });
    tracker.finish();
    // Point k is the middle of the k-th search window.
    const double firstCentre =
        0.5 * static_cast<double>(search.windowFrames()) * spectrum.hopSeconds();
    std::vector<TimedPoint> track;
    while (const std::optional<TrackPoint> point = tracker.pop()) {
        track.push_back({firstCentre + static_cast<double>(track.size()) * block, *point});
    }
    return track;
}

TEST(ToneTracker, FollowsADriftingKeyedToneAndIgnoresTheSteadyCarrier)
{
    struct Case
    {
        const char *name;
        double startHz;
        double driftHzPerSecond;
        double carrierHz;
    };
    const Case cases[] = {
        {"rising 50 Hz/s, carrier above", 600.0, 50.0, 1600.0},
        {"falling 50 Hz/s, carrier below", 2400.0, -50.0, 1500.0},
        {"steady high tone, carrier near", 3000.0, 0.0, 2600.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TimedPoint> track =
            Track(KeyedChirpWithCarrier(12.0, c.startHz, c.driftHzPerSecond, c.carrierHz));
        for (const auto &[t, point] : track) {
            ASSERT_TRUE(point.active) << t;
            // Half the 42 Hz resolution of the spectrum.
            EXPECT_NEAR(point.frequencyHz, c.startHz + c.driftHzPerSecond * t, 21.0) << t;
        }
        EXPECT_GT(track.size(), 100U);
    }
}

// Frames come 5 s apart: the track must end between them, or a
// transmission runs on over a whole pass and is cut at its greatest length,
// in the middle of a frame.
TEST(ToneTracker, LetsGoWithinThreeSecondsOfTheLastMark)
{
    constexpr double KeyedSeconds = 6.0;
    double lastActive = 0.0;
    for (const auto &[t, point] :
         Track(KeyedChirpWithCarrier(KeyedSeconds + 6.0, 1000.0, 20.0, 1600.0, KeyedSeconds))) {
        lastActive = point.active ? t : lastActive;
    }
    EXPECT_GT(lastActive, KeyedSeconds - 0.5);
    EXPECT_LT(lastActive, KeyedSeconds + 3.0);
}

// A tone that drifts to the edge of the band, at its top or its bottom, and
// stops there: the track coasts on at the tone's drift, yet stays in the
// band, and lets go.
TEST(ToneTracker, StaysInTheBandWhenItCoastsToItsEdge)
{
    const ToneTrackerSettings band;
    struct Case
    {
        const char *name;
        double startHz;
        double driftHzPerSecond;
    };
    constexpr double KeyedSeconds = 6.0;
    const Case cases[] = {
        {"rising to the top", 3300.0, 50.0},
        {"falling to the bottom", 450.0, -50.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TimedPoint> track = Track(KeyedChirpWithCarrier(
            KeyedSeconds + 4.0, c.startHz, c.driftHzPerSecond, 1500.0, KeyedSeconds));
        const double edgeHz = c.driftHzPerSecond > 0.0 ? band.highHz : band.lowHz;
        const double edgeSeconds = (edgeHz - c.startHz) / c.driftHzPerSecond;
        for (const auto &[t, point] : track) {
            if (t > 1.0 && t < edgeSeconds - 0.5) {
                ASSERT_TRUE(point.active) << t;
                EXPECT_NEAR(point.frequencyHz, c.startHz + c.driftHzPerSecond * t, 21.0) << t;
            }
            if (point.active) {
                EXPECT_GE(point.frequencyHz, band.lowHz) << t;
                EXPECT_LE(point.frequencyHz, band.highHz) << t;
            }
        }
        ASSERT_FALSE(track.empty());
        EXPECT_FALSE(track.back().point.active);
    }
}

} // namespace
