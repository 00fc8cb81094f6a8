// Where conf.ini, the report and the screenshots go: beside the program when
// its folder can be written, else in the user's folders.

#include "output/program_paths.h"
#include "tests/support/environment_guard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace orvanta {
namespace {

// Expected paths are written with forward slashes and pass through here, to match results in the
// platform's own form.
QString Native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

TEST(PlaceFiles, BesideAWritableProgramElseInTheUserFolders)
{
    // The configuration folder comes first, then the documents folder.
    const UserFolders user{"/home/op/.config", "/home/op/Documents"};
    const QString sep = QDir::separator();
    // The places are, in order, conf.ini, the prefix for images with its closing separator, the
    // report, and the folder to create on demand. The last is empty beside the program, as that
    // folder exists already.
    EXPECT_EQ(PlaceFiles("/opt/orvanta", true, user),
              (FilePlaces{Native("/opt/orvanta/conf.ini"), Native("/opt/orvanta") + sep,
                          Native("/opt/orvanta/orvanta_tlm.txt"), QString()}));
    // The user's files are split: conf.ini goes below the configuration folder in orvanta, the
    // images and the report below the documents in Orvanta.
    EXPECT_EQ(PlaceFiles("/usr/bin", false, user),
              (FilePlaces{Native("/home/op/.config/orvanta/conf.ini"),
                          Native("/home/op/Documents/Orvanta") + sep,
                          Native("/home/op/Documents/Orvanta/orvanta_tlm.txt"),
                          Native("/home/op/Documents/Orvanta")}));
}

TEST(IsInstalledFolder, UnderAnInstallPrefixButNeverUnderTheRoot)
{
    // One prefix ends in a slash and one does not; both must match in the same way.
    const QStringList prefixes{"/usr", "/opt/orvanta/"};
    struct Case
    {
        const char *folder;
        bool installed;
    };
    // Whole folder names are compared after the path is cleaned: /usr/../home/op/orvanta/bin is
    // really below /home, and /usrlocal only shares its first letters with /usr. The prefix itself
    // counts as installed.
    const std::vector<Case> cases{
        {"/usr/bin", true},
        {"/usr/local/bin", true},
        {"/usr", true},
        {"/opt/orvanta/bin", true},
        {"/usr/../home/op/orvanta/bin", false},
        {"/usrlocal/bin", false},
        {"/home/op/orvanta-0.5/bin", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(IsInstalledFolder(c.folder, prefixes), c.installed);
    }
    EXPECT_FALSE(IsInstalledFolder("/home/op/bin", {"/"})) << "every folder lies under /";
    EXPECT_TRUE(InstallPrefixes().contains("/usr"));
}

TEST(LocateFiles, AnInstalledProgramWritesInTheUserFoldersEvenWhereItCould)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Both variables point into the temporary folder, so the result does not depend on who runs
    // the test. The object needs a name to live until the end of the test.
    const test::EnvironmentGuard environment{
        {"HOME", QFile::encodeName(dir.filePath("home"))},
        {"XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config"))}};
    const QString bin = dir.filePath("usr/bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    // Even a report already there is left alone.
    ASSERT_TRUE(QFile(bin + "/orvanta_tlm.txt").open(QIODevice::WriteOnly));

    // The folder can be written, so only the matching prefix sends the files to the user's
    // folders.
    EXPECT_EQ(LocateFiles(bin, {dir.filePath("usr")}),
              PlaceFiles(bin, false, CurrentUserFolders()));
    // With a prefix that does not cover bin, the folder counts as writable and the user folders
    // play no part, so empty ones will do for the comparison.
    EXPECT_EQ(LocateFiles(bin, {dir.filePath("opt")}), PlaceFiles(bin, true, {}))
        << "a portable copy writes beside itself";
    // Hidden entries are listed too, so a file left over from trying to write would show up
    // whatever its name.
    EXPECT_EQ(QDir(bin).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"orvanta_tlm.txt"});
}

TEST(FolderIsWritable, TellsByCreatingAFileAndLeavesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(FolderIsWritable(dir.path()));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());

    // Below a plain file no folder can exist, whoever runs the test.
    ASSERT_TRUE(QFile(dir.filePath("file")).open(QIODevice::WriteOnly));
    EXPECT_FALSE(FolderIsWritable(dir.filePath("file/bin")));
    // A missing folder is reported as not writable.
    EXPECT_FALSE(FolderIsWritable(dir.filePath("missing")));
}

TEST(CreateFolderFor, CreatesOnlyTheUserFolderAndOnlyForItsFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // None of these folders exists yet, so whatever appears later was made by CreateFolderFor.
    const FilePlaces places =
        PlaceFiles(dir.filePath("bin"), false, {dir.filePath("config"), dir.filePath("docs")});

    // This path lies outside the folder noted in places, so nothing at all may be created.
    CreateFolderFor(places, Native(dir.filePath("elsewhere/shot.bmp")));
    EXPECT_FALSE(QDir(dir.filePath("docs")).exists());
    EXPECT_FALSE(QDir(dir.filePath("elsewhere")).exists()) << "a configured folder is not made";

    // The report belongs to the user folder, and docs itself is missing, so the parent has to be
    // made as well.
    CreateFolderFor(places, places.reportPath);
    EXPECT_TRUE(QDir(dir.filePath("docs/Orvanta")).exists());

    // Beside the program there is no folder to create, so even its own report path makes nothing.
    const FilePlaces beside = PlaceFiles(dir.filePath("bin"), true, {});
    CreateFolderFor(beside, beside.reportPath);
    EXPECT_FALSE(QDir(dir.filePath("bin")).exists());
}

TEST(CurrentUserFolders, FollowTheXdgVariables)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const test::EnvironmentGuard environment{
        {"HOME", QFile::encodeName(dir.filePath("home"))},
        {"XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config"))}};

    const UserFolders user = CurrentUserFolders();
    // The folder comes back without the program's name; PlaceFiles adds that part.
    EXPECT_EQ(user.configFolder, dir.filePath("config"));
    // Without a user-dirs.dirs the desktop's default name applies.
    EXPECT_EQ(user.documentsFolder, dir.filePath("home/Documents"));
}

} // namespace
} // namespace orvanta
