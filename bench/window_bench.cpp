// The window's figures: the keystroke path (one character typed at the end of
// the paste box, through the parse, the refresh of the grid, the position
// text and the chart, and the repaint these post) and the start-up (a fresh
// process up to the main window shown and idle, then its peak memory after a
// 100-frame paste). Runs on the offscreen platform.
//
//   window_bench                  every figure
//   window_bench startup|keystroke|keystroke-large [N]  one of them (N keystrokes), for profiling
//   window_bench --startup-child  (internal) one start-up, measured by the parent

#include "bench/bench_frames.h"
#include "main_window.h"
#include "telemetry_chart.h"
#include "window_style.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

// Runs the chosen measurements in one process and prints a summary row for each figure. Start-up
// comes first: the program launches itself again with the launch time as an argument, and each
// child writes one line of four numbers into a pipe that the parent reads to its end. The
// keystroke runs then build a main window in this process, send keys through QTest and drain the
// event queue inside the timed span. Both kinds reduce their samples through the same order
// statistics, and a failure in either turns the exit status to 1.
extern char **environ;

namespace {

constexpr int SmallPasteKeystrokes = 600;
constexpr int LargePasteKeystrokes = 60;
constexpr std::size_t ExtraTextBytes = std::size_t{5} * 1000 * 1000;
constexpr int StartupLaunches = 9;
constexpr int MaxEventRounds = 1000;

using Clock = std::chrono::steady_clock;

// The monotonic clock is shared by all processes of the system, so a child can subtract the
// parent's reading from its own.
std::int64_t MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// A "VmHWM:" style line of /proc/self/status, in kB.
long StatusKilobytes(const char *key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t keyLength = std::strlen(key);
    while (std::getline(status, line)) {
        // The key includes its colon and must open the line; strtol then skips the blanks and
        // stops at the unit, so "VmHWM:   51200 kB" gives 51200.
        if (line.compare(0, keyLength, key) == 0) {
            return std::strtol(line.c_str() + keyLength, nullptr, 10);
        }
    }
    // Reached when the file cannot be read or no line has the key.
    return -1;
}

// Runs every event that is pending, and those these post, until none is left:
// the window is then repainted and idle.
void ProcessUntilIdle()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    // The bound ends the loop even if handling events keeps posting new ones.
    for (int round = 0; round < MaxEventRounds; ++round) {
        QCoreApplication::sendPostedEvents();
        // Without WaitForMoreEvents this call does not block; false means that it found nothing to
        // handle.
        if (!dispatcher->processEvents(QEventLoop::AllEvents)) {
            return;
        }
    }
}

struct Summary
{
    double median;
    double p99;
    double low;
    double high;
};

// Takes its own copy to sort, so the caller's order stays. The samples must not be empty: size() -
// 1 would wrap round and front() would have no element.
Summary Summarise(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    // Nearest rank, without interpolation: of 600 samples the median is index 300 (299.5 + 0.5)
    // and p99 is index 593 (593.01 + 0.5, cut); of 9 samples the median is index 4.
    const auto at = [&samples](double fraction) {
        const auto index =
            static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1) + 0.5);
        return samples[std::min(index, samples.size() - 1)];
    };
    return {at(0.5), at(0.99), samples.front(), samples.back()};
}

QPlainTextEdit *PasteBoxOf(orvanta::MainWindow &window)
{
    return window.findChild<QPlainTextEdit *>(QStringLiteral("Text3"));
}

// Lines of chatter, CR LF separated, of at least `bytes` bytes.
std::string ChatterText(std::size_t bytes)
{
    orvanta::bench::BeaconGenerator generator(7);
    std::string text;
    text.reserve(bytes + 64);
    while (text.size() < bytes) {
        text += generator.chatter();
        text += "\r\n";
    }
    return text;
}

// Types a character at the end of the paste box and deletes it again, in
// turn, timing each keystroke up to the repainted, idle window.
bool MeasureKeystrokes(const char *title, const std::string &paste, int keystrokes)
{
    orvanta::MainWindow window;
    orvanta::ShowCentred(window);
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window was never exposed\n");
        return false;
    }
    QPlainTextEdit *text3 = PasteBoxOf(window);
    auto *text4 = window.findChild<QLineEdit *>(QStringLiteral("Text4"));
    text3->setPlainText(QString::fromStdString(paste));
    text3->setFocus();
    text3->moveCursor(QTextCursor::End);
    // Finishes the work the paste has caused, so that the first keystroke is not charged with it.
    ProcessUntilIdle();
    const QString position = text4->text();
    const QString firstValue = window.findChild<QLineEdit *>(QStringLiteral("Text2(2)"))->text();

    int refreshes = 0;
    // Connected only after the paste has settled, so the count covers the keystrokes alone.
    QObject::connect(&window.chart(), &orvanta::TelemetryChart::rowsShown,
                     [&refreshes] { ++refreshes; });
    std::vector<double> microseconds;
    microseconds.reserve(static_cast<std::size_t>(keystrokes));
    for (int i = 0; i < keystrokes; ++i) {
        const auto start = Clock::now();
        // Typing and deleting in turn keeps the text within one character of the paste's length,
        // however many keystrokes are asked for.
        if (i % 2 == 0) {
            QTest::keyClick(text3, Qt::Key_X);
        } else {
            QTest::keyClick(text3, Qt::Key_Backspace);
        }
        ProcessUntilIdle();
        const auto end = Clock::now();
        microseconds.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    // The timings count only if each keystroke refreshed the chart, 600 signals for 600 keys, and
    // the extra character left the position text as it was.
    if (refreshes != keystrokes || text4->text() != position) {
        std::fprintf(stderr, "%s: %d chart refreshes for %d keystrokes, position %s\n", title,
                     refreshes, keystrokes, qPrintable(text4->text()));
        return false;
    }
    const Summary s = Summarise(microseconds);
    std::printf("%-34s %4d keystrokes (%s, Text2(2)=%s): median %.2f ms, p99 %.2f ms "
                "(min %.2f, max %.2f)\n",
                title, keystrokes, qPrintable(position), qPrintable(firstValue), s.median / 1000,
                s.p99 / 1000, s.low / 1000, s.high / 1000);
    return true;
}

