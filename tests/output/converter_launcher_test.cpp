#include "output/converter_launcher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace orvanta {
namespace {

// The stand-ins end at once; the limit only guards a hang.
constexpr int ConverterLimitMs = 20000;

// Runs each test with a PATH of its own and two folders that may hold a
// stand-in nconvert: the program's folder and one on the search path.
class ConverterLauncherTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(programFolder));
        ASSERT_TRUE(QDir().mkpath(pathFolder));
        qputenv("PATH", QFile::encodeName(pathFolder));
    }

    void TearDown() override { qputenv("PATH", savedPath); }

    // A stand-in converter that writes each argument on a line of its own
    // into arguments.txt beside itself, then runs ending.
    static void installStandIn(const QString &folder, const QByteArray &ending = "exit 0")
    {
        QFile script(folder + "/nconvert");
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nPATH=/usr/bin:/bin\nout=\"$(dirname \"$0\")/arguments\"\n"
                     "printf '%s\\n' \"$@\" > \"$out.part\" && mv \"$out.part\" \"$out.txt\"\n" +
                     ending + "\n");
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner | QFile::ExeUser);
    }

    // The arguments the stand-in in folder received, once it has written them.
    static QStringList recordedArguments(const QString &folder)
    {
        const QString path = folder + "/arguments.txt";
        if (!QTest::qWaitFor([&path] { return QFile::exists(path); }, ConverterLimitMs)) {
            return {};
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        lines.removeLast();
        return lines;
    }

    QTemporaryDir dir;
    QString programFolder = dir.filePath("program folder");
    QString pathFolder = dir.filePath("bin");
    QByteArray savedPath = qgetenv("PATH");
};

TEST_F(ConverterLauncherTest, PassesTheOptionsAndThePathWithBlanksAsOneArgument)
{
    installStandIn(pathFolder);
    const QString bitmap = dir.filePath("my shots/orvanta_04102015.bmp");

    ASSERT_TRUE(StartConverter(programFolder, bitmap));
    EXPECT_EQ(recordedArguments(pathFolder),
              (QStringList{"-out", "png", "-transpcolor", "240", "240", "240", "-colors", "256",
                           "-quiet", "-D", bitmap}));
}

TEST_F(ConverterLauncherTest, LooksBesideTheProgramFirstThenOnTheSearchPath)
{
    struct Case
    {
        const char *name;
        bool besideProgram;
        bool onSearchPath;
        QString expected;
    };
    const Case cases[] = {
        {"beside the program only", true, false, programFolder + "/nconvert"},
        {"both: the one beside the program", true, true, programFolder + "/nconvert"},
        {"on the search path only", false, true, pathFolder + "/nconvert"},
        {"nowhere", false, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(programFolder + "/nconvert");
        QFile::remove(pathFolder + "/nconvert");
        if (c.besideProgram) {
            installStandIn(programFolder);
        }
        if (c.onSearchPath) {
            installStandIn(pathFolder);
        }
        EXPECT_EQ(FindConverter(programFolder), c.expected);
    }

    installStandIn(programFolder);
    installStandIn(pathFolder);
    ASSERT_TRUE(StartConverter(programFolder, "/tmp/a.bmp"));
    EXPECT_EQ(recordedArguments(programFolder).value(10), "/tmp/a.bmp");
    EXPECT_FALSE(QFile::exists(pathFolder + "/arguments.txt"));
}

TEST_F(ConverterLauncherTest, NoneOrOneThatCannotRunIsAFailedStart)
{
    EXPECT_FALSE(StartConverter(programFolder, "/tmp/a.bmp"));

    // Found and executable, but its interpreter does not exist.
    QFile script(programFolder + "/nconvert");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/nonexistent/interpreter\n");
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner | QFile::ExeUser);
    EXPECT_FALSE(StartConverter(programFolder, "/tmp/a.bmp"));
}

} // namespace
} // namespace orvanta
