#include "cw_command.h"

#include <csignal>
#include <string_view>
#include <vector>

int main(int argc, char *argv[])
{
    // A closed output pipe shows up as EPIPE on write, ended quietly.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return orvanta::cli::RunCwCommand(arguments, {});
}
