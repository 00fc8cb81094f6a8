#pragma once

// What `orvanta` does with its command line before any window exists: answer
// --help and --version on the terminal, or refuse to start without a display
// in one line instead of Qt's plug-in failure. Plain C++, so the decision is
// made before QApplication is constructed.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orvanta {

enum class StartAction
{
    OpenWindow,
    ShowHelp,
    ShowVersion,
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

// The arguments after the program name. --help and --version win over the
// display check; every other argument is left to Qt (-platform, -style ...),
// and a platform chosen there or in QT_QPA_PLATFORM is trusted as given.
StartAction ChooseStartAction(std::span<const std::string_view> arguments,
                              const EnvironmentLookup &environment,
                              bool displayNamedByEnvironment = DisplayNamedByEnvironment);

// What an action that ends before the window opens prints, where, and the
// exit status. The display message is one line naming the xvfb-run command.
struct StartAnswer
{
    std::string text;
    bool toStandardError = false;
    int exitStatus = 0;
};

// Nothing for OpenWindow.
std::optional<StartAnswer> AnswerWithoutWindow(StartAction action);

} // namespace orvanta
