#pragma once

#include "FieldValue.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace kavro {

// Collects whole lines (Windows-1252, CR LF) and writes them in one piece. save() goes
// through a temporary copy in the same folder that replaces the old file only once it is
// complete and on the disk, so a failure half way leaves the old file as it was.
class TextFileWriter {
public:
    void writeLine(QStringView line = {});
    // A text that must stay one line of the file, whatever was typed or pasted into it:
    // each run of CR and LF becomes one blank.
    void writeOneLine(QStringView text);
    // Text without a line end; the next writeLine() completes the line.
    void write(QStringView text);
    void write(QLatin1StringView ascii); // plain ASCII, copied as it is
    void write(char ascii);
    void endLine();
    // Bytes already in the code page, line ends included.
    void writeEncoded(const QByteArray& bytes) { m_bytes += bytes; }
    void reserve(qsizetype bytes) { m_bytes.reserve(bytes); }
    const QByteArray& bytes() const { return m_bytes; }

    // For a file that its readers take only up to `maxBytes`: throws FileError naming the
    // file, before anything is written, when the content is larger, so that no file is
    // written that the program then refuses to open. `kind` and `readers` go into the
    // reason: "the notes file would be 16777217 bytes long, more than the 16777216 bytes
    // (16 MiB) that "FIELDNOTES" reads; nothing was written".
    void refuseLargerThan(qint64 maxBytes, const QString& path, QStringView kind, QStringView readers) const;

    // Throws FileError naming the file and the system's reason; a copy that could not be
    // synced to the disk is a failed save. A link is followed: the file it names gets the
    // new content. First removes what saves of this same file killed at their last step
    // left beside it: regular files named "<name>.~", six letters or digits and ".tmp",
    // only for this one name; a save puts its copy under no other name.
    void save(const QString& path) const;

private:
    QByteArray m_bytes;
};

// A text file kept open for writing line by line (the audit log). Every line reaches the
// disk before writeLine() returns, so a crash or a power cut loses at most that line. A
// line that cannot be written whole (a full disk) is taken out again and reported with
// the system's reason, as is a line that could not be synced to the disk.
class LineStream {
public:
    enum class Mode { Truncate, Append };

    LineStream(const QString& path, Mode mode); // throws FileError
    ~LineStream();
    LineStream(const LineStream&) = delete;
    LineStream& operator=(const LineStream&) = delete;

    void writeLine(const QString& line = QString()); // throws FileError
    void close();
    bool isOpen() const;
    const QString& path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};

// The whole of a file, but never more than `maxBytes`: a larger file is refused with
// FileTooLargeError before it is read, by the size the system gives, and a file of no size
// (a device, a pipe) is read no further than one byte past the limit; the buffer it is read
// into is never larger than that. FileError, with the system's reason, when it cannot be
// opened or read, and for a folder.
QByteArray ReadWholeFile(const QString& path, qint64 maxBytes);

// Sequential reading of a Windows-1252 text file with the two primitives its readers use.
// A line ends at CR LF or a lone CR; a lone LF belongs to the text around it.
// The reader works on the file's bytes as they are (every delimiter is ASCII) and decodes
// only the fields and lines it hands out as text.
class TextFileReader {
public:
    // The file read with ReadWholeFile: FileError, FileTooLargeError.
    static TextFileReader fromFile(const QString& path, qint64 maxBytes);
    explicit TextFileReader(const QByteArray& bytes);

    // The next comma-separated field: ends at a comma or a line end, blanks around it are
    // dropped; a field that begins with a double quote runs to the next double quote of
    // its line and loses the quotes (without one it runs to the line's end, see
    // quoteLeftOpen()). Throws ReadPastEndError at the end of the file.
    QString readField();
    // The same as the file's own bytes (Cp1252.h), valid while the reader lives.
    QByteArrayView readFieldBytes();
    // A field as a number: the empty field is 0; any other non-numeric text throws
    // FileFormatError.
    double readNumber();
    qint16 readInt16(); // also throws FileFormatError outside -32768..32767
    float readSingle();
    // A field as number or text: an unquoted numeric field is a number, anything else text.
    FieldValue readValue();
    // The rest of the current line, blanks included. Throws ReadPastEndError at the end.
    QString readLine();
    // The same as the file's own bytes (Cp1252.h), valid while the reader lives: for a
    // reader that looks at a line before it decides what of it becomes text.
    QByteArrayView readLineBytes();

    bool atEnd() const { return m_pos >= m_bytes.size(); }
    // True when nothing has been read yet or the last read ended its line (or the file):
    // the next field is the first of a line. Lets a reader check that a line held exactly
    // the fields its layout gives.
    bool atLineStart() const { return m_lineStart; }
    // True when the last field read began with a double quote and its line ended before a
    // closing one: a field that was meant to run on over the line end, which a reader of a
    // strict layout refuses.
    bool quoteLeftOpen() const { return m_quoteLeftOpen; }
    // True when the last field read began with a double quote and holds a lone LF, which
    // the field keeps as text: for a reader whose writer never writes one inside a field.
    bool quoteHeldLineFeed() const { return m_quoteHeldLineFeed; }

private:
    struct RawField {
        QByteArrayView bytes;
        bool quoted = false;
        bool open = false; // quoted, and its line ended before the closing quote
        bool lineFeed = false; // quoted, and holds a lone LF
    };
    RawField readRawField();
    bool readPlainWhole(bool& negative, qint64& magnitude);
    static double numberOf(QByteArrayView field);
    void skipLineEnd();
    void endField(qsizetype at);

    // Shared with the caller's bytes: read through constData() only, since any other
    // access would copy the whole file first.
    const QByteArray m_bytes;
    qsizetype m_pos = 0;
    bool m_lineStart = true;
    bool m_quoteLeftOpen = false;
    bool m_quoteHeldLineFeed = false;
};

} // namespace kavro
