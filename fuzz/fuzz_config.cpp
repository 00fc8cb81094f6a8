// Any conf.ini content: reading never crashes, and a file without a setting
// line leaves the defaults.
#include "output/config_file.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // One folder serves all runs in the process; truncating the file on open keeps an earlier
    // input from leaking into this one.
    static QTemporaryDir dir;
    const QString path = dir.filePath("conf.ini");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::abort();
    }
    const QByteArray content(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    file.write(content);
    file.close();

    const orvanta::ConfigSettings defaults{"/program/", std::nullopt};
    const orvanta::ConfigSettings read = orvanta::ReadConfigSettings(path, defaults);
    // The reverse does not hold: content with a "=" may still leave the defaults, as in a comment
    // line.
    if (!content.contains('=') && !(read == defaults)) {
        std::abort();
    }
    if (read.imagePath.contains('\n')) {
        std::abort();
    }
    // Bypasses the file reader, so lines reach the parser without its length cap and with any CR
    // still attached.
    const QStringList lines = QString::fromUtf8(content).split('\n');
    (void)orvanta::ApplyConfigLines(defaults, lines);
    return 0;
}
