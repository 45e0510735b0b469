/*
 * Builds the messages of the file exceptions. Each hands its text to std::runtime_error as UTF-8,
 * while path and reason are also kept apart for callers that word their own message.
 */
#include "FileError.h"

#include <cstring>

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

namespace {

// "64 KiB", "16 MiB": the limits are whole numbers of either.
QString SizeText(qint64 bytes)
{
    // The largest unit that divides evenly wins, so nothing is rounded: 1572864 gives "1536 KiB",
    // not 1.5 MiB, and 1000 gives "1000 bytes".
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return QStringLiteral("%1 MiB").arg(bytes / (1024 * 1024));
    if (bytes >= 1024 && bytes % 1024 == 0)
        return QStringLiteral("%1 KiB").arg(bytes / 1024);
    return QStringLiteral("%1 bytes").arg(bytes);
}

} // namespace

FileTooLargeError::FileTooLargeError(const QString& path, qint64 limit)
    : FileFormatError(path + QStringLiteral(": the file is larger than ") + SizeText(limit))
    , m_path(path)
    , m_limit(limit)
{
}

QString FileTooLargeError::reason() const
{
    return QStringLiteral("the file is larger than ") + SizeText(m_limit);
}

QString SystemReason(int error)
{
    // Converted to a QString at once, because a later strerror call may overwrite its buffer.
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace kavro
