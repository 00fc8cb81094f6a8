#pragma once

// Every tuning value of the Morse chain in one place, stage by stage, in
// seconds, hertz and nats, each with its reason beside it in its stage's
// header. The defaults are the chain as measured; a benchmark may sweep any
// of them through DecoderOptions.

#include "cw/front/tone_front_end.h"
#include "cw/reading/line_decoder.h"

namespace orvanta::cw {

struct ChainSettings
{
    FrontEndSettings front;
    ReadingSettings reading;
};

} // namespace orvanta::cw
