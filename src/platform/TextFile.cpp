#include "TextFile.h"

#include "Cp1252.h"
#include "FileError.h"
#include "NumericText.h"
#include "Rounding.h"

#include <QSaveFile>

#include <cmath>
#include <cstring>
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
    : m_bytes(bytes)
{
}

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The first comma or CR from `from` on, or `end`.
const char* fieldEnd(const char* from, const char* end)
{
    while (from < end && *from != ',' && *from != '\r')
        ++from;
    return from;
}

QString numberText(QByteArrayView field)
{
    return DecodeCp1252(field);
}

} // namespace

void TextFileReader::skipLineEnd()
{
    const char* const data = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    if (m_pos < size && data[m_pos] == '\r') {
        ++m_pos;
        if (m_pos < size && data[m_pos] == '\n')
            ++m_pos;
    }
}

TextFileReader::RawField TextFileReader::readRawField()
{
    if (atEnd())
        throw ReadPastEndError();
    const char* const data = m_bytes.constData();
    const char* const end = data + m_bytes.size();
    const char* p = data + m_pos;
    while (p < end && isBlank(*p))
        ++p;
    RawField field;
    if (p < end && *p == '"') {
        // The closing quote is looked for on the field's own line only: a quote left open
        // would otherwise swallow the line end and every line up to the next quote.
        field.quoted = true;
        const char* const open = p + 1;
        const char* close = open;
        while (close < end && *close != '"' && *close != '\r')
            ++close;
        field.bytes = QByteArrayView(open, close - open);
        field.open = close == end || *close == '\r';
        // Whatever stands between the closing quote and the delimiter is dropped.
        p = field.open ? close : fieldEnd(close + 1, end);
    } else {
        const char* const start = p;
        p = fieldEnd(p, end);
        const char* last = p;
        while (last > start && isBlank(last[-1]))
            --last;
        field.bytes = QByteArrayView(start, last - start);
    }
    endField(p - data);
    m_quoteLeftOpen = field.open;
    return field;
}

void TextFileReader::endField(qsizetype at)
{
    // A field ends at a comma, which the next field follows on the same line, or at the
    // line's end, which is stepped over.
    m_pos = at;
    m_lineStart = true;
    m_quoteLeftOpen = false;
    if (m_pos < m_bytes.size()) {
        if (m_bytes.constData()[m_pos] == ',') {
            ++m_pos;
            m_lineStart = false;
        } else {
            skipLineEnd();
        }
    }
}

QString TextFileReader::readField()
{
    return DecodeCp1252(readRawField().bytes);
}

QByteArrayView TextFileReader::readFieldBytes()
{
    return readRawField().bytes;
}

namespace {

// A field of plain digits with an optional sign, what nearly every number field holds:
// its value without the general grammar. False for anything else, which then takes the
// general way.
bool plainWhole(QByteArrayView field, bool& negative, qint64& magnitude)
{
    qsizetype i = 0;
    const qsizetype n = field.size();
    negative = false;
    if (n > 0 && (field[0] == '-' || field[0] == '+')) {
        negative = field[0] == '-';
        i = 1;
    }
    if (i == n || n - i > 15)
        return false;
    qint64 value = 0;
    for (; i < n; ++i) {
        const unsigned digit = unsigned(static_cast<unsigned char>(field[i])) - '0';
        if (digit > 9)
            return false;
        value = value * 10 + digit;
    }
    magnitude = value;
    return true;
}

} // namespace

double TextFileReader::numberOf(QByteArrayView field)
{
    if (field.isEmpty())
        return 0.0;
    bool negative = false;
    qint64 magnitude = 0;
    if (plainWhole(field, negative, magnitude))
        return negative ? -double(magnitude) : double(magnitude); // "-0" stays -0
    const auto value = ParseNumberBytes(field);
    if (!value)
        throw FileFormatError(QStringLiteral("Type mismatch: \"%1\" is not a number").arg(numberText(field)));
    return *value;
}

bool TextFileReader::readPlainWhole(bool& negative, qint64& magnitude)
{
    // One pass over the field, for blanks, an optional sign, up to 15 digits, blanks and
    // the delimiter; any other field is left where it is for the general reading.
    const char* const data = m_bytes.constData();
    const char* const end = data + m_bytes.size();
    const char* p = data + m_pos;
    while (p < end && isBlank(*p))
        ++p;
    negative = false;
    if (p < end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    const char* const digits = p;
    qint64 value = 0;
    while (p < end && unsigned(static_cast<unsigned char>(*p)) - '0' < 10u && p - digits < 16) {
        value = value * 10 + (*p - '0');
        ++p;
    }
    if (p == digits || p - digits > 15)
        return false;
    while (p < end && isBlank(*p))
        ++p;
    if (p < end && *p != ',' && *p != '\r')
        return false;
    magnitude = value;
    endField(p - data);
    return true;
}

double TextFileReader::readNumber()
{
    if (atEnd())
        throw ReadPastEndError();
    bool negative = false;
    qint64 magnitude = 0;
    if (readPlainWhole(negative, magnitude))
        return negative ? -double(magnitude) : double(magnitude); // "-0" stays -0
    return numberOf(readRawField().bytes);
}

qint16 TextFileReader::readInt16()
{
    if (atEnd())
        throw ReadPastEndError();
    bool negative = false;
    qint64 magnitude = 0;
    double value = 0;
    if (readPlainWhole(negative, magnitude)) {
        if (magnitude <= 32767)
            return qint16(negative ? -magnitude : magnitude);
        value = negative ? -double(magnitude) : double(magnitude);
    } else {
        value = numberOf(readRawField().bytes);
    }
    const auto integer = NumberToInt16(value);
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
    if (atEnd())
        throw ReadPastEndError();
    bool negative = false;
    qint64 magnitude = 0;
    if (readPlainWhole(negative, magnitude))
        return FieldValue::number(negative ? -double(magnitude) : double(magnitude));
    const RawField field = readRawField();
    if (!field.quoted) {
        if (const auto value = ParseNumberBytes(field.bytes))
            return FieldValue::number(*value);
    }
    return FieldValue::text(DecodeCp1252(field.bytes));
}

QByteArrayView TextFileReader::readLineBytes()
{
    if (atEnd())
        throw ReadPastEndError();
    const char* const data = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    const qsizetype start = m_pos;
    const auto* cr = static_cast<const char*>(std::memchr(data + start, '\r', size_t(size - start)));
    m_pos = cr ? cr - data : size;
    const QByteArrayView line(data + start, m_pos - start);
    skipLineEnd();
    m_lineStart = true;
    m_quoteLeftOpen = false;
    return line;
}

QString TextFileReader::readLine()
{
    return DecodeCp1252(readLineBytes());
}

} // namespace kavro
