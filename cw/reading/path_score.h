#pragma once

// The scores of the sequence decoder's paths (soft_sequence.h): sums of
// log-likelihood ratios and log-probabilities along a reading. In double: a
// 90 s frame gathers some 4e4 nats, where a float's rounding (some 0.004
// nats) would already take part in deciding between near readings.

#include <limits>

namespace orvanta::cw {

using PathScore = double; // [nats]

// The score of a state no path reaches.
inline constexpr PathScore Impossible = -std::numeric_limits<PathScore>::infinity();

} // namespace orvanta::cw
