#include "sim/beacon_text.h"

#include "decoder/field_table.h"
#include "decoder/frame_format.h"

#include <array>
#include <random>

namespace orvanta::sim {

namespace {

constexpr double CutShare = 0.3; // of the digits that have a cut-number letter

// The cut-number letter of each decimal digit; 0 where it has none.
constexpr std::array<char, 10> CutLetterOfDigit = [] {
    std::array<char, 10> letters{};
    for (const CutNumber &cut : CutNumbers) {
        letters[static_cast<std::size_t>(cut.digit)] = cut.letter;
    }
    return letters;
}();

} // namespace

std::vector<std::string> MakeBeaconFrames(std::size_t count, std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<std::size_t> digit(0, HexadecimalDigits.size() - 1);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<std::string> frames;
    for (std::size_t n = 0; n < count; ++n) {
        std::string frame;
        for (const std::string_view slot : FrameHead) {
            // Fixed characters, and the satellite and model letters in turn.
            frame.push_back(slot[n % slot.size()]);
        }
        frame += "AAAA";
        while (frame.size() < FrameLength - FrameClosing.size()) {
            char c = HexadecimalDigits[digit(random)];
            if (frame.size() < FieldsEnd && c <= '9' &&
                CutLetterOfDigit[static_cast<std::size_t>(c - '0')] != 0 &&
                unit(random) < CutShare) {
                c = CutLetterOfDigit[static_cast<std::size_t>(c - '0')];
            }
            frame.push_back(c);
        }
        frame += FrameClosing;
        frames.push_back(std::move(frame));
    }
    return frames;
}

} // namespace orvanta::sim
