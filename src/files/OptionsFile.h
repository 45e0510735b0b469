#pragma once

#include <QByteArray>
#include <QString>

namespace kavro {

// The "options" file beside the program: one line, the data folder.

// The largest "options" file read: "Path" writes one line of a folder's name.
constexpr qint64 kMaxOptionsFileBytes = 64 * 1024;

// The first line of the file's bytes, ended by CR LF, a lone CR or a lone LF (the line end
// of editors on Linux and of echo); empty for an empty file.
QString ParseOptionsFile(const QByteArray& bytes);
// The same for the file itself; FileError when it cannot be read, FileTooLargeError for
// more than kMaxOptionsFileBytes.
QString ReadOptionsFile(const QString& path);
// Replaces the file with the folder as its one line (FileError, the old file kept).
void WriteOptionsFile(const QString& path, const QString& folder);

} // namespace kavro
