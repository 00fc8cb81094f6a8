/*
 * Reads a log block by block through one decoder into UTF-8 and words the outcome for the status
 * line. ReadLogFile first asks RefusalToOpen, then each block passes the text check (first block),
 * the size limit, the decoder and the progress callback, in that order. An early return carries an
 * error or the cancelled flag and drops the text decoded so far.
 */
#include "opened_file.h"

#include "decoder/text_encoding.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace orvanta {
namespace {

// A block of the log: large enough that reading costs nothing, small enough
// that a cancel and the progress follow at once.
constexpr qint64 BlockBytes = 1024 * 1024;

QString GroupedNumber(std::size_t n, const QLocale &locale)
{
    // Grouped even where the locale leaves it out by default (C).
    QLocale grouped = locale;
    // Just the omit flag is cleared, so the locale's other number options stay; 1234 becomes 1,234
    // in the C locale.
    grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouped.toString(static_cast<qulonglong>(n));
}

OpenedText Failed(const QString &error)
{
    OpenedText failed;
    failed.error = error;
    return failed;
}

} // namespace

QString RefusalToOpen(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isFile()) {
        return {};
    }
    return info.isDir() ? QStringLiteral("a folder, not a file")
                        : QStringLiteral("not a regular file (a device or a pipe)");
}

OpenedText ReadLogFile(const QString &path, const ReadProgress &progress)
{
    if (const QString refusal = RefusalToOpen(path); !refusal.isEmpty()) {
        return Failed(refusal);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Failed(file.errorString());
    }
    // Only for the progress: files such as those in /proc report nothing.
    const qint64 reported = file.size();
    OpenedText log;
    TextDecoder decoder;
    qint64 read = 0;
    for (;;) {
        const QByteArray block = file.read(BlockBytes);
        // An empty block means the end or a failed read; file.error() after the loop tells the two
        // apart.
        if (block.isEmpty()) {
            break;
        }
        const std::string_view bytes(block.constData(), static_cast<std::size_t>(block.size()));
        // Only the first block is judged. An empty file does not get here and yields empty text
        // without an error.
        if (read == 0 && !LooksLikeText(bytes)) {
            return Failed(QStringLiteral("neither a recording nor text"));
        }
        read += block.size();
        // Exactly 67,108,864 bytes still pass; one more fails, before the block is decoded.
        if (read > MaximumLogBytes) {
            return Failed(QStringLiteral("larger than %1 MB, too large for the window")
                              .arg(MaximumLogMegabytes));
        }
        decoder.push(bytes, log.utf8);
        // With 4 MiB reported, the first full block gives 0.25. A file that grows while being read
        // is held at 1.0.
        const double fraction =
            reported > 0 ? std::min(1.0, static_cast<double>(read) / static_cast<double>(reported))
                         : -1.0;
        if (progress && !progress(fraction)) {
            // A cancel leaves error empty, so callers must test cancelled as well.
            return {{}, {}, true};
        }
    }
    if (file.error() != QFileDevice::NoError) {
        return Failed(file.errorString());
    }
    decoder.finish(log.utf8);
    return log;
}

QString OpenedStatusText(const QString &name, FrameLineCount lines, std::size_t held,
                         const QLocale &locale)
{
    QString text;
    if (held < lines.frames) {
        // One arg() call fills all places in a single pass, so a %2 inside the file name stays as
        // it is.
        text = QStringLiteral("%1: %2 of %3 frames held")
                   .arg(name, GroupedNumber(held, locale), GroupedNumber(lines.frames, locale));
    } else {
        text = QStringLiteral("%1: %2 %3")
                   .arg(name, GroupedNumber(lines.frames, locale),
                        lines.frames == 1 ? QStringLiteral("frame") : QStringLiteral("frames"));
    }
    if (lines.notFrames > 0) {
        text += QStringLiteral(", %1 %2 not a frame")
                    .arg(GroupedNumber(lines.notFrames, locale),
                         lines.notFrames == 1 ? QStringLiteral("line") : QStringLiteral("lines"));
    }
    return text;
}

QString PartlyReadStatusText(const QString &opened, const QString &reason)
{
    return QStringLiteral("%1; %2").arg(opened, reason);
}

QString UnreadableStatusText(const QString &name, const QString &reason)
{
    return QStringLiteral("%1: could not be read: %2").arg(name, reason);
}

QString CancelledStatusText(const QString &name)
{
    return QStringLiteral("%1: decoding cancelled").arg(name);
}

QString WithUnopenedText(const QString &status, const QStringList &unopened)
{
    if (unopened.isEmpty()) {
        return status;
    }
    return QStringLiteral("%1; not opened: %2").arg(status, unopened.join(QStringLiteral(", ")));
}

} // namespace orvanta
