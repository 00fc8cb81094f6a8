#include "cw/frame_prior.h"

#include <array>
#include <cstddef>
#include <string>

namespace orvanta::cw {

namespace {

constexpr std::size_t FrameCharacters = 122;
constexpr std::string_view Digits =
    "0123456789ABCDEFTRUVIKMN"; // hexadecimal and cut-number letters

constexpr std::array<std::string_view, 14> Head{
    "B", "J", "1", "S", "BCDEFG", "X", "W", "2", "ABCDEF", "T", "L", "M", "D", "E",
};

constexpr std::size_t HeadMustMatch = 8; // of 14: several misread characters still count
constexpr std::size_t MaxLeadingCharacters = 2;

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
    std::string compact;
    for (const char c : text) {
        if (c != ' ') {
            compact.push_back(c);
        }
    }
    // A noise mark or two before the head may have been read as characters.
    for (std::size_t offset = 0; offset <= MaxLeadingCharacters; ++offset) {
        if (compact.size() < offset + Head.size()) {
            break;
        }
        std::size_t matches = 0;
        for (std::size_t i = 0; i < Head.size(); ++i) {
            matches += Head[i].find(compact[offset + i]) != std::string_view::npos ? 1 : 0;
        }
        if (matches >= HeadMustMatch) {
            return true;
        }
    }
    return false;
}

std::span<const std::string_view> FramePositionAlphabets()
{
    return Alphabets;
}

} // namespace orvanta::cw
