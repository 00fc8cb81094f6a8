#pragma once

// The beacon frame as the satellites send it: the one statement of its
// format that recognising, decoding, reading from Morse and simulating
// frames all take their facts from.
//
//   BJ1S<satellite> XW2<model> TLMDE <fields, hexadecimal digits and
//   cut-number letters> ... AR
//
// 122 characters when blanks are removed.

#include <array>
#include <cstddef>
#include <string_view>

namespace orvanta {

// Characters in a frame, blanks not counted.
inline constexpr std::size_t FrameLength = 122;

// The call sign's prefix: a line is a frame only when it begins with it.
inline constexpr std::string_view CallPrefix = "BJ1S";
// The satellite letter after the prefix (BJ1SB to BJ1SG) and the model
// letter after "XW2" (XW-2A to XW-2F), in the order of the satellite numbers.
inline constexpr std::string_view SatelliteLetters = "BCDEFG";
inline constexpr std::string_view ModelLetters = "ABCDEF";

// The frame's head, one entry per character: the characters allowed there.
inline constexpr std::array<std::string_view, 14> FrameHead{
    "B", "J", "1", "S", SatelliteLetters, "X", "W", "2", ModelLetters, "T", "L", "M", "D", "E",
};

// The head slot that allows the characters of alphabet.
constexpr std::size_t HeadSlotOf(std::string_view alphabet)
{
    std::size_t at = 0;
    while (FrameHead[at] != alphabet) {
        ++at;
    }
    return at;
}

// Where the satellite and the model letter stand in the head: a frame's two
// always name the same satellite.
inline constexpr std::size_t SatelliteLetterAt = HeadSlotOf(SatelliteLetters);
inline constexpr std::size_t ModelLetterAt = HeadSlotOf(ModelLetters);

inline constexpr std::string_view HexadecimalDigits = "0123456789ABCDEF";

// The cut-number letters that stand for digits in some fields, as Morse
// operators shorten them.
struct CutNumber
{
    char letter = 0;
    int digit = 0;
};
inline constexpr std::array<CutNumber, 8> CutNumbers{{
    {'T', 0},
    {'R', 1},
    {'U', 2},
    {'V', 3},
    {'I', 5},
    {'K', 7},
    {'M', 8},
    {'N', 9},
}};

// The last characters of every frame ("AR", the end of message).
inline constexpr std::string_view FrameClosing = "AR";

} // namespace orvanta
