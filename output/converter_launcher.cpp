#include "output/converter_launcher.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>

namespace orvanta {
namespace {

constexpr int ExitGraceMilliseconds = 5000;

} // namespace

ConverterLauncher::ConverterLauncher(QObject *parent) : QObject(parent) {}

ConverterLauncher::~ConverterLauncher()
{
    // A conversion started just before the program ends should still produce
    // its PNG, but a hanging converter must not hold the program for long.
    const QDeadlineTimer deadline(ExitGraceMilliseconds);
    for (QProcess *process : findChildren<QProcess *>(Qt::FindDirectChildrenOnly)) {
        process->disconnect(this);
        if (process->state() != QProcess::NotRunning) {
            process->waitForFinished(static_cast<int>(deadline.remainingTime()));
        }
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished();
        }
    }
}

QStringList ConverterLauncher::arguments(const QString &bitmapPath)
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

bool ConverterLauncher::start(const QString &bitmapPath)
{
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(ConverterProgram));
    if (program.isEmpty()) {
        return false;
    }

    auto *process = new QProcess(this);
    process->setProgram(program);
    process->setArguments(arguments(bitmapPath));
    // Nobody reads the converter's output; unread pipes could stall it.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());

    connect(process, &QProcess::finished, this,
            [this, process, bitmapPath](int exitCode, QProcess::ExitStatus status) {
                if (status == QProcess::NormalExit && exitCode == 0) {
                    emit conversionSucceeded(bitmapPath);
                } else {
                    emit conversionFailed(bitmapPath);
                }
                process->deleteLater();
            });
    connect(process, &QProcess::errorOccurred, this,
            [this, process, bitmapPath](QProcess::ProcessError error) {
                // Other errors are followed by finished; a failed start is not.
                if (error == QProcess::FailedToStart) {
                    emit conversionFailed(bitmapPath);
                    process->deleteLater();
                }
            });
    process->start(QIODevice::NotOpen);
    return true;
}

int ConverterLauncher::runningCount() const
{
    int running = 0;
    for (const QProcess *process : findChildren<QProcess *>(Qt::FindDirectChildrenOnly)) {
        if (process->state() != QProcess::NotRunning) {
            ++running;
        }
    }
    return running;
}

} // namespace orvanta
