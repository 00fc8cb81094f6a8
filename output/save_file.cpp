#include "output/save_file.h"

#include <QSaveFile>

namespace orvanta {

FileResult SaveWholeFile(const QString &path, const ContentWriter &writeContent)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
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
        return FileResult::failure(file.errorString());
    }
    return FileResult::success();
}

} // namespace orvanta
