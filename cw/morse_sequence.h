#pragma once

// Characters by sequence decoding: the whole run of marks and spaces of a
// transmission is split into characters at once (dynamic programming over
// the marks), choosing the text whose dots, dashes and gaps best fit their
// measured durations. A gap that is ambiguous between an element gap and a
// character gap is settled by which reading gives valid characters, which
// per-element thresholds cannot do.

#include "cw/keying.h"
#include "cw/morse_timing.h"

#include <span>
#include <string>
#include <string_view>

namespace orvanta::cw {

// positionAlphabets[p]: the characters allowed as the p-th character of the
// line (blanks not counted); past its end every character is allowed.
// Empty: no constraint. A word gap gives one blank.
[[nodiscard]] std::string DecodeSequence(std::span<const KeyingRun> runs, const MorseTiming &timing,
                                         std::span<const std::string_view> positionAlphabets = {});

} // namespace orvanta::cw
