#include "start_options.h"

#include "about_window.h"

#include <algorithm>
#include <array>

namespace orvanta {

namespace {

struct OptionAction
{
    std::string_view option;
    StartAction action;
};

constexpr std::array<OptionAction, 4> Options{{
    {"--help", StartAction::ShowHelp},
    {"-h", StartAction::ShowHelp},
    {"--version", StartAction::ShowVersion},
    {"-v", StartAction::ShowVersion},
}};

// Qt takes "-platform NAME" and "--platform NAME" from the command line.
constexpr std::array<std::string_view, 2> PlatformOptions{"-platform", "--platform"};
constexpr std::array<std::string_view, 3> DisplayVariables{"QT_QPA_PLATFORM", "DISPLAY",
                                                           "WAYLAND_DISPLAY"};

constexpr std::string_view HelpText =
    "Usage: orvanta [--help] [--version] [Qt options]\n"
    "Opens the Orvanta window, which decodes the Morse (CW) telemetry beacons of the\n"
    "XW-2 satellites: paste the received beacon text, one frame per line, and every\n"
    "frame is decoded into its 48 telemetry values, shown with captions and units\n"
    "and charted across all frames.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the version and exit\n"
    "\n"
    "Other options go to Qt, for example -platform offscreen or -style fusion.\n"
    "The window needs a graphical session; without one, run it under a virtual\n"
    "display: xvfb-run orvanta\n";

constexpr std::string_view NeedsDisplayText =
    "orvanta: no display found (DISPLAY and WAYLAND_DISPLAY are unset): the window needs a "
    "graphical session; without one, run it as: xvfb-run orvanta\n";

constexpr int SuccessStatus = 0;
constexpr int FailureStatus = 1;

bool HasDisplay(std::span<const std::string_view> arguments, const EnvironmentLookup &environment)
{
    const bool platformArgument = std::ranges::any_of(arguments, [](std::string_view argument) {
        return std::ranges::find(PlatformOptions, argument) != PlatformOptions.end();
    });
    return platformArgument ||
           std::ranges::any_of(DisplayVariables, [&environment](std::string_view name) {
               return !environment(name).empty();
           });
}

} // namespace

StartAction ChooseStartAction(std::span<const std::string_view> arguments,
                              const EnvironmentLookup &environment, bool displayNamedByEnvironment)
{
    for (const std::string_view argument : arguments) {
        if (argument == "--") {
            break;
        }
        const auto *found = std::ranges::find(Options, argument, &OptionAction::option);
        if (found != Options.end()) {
            return found->action;
        }
    }
    if (displayNamedByEnvironment && !HasDisplay(arguments, environment)) {
        return StartAction::NeedsDisplay;
    }
    return StartAction::OpenWindow;
}

std::optional<StartAnswer> AnswerWithoutWindow(StartAction action)
{
    switch (action) {
    case StartAction::ShowHelp:
        return StartAnswer{std::string(HelpText), false, SuccessStatus};
    case StartAction::ShowVersion:
        return StartAnswer{std::string("orvanta ") + ProgramVersion + "\n", false, SuccessStatus};
    case StartAction::NeedsDisplay:
        return StartAnswer{std::string(NeedsDisplayText), true, FailureStatus};
    case StartAction::OpenWindow:
        break;
    }
    return std::nullopt;
}

} // namespace orvanta
