/*
 * Turns file bytes into settings in three steps: ReadConfigSettings reads chunks, LineBuffer joins
 * the pieces of each line, and ApplyConfigLine returns the settings with that line applied.
 * Starting from the defaults means that whatever no line sets keeps its default. Bytes are decoded
 * only once a line is whole, so a multi-byte character split between two chunks survives.
 */
#include "output/config_file.h"

#include <QFile>
#include <QFileInfo>

namespace orvanta {
namespace {

QString TrimBlanks(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ') {
        ++first;
    }
    while (last > first && text.at(last - 1) == u' ') {
        --last;
    }
    return text.sliced(first, last - first).toString();
}

// Collects the bytes of one line across reads, keeping at most the cap.
struct LineBuffer
{
    QByteArray bytes;
    bool tooLong = false;

    void append(QByteArrayView piece)
    {
        // Once over the cap, the line stays dropped until finishLine resets the buffer; without
        // the flag its tail would be taken for a line. A CR counts towards the cap, the LF does
        // not.
        if (tooLong || bytes.size() + piece.size() > MaxConfigLineBytes) {
            tooLong = true;
            bytes.clear();
            return;
        }
        bytes += piece;
    }
};

} // namespace

ConfigSettings ApplyConfigLine(ConfigSettings settings, const QString &line)
{
    // A NUL is no part of any key or path: such a line is stray bytes.
    if (line.isEmpty() || line.front() == u'#' || line.contains(QChar(u'\0'))) {
        return settings;
    }
    // Only the first "=" splits, so IMAGE_PATH=a=b gives the value a=b.
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0) {
        return settings;
    }
    const QString key = TrimBlanks(QStringView(line).first(equals)).toUpper();
    const QString value = TrimBlanks(QStringView(line).sliced(equals + 1));
    if (key == u"IMAGE_PATH") {
        settings.imagePath = value;
    } else if (key == u"SCREENSHOT") {
        // Any value but YES, even an empty one, sets false rather than leaving the setting as it
        // was.
        settings.screenshotVisible = value.toUpper() == u"YES";
    }
    return settings;
}

ConfigSettings ApplyConfigLines(ConfigSettings settings, const QStringList &lines)
{
    for (const QString &line : lines) {
        settings = ApplyConfigLine(std::move(settings), line);
    }
    return settings;
}

ConfigSettings ReadConfigSettings(const QString &configPath, const ConfigSettings &defaults)
{
    if (!QFileInfo(configPath).isFile()) {
        return defaults;
    }
    QFile file(configPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return defaults;
    }

    ConfigSettings settings = defaults;
    LineBuffer line;
    const auto finishLine = [&settings, &line] {
        QByteArrayView bytes = line.bytes;
        // Checked on the joined line, because the CR and its LF may arrive in different chunks.
        if (bytes.endsWith('\r')) {
            bytes.chop(1);
        }
        if (!line.tooLong) {
            settings = ApplyConfigLine(std::move(settings), QString::fromLocal8Bit(bytes));
        }
        // Needed after a dropped line too, as it clears tooLong for the next one.
        line = {};
    };

    constexpr qint64 ChunkBytes = qint64{16} * 1024;
    qint64 total = 0;
    // Set only when a read returns nothing. A file of exactly MaxConfigFileBytes leaves the loop
    // by the cap instead, so its unterminated last line is not applied.
    bool ended = false;
    while (total < MaxConfigFileBytes) {
        const QByteArray chunk = file.read(ChunkBytes);
        if (chunk.isEmpty()) {
            ended = true; // end of file or a failing read
            break;
        }
        total += chunk.size();
        QByteArrayView rest = chunk;
        for (qsizetype end = rest.indexOf('\n'); end >= 0; end = rest.indexOf('\n')) {
            line.append(rest.first(end));
            finishLine();
            rest = rest.sliced(end + 1);
        }
        // The unfinished end of this chunk waits here for the next one.
        line.append(rest);
    }
    // A last line without a line end counts, but not one cut off by the cap.
    if (ended && !line.bytes.isEmpty()) {
        finishLine();
    }
    return settings;
}

} // namespace orvanta
