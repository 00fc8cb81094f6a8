#include "output/converter_launcher.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvanta {
namespace {

// Runs each test with a PATH of its own: a folder holding a stand-in
// nconvert, or nothing at all.
class ConverterLauncherTest : public testing::Test
{
  protected:
    QTemporaryDir dir;
    QByteArray savedPath = qgetenv("PATH");

    void TearDown() override { qputenv("PATH", savedPath); }

    QString argumentsFile() const { return dir.filePath("arguments.txt"); }

    // A stand-in converter that writes each argument on a line of its own,
    // then runs ending (by default a successful exit).
    void installStandIn(const QByteArray &ending = "exit 0")
    {
        const QString bin = dir.filePath("bin");
        ASSERT_TRUE(QDir().mkpath(bin));
        QFile script(bin + "/nconvert");
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                     argumentsFile().toUtf8() + "'\n" + ending + "\n");
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner | QFile::ExeUser);
        qputenv("PATH", bin.toUtf8() + ":/usr/bin:/bin");
    }

    QStringList recordedArguments() const
    {
        QFile file(argumentsFile());
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        lines.removeLast();
        return lines;
    }
};

TEST_F(ConverterLauncherTest, PassesTheOptionsAndThePathWithBlanksAsOneArgument)
{
    installStandIn();
    ConverterLauncher launcher;
    QSignalSpy succeeded(&launcher, &ConverterLauncher::conversionSucceeded);
    QSignalSpy failed(&launcher, &ConverterLauncher::conversionFailed);
    const QString bitmap = dir.filePath("my shots/orvanta_04102015.bmp");

    ASSERT_TRUE(launcher.start(bitmap));
    ASSERT_TRUE(succeeded.wait(10000));
    EXPECT_EQ(succeeded.takeFirst().at(0).toString(), bitmap);
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_EQ(recordedArguments(), (QStringList{"-out", "png", "-transpcolor", "240", "240", "240",
                                                "-colors", "256", "-quiet", "-D", bitmap}));
}

TEST_F(ConverterLauncherTest, ReportsAFailingOrCrashingConverterAndLeavesNoProcessBehind)
{
    struct Case
    {
        const char *name;
        QByteArray ending;
    };
    const Case cases[] = {
        {"non-zero exit status", "exit 1"},
        {"crash", "kill -SEGV $$"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        installStandIn(c.ending);
        ConverterLauncher launcher;
        QSignalSpy failed(&launcher, &ConverterLauncher::conversionFailed);
        QSignalSpy succeeded(&launcher, &ConverterLauncher::conversionSucceeded);

        // Two at once, as two quick clicks start them.
        ASSERT_TRUE(launcher.start("/tmp/a.bmp"));
        ASSERT_TRUE(launcher.start("/tmp/b.bmp"));
        while (failed.size() < 2) {
            ASSERT_TRUE(failed.wait(10000));
        }
        QStringList paths{failed.at(0).at(0).toString(), failed.at(1).at(0).toString()};
        paths.sort();
        EXPECT_EQ(paths, (QStringList{"/tmp/a.bmp", "/tmp/b.bmp"}));
        EXPECT_TRUE(succeeded.isEmpty());

        EXPECT_EQ(launcher.runningCount(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(launcher.findChildren<QObject *>().isEmpty());
    }
}

TEST_F(ConverterLauncherTest, NoConverterOnThePathCannotStart)
{
    qputenv("PATH", dir.path().toUtf8());
    ConverterLauncher launcher;
    QSignalSpy failed(&launcher, &ConverterLauncher::conversionFailed);
    EXPECT_FALSE(launcher.start("/tmp/a.bmp"));
    EXPECT_EQ(launcher.runningCount(), 0);
    EXPECT_TRUE(failed.isEmpty());
}

} // namespace
} // namespace orvanta
