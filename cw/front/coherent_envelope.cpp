#include "cw/front/coherent_envelope.h"

#include "cw/floor.h"
#include "cw/front/sliding_percentile.h"
#include "cw/hops.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvanta::cw {

namespace {

// Weights of the window: flat in the middle, raised-cosine ends of a quarter
// each, so most of a dot's energy counts fully while the sidelobes fall fast.
std::vector<float> Window(std::size_t span)
{
    std::vector<float> weights(span, 1.0F);
    const std::size_t edge = span / 4;
    for (std::size_t i = 0; i < edge; ++i) {
        const double w = 0.5 - 0.5 * std::cos(std::numbers::pi * (static_cast<double>(i) + 0.5) /
                                              static_cast<double>(edge));
        weights[i] = static_cast<float>(w);
        weights[span - 1 - i] = static_cast<float>(w);
    }
    return weights;
}

using Complex = std::complex<float>;
using Weights = std::vector<Complex>;

// The window's weights for a hop beside which another channel follows a tone
// that turns by `turn` [rad] from one mixed hop to the next: less their own
// copy turned onto that tone and scaled to cancel it there, then scaled back
// to the followed tone's own gain (the copy takes a little of it too).
Weights Nulled(std::span<const float> weights, double turn)
{
    double atTone = 0.0;
    std::complex<double> atBeside;
    for (std::size_t k = 0; k < weights.size(); ++k) {
        atTone += double{weights[k]};
        atBeside += double{weights[k]} * std::polar(1.0, turn * static_cast<double>(k));
    }
    const std::complex<double> cancel = atBeside / atTone;
    const double back = atTone / (atTone - std::norm(atBeside) / atTone);
    Weights nulled(weights.size());
    for (std::size_t k = 0; k < weights.size(); ++k) {
        nulled[k] = Complex(double{weights[k]} * back *
                            (1.0 - cancel * std::polar(1.0, -turn * static_cast<double>(k))));
    }
    return nulled;
}

// The window of every hop: the plain weights, or those nulled on the tone
// beside it (turns: per hop, that tone's turn; 0: none beside).
class HopWindows
{
  public:
    HopWindows(std::span<const float> weights, std::span<const double> turns)
        : m_weights(weights), m_plain(weights.begin(), weights.end()), m_turns(turns)
    {}
    [[nodiscard]] std::size_t span() const { return m_plain.size(); }
    [[nodiscard]] bool plain(std::size_t hop) const { return m_turns[hop] == 0.0; }
    // A hop's weights: the plain ones, or those nulled for it, made in scratch.
    [[nodiscard]] const Weights &at(std::size_t hop, Weights &scratch) const
    {
        if (plain(hop)) {
            return m_plain;
        }
        scratch = Nulled(m_weights, m_turns[hop]);
        return scratch;
    }
    [[nodiscard]] const Weights &plainWeights() const { return m_plain; }

  private:
    std::span<const float> m_weights;
    Weights m_plain;
    std::span<const double> m_turns;
};

// The weighted sums of the hops over the window around each.
std::vector<Complex> Filtered(std::span<const Complex> mixed, const HopWindows &windows)
{
    const std::size_t count = mixed.size();
    const std::size_t behind = windows.span() / 2;
    std::vector<Complex> sums(count);
    Weights scratch;
    for (std::size_t i = 0; i < count; ++i) {
        const Weights &weights = windows.at(i, scratch);
        Complex sum;
        for (std::size_t k = 0; k < weights.size(); ++k) {
            // Past either end of the transmission the window is cut short.
            if (i + k >= behind && i + k - behind < count) {
                sum += weights[k] * mixed[i + k - behind];
            }
        }
        sums[i] = sum;
    }
    return sums;
}

struct Correction
{
    std::vector<Complex> hops;    // the mixed hops turned back
    std::vector<double> advances; // [rad] by how much more each hop than the one before
};

// The mixed hops turned back by what is left of the tone's frequency after
// the tracker (a few hertz, enough to spoil a sum over a dot): that offset is
// the mean phase advance from one hop to the next, weighted by power so the
// marks decide it, over offsetSpan hops around each.
// The advance is taken between filtered sums, as a single hop still lets a
// strong carrier a few hundred hertz away through.
Correction Corrected(std::span<const Complex> mixed, std::span<const float> trackSteps,
                     const HopWindows &windows, std::size_t offsetSpan)
{
    const std::size_t count = mixed.size();
    const std::vector<Complex> sums = Filtered(mixed, windows);
    // Each advance is turned back by the track's own step at its hop, so the
    // sum measures the tone's whole frequency; the tracker moves in steps of
    // ten hertz and more, and a window reaching over a step would otherwise
    // average two different offsets and leave the wrong one on both sides.
    std::vector<Complex> advances(count);
    for (std::size_t i = 1; i < count; ++i) {
        advances[i] = sums[i] * std::conj(sums[i - 1]) * std::polar(1.0F, trackSteps[i]);
    }
    Correction correction{std::vector<Complex>(count), std::vector<double>(count)};
    const std::size_t behind = offsetSpan / 2;
    std::complex<double> sum;
    std::size_t head = 0; // next advance to add
    std::size_t tail = 0; // next advance to remove
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        for (; head < count && head <= i + offsetSpan - behind - 1; ++head) {
            sum += std::complex<double>(advances[head]);
        }
        for (; tail + behind < i; ++tail) {
            sum -= std::complex<double>(advances[tail]);
        }
        if (i > 0 && std::abs(sum) > 0.0) {
            const double advance = std::arg(sum * std::polar(1.0, -double{trackSteps[i]}));
            phase = std::fmod(phase + advance, 2.0 * std::numbers::pi);
            correction.advances[i] = advance;
        }
        correction.hops[i] = mixed[i] * std::polar(1.0F, static_cast<float>(-phase));
    }
    return correction;
}

