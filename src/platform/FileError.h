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

} // namespace kavro
