#include "cw_command.h"
#include "platform.h"

#include <string_view>
#include <vector>

int main(int argc, char *argv[])
{
    // A closed output pipe shows up as EPIPE on write, ended quietly; on
    // Windows the standard streams carry the bytes (raw samples) unchanged.
    orvanta::cli::PrepareStandardStreams();
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return orvanta::cli::RunCwCommand(arguments, {});
}
