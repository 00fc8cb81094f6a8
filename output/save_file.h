#pragma once

// Writing a whole file so that a failure never leaves a cut one: the content
// goes to a temporary file that replaces the old one only once it is complete.
// A folder that refuses new files (read-only, immutable) may still hold a
// writable file; that one is emptied and rewritten in place instead.

#include "output/file_result.h"

#include <QString>
#include <functional>

class QIODevice;

namespace orvanta {

// Writes the content to the device; returns why it failed, empty on success.
using ContentWriter = std::function<QString(QIODevice &device)>;

// Writes path through a QSaveFile, or in place when the folder takes no new
// file or lets none replace the old one but the old one is a writable file.
// On failure the reason is returned; the previous file stays as it was,
// except after a failure part-way through a rewrite in place.
FileResult SaveWholeFile(const QString &path, const ContentWriter &writeContent);

} // namespace orvanta
