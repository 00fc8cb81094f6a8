#pragma once

// Builds telemetry frame lines for tests: 122 characters, "BJ1SG" first,
// zeros everywhere else unless written at a 1-based position.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvanta::test {

inline std::string MakeFrame(const std::vector<std::pair<int, std::string_view>> &writes = {})
{
    std::string frame = "BJ1SGXW2FTLMDE";
    frame.resize(122, '0');
    for (const auto &[position, text] : writes) {
        frame.replace(static_cast<std::size_t>(position - 1), text.size(), text);
    }
    return frame;
}

} // namespace orvanta::test