// The child: as the program starts, then reports to the parent.
int StartupChild(int argc, char **argv)
{
    // Read before QApplication is built, since that may remove arguments it recognises from argv.
    const std::int64_t spawnedAt = std::atoll(argv[2]);
    QApplication app(argc, argv);
    orvanta::InstallFontSubstitutions();
    orvanta::MainWindow window;
    orvanta::ShowCentred(window);
    if (!QTest::qWaitForWindowExposed(&window)) {
        return 1;
    }
    ProcessUntilIdle();
    const std::int64_t idleAt = MonotonicNanoseconds();
    // VmHWM is a high-water mark, so the idle peak has to be read before the paste raises it.
    const long idlePeak = StatusKilobytes("VmHWM:");

    QPlainTextEdit *text3 = PasteBoxOf(window);
    text3->setPlainText(QString::fromStdString(orvanta::bench::HundredFramePaste()));
    ProcessUntilIdle();
    // The parent scans these four fields in this order; the first is nanoseconds turned into
    // milliseconds.
    std::printf("%.3f %ld %ld %ld\n", static_cast<double>(idleAt - spawnedAt) / 1e6, idlePeak,
                StatusKilobytes("VmHWM:"), StatusKilobytes("VmRSS:"));
    return 0;
}

// Launches this program afresh a few times, each measuring its own start-up
// from the moment of its launch.
bool MeasureStartup()
{
    char self[] = "/proc/self/exe";
    std::vector<double> milliseconds;
    std::vector<double> idlePeaks;
    std::vector<double> pastePeaks;
    for (int i = 0; i < StartupLaunches; ++i) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) {
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        // Taken before the spawn, so the figure includes loading the program and its libraries.
        const std::string spawnedAt = std::to_string(MonotonicNanoseconds());
        char flag[] = "--startup-child";
        // argv needs writable, null-terminated characters, hence the copy.
        std::vector<char> when(spawnedAt.begin(), spawnedAt.end());
        when.push_back('\0');
        char *argv[] = {self, flag, when.data(), nullptr};
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must close its own write end, or the read below would not see the end of the
        // output when the child exits.
        close(pipeFds[1]);
        if (spawned != 0) {
            close(pipeFds[0]);
            return false;
        }
        std::string output;
        char buffer[256];
        // Reads until the child closes its end, and only then waits for it, so a child cannot hang
        // on a full pipe.
        for (ssize_t got = 0; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
            output.append(buffer, static_cast<std::size_t>(got));
        }
        close(pipeFds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        double ms = 0;
        long idlePeak = 0;
        long pastePeak = 0;
        long rss = 0;
        // A run counts only with a normal exit, status 0 and all four numbers; one bad run ends
        // the whole measurement.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
            std::sscanf(output.c_str(), "%lf %ld %ld %ld", &ms, &idlePeak, &pastePeak, &rss) != 4) {
            std::fprintf(stderr, "start-up run failed: %s\n", output.c_str());
            return false;
        }
        milliseconds.push_back(ms);
        idlePeaks.push_back(static_cast<double>(idlePeak));
        pastePeaks.push_back(static_cast<double>(pastePeak));
    }
    const Summary time = Summarise(milliseconds);
    const Summary idle = Summarise(idlePeaks);
    const Summary paste = Summarise(pastePeaks);
    std::printf("%-34s %4d launches: median %.1f ms (min %.1f, max %.1f)\n",
                "start-up to an idle window", StartupLaunches, time.median, time.low, time.high);
    std::printf("%-34s %4d launches: median %.1f MB (min %.1f, max %.1f); idle before the "
                "paste %.1f MB\n",
                "peak memory after 100-frame paste", StartupLaunches, paste.median / 1024,
                paste.low / 1024, paste.high / 1024, idle.median / 1024);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--startup-child") == 0) {
        return StartupChild(argc, argv);
    }
    // A platform chosen by the user stays. Set before the start-up runs, because the children
    // inherit it through environ.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    const std::string_view only = argc >= 2 ? argv[1] : "";
    // Zero, also what atoi gives for text that is no number, selects the default count of each
    // keystroke run.
    const int count = argc >= 3 ? std::atoi(argv[2]) : 0;
    const auto wanted = [only](std::string_view name) {
        return only.empty() || only == name;
    };
    bool ok = true;
    if (wanted("startup")) {
        // The measurement stands left of && so that it runs whatever ok holds; the later ones
        // likewise still run after a failure.
        ok = MeasureStartup() && ok;
    }
    QApplication app(argc, argv);
    orvanta::InstallFontSubstitutions();
    const std::string paste = orvanta::bench::HundredFramePaste();
    if (wanted("keystroke")) {
        ok = MeasureKeystrokes("keystroke, 100 frames", paste,
                               count > 0 ? count : SmallPasteKeystrokes) &&
             ok;
    }
    if (wanted("keystroke-large")) {
        ok = MeasureKeystrokes("keystroke, 100 frames + 5 MB text",
                               paste + ChatterText(ExtraTextBytes),
                               count > 0 ? count : LargePasteKeystrokes) &&
             ok;
    }
    return ok ? 0 : 1;
}
