#include "output/opened_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace orvanta {
namespace {

struct StatusCase
{
    std::size_t frames;
    std::size_t held;
    QLocale locale;
    QString expected;
};

TEST(OpenedStatusText, CountsFramesAndWhatTheStoreHolds)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const std::vector<StatusCase> cases = {
        {0, 0, english, "pass.ogg: 0 frames"},
        {1, 1, english, "pass.ogg: 1 frame"},
        {8, 8, english, "pass.ogg: 8 frames"},
        {100, 100, english, "pass.ogg: 100 frames"},
        {101, 100, english, "pass.ogg: 100 of 101 frames held"},
        {1234, 100, english, "pass.ogg: 100 of 1,234 frames held"},
        {1234, 100, QLocale::c(), "pass.ogg: 100 of 1,234 frames held"},
        {1234567, 100, QLocale(QLocale::German, QLocale::Germany),
         "pass.ogg: 100 of 1.234.567 frames held"},
    };
    for (const StatusCase &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(OpenedStatusText("pass.ogg", c.frames, c.held, c.locale), c.expected);
    }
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
    file.write(QByteArray("\xFF\xFE"
                          "B\0J\0\xFC\0\r\0\n\0",
                          12));
    file.close();
    const LogText log = ReadLogFile(path);
    EXPECT_EQ(log.error, "");
    EXPECT_EQ(log.utf8, "BJ\xC3\xBC\r\n");

    EXPECT_NE(ReadLogFile(dir.filePath("missing.txt")).error, "");
    ASSERT_TRUE(file.resize(MaximumLogBytes + 1));
    EXPECT_EQ(ReadLogFile(path).error, "larger than 64 MB, too large for the window");
}

} // namespace
} // namespace orvanta
