#include "cw/front/sliding_percentile.h"

#include <array>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using namespace orvanta::cw;

TEST(SlidingPercentile, SeveralFractionsAtOnceGiveWhatEachGivesAlone)
{
    // Ties and a short last step included: each later fraction is found
    // among the values the one before left above it.
    std::mt19937 random(5);
    std::uniform_int_distribution<int> value(0, 20);
    std::vector<float> values(503);
    for (float &v : values) {
        v = static_cast<float>(value(random));
    }
    const std::array fractions{0.0, 0.25, 0.75, 0.75, 0.9, 1.0};
    for (const std::size_t step : {1U, 8U}) {
        for (const std::size_t halfWindow : {1U, 3U, 100U}) {
            SCOPED_TRACE(testing::Message() << "step " << step << ", half window " << halfWindow);
            const auto together = SlidingPercentiles(values, step, halfWindow, fractions);
            ASSERT_EQ(together.size(), fractions.size());
            for (std::size_t f = 0; f < fractions.size(); ++f) {
                EXPECT_EQ(together[f], SlidingPercentile(values, step, halfWindow, fractions[f]));
            }
        }
    }
}

} // namespace
