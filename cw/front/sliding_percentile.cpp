/*
 * Measures percentiles over windows sliding along a signal: each window is copied to a scratch
 * buffer, where one partial ordering per fraction narrows the range the next fraction has to
 * search.
 */
#include "cw/front/sliding_percentile.h"

#include <algorithm>

namespace orvanta::cw {

std::vector<std::vector<float>> SlidingPercentiles(std::span<const float> values, std::size_t step,
                                                   std::size_t halfWindow,
                                                   std::span<const double> fractions)
{
    // Rounded up, so that a short last step has its result too: 10 values at step 4 give 3. The
    // step must not be 0.
    const std::size_t count = (values.size() + step - 1) / step;
    std::vector<std::vector<float>> levels(fractions.size(), std::vector<float>(count));
    std::vector<float> window;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t centre = i * step + step / 2;
        const std::size_t to = std::min(values.size(), centre + halfWindow);
        // At the end a short step's window still holds its own values.
        const std::size_t from = std::min(centre > halfWindow ? centre - halfWindow : 0, i * step);
        window.assign(values.begin() + static_cast<std::ptrdiff_t>(from),
                      values.begin() + static_cast<std::ptrdiff_t>(to));
        // Each percentile lies at or above the one before, among the values
        // the last ordering left above it.
        auto above = window.begin();
        for (std::size_t f = 0; f < fractions.size(); ++f) {
            // The rank is rounded down, without interpolation: 0.9 of 5 values gives 3.6, hence
            // index 3.
            const auto at =
                window.begin() +
                static_cast<std::ptrdiff_t>(fractions[f] * static_cast<double>(window.size() - 1));
            // Relies on ascending fractions: a smaller one after a larger would put at before
            // above, which is no valid range.
            std::nth_element(above, at, window.end());
            levels[f][i] = *at;
            above = at;
        }
    }
    return levels;
}

std::vector<float> SlidingPercentile(std::span<const float> values, std::size_t step,
                                     std::size_t halfWindow, double fraction)
{
    return std::move(SlidingPercentiles(values, step, halfWindow, {&fraction, 1}).front());
}

} // namespace orvanta::cw
