#include "opened_file.h"

#include "decoder/text_encoding.h"

#include <QFile>

namespace orvanta {

LogText ReadLogFile(const QString &path)
{
    LogText log;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        log.error = file.errorString();
        return log;
    }
    if (file.size() > MaximumLogBytes) {
        log.error =
            QStringLiteral("larger than %1 MB, too large for the window").arg(MaximumLogMegabytes);
        return log;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        log.error = file.errorString();
        return log;
    }
    log.utf8 =
        TextToUtf8(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return log;
}

QString OpenedStatusText(const QString &name, std::size_t frames, std::size_t held,
                         const QLocale &locale)
{
    // Grouped even where the locale leaves it out by default (C).
    QLocale grouped = locale;
    grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    const auto number = [&grouped](std::size_t n) {
        return grouped.toString(static_cast<qulonglong>(n));
    };
    if (held < frames) {
        return QStringLiteral("%1: %2 of %3 frames held").arg(name, number(held), number(frames));
    }
    return QStringLiteral("%1: %2 %3")
        .arg(name, number(frames),
             frames == 1 ? QStringLiteral("frame") : QStringLiteral("frames"));
}

QString UnreadableStatusText(const QString &name, const QString &reason)
{
    return QStringLiteral("%1: could not be read: %2").arg(name, reason);
}

QString CancelledStatusText(const QString &name)
{
    return QStringLiteral("%1: decoding cancelled").arg(name);
}

} // namespace orvanta
