// The window's file operations driven through the real window: the text
// report, conf.ini at start and the screenshot with its converter. Every test
// has a program folder of its own, since CTest runs them side by side.

#include "decoder/field_table.h"
#include "frame_builder.h"
#include "main_window.h"
#include "tests/support/folder_refusing_new_files.h"
#include "window_files.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace orvanta {
namespace {

using test::ReadAll;
using test::SearchPathGuard;
using test::WriteAll;

// A frame as received (sample log, third line): a long mode text, a "V" unit
// ending line 6.
constexpr char SampleFrame[] = "BJ1SGXW2FTLMDEAAAA2B0V6CAFBT4CI3RAR52A3490AB1A3D5B5R565A5054ABT3E"
                               "9T7D300F1B49MRET5639I391FFA400AF836012B8A05F40394F204A5AR";

// Columns of a report row: caption 32, value 10, unit 10, separator 4,
// caption 32, value 10, unit 8.
constexpr int LeftValueColumn = 32;
// Sum of the columns before it: 32 + 10 + 10 + 4 + 32 = 88.
constexpr int RightValueColumn = 88;
constexpr int ValueWidth = 10;
// The right value and its unit end the row: 88 + 10 + 8 = 106.
constexpr int RowWidth = 106;
constexpr int FirstRowLine = 5; // zero-based: line 6

// The converter's waits end when it has ended; the limit only guards a hang.
constexpr int ConverterLimitMs = 20000;

// Gives each test an empty program folder but no window yet. A test first puts conf.ini or older
// files there, then calls open, because the window reads its configuration as it starts. The
// helpers then work the real widgets and actions and read back the status line and the report
// file.
class WindowFilesTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Blanks in the folder: the bitmap path must reach the converter whole.
        programFolder = dir.filePath(QStringLiteral("program folder"));
        ASSERT_TRUE(QDir().mkpath(programFolder));
    }

    void TearDown() override
    {
        // Converters still running end with the window, before the folder goes.
        window.reset();
    }

    // Call this before open; a window already running has read its configuration. The bytes are
    // written as given, so the caller chooses the line ends.
    void writeConfig(const QByteArray &text) const
    {
        ASSERT_TRUE(WriteAll(programFolder + "/conf.ini", text));
    }

    // May be called again in the same test: the new window is built first, and the assignment then
    // destroys the old one.
    void open()
    {
        window = std::make_unique<MainWindow>(programFolder);
        ShowCentred(*window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QString status() const { return window->statusLine()->text(); }
    QString reportPath() const { return programFolder + "/orvanta_tlm.txt"; }
    // Splitting text that ends in CR LF leaves an empty last piece. It is taken off and checked
    // here, so the list holds just the real lines and its size is the line count.
    QStringList reportLines() const
    {
        QStringList lines = QString::fromLocal8Bit(ReadAll(reportPath())).split("\r\n");
        EXPECT_EQ(lines.takeLast(), QString()) << "CR LF after the last line";
        return lines;
    }
    // setPlainText replaces whatever the box held, so each call stands for a whole new paste.
    void paste(const QString &text) const
    {
        window->findChild<QPlainTextEdit *>(QStringLiteral("Text3"))->setPlainText(text);
    }
    // The report is written before trigger returns, so status and file can be checked straight
    // after.
    void writeReport() const { window->writeTextfileAction()->trigger(); }

    QTemporaryDir dir;
    QString programFolder;
    std::unique_ptr<MainWindow> window;
};

TEST_F(WindowFilesTest, ReportAfterStartUpHasBlankValues)
{
    open();
    writeReport();
    EXPECT_EQ(status(), reportPath() + " has been written");

    const QStringList lines = reportLines();
    // Five heading lines and 24 rows of two fields each.
    ASSERT_EQ(lines.size(), 29);
    EXPECT_EQ(lines.at(0), "Orvanta");
    EXPECT_EQ(lines.at(1), QString(56, u'='));
    EXPECT_EQ(lines.at(3), "Text1");
    for (qsizetype n = FirstRowLine; n < lines.size(); ++n) {
        SCOPED_TRACE(n + 1);
        const QString &row = lines.at(n);
        EXPECT_EQ(row.size(), RowWidth);
        EXPECT_EQ(row.mid(LeftValueColumn, ValueWidth).trimmed(), QString());
        EXPECT_EQ(row.mid(RightValueColumn, ValueWidth).trimmed(), QString());
        // A row holds two fields, the even index on the left. The row at n = 5 starts with field
        // 0, and the last one, at n = 28, with field 2 * 23 = 46.
        const auto caption = Fields[static_cast<std::size_t>(2 * (n - FirstRowLine))].caption;
        EXPECT_TRUE(row.startsWith(QString::fromUtf8(caption.data(), qsizetype(caption.size()))));
    }
}

TEST_F(WindowFilesTest, ReportAfterPasteMatchesGolden)
{
    open();
    ASSERT_TRUE(WriteAll(reportPath(), QByteArray(5000, 'x'))); // an older, longer report
    // A line of chatter, a frame as received and a built frame, so the report is made from mixed
    // input.
    paste(QStringLiteral("received at AOS\r\n") + SampleFrame + "\r\n" + test::NumberedFrame(2));
    writeReport();
    // The second report replaces the first whole; nothing is appended.
    writeReport();

    const QByteArray written = ReadAll(reportPath());
    // Compared byte for byte, which also fixes the line ends and the padding.
    EXPECT_EQ(written, ReadAll(ORVANTA_UI_GOLDEN_DIR "/report_after_paste.txt"));
    // Split at LF alone, so each line keeps its CR. The unit column is 8 wide, hence "V" and seven
    // blanks before the CR.
    const QList<QByteArray> lines = written.split('\n');
    ASSERT_GT(lines.size(), 11);
    EXPECT_TRUE(lines.at(5).endsWith("V       \r"));
    // The CR is taken off the size before it is compared with the normal row width.
    EXPECT_GT(lines.at(10).size() - 1, RowWidth) << "the mode text is written whole";
    EXPECT_EQ(status(), reportPath() + " has been written");
}

TEST_F(WindowFilesTest, FailedReportSaysWhyAndLeavesWhatStood)
{
    // Root may write anywhere, so the report is kept off by a folder in its place.
    ASSERT_TRUE(QDir().mkpath(reportPath()));
    ASSERT_TRUE(WriteAll(reportPath() + "/kept.txt", "kept"));
    open();
    // A known text beforehand shows that the failure really sets the status line.
    window->statusLine()->setText(QStringLiteral("earlier status"));
    writeReport();
    EXPECT_TRUE(status().startsWith(reportPath() + " could not be written: "))
        << status().toStdString();
    EXPECT_FALSE(status().contains(" has been written"));
    EXPECT_GT(status().size(), (reportPath() + " could not be written: ").size()) << "a reason";
    EXPECT_EQ(ReadAll(reportPath() + "/kept.txt"), "kept");
    // The folder standing in for the report is not listed as a file, so anything found here would
    // be a temporary file left by the failed attempt.
    EXPECT_EQ(QDir(programFolder).entryList(QDir::Files), QStringList()) << "no leftovers";
}

// The locale has to be in place when the process starts, so this test is skipped unless the
// environment variable marks the run as the German one.
TEST(GermanLocale, ReportUsesTheUsersDecimalSeparator)
{
    if (!qEnvironmentVariableIsSet("ORVANTA_GERMAN_RUN")) {
        GTEST_SKIP() << "runs as its own test with a German locale";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    MainWindow window(dir.path());
    // Fields are given as index and hexadecimal text; 2B is 43, which the report shows as 4,3.
    window.findChild<QPlainTextEdit *>(QStringLiteral("Text3"))
        ->setPlainText(test::MakeFrame({{1, "2B"}, {12, "800"}, {8, "07"}}));
    window.writeTextfileAction()->trigger();

    const QStringList lines =
        QString::fromLocal8Bit(ReadAll(dir.filePath("orvanta_tlm.txt"))).split("\r\n");
    // The empty piece after the last CR LF is still in this list, so the size is compared as a
    // lower limit.
    ASSERT_GE(lines.size(), 29);
    // Parameter 1 in the right half of line 6, 8 in the left half of line 10,
    // 12 in the left half of line 12.
    EXPECT_EQ(lines.at(5).mid(RightValueColumn, ValueWidth), "4,3       ");
    EXPECT_EQ(lines.at(9).mid(LeftValueColumn, ValueWidth), "0,09      ");
    // Values stand at the left of their column and are filled with blanks to 10 characters.
    EXPECT_EQ(lines.at(11).mid(LeftValueColumn, ValueWidth), "-600,00   ");
}

// Each case starts a new window on a given conf.ini. Keys and the YES value ignore case, blanks
// around key and value are dropped, but tabs are not. The first = ends the key, a later line
// overrides an earlier one, and any SCREENSHOT value except YES hides the button.
TEST_F(WindowFilesTest, ConfigurationAtStart)
{
    // The NUL sits inside the path of the last line. If that line were taken, even cut short, the
    // path would no longer be /good/.
    constexpr char NulInLastLine[] = "IMAGE_PATH=/good/\r\nSCREENSHOT=NO\r\nIMAGE_PATH=/nul\0/\r\n";
    struct Case
    {
        const char *name;
        QByteArray conf;   // empty: no file
        QString imagePath; // empty: the default
        bool buttonShown;
    };
    const Case cases[] = {
        {"no file", {}, {}, true},
        {"hidden", "SCREENSHOT=NO\r\n", {}, false},
        {"any other value hides", "SCREENSHOT=YES # remark\r\n", {}, false},
        {"comments, empty and blank lines, small letters and blanks",
         "# IMAGE_PATH=/nowhere/\r\n\r\n   \r\n  screenshot = yes  \r\n",
         {},
         true},
        {"the path keeps its case", " image_path = /Shots/Mixed Case/ \r\n", "/Shots/Mixed Case/",
         true},
        {"a tab stays in the key", "IMAGE_PATH\t=/tab/\r\nSCREENSHOT\t=NO\r\n", {}, true},
        {"= in the value", "IMAGE_PATH=/a=b/\r\n", "/a=b/", true},
        {"last one wins, last line without line end",
         "IMAGE_PATH=/first/\r\nIMAGE_PATH=/second/\r\nSCREENSHOT=YES\r\nSCREENSHOT=NO", "/second/",
         false},
        {"LF only", "IMAGE_PATH=/lf/\nSCREENSHOT=NO\n", "/lf/", false},
        {"a NUL byte spoils its own line only", QByteArray(NulInLastLine, sizeof NulInLastLine - 1),
         "/good/", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's conf.ini, which would otherwise still be read in a case that
        // writes none.
        QDir(programFolder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(programFolder));
        if (!c.conf.isEmpty()) {
            writeConfig(c.conf);
        }
        open();
        // The path is set whether or not the file exists.
        EXPECT_EQ(window->state().ConfigPath, programFolder + "/conf.ini");
        // The default is the program folder with a slash at its end, since file names are appended
        // to the path directly.
        EXPECT_EQ(window->state().ImagePath,
                  c.imagePath.isEmpty() ? programFolder + "/" : c.imagePath);
        EXPECT_EQ(window->screenshotButton()->isVisible(), c.buttonShown);
    }

    SCOPED_TRACE("a folder named conf.ini");
    QDir(programFolder).removeRecursively();
    // A folder cannot be read as a file, so the window must start with the defaults, as if there
    // were no conf.ini.
    ASSERT_TRUE(QDir().mkpath(programFolder + "/conf.ini"));
    open();
    EXPECT_EQ(window->state().ImagePath, programFolder + "/");
    EXPECT_TRUE(window->screenshotButton()->isVisible());
}

// The screenshot button with a stand-in converter of the tests' own, first on
// the search path or beside the program. The stand-in writes its arguments,
// one a line, beside itself; when told to, it then waits until the test
// writes "go" beside it (a minute at most, so that none outlives a failed
// test for long); it writes "done" and ends with the given status. The
// program keeps no handle to it, so the tests watch these files.
class ScreenshotTest : public WindowFilesTest
{
  protected:
    // The base class goes first, because it checks the temporary folder that the further folders
    // are made in.
    void SetUp() override
    {
        WindowFilesTest::SetUp();
        binFolder = dir.filePath(QStringLiteral("bin"));
        ASSERT_TRUE(QDir().mkpath(binFolder));
        shotFolder = dir.filePath(QStringLiteral("shots with blanks")) + "/";
        ASSERT_TRUE(QDir().mkpath(shotFolder));
        bitmapPath = shotFolder + "orvanta_" +
                     QDate::currentDate().toString(QStringLiteral("ddMMyyyy")) + ".bmp";
        // Drops "bmp" but keeps the dot, so x.bmp becomes x.png.
        pngPath = bitmapPath.chopped(3) + "png";
    }

    enum class Waits
    {
        No,
        ForGo
    };

    void installConverter(const QString &folder, int exitStatus, Waits waits = Waits::No) const
    {
        const QString script = folder + "/nconvert";
        // The script sets a search path of its own because some tests cut PATH down to the bin
        // folder, where dirname, mv and sleep are not found. The arguments go to a .part file that
        // is then renamed, so arguments.txt is complete from the moment it can be seen. The wait
        // ends after 1200 rounds of 0.05 s, which is 60 s.
        const QByteArray text =
            "#!/bin/sh\n"
            "PATH=/usr/bin:/bin\n"
            "here=\"$(dirname \"$0\")\"\n"
            "printf '%s\\n' \"$@\" > \"$here/arguments.part\"\n"
            "mv \"$here/arguments.part\" \"$here/arguments.txt\"\n" +
            QByteArray(waits == Waits::ForGo
                           ? "n=0\n"
                             "while [ ! -e \"$here/go\" ] && [ $n -lt 1200 ]; do\n"
                             "  sleep 0.05; n=$((n + 1))\n"
                             "done\n"
                           : "") +
            "touch \"$here/done\"\nexit " + QByteArray::number(exitStatus) + "\n";
        ASSERT_TRUE(WriteAll(script, text));
        // Adds the execute right to those the file already has; without it the script could not be
        // started as a program.
        ASSERT_TRUE(
            QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner));
    }

    void TearDown() override
    {
        // Converters still waiting are let go and end before their folder goes.
        for (const QString &folder : {binFolder, programFolder}) {
            // arguments.txt shows that a converter was started here. Without this check the wait
            // for "done" would run to its limit in a folder where none ran.
            if (QFile::exists(folder + "/arguments.txt")) {
                WriteAll(folder + "/go", {});
                EXPECT_TRUE(converterEnded(folder));
            }
        }
        WindowFilesTest::TearDown();
    }

    // encodeName gives the path in the encoding of file names, so that letters outside ASCII
    // survive the way through conf.ini.
    void openWithImagePath(const QString &imagePath)
    {
        writeConfig("IMAGE_PATH=" + QFile::encodeName(imagePath) + "\r\n");
        open();
    }

    void clickS() const { QTest::mouseClick(window->screenshotButton(), Qt::LeftButton); }

    // Waits with the event loop running, so the window stays alive meanwhile. Once this is true
    // the arguments can be read whole.
    static bool converterStarted(const QString &folder)
    {
        return QTest::qWaitFor([&folder] { return QFile::exists(folder + "/arguments.txt"); },
                               ConverterLimitMs);
    }

    // "done" is the script's last act before it exits, so the conversion is over except for the
    // exit itself.
    static bool converterEnded(const QString &folder)
    {
        return QTest::qWaitFor([&folder] { return QFile::exists(folder + "/done"); },
                               ConverterLimitMs);
    }

    // Valid only after converterStarted or converterEnded has returned true for the same folder.
    static QString arguments(const QString &folder)
    {
        return QString::fromLocal8Bit(ReadAll(folder + "/arguments.txt"));
    }

    QString binFolder;
    QString shotFolder;
    QString bitmapPath;
    QString pngPath;
};

TEST_F(ScreenshotTest, StandInConverterGetsTheBitmapAsOneArgument)
{
    installConverter(binFolder, 0);
    const SearchPathGuard path(binFolder + ":" + qEnvironmentVariable("PATH"));
    openWithImagePath(shotFolder);
    clickS();

    // The message is there as soon as the click returns, without waiting for the converter to end.
    EXPECT_EQ(status(), pngPath + " converted and saved");
    // The format is named, so the file must really be a BMP whatever its name says.
    const QImage bitmap(bitmapPath, "BMP");
    EXPECT_EQ(bitmap.size(), QSize(760, 726));
    EXPECT_EQ(bitmap.size(), window->centralWidget()->size());
    EXPECT_EQ(window->captureSurface()->image().size(), bitmap.size());
    EXPECT_FALSE(window->captureSurface()->isVisible());

    ASSERT_TRUE(converterEnded(binFolder));
    // Each argument stands on a line of its own. The folder name holds blanks, so a path split at
    // them would take up several lines.
    EXPECT_EQ(arguments(binFolder),
              "-out\npng\n-transpcolor\n240\n240\n240\n-colors\n256\n-quiet\n-D\n" + bitmapPath +
                  "\n");
    // The end of the converter must not change the message.
    EXPECT_EQ(status(), pngPath + " converted and saved");
}

TEST_F(ScreenshotTest, ConverterBesideTheProgramComesFirst)
{
    installConverter(programFolder, 0);
    installConverter(binFolder, 0);
    const SearchPathGuard path(binFolder);
    openWithImagePath(shotFolder);
    clickS();
    EXPECT_EQ(status(), pngPath + " converted and saved");
    ASSERT_TRUE(converterEnded(programFolder));
    EXPECT_TRUE(arguments(programFolder).endsWith("-D\n" + bitmapPath + "\n"));
    EXPECT_FALSE(QFile::exists(binFolder + "/arguments.txt"));
}

// Exit ends the program without waiting for the converter, which goes on to
// finish its conversion after the window has gone.
TEST_F(ScreenshotTest, ExitLetsARunningConversionFinish)
{
    installConverter(binFolder, 0, Waits::ForGo);
    const SearchPathGuard path(binFolder);
    openWithImagePath(shotFolder);
    clickS();
    // Exit must come while the converter is running, so the test first waits until it has started.
    ASSERT_TRUE(converterStarted(binFolder));

    window->exitAction()->trigger();
    window.reset(); // as the program does once its event loop has ended
    // The converter is released only after the window is gone, so its "done" proves that it
    // outlived the window.
    ASSERT_TRUE(WriteAll(binFolder + "/go", {}));
    EXPECT_TRUE(converterEnded(binFolder));
}

TEST_F(ScreenshotTest, WithoutConverterTheMessageSaysSoAndTheBitmapStays)
{
    const SearchPathGuard path(binFolder); // holds no converter
    // Without a conf.ini the bitmap goes to the program folder.
    open();
    const QString defaultBitmap =
        programFolder + "/orvanta_" + QDate::currentDate().toString("ddMMyyyy") + ".bmp";
    clickS();

    QMessageBox *box = nullptr;
    // The click returns while the message is still open, so the box does not block and has to be
    // looked for among the top-level windows.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *candidate = qobject_cast<QMessageBox *>(widget);
            candidate != nullptr && candidate->isVisible()) {
            box = candidate;
        }
    }
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "nconvert.exe not found");
    EXPECT_EQ(box->windowTitle(), "Error");
    EXPECT_EQ(box->icon(), QMessageBox::Information);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    EXPECT_FALSE(box->isVisible());

    // The status names the bitmap and says only "saved", since nothing was converted.
    EXPECT_EQ(status(), defaultBitmap + " saved");
    EXPECT_EQ(QImage(defaultBitmap).size(), QSize(760, 726));
}

