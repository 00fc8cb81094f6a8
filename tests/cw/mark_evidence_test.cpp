#include "cw/reading/mark_evidence.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <numbers>
#include <numeric>
#include <random>
#include <vector>

namespace {

using namespace orvanta::cw;

constexpr std::size_t WindowHops = 6; // the coherent envelope's 30 ms window

// Keying (1 down, 0 up per hop) as the coherent window shows it without
// noise: plateau times the squared share of the window's hops keyed, noise
// alone at 1.
std::vector<float> Windowed(const std::vector<float> &keyed, float plateau)
{
    std::vector<float> envelope(keyed.size(), 1.0F);
    for (std::size_t i = WindowHops; i < keyed.size(); ++i) {
        float amplitude = 0.0F;
        for (std::size_t j = i - WindowHops; j < i; ++j) {
            amplitude += keyed[j] / static_cast<float>(WindowHops);
        }
        envelope[i] = std::max(1.0F, plateau * amplitude * amplitude);
    }
    return envelope;
}

// Characters "5" keyed with dots of dotHops (1 down, 0 up per hop): five
// dits, their gaps and a character's gap, 12 dots each.
std::vector<float> Fives(std::size_t characters, std::size_t dotHops)
{
    std::vector<float> keyed;
    for (std::size_t character = 0; character < characters; ++character) {
        for (int dit = 0; dit < 5; ++dit) {
            keyed.insert(keyed.end(), dotHops, 1.0F);
            keyed.insert(keyed.end(), dotHops, 0.0F);
        }
        keyed.insert(keyed.end(), 2 * dotHops, 0.0F);
    }
    return keyed;
}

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

TEST(MarkEvidence, AGapBetweenDitsThatNoiseLiftedWeighsAgainstAMark)
{
    // Fives at 24 WPM as the 30 ms coherent window shows them without noise:
    // half of each dit's hops lie on its ramps, so a high percentile of the
    // envelope falls well under the marks' plateau. In one gap between two
    // dits noise lifts five hops to a sixth of that plateau.
    constexpr double Hop = 0.005;
    constexpr float Plateau = 30.0F;
    constexpr std::size_t DotHops = 10;
    constexpr std::size_t CharacterHops = 12 * DotHops;
    std::vector<float> envelope = Windowed(Fives(12, DotHops), Plateau);
    // The middle of the gap after the sixth character's second dit, where
    // the window holds neither dit.
    const std::size_t gapMiddle = 6 * CharacterHops + 3 * DotHops + WindowHops / 2 + DotHops / 2;
    ASSERT_EQ(envelope[gapMiddle], 1.0F);
    const std::vector<float> lifted{5.0F, 6.0F, 7.0F, 6.0F, 5.0F};
    std::copy(lifted.begin(), lifted.end(), envelope.begin() + gapMiddle - 2);

    const std::vector<float> evidence = MarkEvidence(envelope, Hop);
    const float gap =
        std::accumulate(evidence.begin() + gapMiddle - 2, evidence.begin() + gapMiddle + 3, 0.0F);
    // Clearly a gap: more than a doubtful character's two nats against a
    // mark (a dah read in place of the two dits), where the level from the
    // percentile alone leaves it at about one and a half.
    EXPECT_LT(gap, -3.0F);
}

TEST(MarkEvidence, AGapWhereFewMarksAreKeyedStillWeighsAgainstAMark)
{
    // An "I" between two "E"s, word gaps between them, as a frame keyed in
    // groups may hold: in a second around it the key is down under a fifth
    // of the time, so the key-down level cannot come from the envelope's
    // marks by their share of the time. The gap inside the "I" is noise.
    constexpr double Hop = 0.005;
    constexpr float Plateau = 15.0F;
    constexpr std::size_t DotHops = 10;
    std::vector<float> keyed;
    const auto key = [&](std::size_t dots, float value) {
        keyed.insert(keyed.end(), dots * DotHops, value);
    };
    for (int group = 0; group < 8; ++group) {
        key(1, 1.0F); // E
        key(7, 0.0F);
        key(1, 1.0F); // I
        key(1, 0.0F);
        key(1, 1.0F);
        key(7, 0.0F);
    }
    std::vector<float> envelope = Windowed(keyed, Plateau);
    // The gap inside the fourth group's "I", where the window holds neither dit.
    const std::size_t groupHops = 18 * DotHops;
    const std::size_t gapFrom = 3 * groupHops + 9 * DotHops + WindowHops;
    const std::size_t gapTo = gapFrom + DotHops - WindowHops;
    ASSERT_EQ(envelope[gapFrom], 1.0F);
    ASSERT_EQ(envelope[gapTo - 1], 1.0F);

    const std::vector<float> evidence = MarkEvidence(envelope, Hop);
    const float gap = std::accumulate(evidence.begin() + static_cast<std::ptrdiff_t>(gapFrom),
                                      evidence.begin() + static_cast<std::ptrdiff_t>(gapTo), 0.0F);
    // More than a doubtful character's two nats against a dah over the "I".
    EXPECT_LT(gap, -2.0F) << "level from the marks' share of the time alone: next to nothing";
}

TEST(MarkEvidence, MarksInTheTroughOfAFastFadeStillWeighForAMark)
{
    // Fives at 24 WPM fading by 10 dB and back every second (a tumbling
    // satellite): the second's level lies near the peaks', ten times the
    // marks' power in each trough.
    constexpr double Hop = 0.005;
    constexpr std::size_t DotHops = 10;
    constexpr std::size_t PeriodHops = 200;
    const std::vector<float> keyed = Fives(8 * PeriodHops / (12 * DotHops) + 1, DotHops);
    // The window's shape at a plateau far over the noise, then faded.
    constexpr float Shape = 1e6F;
    std::vector<float> envelope = Windowed(keyed, Shape);
    for (std::size_t i = 0; i < envelope.size(); ++i) {
        const double fadeDb =
            -5.0 * (1.0 - std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / PeriodHops));
        const double tone = 100.0 * std::pow(10.0, fadeDb / 10.0);
        envelope[i] = std::max(1.0F, static_cast<float>(tone) * envelope[i] / Shape);
    }
    const std::vector<float> evidence = MarkEvidence(envelope, Hop);
    // Every dit wholly within a tenth of a second of a trough's deepest point.
    std::size_t dits = 0;
    for (std::size_t i = 1; i < keyed.size(); ++i) {
        const std::size_t troughMiddle = (i / PeriodHops) * PeriodHops + PeriodHops / 2;
        if (keyed[i] == 0.0F || keyed[i - 1] == 1.0F || i + DotHops > troughMiddle + 20 ||
            i + 20 < troughMiddle) {
            continue;
        }
        // The dit as the window shows it, half a window later.
        const auto from = static_cast<std::ptrdiff_t>(i + WindowHops / 2);
        const float sum =
            std::accumulate(evidence.begin() + from, evidence.begin() + from + DotHops, 0.0F);
        SCOPED_TRACE(i);
        // Clearly a mark, as at the peaks; with the peaks' level from -7 to +7.
        EXPECT_GT(sum, 10.0F);
        ++dits;
    }
    EXPECT_GE(dits, 4U);
}

} // namespace
