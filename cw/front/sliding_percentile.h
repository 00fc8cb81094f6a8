#pragma once

// A percentile of a signal over a window sliding along it, measured every
// few values and held between: the levels that follow a fading tone or a
// changing noise without being pulled by single outliers.

#include <cstddef>
#include <span>
#include <vector>

namespace orvanta::cw {

// For every step-th value (one result per step, the last step possibly
// short): the given fraction's percentile (0 the least, 1 the greatest) of
// the values within halfWindow of the step's centre.
[[nodiscard]] std::vector<float> SlidingPercentile(std::span<const float> values, std::size_t step,
                                                   std::size_t halfWindow, double fraction);

// The same for several fractions of the same windows, in ascending order:
// one result per fraction, each window gathered and ordered once.
[[nodiscard]] std::vector<std::vector<float>> SlidingPercentiles(std::span<const float> values,
                                                                 std::size_t step,
                                                                 std::size_t halfWindow,
                                                                 std::span<const double> fractions);

} // namespace orvanta::cw