// Both files exist beforehand with other content. As no new file can be made beside them, they
// have to be overwritten where they stand instead of being replaced through a temporary file.
TEST_F(ScreenshotTest, FolderRefusingNewFilesGetsReportAndBitmapRewrittenInPlace)
{
    const QString bitmap =
        programFolder + "/orvanta_" + QDate::currentDate().toString("ddMMyyyy") + ".bmp";
    const QByteArray older(5000, 'x');
    ASSERT_TRUE(WriteAll(reportPath(), older));
    ASSERT_TRUE(WriteAll(bitmap, older));
    const SearchPathGuard path(binFolder); // holds no converter
    open();
    paste(SampleFrame);
    {
        // The folder refuses new files only while this object lives; the inner block ends that
        // before the results are read.
        const test::FolderRefusingNewFiles refusing(
            test::FolderRefusingNewFiles::Way::PermissionBits, dir.path(), programFolder,
            {reportPath(), bitmap});
        ASSERT_TRUE(refusing.available());
        writeReport();
        EXPECT_EQ(status(), reportPath() + " has been written");
        clickS();
        EXPECT_EQ(status(), bitmap + " saved");
    }
    const QStringList lines = reportLines();
    ASSERT_EQ(lines.size(), 29);
    EXPECT_EQ(lines.at(3), SampleFrame);
    // A readable image of full size shows that none of the older bytes spoil the file.
    EXPECT_EQ(QImage(bitmap, "BMP").size(), QSize(760, 726));
    // The list is sorted by name, and the digits of the date come before the "t" of the report.
    // Any further file would be a leftover.
    EXPECT_EQ(QDir(programFolder).entryList(QDir::Files),
              QStringList({bitmap.section('/', -1), "orvanta_tlm.txt"}));
}

