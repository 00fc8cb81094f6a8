/*
 * Checks how report text is padded, laid out, encoded and written to disk. RowsShowing joins value
 * texts to the captions and units of Fields, ReportLines turns those rows and a line text into the
 * report's lines, and WriteReportFile stores them with CR LF endings. The files are read back as
 * raw bytes, so encoding and line ends are compared exactly. The failure tests want a reason in
 * the result, and one of them also wants the earlier report to survive.
 */
#include "decoder/field_table.h"
#include "output/text_report.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace orvanta {
namespace {

TEST(PadRight, PadsToWidthInCharactersAndNeverCuts)
{
    struct Case
    {
        const char *name;
        QString text;
        int width;
        QString expected;
    };
    // Width is counted neither in UTF-8 bytes nor in UTF-16 units. "°C" is three bytes but two
    // characters, so width 4 adds two blanks; U+1F6F0 takes two QChars but counts as one, so width
    // 3 also adds two.
    const Case cases[] = {
        {"shorter", "4.3", 10, "4.3       "},
        {"empty text", "", 8, "        "},
        {"exactly the width", "1234567890", 10, "1234567890"},
        {"longer is kept whole", "Mode 7: Testmode", 10, "Mode 7: Testmode"},
        {"zero width", "V", 0, "V"},
        {"negative width", "V", -5, "V"},
        {"width counts characters, not bytes", QString::fromUtf8("°C"), 4,
         QString::fromUtf8("°C  ")},
        {"a surrogate pair is one character", QString::fromUtf8("\U0001F6F0"), 3,
         QString::fromUtf8("\U0001F6F0  ")},
        {"blanks in the text count", " ", 8, "        "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PadRight(c.text, c.width), c.expected);
    }
}

// ReportLines gets this text and the values below side by side; nothing here decodes one into the
// other, so a change to either needs the golden file changed with it.
constexpr char GoldenLineText[] =
    "VVV DE BJ1SF BJ1SF AAAA2B964C1EA5564A07A540CCA5C80F1B4000503C7F41FF03E8FFFF8000F3801274699F";

// The value texts of golden/report_after_paste.txt (see golden/README.md).
const std::array<const char *, ParameterCount> GoldenValues{
    "Telemetry", "4.3",  "150",    "3.32",
    "286",       "3.3",  "22",     "15",
    "0.09",      "OFF",  "ON",     "Mode 5: CW Beacon and Telemetry and Linear Transponder",
    "-600.00",   "5.00", "OK",     "FAIL",
    "OFF",       "ON",   "ON",     "OFF",
    "120",       "2.5",  "142.05", "18",
    "17",        "-12",  "35",     "-40",
    "60",        "3",    "4660",   "43981",
    "65535",     "OFF",  "2",      "ON",
    "0",         "OFF",  "7",      "ON",
    "1",         "18",   "3",      "4",
    "5",         "2",    "OFF",    "4.5",
};

// Captions and units as the window lays them out, with the given value texts.
std::array<ReportRow, ParameterCount>
RowsShowing(const std::array<const char *, ParameterCount> &values)
{
    std::array<ReportRow, ParameterCount> rows;
    // Values are matched to captions and units by index alone, so an array passed in must follow
    // the order of Fields.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = {QString::fromUtf8(Fields[i].caption.data(), qsizetype(Fields[i].caption.size())),
                   QString::fromUtf8(values[i]),
                   QString::fromUtf8(Fields[i].unit.data(), qsizetype(Fields[i].unit.size()))};
    }
    return rows;
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing golden file shows up as a mismatch
    // with the report, not as an error of its own.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TextReport : public testing::Test
{
  protected:
    QTemporaryDir dir;
    QString reportPath() const { return dir.filePath("orvanta_tlm.txt"); }
};

TEST_F(TextReport, WholeReportMatchesGolden)
{
    ASSERT_TRUE(dir.isValid());
    const QStringList lines = ReportLines(GoldenLineText, RowsShowing(GoldenValues));
    ASSERT_EQ(lines.size(), ReportLineCount);

    const FileResult result = WriteReportFile(reportPath(), lines);
    ASSERT_TRUE(result.ok) << result.reason.toStdString();
    const QByteArray written = ReadAll(reportPath());
    EXPECT_EQ(written, ReadAll(ORVANTA_GOLDEN_DIR "/report_after_paste.txt"));

    // The worked example: line 6 ends in "V", seven blanks and CR LF, 108 bytes.
    const QList<QByteArray> rawLines = written.split('\n');
    // Splitting at LF removes it, so it is added back: 106 characters, the CR and the LF make 108.
    EXPECT_EQ(rawLines.at(5).size() + 1, 108);
    EXPECT_TRUE(rawLines.at(5).endsWith("V       \r"));
    // The last row's unit is a single blank: its piece is eight blanks.
    EXPECT_TRUE(written.endsWith("4.5" + QByteArray(7 + 8, ' ') + "\r\n"));
}

