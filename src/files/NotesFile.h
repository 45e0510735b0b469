#pragma once

#include <QString>

namespace kavro {

// The largest notes file: field notes typed during a lesson stay far below it. The reader
// refuses a larger one; the writer refuses to write one, so that every notes file it
// writes can be opened again.
constexpr qint64 kMaxNotesFileBytes = 16 * 1024 * 1024;

// The notes file (".nte"): the whole field-note text followed by CR LF, written
// atomically (FileError; also, before anything is written, for a file that would be
// larger than kMaxNotesFileBytes, the earlier file kept).
void WriteNotesFile(const QString& path, const QString& text);

// The lines of a notes file joined by CR LF, without a final CR LF. Reading stops at the
// end or at the first read error and keeps what was read; a file that is not there gives
// the empty text. A file that is there but cannot be read is refused with FileError, and
// one larger than kMaxNotesFileBytes with FileTooLargeError: shown empty or in part as the
// notes, it would be replaced by that when saved.
QString ReadNotesFile(const QString& path);
// The text of a notes file's bytes, read the same way.
QString ParseNotesFile(const QByteArray& bytes);

} // namespace kavro
