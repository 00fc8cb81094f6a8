#pragma once

// The chain's floor for "never zero": the least a power or a ratio of
// powers is taken to be where it divides or goes into a logarithm. Digital
// silence gives exact zeros; any signal, even a 16-bit recording's rounding
// noise (some 1e-10 of full scale squared), lies far above the floor, and
// the floor far above the smallest normal float (1e-38).

namespace orvanta::cw {

inline constexpr float PowerFloor = 1e-20F;

// The least the noise under a tone is taken to be, as a share of the tone's
// key-down power nearby: 40 dB under it. Without noise (digital silence, or a
// signal some 60 dB over its noise) what fills the gaps is the tone's own
// leakage and a codec's rounding, which swing by many decades between marks
// and gaps; measured against them the keying would vanish. With this floor a
// clean or very strong signal reads as clean keying 40 dB over its gaps,
// while any real noise lies above it.
inline constexpr float NoiseUnderTone = 1e-4F;

} // namespace orvanta::cw
