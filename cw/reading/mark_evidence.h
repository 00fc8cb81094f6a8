#pragma once

// Soft evidence of keying: for every hop of a transmission's envelope, how
// much likelier its value is with the key down than up, as a log-likelihood
// ratio. Sequence decoding sums these over the elements it proposes, so no
// hop is ever decided on its own and a faded element still counts for what
// it shows.

#include <span>
#include <vector>

namespace orvanta::cw {

struct MarkEvidenceSettings
{
    double levelWindowSeconds = 1.0; // the key-down level from this much around each hop:
                                     // holds several marks, short against spin fading
    // The envelope's hops overlap (its window is six hops long), so their
    // evidence is not independent: each counts for this share (0.2-0.6 read
    // about alike on the benchmark; 0.35 was best at -3 and -6 dB).
    double hopWeight = 0.35;
    double levelStepSeconds = 0.040; // the level is computed this often and held between
    // Morse keeps the key down some 40-50 % of the time: this percentile of
    // the envelope around a hop lies within the marks' own values, so it
    // follows the key-down level wherever there is keying.
    double onPercentile = 0.75;
    // Where the key is down less than a quarter of the time around a hop
    // (short characters between the word gaps of a frame keyed in groups),
    // that percentile lies in the noise and a gap weighs next to nothing.
    // The level is then held at least at highShare of a higher percentile,
    // highPercentile (at or above onPercentile), which still lies within
    // the marks. On frames keyed in groups of five (10 passes of 3 frames,
    // 0 dB) 23 read exactly before, 28 with it, one wrong frame fewer;
    // ungrouped frames read as before.
    double highPercentile = 0.9;
    double highShare = 0.5;
    // Where elements are short against the envelope's window, half a dit's
    // hops lie on its ramps and the percentile falls well under the marks'
    // plateau; a gap between two dits that noise lifts to a few times its
    // mean then weighs for neither. So near keying the level is raised toward
    // the plateau: peakShare of the highest value within peakSeconds either
    // side (the elements around a gap of a dot; noise lifts that highest
    // value), by at most peakRise times, so a click cannot set it. On the
    // benchmark's 21 synthetic rows at +6 to -3 dB (two seeds, 4 frames a
    // cell) 507 frames of 672 read exactly before, 527 with it (at -3 dB
    // 41 -> 58 of 168), wrong frames 7 -> 5; a share of 0.65, or no bound on
    // the rise, did less on the passes it was chosen on.
    double peakSeconds = 0.040;
    double peakShare = 0.8;
    double peakRise = 1.5;
    // Spin fading faster than the level's window (a tumbling satellite: 6-10
    // dB every second or so) leaves its percentile at the peaks' level
    // through each trough, where marks then weigh against a mark: at +6 dB,
    // 10 dB every second, no frame read exactly. So where the values within
    // fastWindowSeconds around a hop still show keying (their fastPercentile
    // at least fastKeyedLevel over the noise) yet lie well under the level
    // (fastShare of it under fastBelow of the level), the key-down level is
    // that share, no deeper than fastDeepest of the level. Only there: a
    // window this short read steady channels worse wherever it was used.
    double fastWindowSeconds = 0.25;
    double fastPercentile = 0.9;
    double fastShare = 0.7;
    double fastKeyedLevel = 4.0;
    double fastBelow = 0.5;
    double fastDeepest = 0.1;
    double minOnLevel = 1.0; // [tone over noise power] below it nothing is told apart
    // [nats] one value far above the level (a click the noise estimate
    // missed) must not decide an element alone.
    double maxHopEvidence = 12.0;
};

// envelope: tone over noise power per hop, noise alone averaging 1.
// Returns one log-likelihood ratio (key down over key up) per hop. The
// key-down level is taken from a high percentile of the envelope around
// each hop, lowered where the keying close by fades far under it and raised
// toward the highest values right beside it.
[[nodiscard]] std::vector<float> MarkEvidence(std::span<const float> envelope, double hopSeconds,
                                              MarkEvidenceSettings settings = {});

// ln I0(x), the modified Bessel function of the first kind and order zero,
// for x >= 0: the Rice distribution's likelihood of a tone in noise.
[[nodiscard]] double LogBesselI0(double x);

} // namespace orvanta::cw
