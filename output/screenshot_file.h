#pragma once

// The screenshot bitmap: its name, its writing, and the status texts of the
// export and of the start of its conversion to PNG.

#include "output/file_result.h"

#include <QDate>
#include <QImage>
#include <QString>

namespace orvanta {

// imagePath + "orvanta_" + DDMMYYYY + ".bmp"; imagePath is a plain prefix, no
// separator is added.
QString ScreenshotPath(const QString &imagePath, QDate date);

// The bitmap path with its final ".bmp" replaced by ".png"; folder names that
// contain "bmp" stay as they are.
QString PngPath(const QString &bitmapPath);

// Writes image as a BMP file at path, replacing a file of that name; on
// failure the previous file stays and the result says why.
FileResult SaveBitmap(const QImage &image, const QString &path);

// "<path> saved" or "<path> could not be saved: <reason>".
QString BitmapStatusText(const QString &bitmapPath, const FileResult &result);

// "<png path> converted and saved": the converter has been started.
QString ConvertedStatusText(const QString &bitmapPath);

} // namespace orvanta
