#pragma once

// Builds telemetry frame lines for the window tests: a 122-character line
// beginning with the call-sign prefix, zeros elsewhere, with hexadecimal
// field texts written at the positions the field table gives.

#include "decoder/field_table.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace orvanta::test {

// Field index and the hexadecimal text of exactly the field's length.
using FieldText = std::pair<int, std::string>;

inline QString MakeFrame(const std::vector<FieldText> &fields)
{
    std::string line = "BJ1SGXW2FTLMDE";
    line.resize(122, '0');
    for (const auto &[index, hex] : fields) {
        const FieldSpec &field = Fields[static_cast<std::size_t>(index)];
        line.replace(static_cast<std::size_t>(field.start - 1), hex.size(), hex);
    }
    return QString::fromStdString(line);
}

// A frame whose parameter 2 (a plain number) holds the given number, so that
// records and chart rows can be told apart.
inline QString NumberedFrame(int number)
{
    char hex[12]; // room for any int, though only two digits are meant
    std::snprintf(hex, sizeof hex, "%02X", number);
    return MakeFrame({{0, "AAAA"}, {2, hex}, {44, "6"}});
}

inline QString NumberedFrames(int count, const QString &separator = QStringLiteral("\r\n"))
{
    QStringList lines;
    for (int n = 1; n <= count; ++n) {
        lines << NumberedFrame(n);
    }
    return lines.join(separator);
}

} // namespace orvanta::test
