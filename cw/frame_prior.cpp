#include "cw/frame_prior.h"

#include <array>
#include <cstddef>

namespace orvanta::cw {

namespace {

constexpr std::size_t FrameCharacters = 122;
constexpr std::string_view Digits =
    "0123456789ABCDEFTRUVIKMN"; // hexadecimal and cut-number letters

constexpr std::array<std::string_view, 14> Head{
    "B", "J", "1", "S", "BCDEFG", "X", "W", "2", "ABCDEF", "T", "L", "M", "D", "E",
};

constexpr std::size_t HeadMustMatch = 11; // of 14: a few misread characters still count

constexpr std::array<std::string_view, FrameCharacters> MakeAlphabets()
{
    std::array<std::string_view, FrameCharacters> alphabets{};
    for (std::size_t i = 0; i < FrameCharacters; ++i) {
        alphabets[i] = i < Head.size() ? Head[i] : Digits;
    }
    alphabets[FrameCharacters - 2] = "A";
    alphabets[FrameCharacters - 1] = "R";
    return alphabets;
}

constexpr std::array<std::string_view, FrameCharacters> Alphabets = MakeAlphabets();

} // namespace

bool BeginsLikeFrame(std::string_view text)
{
    std::size_t position = 0;
    std::size_t matches = 0;
    for (const char c : text) {
        if (c == ' ') {
            continue;
        }
        if (position == Head.size()) {
            break;
        }
        matches += Head[position].find(c) != std::string_view::npos ? 1 : 0;
        ++position;
    }
    return position == Head.size() && matches >= HeadMustMatch;
}

std::span<const std::string_view> FramePositionAlphabets()
{
    return Alphabets;
}

} // namespace orvanta::cw
