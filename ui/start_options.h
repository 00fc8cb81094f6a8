#pragma once

// What `orvanta` does with its command line before any window exists: answer
// --help and --version on the terminal, refuse an unknown option, or refuse
// to start without a display in one line instead of Qt's plug-in failure;
// otherwise open the window with the files named. Plain C++, so the decision
// is made before QApplication is constructed.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

enum class StartAction
{
    OpenWindow,
    ShowHelp,
    ShowVersion,
    BadOption,
    NeedsDisplay,
};

// Looks up an environment variable: empty when unset.
using EnvironmentLookup = std::function<std::string(std::string_view name)>;

// Whether the window system is found through DISPLAY/WAYLAND_DISPLAY (X11 and
// Wayland desktops) rather than always being there (Windows, macOS).
#if defined(__unix__) && !defined(__APPLE__)
inline constexpr bool DisplayNamedByEnvironment = true;
#else
inline constexpr bool DisplayNamedByEnvironment = false;
#endif

// The arguments after the program name: orvanta's options, Qt's options
// (-platform NAME, -style NAME, -reverse ...; with one dash or two) and FILEs;
// after "--" every argument is a FILE. --listen takes the next argument as its
// SOURCE unless that is an option, or SOURCE as --listen=SOURCE.
struct StartArguments
{
    StartAction action = StartAction::OpenWindow;
    std::string badOption;          // the first unknown option
    std::vector<std::string> files; // to open in the window, the first one
    bool listen = false;            // --listen: listen to a sound input at once
    std::string listenSource;       // its id or description; empty: the default input
};

// --help and --version win over everything after them, an unknown option
// over the display check; a platform chosen on the command line or in
// QT_QPA_PLATFORM is trusted as given.
StartArguments ParseStartArguments(std::span<const std::string_view> arguments,
                                   const EnvironmentLookup &environment,
                                   bool displayNamedByEnvironment = DisplayNamedByEnvironment);

// The action alone.
StartAction ChooseStartAction(std::span<const std::string_view> arguments,
                              const EnvironmentLookup &environment,
                              bool displayNamedByEnvironment = DisplayNamedByEnvironment);

// What an action that ends before the window opens prints, where, and the
// exit status (2 for an unknown option, as orvanta-decode and orvanta-cw).
// The display message is one line naming the xvfb-run command.
struct StartAnswer
{
    std::string text;
    bool toStandardError = false;
    int exitStatus = 0;
};

// Nothing for OpenWindow.
std::optional<StartAnswer> AnswerWithoutWindow(const StartArguments &start);

// The one line and status 1 when the window system named could not be
// reached after all (DISPLAY names no server): Qt would abort.
StartAnswer UnreachableDisplayAnswer(const EnvironmentLookup &environment);

} // namespace orvanta
