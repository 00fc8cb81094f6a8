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

// The weighted sums of the hops over the window around each.
std::vector<std::complex<float>> Filtered(std::span<const std::complex<float>> mixed,
                                          std::span<const float> weights)
{
    const std::size_t count = mixed.size();
    const std::size_t behind = weights.size() / 2;
    std::vector<std::complex<float>> sums(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::complex<float> sum;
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

// The mixed hops turned back by what is left of the tone's frequency after
// the tracker (a few hertz, enough to spoil a sum over a dot): that offset is
// the mean phase advance from one hop to the next, weighted by power so the
// marks decide it, over offsetSpan hops around each.
// The advance is taken between filtered sums, as a single hop still lets a
// strong carrier a few hundred hertz away through.
std::vector<std::complex<float>> Corrected(std::span<const std::complex<float>> mixed,
                                           std::span<const float> trackSteps,
                                           std::span<const float> weights, std::size_t offsetSpan)
{
    const std::size_t count = mixed.size();
    const std::vector<std::complex<float>> sums = Filtered(mixed, weights);
    // Each advance is turned back by the track's own step at its hop, so the
    // sum measures the tone's whole frequency; the tracker moves in steps of
    // ten hertz and more, and a window reaching over a step would otherwise
    // average two different offsets and leave the wrong one on both sides.
    std::vector<std::complex<float>> advances(count);
    for (std::size_t i = 1; i < count; ++i) {
        advances[i] = sums[i] * std::conj(sums[i - 1]) * std::polar(1.0F, trackSteps[i]);
    }
    std::vector<std::complex<float>> corrected(count);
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
        }
        corrected[i] = mixed[i] * std::polar(1.0F, static_cast<float>(-phase));
    }
    return corrected;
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
    for (std::size_t i = 0; i < count; ++i) {
        trackSteps[i] = static_cast<float>(std::remainder(
            2.0 * std::numbers::pi * double{trackHz[i]} * hopSeconds, 2.0 * std::numbers::pi));
    }
    const std::vector<std::complex<float>> sums = Filtered(
        Corrected(mixedHops.first(count), trackSteps, weights, hops(settings.offsetSeconds)),
        weights);
    // The noise power of the weighted sum: each hop's noise counted with its
    // weight times what it shares with the hops around it.
    std::vector<float> squares(weights.size());
    for (std::size_t k = 0; k < weights.size(); ++k) {
        float shared = 0.0F;
        for (std::size_t l = 0; l < weights.size(); ++l) {
            const std::size_t apart = k > l ? k - l : l - k;
            shared += apart < noiseCorrelation.size() ? weights[l] * noiseCorrelation[apart] : 0.0F;
        }
        squares[k] = weights[k] * shared;
    }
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
    for (std::size_t i = 0; i < count; ++i) {
        float noiseSum = 0.0F;
        for (std::size_t k = 0; k < squares.size(); ++k) {
            if (i + k >= behind && i + k - behind < count) {
                noiseSum += squares[k] * noise[i + k - behind];
            }
        }
        const float noiseFloor = NoiseUnderTone * toneLevels[i / levelStep];
        const float keyUp = keyUpLevels[i / levelStep];
        envelope[i] = power[i] / std::max({noiseSum, keyUp, noiseFloor, PowerFloor});
    }
    return envelope;
}

} // namespace orvanta::cw
