#pragma once

#include <QString>

#include <stdexcept>

namespace kavro {

// A file operation that failed: names the file and says why, ready for a message box.
class FileError : public std::runtime_error {
public:
    FileError(const QString& path, const QString& reason);

    const QString& path() const { return m_path; }
    const QString& reason() const { return m_reason; }
    // "<path>: <reason>"
    QString message() const;

private:
    QString m_path;
    QString m_reason;
};

// A file whose content does not have the layout its reader expects, including reading
// past its end.
class FileFormatError : public std::runtime_error {
public:
    explicit FileFormatError(const QString& what);
    QString message() const { return QString::fromUtf8(what()); }
};

class ReadPastEndError : public FileFormatError {
public:
    ReadPastEndError();
};

// A file longer than its reader takes, refused before it is read: a link to an endless
// device, a huge sparse file, anything but a file of the kind the reader reads. Each
// reader turns it into what it says of a file it cannot read.
class FileTooLargeError : public FileFormatError {
public:
    FileTooLargeError(const QString& path, qint64 limit);

    const QString& path() const { return m_path; }
    qint64 limit() const { return m_limit; }
    // "the file is larger than <limit>", without the path
    QString reason() const;

private:
    QString m_path;
    qint64 m_limit;
};

// The system's own words for an error number (errno), as FileError's reason.
QString SystemReason(int error);

} // namespace kavro
