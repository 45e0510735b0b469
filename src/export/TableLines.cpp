#include "TableLines.h"

#include "platform/Cp1252.h"
#include "platform/NumberFormat.h"

#include <charconv>

namespace kavro {

void TableLines::put(QStringView text)
{
    const size_t at = m_bytes.size();
    m_bytes.resize(at + size_t(text.size()));
    char* const end = EncodeCp1252Into(m_bytes.data() + at, text);
    m_bytes.resize(size_t(end - m_bytes.data()));
}

void TableLines::digits(qint64 value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    m_bytes.append(digits, size_t(end - digits));
}

void TableLines::number(double value)
{
    // Whole and below 1e15 in size, as the test for it without a call into the maths library.
    if (value > -1e15 && value < 1e15 && value == double(qint64(value)))
        digits(qint64(value));
    else
        put(DoubleText(value));
}

void TableLines::appendTo(TextFileWriter& table) const
{
    // Copied into the table: the bytes here are used again for the next file.
    table.writeEncoded(QByteArray::fromRawData(m_bytes.data(), qsizetype(m_bytes.size())));
}

} // namespace kavro
