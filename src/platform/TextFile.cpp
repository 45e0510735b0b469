#include "TextFile.h"

#include "Cp1252.h"
#include "FileError.h"
#include "NumericText.h"
#include "Rounding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

void TextFileWriter::refuseLargerThan(qint64 maxBytes, const QString& path, QStringView kind,
                                      QStringView readers) const
{
    if (m_bytes.size() <= maxBytes)
        return;
    throw FileError(path, QStringLiteral("%1 would be %2 bytes long, more than the %3 bytes (%4 MiB) that %5; nothing "
                                         "was written")
                              .arg(kind)
                              .arg(m_bytes.size())
                              .arg(maxBytes)
                              .arg(maxBytes / (1024 * 1024))
                              .arg(readers));
}

namespace {

// Writes all of the bytes; the errno of the write that failed, or 0.
int WriteAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO;
        data += written;
        size -= written;
    }
    return 0;
}

// Waits until the data is on the disk; the errno, or 0. A device that cannot be synced
// (EINVAL) holds nothing to wait for.
int SyncData(int fd)
{
    while (::fdatasync(fd) != 0) {
        if (errno == EINTR)
            continue;
        return errno == EINVAL ? 0 : errno;
    }
    return 0;
}

int OpenFile(const QByteArray& name, int flags, mode_t mode = 0)
{
    int fd = -1;
    do {
        fd = ::open(name.constData(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The name under which a finished copy of a file goes into place: "<name>.~", six letters
// or digits and ".tmp", a shape that no observer gives a file and no dialog of the program
// offers. Only this shape is ever taken for a copy left behind; the observer's own files
// beside it ("7-2-3.eps.Backup", "7-2-3.eps.OldOne") are theirs, whatever their name.
const QLatin1StringView kTemporaryMark(".~");
const QLatin1StringView kTemporaryEnd(".tmp");
constexpr qsizetype kTemporaryLetters = 6;
const char kTemporaryAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

bool IsAsciiLetterOrDigit(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool IsTemporaryNameOf(const QString& entry, const QString& name)
{
    const qsizetype letters = name.size() + kTemporaryMark.size();
    if (entry.size() != letters + kTemporaryLetters + kTemporaryEnd.size() || !entry.startsWith(name)
        || QStringView(entry).sliced(name.size(), kTemporaryMark.size()) != kTemporaryMark
        || !entry.endsWith(kTemporaryEnd))
        return false;
    for (qsizetype i = letters; i < letters + kTemporaryLetters; ++i) {
        if (!IsAsciiLetterOrDigit(entry[i]))
            return false;
    }
    return true;
}

QByteArray TemporaryNameOf(const QByteArray& finalName)
{
    QByteArray name = finalName;
    name.append(kTemporaryMark.data(), kTemporaryMark.size());
    for (qsizetype i = 0; i < kTemporaryLetters; ++i)
        name += kTemporaryAlphabet[QRandomGenerator::global()->bounded(int(sizeof kTemporaryAlphabet - 1))];
    return name.append(kTemporaryEnd.data(), kTemporaryEnd.size());
}

// A save killed between putting its finished copy under its temporary name and moving it
// into place leaves that copy, the whole size of the file, beside it.
void RemoveUnfinishedSaves(const QString& target)
{
    const QFileInfo info(target);
    const QString name = info.fileName();
    const QDir folder = info.dir();
    for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks)) {
        if (IsTemporaryNameOf(entry, name))
            QFile::remove(folder.filePath(entry));
    }
}

// The new content on its way into place: an unnamed file in the target's folder when the
// file system has them (nothing is left behind when the program is killed while writing
// it), else a file under a temporary name. put() gives it the target's name.
class NewCopy {
public:
    NewCopy(const QString& path, const QByteArray& finalName, const QByteArray& folder)
        : m_path(path)
        , m_final(finalName)
    {
        m_fd = OpenFile(folder, O_TMPFILE | O_WRONLY, 0666);
        if (m_fd >= 0)
            return;
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            fail(errno);
        for (int attempt = 0; m_fd < 0; ++attempt) {
            m_named = TemporaryNameOf(m_final);
            m_fd = OpenFile(m_named, O_WRONLY | O_CREAT | O_EXCL, 0666);
            if (m_fd < 0 && (errno != EEXIST || attempt == 100)) {
                const int error = errno;
                m_named.clear();
                fail(error);
            }
        }
    }
    ~NewCopy()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_named.isEmpty())
            ::unlink(m_named.constData());
    }
    NewCopy(const NewCopy&) = delete;
    NewCopy& operator=(const NewCopy&) = delete;

    int fd() const { return m_fd; }

    [[noreturn]] void fail(int error) const { throw FileError(m_path, SystemReason(error)); }

    void close()
    {
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0 && errno != EINTR)
            fail(errno);
    }

    void put()
    {
        if (m_named.isEmpty()) {
            // An unnamed file gets a temporary name first: a link cannot replace a file.
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
            for (int attempt = 0; m_named.isEmpty(); ++attempt) {
                const QByteArray name = TemporaryNameOf(m_final);
                if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
                    m_named = name;
                else if (errno != EEXIST || attempt == 100)
                    fail(errno);
            }
        }
        close();
        if (::rename(m_named.constData(), m_final.constData()) != 0)
            fail(errno);
        m_named.clear();
    }

private:
    QString m_path;
    QByteArray m_final;
    QByteArray m_named; // the temporary name, while the copy has one
    int m_fd = -1;
};

} // namespace

