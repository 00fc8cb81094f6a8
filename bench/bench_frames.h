#pragma once

// Deterministic beacon text for the benchmarks: frames as a CW decoder prints
// them (some grouped by blanks, some digits as cut-number letters, some in
// lower case) mixed with chatter lines.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvanta::bench {

class BeaconGenerator
{
  public:
    explicit BeaconGenerator(std::uint64_t seed = 20151004) : m_state(seed) {}

    // One frame line without a line end.
    std::string frame()
    {
        static constexpr std::string_view Hex = "0123456789ABCDEF";
        // The cut-number letter of each decimal digit; none for 4 and 6.
        static constexpr std::array<char, 10> Cut{'T', 'R', 'U', 'V', 0, 'I', 0, 'K', 'M', 'N'};
        const std::uint64_t satellite = 1 + next() % 6;
        std::string line = "BJ1S";
        line += static_cast<char>('A' + satellite);
        line += "XW2";
        line += static_cast<char>('A' + satellite - 1);
        line += "TLMDE";
        line += "AAAA";
        while (line.size() < 122) {
            line += Hex[next() % 16];
        }
        line[82] = Hex[satellite];
        const std::uint64_t style = next() % 4;
        if (style >= 1) {
            for (std::size_t i = 18; i < 86; i += 1 + next() % 4) {
                const char c = line[i];
                if (c >= '0' && c <= '9' && Cut[static_cast<std::size_t>(c - '0')] != 0) {
                    line[i] = Cut[static_cast<std::size_t>(c - '0')];
                }
            }
        }
        if (style >= 2) {
            std::string grouped;
            for (std::size_t i = 0; i < line.size(); ++i) {
                if (i > 0 && i % 5 == 0) {
                    grouped += ' ';
                }
                grouped += line[i];
            }
            line = grouped;
        }
        if (style == 3) {
            for (char &c : line) {
                if (c >= 'A' && c <= 'Z') {
                    c = static_cast<char>(c - 'A' + 'a');
                }
            }
        }
        return line;
    }

    // A line of chatter that is not a frame.
    std::string chatter()
    {
        switch (next() % 4) {
        case 0:
            return "CQ CQ DE DL1XYZ XW-2F PASS " + std::to_string(next() % 10000);
        case 1:
            return "QSB deep fade, next frames noisy";
        case 2:
            return "BJ1SG BJ1SG TLM " + std::to_string(next() % 100000);
        default:
            return "73 DE DL1XYZ";
        }
    }

  private:
    std::uint64_t next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return m_state >> 33U;
    }

    std::uint64_t m_state;
};

// 100 frames with a line of chatter after every tenth, CR LF separated.
inline std::string HundredFramePaste()
{
    BeaconGenerator generator;
    std::string text;
    for (int i = 1; i <= 100; ++i) {
        text += generator.frame();
        text += "\r\n";
        if (i % 10 == 0) {
            text += generator.chatter();
            text += "\r\n";
        }
    }
    return text;
}

} // namespace orvanta::bench