// Here the folder already refuses new files when the window starts, so starting must not depend on
// creating one there.
TEST_F(ScreenshotTest, ReportBesideAProgramFolderRefusingNewFilesFromTheStartIsRewritten)
{
    const QByteArray older(5000, 'x');
    ASSERT_TRUE(WriteAll(reportPath(), older));
    const test::FolderRefusingNewFiles refusing(test::FolderRefusingNewFiles::Way::PermissionBits,
                                                dir.path(), programFolder, {reportPath()});
    ASSERT_TRUE(refusing.available());
    open();
    paste(SampleFrame);
    writeReport();
    EXPECT_EQ(status(), reportPath() + " has been written");
    const QStringList lines = reportLines();
    ASSERT_EQ(lines.size(), 29);
    EXPECT_EQ(lines.at(3), SampleFrame);
}

TEST_F(ScreenshotTest, MissingFolderStartsNoConverter)
{
    // A working converter is at hand, so only the failed save can be what keeps it from starting.
    installConverter(binFolder, 0);
    const SearchPathGuard path(binFolder + ":" + qEnvironmentVariable("PATH"));
    const QString missing = dir.filePath(QStringLiteral("missing")) + "/";
    openWithImagePath(missing);
    clickS();

    // section with -1 gives the part after the last slash, the bare file name.
    const QString bitmap = missing + bitmapPath.section('/', -1);
    EXPECT_TRUE(status().startsWith(bitmap + " could not be saved: ")) << status().toStdString();
    EXPECT_FALSE(QFile::exists(binFolder + "/arguments.txt"));
    EXPECT_FALSE(QFile::exists(bitmap));
}

