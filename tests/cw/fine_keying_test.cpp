#include "cw/front/fine_keying.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

using namespace orvanta::cw;

// Maps of 10 Hz bins from 950 Hz: a strong tone's keyed power peaking at
// 1000 Hz and falling off on both sides, and what lies beside it.
struct MapCase
{
    const char *name;
    std::vector<float> keyed;
    double lowHz; // where a peak is sought
    double highHz;
    std::optional<double> peakHz; // the peak found there, if any
    bool parted;                  // and whether it is a tone apart from the strong one
};

const std::vector<MapCase> &Cases()
{
    static const std::vector<MapCase> cases{
        // A weaker tone 70 Hz above, the keying dipping between the two.
        {"a tone of its own beside",
         {1, 2, 5, 20, 60, 100, 60, 20, 5, 2, 1, 8, 15, 8, 2, 1, 1},
         1060.0,
         1080.0,
         1070.0,
         true},
        // A bump of the noise on the skirt: no dip between it and the tone.
        {"a bump on the skirt",
         {1, 2, 5, 20, 60, 100, 80, 50, 52, 30, 10, 5, 2, 1, 1, 1, 1},
         1020.0,
         1040.0,
         1030.0,
         false},
        // Keying rising on beyond the span's end is the other's skirt: no peak there.
        {"the skirt rising beyond the span",
         {1, 2, 5, 20, 60, 100, 60, 20, 5, 2, 1, 1, 1, 1, 1, 1, 1},
         1010.0,
         1030.0,
         std::nullopt,
         false},
        // As strong as the tone where it is: never the tone's skirt.
        {"a tone as strong",
         {1, 2, 5, 20, 60, 100, 60, 70, 100, 60, 20, 5, 2, 1, 1, 1, 1},
         1020.0,
         1040.0,
         1030.0,
         true},
    };
    return cases;
}

TEST(FineKeying, TellsATonesOwnPeakFromANeighboursSkirt)
{
    for (const MapCase &map : Cases()) {
        SCOPED_TRACE(map.name);
        const std::vector<float> scores(map.keyed.size(), 10.0F);
        const FineKeying fine{950.0, 10.0, scores, map.keyed, {}};
        const std::optional<FineKeying::Peak> peak = fine.peakWithin(map.lowHz, map.highHz, 4.0);
        ASSERT_EQ(peak.has_value(), map.peakHz.has_value());
        if (peak) {
            EXPECT_NEAR(peak->hz, *map.peakHz, 5.0);
            EXPECT_EQ(fine.partedFrom(*peak, 1000.0), map.parted);
        }
    }
}

TEST(FineKeying, NoMapsGiveNoPeak)
{
    const FineKeying none;
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(none.peakWithin(0.0, 4000.0, 0.0).has_value());
    EXPECT_EQ(none.keyedAt(1000.0, 50.0), 0.0F);
}

} // namespace
