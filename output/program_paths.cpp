#include "output/program_paths.h"

#include <QDir>

namespace orvanta {

QString DefaultImagePath(const QString &programFolder)
{
    return QDir::toNativeSeparators(programFolder) + QDir::separator();
}

QString ConfigFilePath(const QString &programFolder)
{
    return DefaultImagePath(programFolder) + QStringLiteral("conf.ini");
}

QString ReportFilePath(const QString &programFolder)
{
    return DefaultImagePath(programFolder) + QStringLiteral("orvanta_tlm.txt");
}

} // namespace orvanta
