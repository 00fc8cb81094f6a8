/*
 * Turns an envelope into one log-likelihood ratio per hop, key down over key up. Sliding
 * percentiles first give each hop a key-down level, which is lowered where nearby keying has faded
 * and then raised toward the local peak. The hop's value is scored against that level, and the
 * result is clamped and weighted. Level, high and near-high percentiles are held for levelStep
 * hops and share one index; the peaks are looked up hop by hop.
 */
#include "cw/reading/mark_evidence.h"

#include "cw/front/sliding_percentile.h"
#include "cw/hops.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orvanta::cw {

double LogBesselI0(double x)
{
    // Polynomial approximations of Abramowitz and Stegun, 9.8.1 and 9.8.2.
    if (x < 3.75) {
        const double t = (x / 3.75) * (x / 3.75);
        return std::log(
            1.0 + t * (3.5156229 +
                       t * (3.0899424 +
                            t * (1.2067492 + t * (0.2659732 + t * (0.0360768 + t * 0.0045813))))));
    }
    const double t = 3.75 / x;
    const double series =
        0.39894228 +
        t * (0.01328592 +
             t * (0.00225319 +
                  t * (-0.00157565 +
                       t * (0.00916281 +
                            t * (-0.02057706 +
                                 t * (0.02635537 + t * (-0.01647633 + t * 0.00392377)))))));
    // I0 grows like exp(x) / sqrt(x), so that factor is added as logarithms and only the bounded
    // series is evaluated: exp(x) itself would overflow a double from about x = 710.
    return x - 0.5 * std::log(x) + std::log(series);
}

std::vector<float> MarkEvidence(std::span<const float> envelope, double hopSeconds,
                                MarkEvidenceSettings settings)
{
    const auto halfWindow = HopsIn(0.5 * settings.levelWindowSeconds, hopSeconds);
    const std::size_t levelStep = HopsIn(settings.levelStepSeconds, hopSeconds);
    const std::array fractions{settings.onPercentile, settings.highPercentile};
    const std::vector<std::vector<float>> percentiles =
        SlidingPercentiles(envelope, levelStep, halfWindow, fractions);
    const std::vector<float> &levels = percentiles[0];
    const std::vector<float> &highs = percentiles[1];
    const std::vector<float> peaks =
        SlidingPercentile(envelope, 1, HopsIn(settings.peakSeconds, hopSeconds), 1.0);
    const std::vector<float> nearHighs =
        SlidingPercentile(envelope, levelStep, HopsIn(0.5 * settings.fastWindowSeconds, hopSeconds),
                          settings.fastPercentile);
    std::vector<float> evidence(envelope.size());
    for (std::size_t i = 0; i < envelope.size(); ++i) {
        // The tone's power over the noise with the key down: noise alone
        // averages 1, what lies above it is the tone.
        double percentileOn = std::max({settings.minOnLevel, double{levels[i / levelStep]} - 1.0,
                                        settings.highShare * (double{highs[i / levelStep]} - 1.0)});
        const double nearHigh = double{nearHighs[i / levelStep]} - 1.0;
        if (nearHigh >= settings.fastKeyedLevel &&
            settings.fastShare * nearHigh < settings.fastBelow * percentileOn) {
            // With the default settings, a level of 20 and a near high of 8 give 5.6 < 10, so the
            // level drops to 5.6.
            percentileOn = std::max({settings.fastShare * nearHigh,
                                     settings.fastDeepest * percentileOn, settings.minOnLevel});
        }
        // With the defaults, a level of 4 beside a peak 10 over the noise asks for 8 but is held
        // to 6.
        const double on =
            std::max(percentileOn, std::min(settings.peakShare * (double{peaks[i]} - 1.0),
                                            settings.peakRise * percentileOn));
        // Noise alone: exponential with mean 1; with the key down: Rician
        // with that power.
        const double value = std::max(0.0F, envelope[i]);
        // The factor exp(-value) stands in both densities and cancels, so an empty hop scores
        // exactly -on.
        const double ratio = -on + LogBesselI0(2.0 * std::sqrt(value * on));
        evidence[i] =
            static_cast<float>(settings.hopWeight * std::clamp(ratio, -settings.maxHopEvidence,
                                                               settings.maxHopEvidence));
    }
    return evidence;
}

} // namespace orvanta::cw
