#pragma once

// The whole orvanta-decode command, apart from the process set-up in main:
// options, inputs, messages and the exit status.

#include <span>
#include <string_view>

namespace orvanta::cli {

enum ExitStatus : int
{
    ExitSuccess = 0,
    ExitUnreadableInput = 1,
    ExitBadOption = 2,
};

struct StandardStreams
{
    int input = 0;
    int output = 1;
    int error = 2;
};

// Runs the command on the arguments after the program name.
int RunDecodeCommand(std::span<const std::string_view> arguments, StandardStreams streams);

} // namespace orvanta::cli
