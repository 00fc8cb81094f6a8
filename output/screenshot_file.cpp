/*
 * Names the day's screenshot, writes it as a BMP through SaveWholeFile and words the results; the
 * PNG name is derived from the bitmap's.
 */
#include "output/screenshot_file.h"

#include "output/save_file.h"

#include <QDir>
#include <QImageWriter>

namespace orvanta {
namespace {

constexpr QLatin1String BitmapExtension(".bmp");
constexpr QLatin1String PngExtension(".png");

QString Shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// The name holds the date but no time, so a second screenshot on the same day with the same prefix
// gets the same path.
QString ScreenshotPath(const QString &imagePath, QDate date)
{
    return imagePath + QStringLiteral("orvanta_") + date.toString(QStringLiteral("ddMMyyyy")) +
           BitmapExtension;
}

QString PngPath(const QString &bitmapPath)
{
    QString png = bitmapPath;
    // The match is case-sensitive: a.bmp gives a.png, a.BMP gives a.BMP.png.
    if (png.endsWith(BitmapExtension)) {
        png.chop(BitmapExtension.size());
    }
    return png + PngExtension;
}

FileResult SaveBitmap(const QImage &image, const QString &path)
{
    return SaveWholeFile(path, [&image](QIODevice &device) {
        // SaveWholeFile may call this twice, the second time for a rewrite in place, so each call
        // makes a new writer.
        QImageWriter writer(&device, "bmp");
        return writer.write(image) ? QString() : writer.errorString();
    });
}

QString BitmapStatusText(const QString &bitmapPath, const FileResult &result)
{
    if (result.ok) {
        return Shown(bitmapPath) + QStringLiteral(" saved");
    }
    return Shown(bitmapPath) + QStringLiteral(" could not be saved: ") + result.reason;
}

QString ConvertedStatusText(const QString &bitmapPath)
{
    return Shown(PngPath(bitmapPath)) + QStringLiteral(" converted and saved");
}

} // namespace orvanta
