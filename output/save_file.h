#pragma once

// Writing a whole file so that a failure never leaves a cut one: the content
// goes to a temporary file that replaces the old one only once it is complete.

#include "output/file_result.h"

#include <QString>
#include <functional>

class QIODevice;

namespace orvanta {

// Writes the content to the device; returns why it failed, empty on success.
using ContentWriter = std::function<QString(QIODevice &device)>;

// Writes path through a QSaveFile. On any failure the previous file stays as
// it was and the reason is returned.
FileResult SaveWholeFile(const QString &path, const ContentWriter &writeContent);

} // namespace orvanta
