/*
 * Checks that SaveWholeFile puts new content in a file by two routes: a new file that takes the
 * old one's name, or a rewrite in place where the folder refuses new files. The inode taken before
 * and after the save tells which route was used. The fixture lays down an older file, the helpers
 * supply the content and read it back, and a guard object makes the folder refuse new files just
 * for the length of the save.
 */
#include "output/save_file.h"
#include "tests/support/folder_refusing_new_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace orvanta {
namespace {

using Way = test::FolderRefusingNewFiles::Way;

ContentWriter Writing(const QByteArray &bytes)
{
    // The bytes are captured by value, so the writer stays usable after the argument is gone. An
    // empty string means success; a short write returns the device's error text.
    return [bytes](QIODevice &device) {
        return device.write(bytes) == bytes.size() ? QString() : device.errorString();
    };
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file's inode: a replacement gets a new one, a rewrite in place keeps it.
ino_t Inode(const QString &path)
{
    // The word struct is required, because stat is also the name of a function.
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

class SaveWholeFileTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // sizeof counts the terminating NUL, which is not written.
        ASSERT_EQ(old.write(OldContent), qint64(sizeof OldContent - 1));
    }

    // Being longer than the new content matters: a rewrite that did not empty the file first would
    // leave a visible tail.
    static constexpr char OldContent[] = "an older file, longer than the new one\r\n";

    // Members are initialised in this order, and folder and path are built from the ones before
    // them, so the order must stay.
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("program folder"));
    QString path = folder + QStringLiteral("/orvanta_tlm.txt");
};

TEST_F(SaveWholeFileTest, ReplacesTheFileWholeWhereTheFolderAllowsIt)
{
    const ino_t before = Inode(path);
    const FileResult result = SaveWholeFile(path, Writing("new\r\n"));
    ASSERT_TRUE(result.ok) << result.reason.toStdString();
    EXPECT_EQ(ReadAll(path), "new\r\n");
    EXPECT_NE(Inode(path), before) << "a complete new file takes the old one's name";
}

TEST_F(SaveWholeFileTest, RewritesInPlaceWhereTheFolderRefusesNewFiles)
{
    for (const Way way : {Way::PermissionBits, Way::Immutable}) {
        SCOPED_TRACE(way == Way::PermissionBits ? "read-only folder" : "immutable folder");
        // The second round needs the old content back, as the first one has overwritten it.
        ASSERT_TRUE(SaveWholeFile(path, Writing(OldContent)).ok);
        const ino_t before = Inode(path);
        FileResult result;
        {
            // The block ends the guard's life before the checks; leaving by continue ends it as
            // well.
            const test::FolderRefusingNewFiles refusing(way, dir.path(), folder, {path});
            if (!refusing.available()) {
                std::printf("immutable attribute not available here: case left out\n");
                continue;
            }
            result = SaveWholeFile(path, Writing("new\r\n"));
        }
        ASSERT_TRUE(result.ok) << result.reason.toStdString();
        EXPECT_EQ(ReadAll(path), "new\r\n") << "emptied first: nothing of the old file remains";
        EXPECT_EQ(Inode(path), before);
        // The single entry shows that no temporary file was left behind.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"orvanta_tlm.txt"});
    }
}

TEST_F(SaveWholeFileTest, RefusingFolderWithoutTheFileFails)
{
    const QString absent = folder + QStringLiteral("/orvanta_04102015.bmp");
    FileResult result;
    {
        const test::FolderRefusingNewFiles refusing(Way::PermissionBits, dir.path(), folder,
                                                    {path});
        ASSERT_TRUE(refusing.available());
        // Neither route is open: a new file is refused and there is no old one to rewrite.
        result = SaveWholeFile(absent, Writing("new"));
    }
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.reason.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(absent));
}

// In place nothing can keep the old file, but a write that fails part-way
// (a file size limit, which binds root too) is still reported as a failure.
TEST_F(SaveWholeFileTest, InPlaceWriteFailingPartWayIsAFailure)
{
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. Ignored,
    // it lets the write fail with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered; the hard one stays, so a process without privileges can
    // raise it again. The 1000 bytes written below exceed these 100.
    small.rlim_cur = 100;
    FileResult result;
    {
        const test::FolderRefusingNewFiles refusing(Way::PermissionBits, dir.path(), folder,
                                                    {path});
        ASSERT_TRUE(refusing.available());
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        result = SaveWholeFile(path, Writing(QByteArray(1000, 'x')));
        // Restored before any check, since the limit applies to every file the process writes.
        setrlimit(RLIMIT_FSIZE, &saved);
    }
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.reason.isEmpty());
}

} // namespace
} // namespace orvanta