TEST_F(ScreenshotTest, HangingConverterLeavesTheWindowUsable)
{
    installConverter(binFolder, 0, Waits::ForGo);
    const SearchPathGuard path(binFolder + ":" + qEnvironmentVariable("PATH"));
    // Non-ASCII letters and blanks in the folder reach the converter whole.
    const QString folder = dir.filePath(QStringLiteral("Aufnahmen für XW-2")) + "/";
    ASSERT_TRUE(QDir().mkpath(folder));
    openWithImagePath(folder);
    clickS();
    const QString bitmap = folder + bitmapPath.section('/', -1);
    // The final message appears although the converter has not finished, so it tells of the start
    // and not of the result.
    EXPECT_EQ(status(), bitmap.chopped(3) + "png converted and saved");
    ASSERT_TRUE(converterStarted(binFolder));
    EXPECT_TRUE(arguments(binFolder).endsWith("-D\n" + bitmap + "\n"));

    // While it runs, the window goes on parsing and showing.
    paste(test::NumberedFrames(3));
    // Three frames were pasted and the first is shown, so parsing worked beside the running
    // converter.
    EXPECT_EQ(window->findChild<QLineEdit *>(QStringLiteral("Text4"))->text(), "#1 / 3");
    writeReport();
    EXPECT_EQ(status(), reportPath() + " has been written");
    EXPECT_FALSE(QFile::exists(binFolder + "/done")) << "the converter still runs";
}

} // namespace
} // namespace orvanta
