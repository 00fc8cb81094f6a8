#include "cw/front/sliding_percentile.h"

#include <algorithm>

namespace orvanta::cw {

std::vector<float> SlidingPercentile(std::span<const float> values, std::size_t step,
                                     std::size_t halfWindow, double fraction)
{
    std::vector<float> levels((values.size() + step - 1) / step);
    std::vector<float> window;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::size_t centre = i * step + step / 2;
        const std::size_t to = std::min(values.size(), centre + halfWindow);
        // At the end a short step's window still holds its own values.
        const std::size_t from = std::min(centre > halfWindow ? centre - halfWindow : 0, i * step);
        window.assign(values.begin() + static_cast<std::ptrdiff_t>(from),
                      values.begin() + static_cast<std::ptrdiff_t>(to));
        const auto at = window.begin() + static_cast<std::ptrdiff_t>(
                                             fraction * static_cast<double>(window.size() - 1));
        std::nth_element(window.begin(), at, window.end());
        levels[i] = *at;
    }
    return levels;
}

} // namespace orvanta::cw
