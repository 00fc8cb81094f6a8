/*
 * Turns the arguments into Options in one pass from left to right, stopping at the first error,
 * and supplies the usage and version texts. The format names stand in the lookup table, in both
 * --format error messages and in the usage text, so a new format has to be added to each of them.
 */
#include "options.h"

#include <array>
#include <optional>
#include <orvanta/version.h>

namespace orvanta::cli {
namespace {

struct FormatName
{
    std::string_view name;
    OutputFormat format;
};

constexpr std::array<FormatName, 2> FormatNames{{
    {"csv", OutputFormat::Csv},
    {"jsonl", OutputFormat::JsonLines},
}};

// The match is exact and case-sensitive. An empty name finds nothing, so "--format=" is reported
// as an unknown format.
std::optional<OutputFormat> FormatNamed(std::string_view name)
{
    for (const FormatName &entry : FormatNames) {
        if (entry.name == name) {
            return entry.format;
        }
    }
    return std::nullopt;
}

} // namespace

// On an error the options are left as far as they were read, and files may still be empty, so ok()
// has to be checked before they are used. A repeated --format takes the last value.
ParsedOptions ParseOptions(std::span<const std::string_view> arguments)
{
    ParsedOptions parsed;
    Options &options = parsed.options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Tested before the options, because "-" begins with a dash yet is an input, and after
        // "--" everything is a file: "-- --help" reads a file named --help. An empty argument also
        // lands here.
        if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
            options.files.emplace_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--display") {
            options.display = true;
        } else if (argument == "--skipped") {
            options.skipped = true;
        } else if (argument == "--help" || argument == "-h") {
            // Only noted, not acted on, so a bad option further along still turns "--help --bogus"
            // into an error.
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--format" || argument.starts_with("--format=")) {
            std::string_view value;
            if (argument != "--format") {
                // Cuts after the first '=': in "--format=csv" it is at index 8, so the value
                // starts at 9.
                value = argument.substr(argument.find('=') + 1);
            } else if (i + 1 < arguments.size()) {
                // Moving i on keeps the value from being read again as a file. The value is taken
                // even when it looks like an option: "--format --display" reports the unknown
                // format '--display'.
                value = arguments[++i];
            } else {
                parsed.error = "--format needs a value: csv or jsonl";
                return parsed;
            }
            const auto format = FormatNamed(value);
            if (!format) {
                parsed.error = "unknown format '" + std::string(value) + "': csv or jsonl";
                return parsed;
            }
            options.format = *format;
        } else {
            parsed.error = "unknown option '" + std::string(argument) + "'";
            return parsed;
        }
    }
    // With the default filled in here, the caller's loop over files needs no special case for
    // standard input.
    if (options.files.empty()) {
        options.files.emplace_back(StandardInputName);
    }
    return parsed;
}

std::string_view UsageText()
{
    return "Usage: orvanta-decode [--format csv|jsonl] [--display] [--skipped] [--help] "
           "[--version] [FILE ...]\n"
           "Decodes the XW-2 CW telemetry frames found in beacon logs, one row per frame.\n"
           "With no FILE, or when FILE is -, reads standard input.\n"
           "\n"
           "  --format csv|jsonl  output as CSV (the default) or as JSON Lines\n"
           "  --display           write the texts the window shows (ON/OFF, OK/FAIL, mode\n"
           "                      text, two decimals) instead of plain numbers\n"
           "  --skipped           report on standard error every line that begins like a\n"
           "                      frame but is not one\n"
           "  --help              show this help and exit\n"
           "  --version           show the version and exit\n"
           "\n"
           "A line may begin with its time and a TAB, as orvanta-cw --timestamps writes\n"
           "it: UTC (2026-12-13T10:00:05.2Z) or from the start of the recording\n"
           "(+00:01:23.4). The rest of the line is read as a line of its own, and the\n"
           "time is written in the last CSV column, time, or as the JSON key \"time\".\n"
           "\n"
           "Exit status: 0 when every FILE was read (also when no frame was found),\n"
           "1 when a FILE could not be read, 2 on a bad option.\n";
}

std::string VersionText()
{
    return std::string(ProgramName) + " " + std::string(ProjectVersion) + "\n";
}

} // namespace orvanta::cli
