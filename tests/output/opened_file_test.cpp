/*
 * Checks the status texts shown for an opened file and the reading of a log file into UTF-8.
 * ReadLogFile returns its outcome in one value: the text, an error message, or a mark that the
 * caller cancelled. The tests build real files, a folder, a pipe and an oversized file to reach
 * these outcomes, and use the callback to watch progress and to stop the reading.
 */
#include "output/opened_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace orvanta {
namespace {

struct StatusCase
{
    // Frames first, then the lines that are not frames.
    FrameLineCount lines;
    // May be smaller than the number of frames read; only then does the text take the form "100 of
    // 101 frames held".
    std::size_t held;
    QLocale locale;
    QString expected;
};

TEST(OpenedStatusText, CountsFramesAndWhatTheStoreHolds)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The locale decides the grouping mark: 1,234 in English and 1.234.567 in German. QLocale::c()
    // leaves out grouping by default, yet the text must show it there too. A count of 1 takes the
    // singular for frames and for other lines.
    const std::vector<StatusCase> cases = {
        {{0, 0}, 0, english, "pass.ogg: 0 frames"},
        {{1, 0}, 1, english, "pass.ogg: 1 frame"},
        {{8, 0}, 8, english, "pass.ogg: 8 frames"},
        {{100, 0}, 100, english, "pass.ogg: 100 frames"},
        {{101, 0}, 100, english, "pass.ogg: 100 of 101 frames held"},
        {{1234, 0}, 100, english, "pass.ogg: 100 of 1,234 frames held"},
        {{1234, 0}, 100, QLocale::c(), "pass.ogg: 100 of 1,234 frames held"},
        {{1234567, 0},
         100,
         QLocale(QLocale::German, QLocale::Germany),
         "pass.ogg: 100 of 1.234.567 frames held"},
        {{3, 1}, 3, english, "pass.ogg: 3 frames, 1 line not a frame"},
        {{0, 2}, 0, english, "pass.ogg: 0 frames, 2 lines not a frame"},
        {{1234, 1234}, 100, english, "pass.ogg: 100 of 1,234 frames held, 1,234 lines not a frame"},
    };
    for (const StatusCase &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(OpenedStatusText("pass.ogg", c.lines, c.held, c.locale), c.expected);
    }
    EXPECT_EQ(PartlyReadStatusText("cut.wav: 2 frames", "cut short after 168.7 s"),
              "cut.wav: 2 frames; cut short after 168.7 s");
    EXPECT_EQ(WithUnopenedText("a.txt: 1 frame", {"b.txt", "c.wav"}),
              "a.txt: 1 frame; not opened: b.txt, c.wav");
    // With nothing unopened the text comes back unchanged, without a dangling separator.
    EXPECT_EQ(WithUnopenedText("a.txt: 1 frame", {}), "a.txt: 1 frame");
    EXPECT_EQ(UnreadableStatusText("a.txt", "No such file or directory"),
              "a.txt: could not be read: No such file or directory");
    EXPECT_EQ(CancelledStatusText("pass.ogg"), "pass.ogg: decoding cancelled");
}

TEST(ReadLogFile, ReadsAnyUsualEncodingAndSaysWhyNot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("log.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length is given because the text holds NULs: 2 bytes of mark and 5 units of 2 bytes make
    // 12.
    file.write(QByteArray("\xFF\xFE"
                          "B\0J\0\xFC\0\r\0\n\0",
                          12));
    // Writes are buffered, so the file must be closed before it is read through its path.
    file.close();
    const OpenedText log = ReadLogFile(path);
    EXPECT_EQ(log.error, "");
    EXPECT_EQ(log.utf8, "BJ\xC3\xBC\r\n");

    // This message may come from the system and differ in wording, so the test asks only that
    // there is one.
    EXPECT_NE(ReadLogFile(dir.filePath("missing.txt")).error, "");
    EXPECT_EQ(ReadLogFile(dir.path()).error, "a folder, not a file");

    // Text at the start, then what was never written: the limit is met
    // while reading.
    ASSERT_TRUE(file.resize(MaximumLogBytes + 1));
    const OpenedText large = ReadLogFile(path);
    EXPECT_EQ(large.error, "larger than 64 MB, too large for the window");
    // The text read before the limit was met is thrown away, so a caller gets no partial log.
    EXPECT_TRUE(large.utf8.empty());

    QFile binary(dir.filePath("elf.wav"));
    ASSERT_TRUE(binary.open(QIODevice::WriteOnly));
    // The .wav name does not help: the content decides, and the NULs among these 10 bytes rule out
    // text.
    binary.write(QByteArray("\x7F"
                            "ELF\x02\x01\x01\0\0\0",
                            10));
    binary.close();
    EXPECT_EQ(ReadLogFile(binary.fileName()).error, "neither a recording nor text");
}

TEST(ReadLogFile, CountsWhatItReadsNotWhatTheFileReports)
{
    // /proc reports a size of 0 for files that hold text.
    const OpenedText status = ReadLogFile(QStringLiteral("/proc/self/status"));
    if (status.error == "No such file or directory") {
        GTEST_SKIP() << "no /proc";
    }
    EXPECT_EQ(status.error, "");
    // Finding a line known to be in that file shows that real content arrived, beyond the mere
    // absence of an error.
    EXPECT_NE(status.utf8.find("VmRSS"), std::string::npos);

    // Devices and pipes are refused before they are opened: /dev/zero
    // never ends, and a pipe blocks until someone writes.
    const QString device = "not a regular file (a device or a pipe)";
    EXPECT_EQ(ReadLogFile(QStringLiteral("/dev/zero")).error, device);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath("pipe");
    // Nobody opens the writing end, so an attempt to open this pipe for reading would hang the
    // test.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(ReadLogFile(fifo).error, device);
}

TEST(ReadLogFile, ReportsItsProgressAndStopsWhenTold)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("log.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 99 characters and a line end make 100 bytes; 30000 such lines give the 3000000 bytes
    // expected below.
    const QByteArray line = QByteArray(99, 'x') + "\n";
    for (int i = 0; i < 30000; ++i) {
        file.write(line);
    }
    file.close();
    std::vector<double> fractions;
    // The callback's return value steers the reading: true goes on, false stops it.
    const OpenedText whole = ReadLogFile(file.fileName(), [&fractions](double fraction) {
        fractions.push_back(fraction);
        return true;
    });
    EXPECT_EQ(whole.utf8.size(), 3000000U);
    ASSERT_GE(fractions.size(), 2U) << "a report after every block";
    // Equal neighbours are allowed; a fraction that falls back is not.
    EXPECT_TRUE(std::ranges::is_sorted(fractions));
    EXPECT_DOUBLE_EQ(fractions.back(), 1.0);

    // Refusing at the first report is enough to cancel. Cancelling has its own flag and leaves the
    // error empty, so a caller must look at both to tell it from success.
    const OpenedText cancelled = ReadLogFile(file.fileName(), [](double) { return false; });
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_TRUE(cancelled.utf8.empty());
    EXPECT_EQ(cancelled.error, "");
}

} // namespace
} // namespace orvanta
