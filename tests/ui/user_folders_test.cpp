// An installed program cannot or must not write its own folder: conf.ini
// then comes from the user's configuration folder, and the report and the
// screenshots go to Orvanta/ in the documents folder, made when the first
// file is written. HOME and XDG_CONFIG_HOME point into a folder of the test's
// own, and so does the prefix that installed programs lie under.

#include "main_window.h"
#include "output/program_paths.h"
#include "tests/support/environment_guard.h"
#include "window_files.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

namespace orvanta {
namespace {

using test::EnvironmentGuard;
using test::ReadAll;
using test::SearchPathGuard;
using test::WriteAll;

enum class ProgramFolder
{
    Writable,
    ReadOnly,   // what an installed program meets; root writes there all the same
    BelowAFile, // nothing can be created in it, whoever runs the test
    Installed,  // writable, but under the install prefix: what root meets in /usr/bin
};

class UserFoldersTest : public testing::TestWithParam<ProgramFolder>
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        environment = std::make_unique<EnvironmentGuard>(
            std::initializer_list<std::pair<const char *, QByteArray>>{
                {"HOME", QFile::encodeName(dir.filePath("home"))},
                {"XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config"))}});
        ASSERT_TRUE(QDir().mkpath(dir.filePath("config/orvanta")));
        ASSERT_TRUE(QDir().mkpath(dir.filePath("home")));
        userConfig = dir.filePath("config/orvanta/conf.ini");
        documents = dir.filePath("home/Documents/Orvanta");
    }

    // The program's folder of the test's kind, with conf.ini beside the
    // program when given; skips when the kind cannot be made for this user.
    void makeProgramFolder(const QByteArray &besideConf = {})
    {
        programFolder = dir.filePath("program");
        ASSERT_TRUE(QDir().mkpath(programFolder));
        if (!besideConf.isEmpty()) {
            ASSERT_TRUE(WriteAll(programFolder + "/conf.ini", besideConf));
        }
        switch (GetParam()) {
        case ProgramFolder::Writable:
            break;
        case ProgramFolder::ReadOnly:
            ASSERT_TRUE(QFile::setPermissions(programFolder, QFile::ReadOwner | QFile::ExeOwner));
            if (FolderIsWritable(programFolder)) {
                GTEST_SKIP() << "a read-only folder is writable for this user (root)";
            }
            break;
        case ProgramFolder::BelowAFile:
            ASSERT_TRUE(WriteAll(dir.filePath("file"), "x"));
            programFolder = dir.filePath("file/bin");
            break;
        case ProgramFolder::Installed:
            programFolder = dir.filePath("usr/bin");
            ASSERT_TRUE(QDir().mkpath(programFolder));
            if (!besideConf.isEmpty()) {
                ASSERT_TRUE(WriteAll(programFolder + "/conf.ini", besideConf));
            }
            break;
        }
    }

    void TearDown() override
    {
        window.reset();
        QFile::setPermissions(dir.filePath("program"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void open()
    {
        window = std::make_unique<MainWindow>(programFolder, QStringList{dir.filePath("usr")});
        ShowCentred(*window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    [[nodiscard]] bool besideProgram() const { return GetParam() == ProgramFolder::Writable; }
    [[nodiscard]] QString status() const { return window->statusLine()->text(); }

    QTemporaryDir dir;
    std::unique_ptr<EnvironmentGuard> environment;
    QString programFolder;
    QString userConfig;
    QString documents;
    std::unique_ptr<MainWindow> window;
};

TEST_P(UserFoldersTest, ConfigurationAndReportFollowTheProgramFolder)
{
    // A conf.ini beside the program counts only when the folder is writable.
    makeProgramFolder("IMAGE_PATH=/beside/\r\n");
    if (IsSkipped()) {
        return;
    }
    ASSERT_TRUE(WriteAll(userConfig, "SCREENSHOT=NO\r\n"));
    open();
    EXPECT_FALSE(QDir(documents).exists()) << "made only when a file is written";
    const QString reportPath =
        besideProgram() ? programFolder + "/orvanta_tlm.txt" : documents + "/orvanta_tlm.txt";

    window->writeTextfileAction()->trigger();
    EXPECT_EQ(status(), reportPath + " has been written");
    EXPECT_TRUE(ReadAll(reportPath).startsWith("Orvanta\r\n"));
    if (besideProgram()) {
        EXPECT_EQ(window->state().ConfigPath, programFolder + "/conf.ini");
        EXPECT_EQ(window->state().ImagePath, "/beside/");
        EXPECT_TRUE(window->screenshotButton()->isVisible());
        EXPECT_FALSE(QDir(documents).exists());
    } else {
        EXPECT_EQ(window->state().ConfigPath, userConfig);
        EXPECT_EQ(window->state().ImagePath, documents + "/");
        EXPECT_FALSE(window->screenshotButton()->isVisible());
    }
    if (GetParam() == ProgramFolder::Installed) {
        EXPECT_EQ(
            QDir(programFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"conf.ini"});
    }
}

TEST_P(UserFoldersTest, DefaultScreenshotFollowsTheProgramFolder)
{
    makeProgramFolder();
    if (IsSkipped()) {
        return;
    }
    const SearchPathGuard path(dir.filePath("no converter here"));
    open();
    QTest::mouseClick(window->screenshotButton(), Qt::LeftButton);
    const QString bitmap = (besideProgram() ? programFolder : documents) + "/orvanta_" +
                           QDate::currentDate().toString(QStringLiteral("ddMMyyyy")) + ".bmp";
    EXPECT_EQ(status(), bitmap + " saved");
    EXPECT_EQ(QImage(bitmap, "BMP").size(), window->centralWidget()->size());
    if (GetParam() == ProgramFolder::Installed) {
        EXPECT_EQ(
            QDir(programFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList())
            << "not even a probe";
    }
}

constexpr std::array<const char *, 4> FolderNames{"Writable", "ReadOnly", "BelowAFile",
                                                  "Installed"};

std::string FolderName(const testing::TestParamInfo<ProgramFolder> &info)
{
    return FolderNames.at(static_cast<std::size_t>(info.param));
}

void PrintTo(ProgramFolder folder, std::ostream *out)
{
    *out << FolderNames.at(static_cast<std::size_t>(folder));
}

INSTANTIATE_TEST_SUITE_P(ProgramFolders, UserFoldersTest,
                         testing::Values(ProgramFolder::Writable, ProgramFolder::ReadOnly,
                                         ProgramFolder::BelowAFile, ProgramFolder::Installed),
                         FolderName);

} // namespace
} // namespace orvanta
