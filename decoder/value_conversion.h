#pragma once

// Turning the few characters of a telemetry field into a number. Both
// functions are pure and never fail: whatever they cannot read gives 0.

#include <cstdint>
#include <string_view>

namespace orvanta {

// Reads hexadecimal digits, after an optional "0x" or "&H" prefix (either
// case), up to the first character that is not one. One to four digits are a
// 16-bit two's-complement number (AAAA is -21846), five to eight a 32-bit one.
// No digit, or more than eight, gives 0.
std::int32_t HexToLong(std::string_view text);
std::int32_t HexToLong(std::u32string_view text);

// Replaces the cut-number letters that Morse beacons send for some digits
// (T=0 R=1 U=2 V=3 I=5 K=7 M=8 N=9, upper case only) and reads the result
// with HexToLong.
std::int32_t CutDigitsToValue(std::string_view text);
std::int32_t CutDigitsToValue(std::u32string_view text);

} // namespace orvanta
