/*
 * Gives the accepted input rates as text, in whole hertz, for messages.
 */
#include "audio/sample_source.h"

namespace orvanta::audio {

std::string InputRateText()
{
    return std::to_string(static_cast<int>(InputRateHz.low)) + " to " +
           std::to_string(static_cast<int>(InputRateHz.high)) + " Hz";
}

} // namespace orvanta::audio
