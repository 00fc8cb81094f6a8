#pragma once

// Durations are stated in seconds; a stage counts them in its own hops.

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace orvanta::cw {

// The whole hops of hopSeconds in seconds, at least one.
[[nodiscard]] inline std::size_t HopsIn(double seconds, double hopSeconds)
{
    return std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(seconds / hopSeconds)));
}

} // namespace orvanta::cw