TEST_F(TextReport, BlankValuesAfterStartUp)
{
    std::array<const char *, ParameterCount> empty;
    // The array starts with indeterminate pointers and RowsShowing reads each one, so it has to be
    // filled first.
    empty.fill("");
    const QStringList lines = ReportLines("Text1", RowsShowing(empty));
    EXPECT_EQ(lines.at(0), "Orvanta");
    EXPECT_EQ(lines.at(1), QString(56, u'='));
    EXPECT_EQ(lines.at(3), "Text1");
    for (qsizetype i = 5; i < lines.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(lines.at(i).size(), 106);
    }
}

TEST_F(TextReport, EncodesToTheSystemEightBitEncoding)
{
    // The accented letter and the degree sign lie outside ASCII, so a wrong encoding changes the
    // bytes.
    const QString line = QString::fromUtf8("Température 21 °C");
    ASSERT_TRUE(WriteReportFile(reportPath(), {line}).ok);

    // The expected bytes come from Qt's own system encoder, so the comparison also holds where the
    // system encoding is not UTF-8.
    QStringEncoder toSystem(QStringConverter::System);
    const QByteArray expected = QByteArray(toSystem(line)) + "\r\n";
    EXPECT_EQ(ReadAll(reportPath()), expected);
#ifdef Q_OS_LINUX
    // Qt takes the local 8-bit encoding of Linux, C locale included, as UTF-8.
    EXPECT_EQ(ReadAll(reportPath()), QByteArray("Temp\xC3\xA9rature 21 \xC2\xB0"
                                                "C\r\n"));
#endif
}

TEST_F(TextReport, SecondWriteReplacesTheFirst)
{
    // The first report takes 23 bytes and the second 8, so writing over the old file without
    // truncating it would leave a visible tail.
    ASSERT_TRUE(WriteReportFile(reportPath(), {"first", "report", "longer"}).ok);
    ASSERT_TRUE(WriteReportFile(reportPath(), {"second"}).ok);
    EXPECT_EQ(ReadAll(reportPath()), "second\r\n");
}

TEST_F(TextReport, FolderInTheWayFailsWithAReason)
{
    // Running as root defeats read-only folders; a folder where the file goes
    // cannot be replaced by anyone.
    ASSERT_TRUE(QDir(dir.path()).mkpath("orvanta_tlm.txt/inside"));
    const FileResult result = WriteReportFile(reportPath(), {"report"});
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.reason.isEmpty());
    // A writer that cleared its way by deleting what stands at the path would fail here.
    EXPECT_TRUE(QFileInfo(reportPath() + "/inside").isDir());
}

TEST_F(TextReport, MissingFolderFailsWithAReason)
{
    // The writer is expected to report a missing parent folder, not to create it.
    const FileResult result = WriteReportFile(dir.filePath("missing/orvanta_tlm.txt"), {"report"});
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.reason.isEmpty());
}

#ifdef Q_OS_UNIX
// A write that fails part-way (here a file size limit, which binds root too)
// must leave the previous report whole, not a truncated new one.
TEST_F(TextReport, WriteFailingPartWayKeepsThePreviousReport)
{
    ASSERT_TRUE(WriteReportFile(reportPath(), {"previous"}).ok);

    // Crossing the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
    // the write call returns an error that WriteReportFile can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered. An unprivileged process may raise that again up to the hard
    // limit, which makes the restore below possible.
    rlimit small = saved;
    // One row line alone takes 108 bytes, so the new report cannot fit.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const FileResult result =
        WriteReportFile(reportPath(), ReportLines(GoldenLineText, RowsShowing(GoldenValues)));
    // The limit holds for the whole process, so it is lifted before the expectations, whose output
    // may itself go to a file.
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.reason.isEmpty());
    EXPECT_EQ(ReadAll(reportPath()), "previous\r\n");
    // A partly written helper file left beside the report under a visible name would appear in
    // this list.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"orvanta_tlm.txt"});
}
#endif

TEST(ReportStatusText, SaysWrittenOrWhyNot)
{
    const QString path = "/opt/orvanta/orvanta_tlm.txt";
    const QString shown = QDir::toNativeSeparators(path);
    // The results are made by hand, so the path need not exist.
    EXPECT_EQ(ReportStatusText(path, FileResult::success()), shown + " has been written");
    EXPECT_EQ(ReportStatusText(path, FileResult::failure("Is a directory")),
              shown + " could not be written: Is a directory");
}

} // namespace
} // namespace orvanta
