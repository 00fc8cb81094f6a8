#pragma once

// The whole orvanta-cw command, apart from the process set-up in main:
// options, recordings or raw samples in, decoded lines out, messages and the
// exit status (those of orvanta-decode).

#include "decode_command.h"

#include <span>
#include <string_view>

namespace orvanta::cli {

// Runs the command on the arguments after the program name.
int RunCwCommand(std::span<const std::string_view> arguments, StandardStreams streams);

} // namespace orvanta::cli
