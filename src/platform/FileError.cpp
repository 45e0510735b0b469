#include "FileError.h"

namespace kavro {

FileError::FileError(const QString& path, const QString& reason)
    : std::runtime_error((path + QStringLiteral(": ") + reason).toStdString())
    , m_path(path)
    , m_reason(reason)
{
}

QString FileError::message() const
{
    return m_path + QStringLiteral(": ") + m_reason;
}

FileFormatError::FileFormatError(const QString& what)
    : std::runtime_error(what.toStdString())
{
}

ReadPastEndError::ReadPastEndError()
    : FileFormatError(QStringLiteral("Input past end of file"))
{
}

} // namespace kavro
