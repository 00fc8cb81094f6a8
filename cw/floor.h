#pragma once

// The chain's floor for "never zero": the least a power or a ratio of
// powers is taken to be where it divides or goes into a logarithm. Digital
// silence gives exact zeros; any signal, even a 16-bit recording's rounding
// noise (some 1e-10 of full scale squared), lies far above the floor, and
// the floor far above the smallest normal float (1e-38).

namespace orvanta::cw {

inline constexpr float PowerFloor = 1e-20F;

} // namespace orvanta::cw
