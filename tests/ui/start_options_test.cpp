// What orvanta does before its window exists: --help and --version on the
// terminal, and one line instead of Qt's abort when there is no display.

#include "about_window.h"
#include "start_options.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace orvanta {
namespace {

// The start logic is tested at two levels, with tables of cases whose names SCOPED_TRACE adds to a
// failure. The first two tests call ChooseStartAction and ParseStartArguments directly and pass a
// lookup function in place of the environment, so the variables of the machine play no part. The
// last one runs the built program as a child process and compares its exit code and both output
// streams in full. Its expected help text comes from AnswerWithoutWindow, so a change of wording
// there needs no change here.
struct ActionCase
{
    const char *name;
    // Holds what follows the program name, which is itself left out.
    std::vector<std::string_view> arguments;
    std::map<std::string_view, std::string> environment;
    StartAction expected;
};

TEST(ChooseStartAction, AnswersOptionsFirstThenLooksForADisplay)
{
    const std::map<std::string_view, std::string> none;
    const std::map<std::string_view, std::string> x11{{"DISPLAY", ":0"}};
    // The cases fix an order of precedence: help or version first, then an unknown option, then
    // the display. So "--bogus --help" shows help, and "-x" without a display is BadOption, not
    // NeedsDisplay. In "-title --x" the second word is the value of the first, or it would count
    // as unknown.
    const std::vector<ActionCase> cases{
        {"X11 session", {}, x11, StartAction::OpenWindow},
        {"Wayland session", {}, {{"WAYLAND_DISPLAY", "wayland-0"}}, StartAction::OpenWindow},
        {"platform chosen in the environment",
         {},
         {{"QT_QPA_PLATFORM", "offscreen"}},
         StartAction::OpenWindow},
        {"platform chosen on the command line",
         {"-platform", "offscreen"},
         none,
         StartAction::OpenWindow},
        {"no display", {}, none, StartAction::NeedsDisplay},
        {"empty DISPLAY counts as none", {}, {{"DISPLAY", ""}}, StartAction::NeedsDisplay},
        {"Qt's own options are no display", {"-style", "fusion"}, none, StartAction::NeedsDisplay},
        {"help without a display", {"--help"}, none, StartAction::ShowHelp},
        {"short help", {"-style", "fusion", "-h"}, x11, StartAction::ShowHelp},
        {"version without a display", {"--version"}, none, StartAction::ShowVersion},
        {"the first of two wins", {"-v", "--help"}, none, StartAction::ShowVersion},
        {"after -- nothing is an option", {"--", "--help"}, x11, StartAction::OpenWindow},
        {"files", {"a.txt", "-", "b.wav"}, x11, StartAction::OpenWindow},
        {"Qt's options with their values",
         {"-style=fusion", "--reverse", "-title", "--x"},
         x11,
         StartAction::OpenWindow},
        {"an unknown option", {"a.txt", "--bogus"}, x11, StartAction::BadOption},
        {"an unknown option without a display", {"-x"}, none, StartAction::BadOption},
        {"help wins over an unknown option", {"--bogus", "--help"}, none, StartAction::ShowHelp},
    };
    for (const ActionCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A name missing from the map reads as an empty string, so an unset variable and an empty
        // one look the same to the code under test.
        const auto lookup = [&c](std::string_view name) {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? std::string() : found->second;
        };
        EXPECT_EQ(ChooseStartAction(c.arguments, lookup), c.expected);
    }
    // The words after -platform and -style are their values and drop out of the files. A lone "-"
    // stays a file, and "--" itself disappears but turns "--b.wav" into one.
    const std::vector<std::string_view> arguments{"-platform", "offscreen", "a.txt", "-style",
                                                  "fusion",    "-",         "--",    "--b.wav"};
    EXPECT_EQ(ParseStartArguments(arguments, [](std::string_view) { return std::string(); }).files,
              (std::vector<std::string>{"a.txt", "-", "--b.wav"}));
    // The same empty input gives NeedsDisplay in the table above; the false as third argument
    // makes the difference.
    EXPECT_EQ(ChooseStartAction(
                  {}, [](std::string_view) { return std::string(); }, false),
              StartAction::OpenWindow)
        << "where the window system needs no variable";
}

struct ListenCase
{
    const char *name;
    std::vector<std::string_view> arguments;
    bool listen;
    // Empty both without --listen and when --listen has no source; the listen flag tells the two
    // apart.
    std::string source;
    std::vector<std::string> files;
};

TEST(ParseStartArguments, ListenTakesItsSourceWhenOneFollows)
{
    // A word after a bare --listen becomes the source unless it starts an option, as -platform
    // does. With "=" the source is complete, so the "a.txt" that follows remains a file.
    const std::vector<ListenCase> cases{
        {"no listening", {"a.txt"}, false, "", {"a.txt"}},
        {"the default input", {"--listen"}, true, "", {}},
        {"a source", {"--listen", "alsa_input.usb"}, true, "alsa_input.usb", {}},
        {"a source with blanks, given with =",
         {"--listen=Monitor of SDR", "a.txt"},
         true,
         "Monitor of SDR",
         {"a.txt"}},
        {"an option after it is no source", {"--listen", "-platform", "offscreen"}, true, "", {}},
    };
    for (const ListenCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The lookup answers "x" for whatever name is asked, so a display seems to be present and
        // the action is OpenWindow in all these cases.
        const StartArguments start =
            ParseStartArguments(c.arguments, [](std::string_view) { return std::string("x"); });
        EXPECT_EQ(start.action, StartAction::OpenWindow);
        EXPECT_EQ(start.listen, c.listen);
        EXPECT_EQ(start.listenSource, c.source);
        EXPECT_EQ(start.files, c.files);
    }
}

struct ProcessCase
{
    const char *name;
    QStringList arguments;
    std::map<QString, QString> variables; // set beside the display's, which are removed
    // Compared with exitCode(), not with QProcess::exitStatus(): 0 for an answer, 1 when no
    // display can be used, 2 for an unknown option.
    int exitStatus;
    // In each case one of the two streams stays empty; the null QString made by {} compares equal
    // to that.
    QString out;
    QString err;
};

// The program itself, with every variable that names a display removed, or
// with one that names no server.
TEST(OrvantaProgram, AnswersOnTheTerminalWithoutADisplay)
{
    const QString version = QStringLiteral("orvanta ") + QLatin1String(ProgramVersion) + "\n";
    // Help goes to standard output when asked for, and to standard error below the message when an
    // option is unknown, so one string serves both.
    StartArguments helpWanted;
    helpWanted.action = StartAction::ShowHelp;
    const QString help = QString::fromStdString(AnswerWithoutWindow(helpWanted)->text);
    const QString advice = ": the window needs a graphical session; without one, run it as: "
                           "xvfb-run orvanta\n";
    const std::vector<ProcessCase> cases{
        {"no display",
         {},
         {},
         1,
         {},
         "orvanta: no display found (DISPLAY and WAYLAND_DISPLAY are unset)" + advice},
        {"help", {"--help"}, {}, 0, help, {}},
        {"version", {"--version"}, {}, 0, version, {}},
        {"an unknown option", {"--bogus"}, {}, 2, {}, "orvanta: unknown option '--bogus'\n" + help},
        {"an unknown option among files",
         {"a.txt", "-x", "b.txt"},
         {{"DISPLAY", ":0"}},
         2,
         {},
         "orvanta: unknown option '-x'\n" + help},
        {"a display that names no server",
         {},
         {{"DISPLAY", ":nonexistent"}},
         1,
         {},
         "orvanta: the display could not be opened (DISPLAY=:nonexistent)" + advice},
        {"the same with the X11 platform chosen",
         {},
         {{"DISPLAY", ":nonexistent"}, {"QT_QPA_PLATFORM", "xcb"}},
         1,
         {},
         "orvanta: the display could not be opened (QT_QPA_PLATFORM=xcb, DISPLAY=:nonexistent)" +
             advice},
    };
    for (const ProcessCase &c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The main function of these tests may have put QT_QPA_PLATFORM=offscreen into this
        // process. A child that inherited it would have a platform chosen, and the case without a
        // display would open a window. The variables of the case go in afterwards, so the removal
        // does not touch them.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            environment.remove(QString::fromLatin1(name));
        }
        for (const auto &[name, value] : c.variables) {
            environment.insert(name, value);
        }
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(ORVANTA_PROGRAM_PATH), c.arguments);
        // False also when the program could not be started; the exit code and output mean
        // something only after it has ended.
        ASSERT_TRUE(process.waitForFinished());
        // An abort would show here as CrashExit, for which the exit code is not valid.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), c.exitStatus);
        EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()), c.out);
        EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()), c.err);
    }
    EXPECT_TRUE(help.startsWith("Usage: orvanta ")) << "the first line help2man reads";
}

} // namespace
} // namespace orvanta
