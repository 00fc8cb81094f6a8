#pragma once

// The tones and speeds the Morse chain reads: the one statement of them that
// the chain's stages, the programs' options and their help take.

namespace orvanta::cw {

struct Range
{
    double low = 0.0;
    double high = 0.0;

    [[nodiscard]] constexpr bool holds(double value) const { return value >= low && value <= high; }
};

// [Hz] a receiver's audio passband, where beacons are tuned.
inline constexpr Range ToneRangeHz{150.0, 3500.0};
// [WPM, PARIS] from slow hand keying to the fastest beacons.
inline constexpr Range SpeedRangeWpm{10.0, 40.0};

} // namespace orvanta::cw
