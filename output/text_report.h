#pragma once

// The text report "orvanta_tlm.txt": a copy of what the window shows. The
// window reads its controls into ReportRow values; the lines are built here
// and written in the system's 8-bit encoding with CR LF line ends.

#include "decoder/field_table.h"
#include "output/file_result.h"

#include <QString>
#include <QStringList>
#include <array>

namespace orvanta {

inline constexpr char ProgramTitle[] = "Orvanta";
inline constexpr int ReportLineCount = 29;

// One parameter as the window shows it: option caption, value box text, unit
// label caption.
struct ReportRow
{
    QString caption;
    QString value;
    QString unit;
};

// text followed by blanks up to width characters (code points); never cuts,
// and a width of 0 or less gives text unchanged.
QString PadRight(const QString &text, int width);

// The 29 report lines, without line ends: title, 56 "=", empty, lineText,
// empty, then 24 rows of two parameters each.
QStringList ReportLines(const QString &lineText, const std::array<ReportRow, ParameterCount> &rows);

// Writes every line followed by CR LF, encoded to the system's 8-bit encoding,
// no byte-order mark. Through a save file: on failure the previous report
// stays as it was.
FileResult WriteReportFile(const QString &path, const QStringList &lines);

// "<path> has been written" or "<path> could not be written: <reason>", the
// path in the platform's separators.
QString ReportStatusText(const QString &path, const FileResult &result);

} // namespace orvanta
