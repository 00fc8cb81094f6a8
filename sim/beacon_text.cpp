#include "sim/beacon_text.h"

#include <array>
#include <random>

namespace orvanta::sim {

namespace {

constexpr std::string_view Hex = "0123456789ABCDEF";
// Cut-number letters for the digits that have one (0 1 2 3 5 7 8 9).
constexpr std::array<char, 10> Cut{'T', 'R', 'U', 'V', 0, 'I', 0, 'K', 'M', 'N'};
constexpr std::size_t BodyEnd = 86; // fields with cut numbers end here (0-based, exclusive)
constexpr double CutShare = 0.3;    // of the digits that have a cut-number letter

} // namespace

std::vector<std::string> MakeBeaconFrames(std::size_t count, std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<std::size_t> digit(0, 15);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<std::string> frames;
    for (std::size_t n = 0; n < count; ++n) {
        const auto satellite = static_cast<char>('B' + n % 6);
        std::string frame = std::string("BJ1S") + satellite + "XW2" +
                            static_cast<char>('A' + n % 6) + "TLMDE" + "AAAA";
        while (frame.size() < 120) {
            char c = Hex[digit(random)];
            if (frame.size() < BodyEnd && c <= '9' && Cut[static_cast<std::size_t>(c - '0')] != 0 &&
                unit(random) < CutShare) {
                c = Cut[static_cast<std::size_t>(c - '0')];
            }
            frame.push_back(c);
        }
        frame += "AR";
        frames.push_back(std::move(frame));
    }
    return frames;
}

} // namespace orvanta::sim
