/*
 * Turns the command line of orvanta-cw into a CwOptions, or into an error text for the caller to
 * print, and makes the help and version texts. The options that take a number are rows of one
 * table: the parser finds a row by name, checks the value against its range and stores it through
 * its member pointer. The error messages and the help take their limits from the same rows, so
 * they agree with what is accepted. Conflicts between options are judged only after the last
 * argument, so their order doesn't matter.
 */
#include "cw_options.h"

#include "audio/sample_source.h"
#include "cw/chain_limits.h"

#include <array>
#include <charconv>
#include <optional>
#include <orvanta/version.h>

namespace orvanta::cli {
namespace {

// The options that take a number, with the range the decoder works in.
struct ValueOption
{
    std::string_view name;
    // Where the parser stores the number, so a new row needs no branch of its own there.
    double CwOptions::*field;
    cw::Range range;
    std::string_view unit;
};

constexpr std::array<ValueOption, 3> ValueOptions{{
    {"--tone", &CwOptions::toneHz, cw::ToneRangeHz, "Hz"},
    {"--wpm", &CwOptions::wordsPerMinute, cw::SpeedRangeWpm, "WPM"},
    {"--raw", &CwOptions::rawRateHz, audio::InputRateHz, "Hz"},
}};

// The whole text must be a number: "20x", "+20", " 20" and an empty text all give nothing. The
// decimal sign is "." in every locale. "inf" and "nan" do parse, so the caller's range check has
// to turn them away.
std::optional<double> NumberIn(std::string_view text)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Limits are cut to whole numbers, so one with a fraction would be shown without it.
std::string RangeText(const ValueOption &option)
{
    const auto whole = [](double v) {
        return std::to_string(static_cast<long>(v));
    };
    return whole(option.range.low) + " to " + whole(option.range.high) + " " +
           std::string(option.unit);
}

// Takes "--wpm" and "--wpm=20" alike, but not "--wpmx", which ends up as an unknown option.
const ValueOption *ValueOptionNamed(std::string_view argument)
{
    for (const ValueOption &option : ValueOptions) {
        if (argument == option.name ||
            (argument.starts_with(option.name) && argument.substr(option.name.size(), 1) == "=")) {
            return &option;
        }
    }
    return nullptr;
}

} // namespace

// Stops at the first error. Help and version only set a flag, so a bad option after --help is
// still reported. An option given twice keeps its last value.
ParsedCwOptions ParseCwOptions(std::span<const std::string_view> arguments)
{
    ParsedCwOptions parsed;
    CwOptions &options = parsed.options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // A lone "-" is an input, so it must be tested before the options. After "--" even "--raw"
        // is a file name.
        if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
            options.files.emplace_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--timestamps") {
            options.timestamps = true;
        } else if (argument == "--confidence") {
            options.confidence = true;
        } else if (const ValueOption *option = ValueOptionNamed(argument)) {
            std::string_view value;
            if (argument != option->name) {
                // Skips the name and its "=": "--wpm=20" leaves "20".
                value = argument.substr(option->name.size() + 1);
            } else if (i + 1 < arguments.size()) {
                // The next argument is taken whatever it looks like: in "--tone --wpm 20" the
                // value is "--wpm", which fails as a number.
                value = arguments[++i];
            } else {
                parsed.error = std::string(option->name) + " needs a value: " + RangeText(*option);
                return parsed;
            }
            const auto number = NumberIn(value);
            // Written so that NaN fails too.
            if (!number || !option->range.holds(*number)) {
                parsed.error = std::string(option->name) + " '" + std::string(value) +
                               "': a number from " + RangeText(*option) + " is wanted";
                return parsed;
            }
            options.*(option->field) = *number;
        } else {
            parsed.error = "unknown option '" + std::string(argument) + "'";
            return parsed;
        }
    }
    // A "-" counts as a FILE here too, so "--raw 48000 -" is refused.
    if (options.rawRateHz > 0.0 && !options.files.empty()) {
        parsed.error = "--raw reads standard input: give no FILE with it";
        return parsed;
    }
    if (options.rawRateHz == 0.0 && options.files.empty()) {
        // Not done with --raw, as standard input would then be read a second time as a recording.
        options.files.emplace_back("-");
    }
    return parsed;
}

std::string CwUsageText()
{
    const auto range = [](std::string_view name) {
        // The name must be one in ValueOptions, as the result is used without a null check.
        return RangeText(*ValueOptionNamed(name));
    };
    return "Usage: orvanta-cw [--tone HZ] [--wpm N] [--raw RATE] [--timestamps] [--confidence]\n"
           "                  [--help] [--version] [FILE ...]\n"
           "Decodes the Morse of the XW-2 beacons in recordings into text, one transmission\n"
           "per line, ready for orvanta-decode. Reads WAV, FLAC, Ogg Vorbis, Opus and the\n"
           "other formats of libsndfile, mono or stereo, at " +
           range("--raw") +
           ". With no\n"
           "FILE, or when FILE is -, reads a recording from standard input (FLAC only from\n"
           "a file).\n"
           "\n"
           "  --raw RATE  read signed 16-bit little-endian mono samples at RATE (" +
           range("--raw") +
           ")\n"
           "              from standard input, as SDR programs send them, and print\n"
           "              each line as soon as it is complete\n"
           "  --tone HZ   the tone, " +
           range("--tone") +
           " (found in the signal unless given)\n"
           "  --wpm N     the speed, " +
           range("--wpm") +
           " (found unless given)\n"
           "  --timestamps\n"
           "              print each line as TIME<TAB>TEXT, TIME when its first mark\n"
           "              was sent: UTC as 2026-12-13T10:00:05.2Z for --raw (the clock)\n"
           "              and for recordings named satnogs_<id>_<YYYY-MM-DDTHH-MM-SS>.*,\n"
           "              else the offset from the recording's start, as +00:01:23.4\n"
           "  --confidence\n"
           "              print each line as TEXT<TAB>CONFIDENCE (after TIME<TAB> with\n"
           "              --timestamps): how sure the reading is of its least sure\n"
           "              character, in nats, as 12.3\n"
           "  --help      show this help and exit\n"
           "  --version   show the version and exit\n"
           "\n"
           "A frame's characters read too doubtfully are written as '?', so the line is\n"
           "not taken for a frame; their lines are counted on standard error.\n"
           "\n"
           "Exit status: 0 when every FILE was read (also when nothing was decoded),\n"
           "1 when a FILE could not be read to its end, 2 on a bad option.\n";
}

std::string CwVersionText()
{
    return std::string(CwProgramName) + " " + std::string(ProjectVersion) + "\n";
}

} // namespace orvanta::cli
