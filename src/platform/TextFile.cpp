#include "TextFile.h"

#include "Cp1252.h"
#include "FileError.h"
#include "NumericText.h"
#include "Rounding.h"

#include <QSaveFile>

#include <cmath>
#include <utility>

namespace kavro {

void TextFileWriter::writeLine(QStringView line)
{
    AppendCp1252(m_bytes, line);
    endLine();
}

void TextFileWriter::writeOneLine(QStringView text)
{
    AppendCp1252(m_bytes, text, true);
    endLine();
}

void TextFileWriter::write(QStringView text)
{
    AppendCp1252(m_bytes, text);
}

void TextFileWriter::write(QLatin1StringView ascii)
{
    m_bytes.append(ascii.data(), ascii.size());
}

void TextFileWriter::write(char ascii)
{
    m_bytes.append(ascii);
}

void TextFileWriter::endLine()
{
    m_bytes.append("\r\n", 2);
}

void TextFileWriter::save(const QString& path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(path, file.errorString());
    if (file.write(m_bytes) != m_bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw FileError(path, reason);
    }
    // A write that fails only when the buffer is flushed inside commit() would still be
    // committed: flush first. commit() then syncs the data to the disk and puts the file in
    // place.
    if (!file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw FileError(path, reason);
    }
    if (!file.commit())
        throw FileError(path, file.errorString());
}

LineStream::LineStream(const QString& path, Mode mode)
    : m_path(path)
    , m_file(std::make_unique<QFile>(path))
{
    const QIODevice::OpenMode flags = mode == Mode::Append ? (QIODevice::WriteOnly | QIODevice::Append)
                                                           : (QIODevice::WriteOnly | QIODevice::Truncate);
    if (!m_file->open(flags))
        throw FileError(path, m_file->errorString());
}

LineStream::~LineStream() = default;

void LineStream::writeLine(const QString& line)
{
    if (!isOpen())
        throw FileError(m_path, QStringLiteral("the file is not open"));
    QByteArray bytes = EncodeCp1252(line);
    bytes += "\r\n";
    if (m_file->write(bytes) != bytes.size() || !m_file->flush())
        throw FileError(m_path, m_file->errorString());
    ::fdatasync(m_file->handle());
}

void LineStream::close()
{
    if (m_file)
        m_file->close();
}

bool LineStream::isOpen() const
{
    return m_file && m_file->isOpen();
}

TextFileReader TextFileReader::fromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(path, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(path, file.errorString());
    return TextFileReader(bytes);
}

TextFileReader::TextFileReader(const QByteArray& bytes)
    : m_text(DecodeCp1252(bytes))
{
}

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

void TextFileReader::skipLineEnd()
{
    if (m_pos < m_text.size() && std::as_const(m_text)[m_pos] == u'\r') {
        ++m_pos;
        if (m_pos < m_text.size() && std::as_const(m_text)[m_pos] == u'\n')
            ++m_pos;
    }
}

QString TextFileReader::readRawField(bool* quoted)
{
    if (atEnd())
        throw ReadPastEndError();
    while (m_pos < m_text.size() && isBlank(std::as_const(m_text)[m_pos]))
        ++m_pos;
    *quoted = false;
    QString field;
    if (m_pos < m_text.size() && std::as_const(m_text)[m_pos] == u'"') {
        *quoted = true;
        const qsizetype close = m_text.indexOf(u'"', m_pos + 1);
        const qsizetype end = close < 0 ? m_text.size() : close;
        field = m_text.mid(m_pos + 1, end - m_pos - 1);
        m_pos = close < 0 ? m_text.size() : close + 1;
        // Whatever stands between the closing quote and the delimiter is dropped.
        while (m_pos < m_text.size() && std::as_const(m_text)[m_pos] != u',' && std::as_const(m_text)[m_pos] != u'\r')
            ++m_pos;
    } else {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && std::as_const(m_text)[m_pos] != u',' && std::as_const(m_text)[m_pos] != u'\r')
            ++m_pos;
        field = m_text.mid(start, m_pos - start);
        while (!field.isEmpty() && isBlank(field.back()))
            field.chop(1);
    }
    m_lineStart = true;
    if (m_pos < m_text.size()) {
        if (std::as_const(m_text)[m_pos] == u',') {
            ++m_pos;
            m_lineStart = false;
        } else {
            skipLineEnd();
        }
    }
    return field;
}

QString TextFileReader::readField()
{
    bool quoted = false;
    return readRawField(&quoted);
}

double TextFileReader::readNumber()
{
    const QString field = readField();
    if (field.isEmpty())
        return 0.0;
    const auto value = ParseNumber(field);
    if (!value)
        throw FileFormatError(QStringLiteral("Type mismatch: \"%1\" is not a number").arg(field));
    return *value;
}

qint16 TextFileReader::readInt16()
{
    const double value = readNumber();
    const auto integer = ToInt16(value);
    if (!integer)
        throw FileFormatError(QStringLiteral("Overflow: %1 does not fit in 16 bits").arg(value));
    return *integer;
}

float TextFileReader::readSingle()
{
    const double value = readNumber();
    if (std::fabs(value) > 3.402823466e38)
        throw FileFormatError(QStringLiteral("Overflow: %1 does not fit in single precision").arg(value));
    return static_cast<float>(value);
}

FieldValue TextFileReader::readValue()
{
    bool quoted = false;
    const QString field = readRawField(&quoted);
    if (!quoted) {
        if (const auto value = ParseNumber(field))
            return FieldValue::number(*value);
    }
    return FieldValue::text(field);
}

QString TextFileReader::readLine()
{
    if (atEnd())
        throw ReadPastEndError();
    const qsizetype start = m_pos;
    const qsizetype end = m_text.indexOf(u'\r', m_pos);
    m_pos = end < 0 ? m_text.size() : end;
    const QString line = m_text.mid(start, m_pos - start);
    skipLineEnd();
    m_lineStart = true;
    return line;
}

} // namespace kavro
