#pragma once

// The beacon frame, as the Morse chain's reading takes it: the frame's format
// from the decoder, with what decoding needs to know of how often its
// characters come. Every caller that reads beacons from audio passes this.

#include "cw/morse_decoder.h"
#include "cw/reading/frame_format.h"

namespace orvanta::cli {

[[nodiscard]] cw::FrameFormat BeaconFrameFormat();

// The options that read beacons; tone and speed pinned when above 0.
[[nodiscard]] cw::DecoderOptions BeaconDecoderOptions(double toneHz = 0.0,
                                                      double wordsPerMinute = 0.0);

} // namespace orvanta::cli
