#pragma once

// Opening a file in the window: a text log read whole into UTF-8 whatever its
// encoding, and the status line's words for what an opening gave.

#include <QLocale>
#include <QString>
#include <cstddef>
#include <string>

namespace orvanta {

// More than any beacon log; the window keeps the whole text in its paste
// box, and orvanta-decode reads logs of any size.
inline constexpr qint64 MaximumLogMegabytes = 64;
inline constexpr qint64 MaximumLogBytes = MaximumLogMegabytes * 1024 * 1024;

struct LogText
{
    std::string utf8; // the text, as UTF-8 (see decoder/text_encoding.h)
    QString error;    // why it could not be read; empty when read
};

LogText ReadLogFile(const QString &path);

// "<name>: 8 frames", "<name>: 1 frame", or "<name>: 100 of 1,234 frames
// held" when the text holds more frames than the store; numbers grouped by
// the locale.
QString OpenedStatusText(const QString &name, std::size_t frames, std::size_t held,
                         const QLocale &locale);
// "<name>: could not be read: <reason>"
QString UnreadableStatusText(const QString &name, const QString &reason);
// "<name>: decoding cancelled"
QString CancelledStatusText(const QString &name);

} // namespace orvanta
