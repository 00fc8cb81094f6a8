/*
 * Launches the external converter in three steps: look the program up, build its argument list,
 * and start it detached with its three standard streams on the null device. No state is kept, so
 * each call searches again.
 */
#include "output/converter_launcher.h"

#include <QProcess>
#include <QStandardPaths>

namespace orvanta {

QStringList ConverterArguments(const QString &bitmapPath)
{
    return {QStringLiteral("-out"),
            QStringLiteral("png"),
            QStringLiteral("-transpcolor"),
            QStringLiteral("240"),
            QStringLiteral("240"),
            QStringLiteral("240"),
            QStringLiteral("-colors"),
            QStringLiteral("256"),
            QStringLiteral("-quiet"),
            QStringLiteral("-D"),
            bitmapPath};
}

QString FindConverter(const QString &programFolder)
{
    const QString name = QString::fromLatin1(ConverterProgram);
    // The folder list limits this search to that folder; the second search, without a list, goes
    // through PATH.
    const QString beside = QStandardPaths::findExecutable(name, {programFolder});
    return beside.isEmpty() ? QStandardPaths::findExecutable(name) : beside;
}

bool StartConverter(const QString &programFolder, const QString &bitmapPath)
{
    const QString program = FindConverter(programFolder);
    if (program.isEmpty()) {
        return false;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(ConverterArguments(bitmapPath));
    // Nobody reads the converter's output or feeds its input.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // A detached process outlives the local QProcess object, which is destroyed on return.
    return process.startDetached();
}

} // namespace orvanta
