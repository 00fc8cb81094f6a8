#pragma once

// Paths beside the program, joined with the platform's separator. The folder
// is QCoreApplication::applicationDirPath(), passed in so tests can choose it.

#include <QString>

namespace orvanta {

// The default ImagePath: the folder followed by the separator.
QString DefaultImagePath(const QString &programFolder);

// ConfigPath: the folder, the separator and "conf.ini".
QString ConfigFilePath(const QString &programFolder);

// The text report: the folder, the separator and "orvanta_tlm.txt".
QString ReportFilePath(const QString &programFolder);

} // namespace orvanta
