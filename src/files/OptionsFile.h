#pragma once

#include <QByteArray>
#include <QString>

namespace kavro {

// The "options" file beside the program: one line, the data folder.

// The first line of the file's bytes; empty for an empty file.
QString ParseOptionsFile(const QByteArray& bytes);
// The same for the file itself; FileError when it cannot be read.
QString ReadOptionsFile(const QString& path);
// Replaces the file with the folder as its one line (FileError, the old file kept).
void WriteOptionsFile(const QString& path, const QString& folder);

} // namespace kavro
