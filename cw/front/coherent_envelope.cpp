#include "cw/front/coherent_envelope.h"

#include "cw/floor.h"
#include "cw/front/sliding_percentile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvanta::cw {

namespace {

// The coherent window: about a dot at 30-40 WPM; no longer than a dot at the
// fastest speeds wanted, or the gaps between elements would fill in.
constexpr double WindowSeconds = 0.030;
// The tone's remaining frequency is measured over this much: long enough to
// hold several marks, short against the drift of the Doppler shift.
constexpr double OffsetSeconds = 0.3;
// The noise level from this much around each hop: a second holds many gaps
// and still follows a change of level or a click.
constexpr double NoiseSeconds = 1.0;
// The tone's key-down level, for the noise floor under it: a high percentile
// of the sums' power over this much, which holds marks at any speed and
// still follows deep spin fading.
constexpr double ToneLevelSeconds = 1.0;
constexpr double ToneLevelPercentile = 0.9;
constexpr std::size_t ToneLevelStep = 4;
// The key-up level: a low percentile of the sums' power over this much. In
// noise alone it lies far under the noise's mean and changes nothing; where a
// carrier's leakage or its beat with the tone stays in the sums through the
// gaps, it is that level, and the gaps read as key-up however steady it is.
// Two seconds hold gaps enough for it even in a run of dashes.
constexpr double KeyUpSeconds = 2.0;
constexpr double KeyUpPercentile = 0.1;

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
std::vector<float> SteadyNoise(std::span<const float> noise, std::size_t levelSpan)
{
    constexpr std::size_t Step = 4; // the level is computed every few hops, held between
    // Low: hard-keyed edges lift most hops of fast dots. The quartile of a
    // median of a few bins lies below their mean; this factor brings it back
    // (measured on noise alone, where the envelope then averages 1).
    constexpr float LowToMean = 1.25F;
    constexpr double LowPercentile = 0.25;
    const std::vector<float> levels = SlidingPercentile(noise, Step, levelSpan / 2, LowPercentile);
    std::vector<float> steady(noise.size());
    for (std::size_t i = 0; i < steady.size(); ++i) {
        steady[i] = levels[i / Step] * LowToMean;
    }
    return steady;
}

} // namespace

std::vector<float> CoherentEnvelope(std::span<const std::complex<float>> mixedHops,
                                    std::span<const float> hopNoise, std::span<const float> trackHz,
                                    std::span<const float> noiseCorrelation, double hopSeconds)
{
    const std::size_t count = std::min({mixedHops.size(), hopNoise.size(), trackHz.size()});
    const auto hops = [hopSeconds](double seconds) {
        return std::max<std::size_t>(1,
                                     static_cast<std::size_t>(std::lround(seconds / hopSeconds)));
    };
    const std::vector<float> noise = SteadyNoise(hopNoise.first(count), hops(NoiseSeconds));
    const std::vector<float> weights = Window(hops(WindowSeconds));
    std::vector<float> trackSteps(count);
    for (std::size_t i = 0; i < count; ++i) {
        trackSteps[i] = static_cast<float>(std::remainder(
            2.0 * std::numbers::pi * double{trackHz[i]} * hopSeconds, 2.0 * std::numbers::pi));
    }
    const std::vector<std::complex<float>> sums = Filtered(
        Corrected(mixedHops.first(count), trackSteps, weights, hops(OffsetSeconds)), weights);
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
    const std::vector<float> toneLevels =
        SlidingPercentile(power, ToneLevelStep, hops(ToneLevelSeconds) / 2, ToneLevelPercentile);
    const std::vector<float> keyUpLevels =
        SlidingPercentile(power, ToneLevelStep, hops(KeyUpSeconds) / 2, KeyUpPercentile);
    std::vector<float> envelope(count);
    const std::size_t behind = weights.size() / 2;
    for (std::size_t i = 0; i < count; ++i) {
        float noiseSum = 0.0F;
        for (std::size_t k = 0; k < squares.size(); ++k) {
            if (i + k >= behind && i + k - behind < count) {
                noiseSum += squares[k] * noise[i + k - behind];
            }
        }
        const float noiseFloor = NoiseUnderTone * toneLevels[i / ToneLevelStep];
        const float keyUp = keyUpLevels[i / ToneLevelStep];
        envelope[i] = power[i] / std::max({noiseSum, keyUp, noiseFloor, PowerFloor});
    }
    return envelope;
}

} // namespace orvanta::cw
