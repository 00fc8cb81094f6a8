#include "cw/reading/mark_evidence.h"

#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using namespace orvanta::cw;

TEST(MarkEvidence, LogBesselI0MatchesTheLibraryOnBothSidesOfItsSeam)
{
    for (const double x : {0.0, 0.3, 1.0, 2.5, 3.74, 3.76, 8.0, 40.0, 300.0}) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(LogBesselI0(x), std::log(std::cyl_bessel_i(0.0, x)), 1e-6 * std::max(1.0, x));
    }
}

TEST(MarkEvidence, KeyedHopsWeighForAMarkAndNoiseAgainst)
{
    // Half a second of noise, then half a second of a tone 10 dB over it,
    // alternating: the envelope's values as the coherent sum gives them.
    std::mt19937 random(9);
    std::normal_distribution<float> gauss(0.0F, std::sqrt(0.5F));
    constexpr double Hop = 0.005;
    constexpr float Tone = 10.0F;
    std::vector<float> envelope;
    for (int block = 0; block < 8; ++block) {
        const float amplitude = block % 2 == 1 ? std::sqrt(Tone) : 0.0F;
        for (int i = 0; i < 100; ++i) {
            envelope.push_back(
                std::norm(std::complex<float>(amplitude + gauss(random), gauss(random))));
        }
    }
    const std::vector<float> evidence = MarkEvidence(envelope, Hop);
    for (std::size_t block = 0; block < 8; ++block) {
        double sum = 0.0;
        for (std::size_t i = 0; i < 100; ++i) {
            sum += evidence[block * 100 + i];
        }
        SCOPED_TRACE(block);
        // A dot's worth of hops (10) tells the two apart by far.
        EXPECT_GT(block % 2 == 1 ? sum / 10.0 : -sum / 10.0, 5.0);
    }
}

} // namespace
