/*
 * Checks how screenshot paths and status texts are built and how images are written as BMP files.
 * The plain tests compare returned strings and touch no disk. The fixture tests write into a
 * temporary folder that goes away with the test, and read the outcome from the returned
 * FileResult: ok on success, a non-empty reason on failure.
 */
#include "output/screenshot_file.h"

#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvanta {
namespace {

// Day 4 and month 10 differ, so 04102015 in a name proves day before month and a zero-padded day.
const QDate FourthOctober2015(2015, 10, 4);

TEST(ScreenshotPath, PrefixDateAndExtension)
{
    struct Case
    {
        const char *name;
        QString imagePath;
        QDate date;
        QString expected;
    };
    const Case cases[] = {
        {"folder with separator", "/opt/orvanta/", FourthOctober2015,
         "/opt/orvanta/orvanta_04102015.bmp"},
        {"prefix without separator joins the name", "/srv/shots", FourthOctober2015,
         "/srv/shotsorvanta_04102015.bmp"},
        {"empty prefix", "", QDate(2024, 12, 31), "orvanta_31122024.bmp"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScreenshotPath(c.imagePath, c.date), c.expected);
    }
}

TEST(PngPath, ReplacesOnlyTheFinalExtension)
{
    // The folder is called shots.bmp as well, so replacing every ".bmp" in the path would fail
    // here.
    EXPECT_EQ(PngPath("/home/bmp/shots.bmp/orvanta_04102015.bmp"),
              "/home/bmp/shots.bmp/orvanta_04102015.png");
    EXPECT_EQ(PngPath("orvanta_04102015.bmp"), "orvanta_04102015.png");
}

TEST(ScreenshotStatusTexts, NameTheFileAndTheOutcome)
{
    const QString bitmap = "/home/bmp/orvanta_04102015.bmp";
    const QString shownBitmap = QDir::toNativeSeparators(bitmap);
    const QString shownPng = QDir::toNativeSeparators("/home/bmp/orvanta_04102015.png");
    EXPECT_EQ(BitmapStatusText(bitmap, FileResult::success()), shownBitmap + " saved");
    EXPECT_EQ(BitmapStatusText(bitmap, FileResult::failure("No such file or directory")),
              shownBitmap + " could not be saved: No such file or directory");
    EXPECT_EQ(ConvertedStatusText(bitmap), shownPng + " converted and saved");
}

class SaveBitmapTest : public testing::Test
{
  protected:
    QTemporaryDir dir;
    QImage picture{760, 726, QImage::Format_RGB32};

    // A QImage made from a size alone has uninitialised pixels, so they are set before a test
    // saves it.
    void SetUp() override { picture.fill(QColor(240, 240, 240)); }
};

TEST_F(SaveBitmapTest, WritesABmpOfTheImageSizeReplacingAnOldOne)
{
    const QString path = ScreenshotPath(dir.path() + "/", FourthOctober2015);
    // The 10 by 10 file goes first, so a size of 760 by 726 read back below can only come from the
    // second save.
    ASSERT_TRUE(SaveBitmap(QImage(10, 10, QImage::Format_RGB32), path).ok);

    const FileResult result = SaveBitmap(picture, path);
    ASSERT_TRUE(result.ok) << result.reason.toStdString();
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), "bmp");
    EXPECT_EQ(reader.size(), picture.size());
}

TEST_F(SaveBitmapTest, MissingFolderFailsWithAReason)
{
    const QString path = ScreenshotPath(dir.filePath("missing") + "/", FourthOctober2015);
    const FileResult result = SaveBitmap(picture, path);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.reason.isEmpty());
    // A failed save must neither create the folder nor leave a file.
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(SaveBitmapTest, EmptyImageFailsWithAReason)
{
    // The folder exists here, so the null image is the only reason to fail.
    const FileResult result = SaveBitmap(QImage(), dir.filePath("orvanta_04102015.bmp"));
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.reason.isEmpty());
}

} // namespace
} // namespace orvanta
