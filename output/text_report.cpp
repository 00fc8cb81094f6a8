/*
 * Lays the window's values out as fixed-width lines and writes them to a file. ReportLines pads
 * each pair of rows into one line through PadRight; WriteReportFile encodes all lines into memory
 * first, so the callback it hands to SaveWholeFile can write the same bytes again for a rewrite in
 * place.
 */
#include "output/text_report.h"

#include "output/save_file.h"

#include <QDir>
#include <QStringEncoder>

namespace orvanta {
namespace {

constexpr int RuleLength = 56;
constexpr QLatin1String Separator(" |  ");

// Column widths of the two halves of a parameter row; the last unit piece is
// narrower than the first.
constexpr int CaptionWidth = 32;
constexpr int ValueWidth = 10;
constexpr int LeftUnitWidth = 10;
constexpr int RightUnitWidth = 8;

// Characters outside the basic plane take two UTF-16 units but count as one; a lone surrogate also
// counts as one.
qsizetype CodePointCount(const QString &text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pairStart =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        if (pairStart) {
            ++i;
        }
        ++count;
    }
    return count;
}

// A row is 32 + 10 + 10 characters, 4 for the separator, then 32 + 10 + 8: 106 in all, more when a
// text is longer than its column.
QString ParameterRow(const ReportRow &left, const ReportRow &right)
{
    return PadRight(left.caption, CaptionWidth) + PadRight(left.value, ValueWidth) +
           PadRight(left.unit, LeftUnitWidth) + Separator + PadRight(right.caption, CaptionWidth) +
           PadRight(right.value, ValueWidth) + PadRight(right.unit, RightUnitWidth);
}

} // namespace

QString PadRight(const QString &text, int width)
{
    const qsizetype missing = width - CodePointCount(text);
    if (missing <= 0) {
        return text;
    }
    return text + QString(missing, u' ');
}

QStringList ReportLines(const QString &lineText, const std::array<ReportRow, ParameterCount> &rows)
{
    QStringList lines;
    lines.reserve(ReportLineCount);
    lines << QString::fromLatin1(ProgramTitle) << QString(RuleLength, u'=') << QString() << lineText
          << QString();
    // Each pass reads rows[i + 1] too, so ParameterCount must be even.
    for (std::size_t i = 0; i < rows.size(); i += 2) {
        lines << ParameterRow(rows[i], rows[i + 1]);
    }
    return lines;
}

FileResult WriteReportFile(const QString &path, const QStringList &lines)
{
    // Stateless: each line is encoded on its own, with nothing carried over from the line before.
    QStringEncoder toSystem(QStringConverter::System, QStringConverter::Flag::Stateless);
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += toSystem.encode(line);
        bytes += "\r\n";
    }

    return SaveWholeFile(path, [&bytes](QIODevice &device) {
        // A short write counts as a failure too, not just -1.
        return device.write(bytes) == bytes.size() ? QString() : device.errorString();
    });
}

QString ReportStatusText(const QString &path, const FileResult &result)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (result.ok) {
        return shown + QStringLiteral(" has been written");
    }
    return shown + QStringLiteral(" could not be written: ") + result.reason;
}

} // namespace orvanta
