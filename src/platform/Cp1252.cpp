#include "Cp1252.h"

#include <array>
#include <cstring>

namespace kavro {

namespace {

// 0x80..0x9F; 0 marks the five bytes the code page leaves undefined (they decode to
// the C1 control of the same value, as the platform did).
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char encodeOne(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == c && c != 0)
            return char(0x80 + i);
    }
    if (c >= 0x80 && c < 0xA0 && kHigh[c - 0x80] == 0)
        return char(c);
    return '?';
}

} // namespace

namespace {

bool isLineEnd(char16_t c)
{
    return c == u'\r' || c == u'\n';
}

} // namespace

char* EncodeCp1252Into(char* to, QStringView text, bool lineEndsToBlank)
{
    const char16_t* from = text.utf16();
    const char16_t* const end = from + text.size();
    while (from < end) {
        const char16_t c = *from++;
        if (lineEndsToBlank && isLineEnd(c)) {
            *to++ = ' ';
            while (from < end && isLineEnd(*from))
                ++from;
        } else if (c < 0x80) {
            *to++ = char(c);
        } else if (QChar::isHighSurrogate(c) && from < end && QChar::isLowSurrogate(*from)) {
            ++from; // one character outside the BMP, one '?'
            *to++ = '?';
        } else {
            *to++ = encodeOne(c);
        }
    }
    return to;
}

void AppendCp1252(QByteArray& out, QStringView text, bool lineEndsToBlank)
{
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char* end = EncodeCp1252Into(out.data() + start, text, lineEndsToBlank);
    out.truncate(end - out.data());
}

QByteArray EncodeCp1252(QStringView text)
{
    QByteArray out;
    AppendCp1252(out, text);
    return out;
}

QString DecodeCp1252(QByteArrayView bytes)
{
    // Latin-1 and the code page differ only in 0x80..0x9F: decode as Latin-1, then mend
    // those few bytes. Most texts hold none of them.
    if (bytes.isEmpty()) {
        QString empty;
        empty.resize(0);
        return empty;
    }
    QString out = QString::fromLatin1(bytes.data(), bytes.size());
    const auto* const from = reinterpret_cast<const unsigned char*>(bytes.data());
    qsizetype i = 0;
    // Eight bytes at a time past plain ASCII.
    for (quint64 word; i + 8 <= bytes.size(); i += 8) {
        std::memcpy(&word, from + i, 8);
        if (word & 0x8080808080808080ULL)
            break;
    }
    QChar* dst = nullptr;
    for (; i < bytes.size(); ++i) {
        const unsigned b = from[i];
        if (b - 0x80u < 0x20u && kHigh[b - 0x80u] != 0) {
            if (!dst)
                dst = out.data();
            dst[i] = QChar(kHigh[b - 0x80u]);
        }
    }
    return out;
}

} // namespace kavro