void TextFileWriter::save(const QString& path) const
{
    const QFileInfo given(path);
    const QString target = given.isSymLink() ? given.symLinkTarget() : path;
    const QFileInfo info(target);
    if (info.isDir())
        throw FileError(path, SystemReason(EISDIR));
    // First: on a full disk their room may be what the new copy needs.
    RemoveUnfinishedSaves(target);

    const QByteArray finalName = QFile::encodeName(target);
    struct stat existing {};
    const bool exists = ::stat(finalName.constData(), &existing) == 0;
    // A file the user may not change is not replaced behind the user's back.
    if (exists && ::access(finalName.constData(), W_OK) != 0)
        throw FileError(path, SystemReason(errno));

    NewCopy copy(path, finalName, QFile::encodeName(info.absolutePath()));
    if (exists)
        ::fchmod(copy.fd(), existing.st_mode & 07777);
    if (const int error = WriteAll(copy.fd(), m_bytes.constData(), m_bytes.size()))
        copy.fail(error);
    if (const int error = SyncData(copy.fd()))
        copy.fail(error);
    copy.put();
}

LineStream::LineStream(const QString& path, Mode mode)
    : m_path(path)
{
    const int flags = O_WRONLY | O_CREAT | (mode == Mode::Append ? O_APPEND : O_TRUNC);
    m_fd = OpenFile(QFile::encodeName(path), flags, 0666);
    if (m_fd < 0)
        throw FileError(path, SystemReason(errno));
}

LineStream::~LineStream()
{
    close();
}

void LineStream::writeLine(const QString& line)
{
    if (!isOpen())
        throw FileError(m_path, QStringLiteral("the file is not open"));
    QByteArray bytes = EncodeCp1252(line);
    bytes += "\r\n";
    const off_t before = ::lseek(m_fd, 0, SEEK_END);
    if (const int error = WriteAll(m_fd, bytes.constData(), bytes.size())) {
        // Part of a line is no line: what of it reached the file goes again, so that the
        // log ends with the last line that was written whole.
        if (before >= 0) {
            [[maybe_unused]] const int ignored = ::ftruncate(m_fd, before);
        }
        throw FileError(m_path, SystemReason(error));
    }
    if (const int error = SyncData(m_fd))
        throw FileError(m_path, SystemReason(error));
}

void LineStream::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool LineStream::isOpen() const
{
    return m_fd >= 0;
}

namespace {

// Reads until `size` bytes are in or the file ends: the count read, or -1 (errno).
qint64 ReadFull(int fd, char* data, qint64 size)
{
    qint64 total = 0;
    while (total < size) {
        const ssize_t got = ::read(fd, data + total, size_t(size - total));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        total += got;
    }
    return total;
}

} // namespace

QByteArray ReadWholeFile(const QString& path, qint64 maxBytes)
{
    // Opened without waiting: a named pipe that nobody writes into would hold the program
    // at the open for ever, and reads as empty this way.
    const int fd = OpenFile(QFile::encodeName(path), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        throw FileError(path, SystemReason(errno));
    const struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        throw FileError(path, SystemReason(errno));
    if (S_ISDIR(status.st_mode))
        throw FileError(path, SystemReason(EISDIR));
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    const bool sized = S_ISREG(status.st_mode);
    if (sized && status.st_size > maxBytes)
        throw FileTooLargeError(path, maxBytes);

    // One byte more than allowed tells a file that is too large, also one whose size the
    // system does not report. The first read asks for the size the system reports and one
    // byte more, so that a whole file comes in one read into a buffer of its own size; a
    // file longer than reported, or of no size, is read on into a buffer twice as large
    // each time. The buffer's room is only ever set here, never left to a resize past it:
    // that would double it, also on the last step to one byte past the limit, and hold
    // twice the limit for a file that is refused anyway.
    constexpr qint64 kStep = 64 * 1024;
    const qint64 limit = maxBytes + 1;
    QByteArray bytes;
    qint64 room = std::clamp<qint64>(sized ? qint64(status.st_size) + 1 : kStep, 1, limit);
    for (;;) {
        try {
            bytes.reserve(room); // grows the one buffer in place where the system can
        } catch (const std::bad_alloc&) {
            // Short of memory (a device read towards its limit, a program held to little
            // room): the file cannot be read, which its reader says as for any other
            // reason, rather than the program ending.
            throw FileError(path, SystemReason(ENOMEM));
        }
        const qsizetype had = bytes.size();
        bytes.resize(room);
        const qint64 got = ReadFull(fd, bytes.data() + had, room - had);
        if (got < 0)
            throw FileError(path, SystemReason(errno));
        bytes.resize(had + got);
        if (bytes.size() < room || bytes.size() >= limit)
            break;
        room = std::min(limit, std::max(2 * room, kStep));
    }
    if (bytes.size() > maxBytes)
        throw FileTooLargeError(path, maxBytes);
    return bytes;
}

TextFileReader TextFileReader::fromFile(const QString& path, qint64 maxBytes)
{
    return TextFileReader(ReadWholeFile(path, maxBytes));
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
        field.lineFeed = std::memchr(open, '\n', size_t(close - open)) != nullptr;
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
    m_quoteHeldLineFeed = field.lineFeed;
    return field;
}

void TextFileReader::endField(qsizetype at)
{
    // A field ends at a comma, which the next field follows on the same line, or at the
    // line's end, which is stepped over.
    m_pos = at;
    m_lineStart = true;
    m_quoteLeftOpen = false;
    m_quoteHeldLineFeed = false;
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
    m_quoteHeldLineFeed = false;
    return line;
}

QString TextFileReader::readLine()
{
    return DecodeCp1252(readLineBytes());
}

} // namespace kavro
