#pragma once

#include <QByteArray>
#include <QString>

namespace kavro {

// The observation files are Windows-1252 text. It equals Latin-1 except for 0x80..0x9F,
// where it has the typographic quotes, dashes and the euro sign.
QByteArray EncodeCp1252(QStringView text); // a character outside the code page becomes '?'
QString DecodeCp1252(QByteArrayView bytes);

} // namespace kavro
