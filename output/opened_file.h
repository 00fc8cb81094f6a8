#pragma once

// Opening a file in the window: a text log read into UTF-8 whatever its
// encoding, under a limit counted on the bytes read, and the status line's
// words for what an opening gave.

#include "decoder/frame_lines.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <string>

namespace orvanta {

// More than any beacon log; the window keeps the whole text in its paste
// box, and orvanta-decode reads logs of any size.
inline constexpr qint64 MaximumLogMegabytes = 64;
inline constexpr qint64 MaximumLogBytes = MaximumLogMegabytes * 1024 * 1024;

// What an opening put together: the text, and why it ended early.
struct OpenedText
{
    // As UTF-8 (see decoder/text_encoding.h). A recording that could not be
    // read to its end keeps the lines decoded before; a log keeps nothing.
    std::string utf8;
    QString error; // why it could not be read (to its end); empty when read
    bool cancelled = false;
};

// After every block read: the share read, 0 to 1, or a negative number when
// the length is unknown. False cancels the reading.
using ReadProgress = std::function<bool(double fraction)>;

// Why the file is not opened at all, or nothing: only a regular file is read,
// since a device or a pipe may never end or block until a writer comes (a
// missing file is left to the opening, which names the system's reason).
QString RefusalToOpen(const QString &path);

// The whole log, refused as above, or when its first kilobytes are no text
// (decoder/text_encoding.h LooksLikeText), or once more than MaximumLogBytes
// have been read, whatever size the file reports.
OpenedText ReadLogFile(const QString &path, const ReadProgress &progress = {});

// "<name>: 8 frames", "<name>: 1 frame", or "<name>: 100 of 1,234 frames
// held" when the text holds more frames than the store; then ", 1 line not a
// frame" for lines that begin like a frame but are not one. Numbers grouped
// by the locale.
QString OpenedStatusText(const QString &name, FrameLineCount lines, std::size_t held,
                         const QLocale &locale);
// "<opened>; <reason>": what a recording gave up to a failure, and the failure.
QString PartlyReadStatusText(const QString &opened, const QString &reason);
// "<name>: could not be read: <reason>"
QString UnreadableStatusText(const QString &name, const QString &reason);
// "<name>: decoding cancelled"
QString CancelledStatusText(const QString &name);
// "<status>; not opened: b.txt, c.txt": the window opens one file at a time,
// and says which of those handed to it it left.
QString WithUnopenedText(const QString &status, const QStringList &unopened);

} // namespace orvanta
