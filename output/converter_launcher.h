#pragma once

// Starts the image converter "nconvert" on a saved bitmap as a process of its
// own: the program neither waits for it nor watches it, so several may run at
// once and one started just before the program ends still finishes its PNG.

#include <QString>
#include <QStringList>

namespace orvanta {

inline constexpr char ConverterProgram[] = "nconvert";

// The converter's arguments: the options, then the bitmap path as one argument.
QStringList ConverterArguments(const QString &bitmapPath);

// The converter as the system's search for programs finds it: in the
// program's folder first, then on the search path. Empty when there is none.
QString FindConverter(const QString &programFolder);

// Starts the converter found, detached and without a shell. False when there
// is none or it could not be started; what it does once running is its own.
bool StartConverter(const QString &programFolder, const QString &bitmapPath);

} // namespace orvanta
