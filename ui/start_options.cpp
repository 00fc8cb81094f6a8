/*
 * Turns the command line into a StartArguments and, for actions that end without a window, into
 * the text, stream and exit status to use. ParseStartArguments() walks the arguments once, sorting
 * them into files, orvanta's options and Qt's options, and decides on the action after the walk
 * unless help or version ends it early. The environment is reached only through the lookup passed
 * in, so the outcome depends on the parameters alone. AnswerWithoutWindow() then words the action,
 * while UnreachableDisplayAnswer() serves a display that was named but did not open.
 */
#include "start_options.h"

#include "about_window.h"

#include <algorithm>
#include <array>

namespace orvanta {

namespace {

// The option is compared with the whole argument, dashes included, so "--help=x" and "-help" do
// not match.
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

// QGuiApplication's and QApplication's own options, written with one dash
// (Qt takes two as well); those with a value take the next argument or
// "=VALUE".
constexpr std::array<std::string_view, 14> QtOptionsWithValue{
    "platform",        "platformpluginpath",
    "platformtheme",   "plugin",
    "qwindowgeometry", "geometry",
    "qwindowicon",     "icon",
    "qwindowtitle",    "title",
    "display",         "style",
    "stylesheet",      "session",
};
constexpr std::array<std::string_view, 5> QtFlags{"reverse", "widgetcount", "nograb", "dograb",
                                                  "sync"};
constexpr std::string_view PlatformOption = "platform";
constexpr std::string_view ListenOption = "listen"; // with one dash or two, as the rest

constexpr std::array<std::string_view, 3> DisplayVariables{"QT_QPA_PLATFORM", "DISPLAY",
                                                           "WAYLAND_DISPLAY"};

constexpr std::string_view HelpText =
    "Usage: orvanta [--help] [--version] [--listen [SOURCE]] [Qt options] [FILE ...]\n"
    "Opens the Orvanta window, which decodes the Morse (CW) telemetry beacons of the\n"
    "XW-2 satellites: paste the received beacon text, one frame per line, and every\n"
    "frame is decoded into its 48 telemetry values, shown with captions and units\n"
    "and charted across all frames. A FILE, a beacon log or a recording, is opened\n"
    "at start as with File > Open (the first one given).\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the version and exit\n"
    "  --listen [SOURCE]  listen at once to the sound input SOURCE, its id or its\n"
    "                 description as the receiver window lists them (the default\n"
    "                 input when none is given), as with File > Listen\n"
    "\n"
    "Qt's own options are passed on, for example -platform offscreen or -style fusion.\n"
    "The window needs a graphical session; without one, run it under a virtual\n"
    "display: xvfb-run orvanta\n";

// Begins with a colon because it continues a sentence: both display messages end with it.
constexpr std::string_view XvfbAdvice =
    ": the window needs a graphical session; without one, run it as: xvfb-run orvanta\n";

constexpr int SuccessStatus = 0;
constexpr int FailureStatus = 1;
constexpr int BadOptionStatus = 2;

// The option's name without its dashes and "=VALUE", or nothing for an
// argument that is no option ("-" included).
std::optional<std::string_view> OptionName(std::string_view argument)
{
    if (argument.size() < 2 || argument.front() != '-') {
        return std::nullopt;
    }
    // "--style=fusion" and "-style" both give "style". "--" gives an empty name, not nothing, so
    // it still counts as an option and reaches its own test in the parser.
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    return argument.substr(0, argument.find('='));
}

bool Contains(std::span<const std::string_view> names, std::string_view name)
{
    return std::ranges::find(names, name) != names.end();
}

} // namespace

StartArguments ParseStartArguments(std::span<const std::string_view> arguments,
                                   const EnvironmentLookup &environment,
                                   bool displayNamedByEnvironment)
{
    StartArguments start;
    bool platformGiven = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        const auto name = optionsEnded ? std::nullopt : OptionName(argument);
        if (!name) {
            start.files.emplace_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Returns at once, past the checks below the loop, so help also wins over an unknown
        // option before it: "--bogus --help" shows help. The value of a Qt option never gets here,
        // as it is skipped with its option.
        const auto *found = std::ranges::find(Options, argument, &OptionAction::option);
        if (found != Options.end()) {
            start.action = found->action;
            return start;
        }
        if (*name == ListenOption) {
            start.listen = true;
            // "--listen=" with nothing after it leaves the source empty, which stands for the
            // default input.
            if (const auto equals = argument.find('='); equals != std::string_view::npos) {
                start.listenSource = argument.substr(equals + 1);
            } else if (i + 1 < arguments.size() && !OptionName(arguments[i + 1])) {
                // Taking the argument here moves the index on, so it is not opened as a file as
                // well. "--listen a.wav" therefore listens to "a.wav", while "--listen -- a.wav"
                // opens it, since "--" counts as an option. A lone "-" is taken as the source.
                start.listenSource = arguments[++i];
            }
            continue;
        }
        if (Contains(QtOptionsWithValue, *name)) {
            platformGiven = platformGiven || *name == PlatformOption;
            if (argument.find('=') == std::string_view::npos) {
                // Without this step, "offscreen" in "-platform offscreen" would become a file.
                // When the option comes last, the index passes the end and the loop simply stops.
                ++i; // its value
            }
        } else if (!Contains(QtFlags, *name) && start.badOption.empty()) {
            // Kept with its dashes and value for the message; later unknown options do not replace
            // it.
            start.badOption = argument;
        }
    }
    // The order matters: an unknown option is reported even where there is no display. The display
    // test asks for all three variables to be empty, so QT_QPA_PLATFORM alone is enough to go on.
    if (!start.badOption.empty()) {
        start.action = StartAction::BadOption;
    } else if (displayNamedByEnvironment && !platformGiven &&
               std::ranges::none_of(DisplayVariables, [&environment](std::string_view variable) {
                   return !environment(variable).empty();
               })) {
        start.action = StartAction::NeedsDisplay;
    }
    return start;
}

StartAction ChooseStartAction(std::span<const std::string_view> arguments,
                              const EnvironmentLookup &environment, bool displayNamedByEnvironment)
{
    return ParseStartArguments(arguments, environment, displayNamedByEnvironment).action;
}

std::optional<StartAnswer> AnswerWithoutWindow(const StartArguments &start)
{
    switch (start.action) {
    case StartAction::ShowHelp:
        // The flag after the text picks the stream: help and version, being asked for, go to
        // standard output, refusals to standard error.
        return StartAnswer{std::string(HelpText), false, SuccessStatus};
    case StartAction::ShowVersion:
        return StartAnswer{std::string("orvanta ") + ProgramVersion + "\n", false, SuccessStatus};
    case StartAction::BadOption:
        return StartAnswer{"orvanta: unknown option '" + start.badOption + "'\n" +
                               std::string(HelpText),
                           true, BadOptionStatus};
    case StartAction::NeedsDisplay:
        return StartAnswer{"orvanta: no display found (DISPLAY and WAYLAND_DISPLAY are unset)" +
                               std::string(XvfbAdvice),
                           true, FailureStatus};
    case StartAction::OpenWindow:
        break;
    }
    // Reached for OpenWindow alone; the switch has no default, so a compiler can warn when a new
    // action has no case.
    return std::nullopt;
}

StartAnswer UnreachableDisplayAnswer(const EnvironmentLookup &environment)
{
    std::string named;
    for (const std::string_view variable : DisplayVariables) {
        // Lists the variables that are set, in table order, such as "DISPLAY=:5,
        // WAYLAND_DISPLAY=wayland-1", so the user sees which setting was tried.
        if (const std::string value = environment(variable); !value.empty()) {
            named += (named.empty() ? "" : ", ") + std::string(variable) + "=" + value;
        }
    }
    return {"orvanta: the display could not be opened (" +
                (named.empty() ? std::string("none named") : named) + ")" + std::string(XvfbAdvice),
            true, FailureStatus};
}

} // namespace orvanta