// The noise power of a window's sum in units of a hop's: each hop's noise
// counted with its weight times what it shares with the hops around it.
std::vector<float> NoiseShares(std::span<const Complex> weights,
                               std::span<const float> noiseCorrelation)
{
    std::vector<float> shares(weights.size());
    for (std::size_t k = 0; k < weights.size(); ++k) {
        Complex shared;
        for (std::size_t l = 0; l < weights.size(); ++l) {
            const std::size_t apart = k > l ? k - l : l - k;
            if (apart < noiseCorrelation.size()) {
                shared += std::conj(weights[l]) * noiseCorrelation[apart];
            }
        }
        shares[k] = (weights[k] * shared).real();
    }
    return shares;
}

// The noise per hop, as the running median of its values over a fraction of
// a second around: the bins beside the tone are lifted for a hop or two by
// the splatter of a hard-keyed edge, which would cut the marks short, and on
// a clean recording (or after a lossy codec) they hold mostly the tone's own
// leakage during the marks and next to nothing in the gaps.
std::vector<float> SteadyNoise(std::span<const float> noise, std::size_t levelSpan,
                               std::size_t step, const CoherentEnvelopeSettings &settings)
{
    const std::vector<float> levels =
        SlidingPercentile(noise, step, levelSpan / 2, settings.noisePercentile);
    const auto lowToMean = static_cast<float>(settings.lowToMean);
    std::vector<float> steady(noise.size());
    for (std::size_t i = 0; i < steady.size(); ++i) {
        steady[i] = levels[i / step] * lowToMean;
    }
    return steady;
}

} // namespace

std::vector<float> CoherentEnvelope(std::span<const std::complex<float>> mixedHops,
                                    std::span<const float> hopNoise, std::span<const float> trackHz,
                                    std::span<const float> besideHz,
                                    std::span<const float> noiseCorrelation, double hopSeconds,
                                    const CoherentEnvelopeSettings &settings)
{
    const std::size_t count = std::min({mixedHops.size(), hopNoise.size(), trackHz.size()});
    const auto hops = [hopSeconds](double seconds) {
        return HopsIn(seconds, hopSeconds);
    };
    const std::vector<float> noise = SteadyNoise(hopNoise.first(count), hops(settings.noiseSeconds),
                                                 hops(settings.noiseStepSeconds), settings);
    const std::vector<float> weights = Window(hops(settings.windowSeconds));
    std::vector<float> trackSteps(count);
    std::vector<double> besideTurns(count);
    for (std::size_t i = 0; i < count; ++i) {
        trackSteps[i] = static_cast<float>(std::remainder(
            2.0 * std::numbers::pi * double{trackHz[i]} * hopSeconds, 2.0 * std::numbers::pi));
        const double beside = i < besideHz.size() ? double{besideHz[i]} : 0.0;
        if (std::abs(beside) >= settings.nullFromHz) {
            besideTurns[i] = std::remainder(2.0 * std::numbers::pi * beside * hopSeconds,
                                            2.0 * std::numbers::pi);
        }
    }
    const Correction correction =
        Corrected(mixedHops.first(count), trackSteps, HopWindows(weights, besideTurns),
                  hops(settings.offsetSeconds));
    // Turned back with the tone, the tone beside turns by as much less.
    for (std::size_t i = 0; i < count; ++i) {
        if (besideTurns[i] != 0.0) {
            besideTurns[i] -= correction.advances[i];
        }
    }
    const HopWindows windows(weights, besideTurns);
    const std::vector<Complex> sums = Filtered(correction.hops, windows);
    const std::vector<float> plainShares = NoiseShares(windows.plainWeights(), noiseCorrelation);
    std::vector<float> power(count);
    std::transform(sums.begin(), sums.end(), power.begin(),
                   [](std::complex<float> sum) { return std::norm(sum); });
    const std::size_t levelStep = hops(settings.noiseStepSeconds);
    const std::vector<float> toneLevels = SlidingPercentile(
        power, levelStep, hops(settings.toneLevelSeconds) / 2, settings.toneLevelPercentile);
    const std::vector<float> keyUpLevels = SlidingPercentile(
        power, levelStep, hops(settings.keyUpSeconds) / 2, settings.keyUpPercentile);
    std::vector<float> envelope(count);
    const std::size_t behind = weights.size() / 2;
    Weights scratch;
    std::vector<float> nulledShares;
    for (std::size_t i = 0; i < count; ++i) {
        if (!windows.plain(i)) {
            nulledShares = NoiseShares(windows.at(i, scratch), noiseCorrelation);
        }
        const std::vector<float> &shares = windows.plain(i) ? plainShares : nulledShares;
        float noiseSum = 0.0F;
        for (std::size_t k = 0; k < shares.size(); ++k) {
            if (i + k >= behind && i + k - behind < count) {
                noiseSum += shares[k] * noise[i + k - behind];
            }
        }
        const float noiseFloor = NoiseUnderTone * toneLevels[i / levelStep];
        const float keyUp = keyUpLevels[i / levelStep];
        envelope[i] = power[i] / std::max({noiseSum, keyUp, noiseFloor, PowerFloor});
    }
    return envelope;
}

} // namespace orvanta::cw
