/*
 * Compares the score maps of ToneSearch with a slow reference that rebuilds each map from stored
 * spectra. Both tests push synthetic spectra one hop at a time and read scores() when push returns
 * true. The reference counts frames from the first push to tell which were kept, so the whole
 * history must stay in the vector in push order. A second run mixes in NaN and infinite powers.
 */
#include "cw/front/tone_search.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace {

using namespace orvanta::cw;

constexpr double BinHz = 15.625;
constexpr double HopSeconds = 0.005;
constexpr std::size_t Bins = 60;

// Sorts its own copy and cuts the rank to a whole index, without interpolation: for 10 values and
// 0.8 the rank is 7.2, so the eighth smallest comes back. The list must not be empty, since size()
// - 1 would wrap.
float Percentile(std::vector<float> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// The score map straight from its definition, over every spectrum pushed so
// far: per bin the 3-bin sums of the window's kept frames, their 80th and
// 30th percentiles, over the larger of the 30th and the median of the
// neighbouring bins' medians.
std::vector<float> ScoresByDefinition(const std::vector<std::vector<float>> &spectra,
                                      const ToneSearch &search, std::size_t stride,
                                      std::size_t floorSpan)
{
    // Needs at least windowFrames() spectra, or the unsigned subtraction wraps.
    const std::size_t end = spectra.size();
    std::vector<std::vector<float>> columns(Bins);
    for (std::size_t frame = end - search.windowFrames(); frame < end; ++frame) {
        if (frame % stride != 0) {
            continue;
        }
        const std::vector<float> &power = spectra[frame];
        for (std::size_t k = 0; k < Bins; ++k) {
            // An end bin stands in for its missing neighbour, so bin 0 gives 2 * power[0] +
            // power[1].
            const float left = k > 0 ? power[k - 1] : power[k];
            const float right = k + 1 < Bins ? power[k + 1] : power[k];
            columns[k].push_back(left + power[k] + right);
        }
    }
    std::vector<float> medians(Bins);
    for (std::size_t k = 0; k < Bins; ++k) {
        medians[k] = Percentile(columns[k], 0.5);
    }
    std::vector<float> scores(Bins);
    for (std::size_t k = 0; k < Bins; ++k) {
        // Testing k first keeps the subtraction from wrapping. Near the ends fewer bins count:
        // with a span of 5, bin 2 uses bins 0 to 7.
        const std::size_t from = k > floorSpan ? k - floorSpan : 0;
        const std::size_t to = std::min(Bins, k + floorSpan + 1);
        const float floor = Percentile({medians.begin() + static_cast<std::ptrdiff_t>(from),
                                        medians.begin() + static_cast<std::ptrdiff_t>(to)},
                                       0.5);
        const float low = Percentile(columns[k], 0.3);
        const float high = Percentile(columns[k], 0.8);
        scores[k] = (high - low) / std::max({low, floor, 1e-20F});
    }
    return scores;
}

// Powers of noise on a coarse grid (so equal values are common) with a
// keyed tone in one bin and a steady carrier in another.
std::vector<float> Spectrum(std::mt19937 &random, std::size_t frame)
{
    std::uniform_int_distribution<int> level(0, 7);
    std::vector<float> power(Bins);
    for (float &p : power) {
        p = 0.25F * static_cast<float>(level(random));
    }
    // On for 12 frames in 36: with the tone there a third of the time, the 80th percentile lands
    // on it and the 30th on noise.
    power[20] += (frame / 12) % 3 == 0 ? 40.0F : 0.0F; // keyed
    power[45] += 40.0F;                                // steady
    return power;
}

TEST(ToneSearch, EveryMapEqualsTheScoreByItsDefinition)
{
    const ToneSearchSettings settings;
    ToneSearch search(Bins, BinHz, HopSeconds, settings);
    const auto stride =
        static_cast<std::size_t>(std::lround(settings.keptStepSeconds / HopSeconds));
    const auto floorSpan = static_cast<std::size_t>(std::lround(settings.floorSpanHz / BinHz));
    std::mt19937 random(11);
    std::vector<std::vector<float>> spectra;
    int maps = 0;
    for (std::size_t frame = 0; frame < 3 * search.windowFrames(); ++frame) {
        spectra.push_back(Spectrum(random, frame));
        if (!search.push(spectra.back())) {
            continue;
        }
        ++maps;
        SCOPED_TRACE(frame);
        const std::vector<float> expected = ScoresByDefinition(spectra, search, stride, floorSpan);
        for (std::size_t k = 0; k < Bins; ++k) {
            ASSERT_FLOAT_EQ(search.scores()[k], expected[k]) << "bin " << k;
        }
        EXPECT_GT(search.scores()[20], 10.0F);
        // The sum in bin 45 lies between 40 and 45.25 (three noise levels of at most 1.75), so the
        // score is at most 5.25 / 40, about 0.13.
        EXPECT_LT(search.scores()[45], 1.0F);
    }
    // Without this the test would also pass if push never returned true.
    EXPECT_GT(maps, 10);
}

TEST(ToneSearch, PowersThatAreNoNumberLeaveTheMapsFinite)
{
    ToneSearch search(Bins, BinHz, HopSeconds);
    std::mt19937 random(3);
    for (std::size_t frame = 0; frame < 4 * search.windowFrames(); ++frame) {
        std::vector<float> power = Spectrum(random, frame);
        if (frame % 7 == 0) {
            power[20] = std::numeric_limits<float>::quiet_NaN();
            power[30] = std::numeric_limits<float>::infinity();
        }
        if (search.push(power)) {
            for (const float score : search.scores()) {
                ASSERT_TRUE(std::isfinite(score));
            }
        }
    }
    // Finite scores could also come from a search that gives up on a damaged bin; the keyed tone
    // must still stand out.
    EXPECT_GT(search.scores()[20], 10.0F);
}

} // namespace
