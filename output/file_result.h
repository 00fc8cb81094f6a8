#pragma once

// The outcome of writing a file, as a value: the window turns it into words.

#include <QString>

namespace orvanta {

struct FileResult
{
    bool ok = false;
    QString reason; // why the file could not be written; empty when ok

    static FileResult success() { return {true, {}}; }
    static FileResult failure(const QString &why)
    {
        return {false, why.isEmpty() ? QStringLiteral("unknown error") : why};
    }
    friend bool operator==(const FileResult &, const FileResult &) = default;
};

} // namespace orvanta
