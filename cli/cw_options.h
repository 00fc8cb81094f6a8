#pragma once

// The command line of orvanta-cw.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta::cli {

inline constexpr std::string_view CwProgramName = "orvanta-cw";

struct CwOptions
{
    double toneHz = 0.0;         // 0: found in the signal
    double wordsPerMinute = 0.0; // 0: found in the signal
    double rawRateHz = 0.0;      // --raw: 16-bit samples at this rate on standard input
    bool help = false;
    bool version = false;
    std::vector<std::string> files; // "-" for standard input; empty with --raw
    bool timestamps = false;        // each line as TIME<TAB>TEXT
    bool confidence = false;        // each line as TEXT<TAB>CONFIDENCE

    bool operator==(const CwOptions &) const = default;
};

struct ParsedCwOptions
{
    CwOptions options;
    std::string error; // empty when the command line is good

    [[nodiscard]] bool ok() const { return error.empty(); }
};

// Parses the arguments after the program name. Options and files may be
// mixed; "--" ends the options; "--tone=700" is accepted too.
ParsedCwOptions ParseCwOptions(std::span<const std::string_view> arguments);

std::string CwUsageText();
std::string CwVersionText();

} // namespace orvanta::cli
