#pragma once

// Keying decisions: turns the envelope of a transmission into marks and
// spaces. The envelope is tone over noise power, so the off level is known
// (1, the noise); the on level is found around each moment (a high
// percentile over 0.6 s), so a fade of several decibels moves the decision
// level, 40 % of the way from off to on in decibels but no more than a few
// decibels under the on level, with it. Where the on
// level does not stand clearly above the noise nothing is keyed.
//
// Hard decisions give only the first, rough timing of a transmission; the
// text is read from soft evidence (mark_evidence.h).

#include "cw/reading/morse_timing.h"

#include <span>
#include <vector>

namespace orvanta::cw {

struct KeyingSettings
{
    double levelWindowSeconds = 0.6; // levels from this much envelope around each moment:
                                     // short, as spin fading changes the level within seconds
    double minOnDb = 8.0;            // on level over the noise at least this, else no keying;
                                     // noise alone reaches some 5 dB (90th percentile)
    double hysteresis = 0.1;         // of the on-off distance, around the decision level
    double decisionFraction = 0.4;   // of the way from off to on, in decibels: below halfway,
                                     // as a fade may take the tone under the window's on level
    double maxBelowOnDb = 7.0;       // but no further below the on level than this: the
                                     // envelope's edges are ramps as long as its window, and
                                     // half their amplitude marks the element's true edge
    double levelStepSeconds = 0.040; // the on level is computed this often and held between
    // Morse keeps the key down a little under half of the time; high, as the
    // coherent envelope's ramps put most of a mark's hops below its peak.
    double onPercentile = 0.9;
};

// Envelope values (tone over noise power, one per hop) to runs, alternating,
// starting with a space. smoothSeconds: moving average before the decision.
[[nodiscard]] std::vector<KeyingRun> DecideKeying(std::span<const float> envelope,
                                                  double hopSeconds, double smoothSeconds,
                                                  KeyingSettings settings = {});

// Marks shorter than 0.4 dot are taken as noise and spaces shorter than that
// as drop-outs within a mark; both merge into their neighbours. (Keyer
// jitter keeps a real element above 0.6 dot.)
[[nodiscard]] std::vector<KeyingRun> MergeShortRuns(std::span<const KeyingRun> runs,
                                                    const MorseTiming &timing);

} // namespace orvanta::cw
