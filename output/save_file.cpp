#include "output/save_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace orvanta {
namespace {

// Writes the content into a temporary file that replaces the old one once
// complete. folderRefused tells that the folder took no temporary file or
// would not let it replace the old one, as opposed to a failing write.
FileResult ReplaceWhole(const QString &path, const ContentWriter &writeContent, bool &folderRefused)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        folderRefused = true;
        return FileResult::failure(file.errorString());
    }
    QString reason = writeContent(file);
    // Qt 6.4's commit() can miss a failure of its final flush (a full disk, a
    // size limit) and replace the old file with a cut one: flush first.
    if (reason.isEmpty() && !file.flush()) {
        reason = file.errorString();
    }
    if (!reason.isEmpty()) {
        file.cancelWriting();
        return FileResult::failure(reason);
    }
    if (!file.commit()) {
        folderRefused = true;
        return FileResult::failure(file.errorString());
    }
    return FileResult::success();
}

// Empties the existing file and writes the content into it. A failure part-way
// leaves a cut file, so this is only for a folder that allows nothing else.
FileResult RewriteInPlace(const QString &path, const ContentWriter &writeContent)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::ExistingOnly)) {
        return FileResult::failure(file.errorString());
    }
    QString reason = writeContent(file);
    if (reason.isEmpty() && !file.flush()) {
        reason = file.errorString();
    }
    file.close();
    if (reason.isEmpty() && file.error() != QFileDevice::NoError) {
        reason = file.errorString();
    }
    return reason.isEmpty() ? FileResult::success() : FileResult::failure(reason);
}

} // namespace

FileResult SaveWholeFile(const QString &path, const ContentWriter &writeContent)
{
    bool folderRefused = false;
    FileResult whole = ReplaceWhole(path, writeContent, folderRefused);
    if (whole.ok || !folderRefused || !QFileInfo(path).isFile()) {
        return whole;
    }
    return RewriteInPlace(path, writeContent);
}

} // namespace orvanta
