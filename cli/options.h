#pragma once

// The command line of orvanta-decode.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta::cli {

inline constexpr std::string_view ProgramName = "orvanta-decode";
// Standard input: no FILE, or "-"; messages name it by this text.
inline constexpr std::string_view StandardInputName = "-";
inline constexpr std::string_view StandardInputLabel = "<stdin>";

enum class OutputFormat : std::uint8_t
{
    Csv,
    JsonLines
};

struct Options
{
    OutputFormat format = OutputFormat::Csv;
    bool display = false;
    bool skipped = false;
    bool help = false;
    bool version = false;
    std::vector<std::string> files; // "-" for standard input; never empty

    bool operator==(const Options &) const = default;
};

struct ParsedOptions
{
    Options options;
    std::string error; // empty when the command line is good

    [[nodiscard]] bool ok() const { return error.empty(); }
};

// Parses the arguments after the program name. Options and files may be
// mixed; "--" ends the options; "--format=X" is accepted too.
ParsedOptions ParseOptions(std::span<const std::string_view> arguments);

std::string_view UsageText();
std::string VersionText();

} // namespace orvanta::cli
