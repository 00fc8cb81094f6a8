#pragma once

// conf.ini: the screenshot prefix (IMAGE_PATH) and whether the screenshot
// button is shown (SCREENSHOT). Read once at start; every failure is silent
// and leaves what was set so far.
//
// A line is a comment when its first character is "#", ignored when empty or
// without "=", otherwise a setting: the key before the first "=", the value
// after it, both trimmed of blanks (spaces, not tabs) at their ends. Keys and
// the SCREENSHOT value compare in capitals; the IMAGE_PATH value keeps its
// case, as folder names on most file systems depend on it. A line holding a
// NUL character matches no key. The last occurrence of a key wins.

#include <QString>
#include <QStringList>
#include <optional>

namespace orvanta {

struct ConfigSettings
{
    QString imagePath;                     // ImagePath: prefix of screenshot file names
    std::optional<bool> screenshotVisible; // nothing: the layout's state (shown)

    friend bool operator==(const ConfigSettings &, const ConfigSettings &) = default;
};

// Applies one line, given without its line end.
ConfigSettings ApplyConfigLine(ConfigSettings settings, const QString &line);

// Applies the lines in order.
ConfigSettings ApplyConfigLines(ConfigSettings settings, const QStringList &lines);

// Reads the file at configPath over defaults. Only a regular file is opened,
// so a folder, a pipe or a device named conf.ini gives the defaults without
// waiting. CR LF and a lone LF end a line. Lines longer than
// MaxConfigLineBytes are passed over (a cut path would name the wrong folder),
// and reading stops after MaxConfigFileBytes or at the first failing read,
// keeping what was read.
ConfigSettings ReadConfigSettings(const QString &configPath, const ConfigSettings &defaults);

inline constexpr qsizetype MaxConfigLineBytes = qsizetype{64} * 1024;
inline constexpr qint64 MaxConfigFileBytes = qint64{1024} * 1024;

} // namespace orvanta
