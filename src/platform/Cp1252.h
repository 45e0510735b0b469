#pragma once

#include <QByteArray>
#include <QString>

namespace kavro {

// The observation files are Windows-1252 text. It equals Latin-1 except for 0x80..0x9F,
// where it has the typographic quotes, dashes and the euro sign.
QByteArray EncodeCp1252(QStringView text); // a character outside the code page becomes '?'
void AppendCp1252(QByteArray& out, QStringView text, bool lineEndsToBlank = false);
// Writes the encoded text at `to` (room for text.size() bytes) and returns the end. With
// `lineEndsToBlank` (here and in AppendCp1252) each run of CR and LF characters becomes one blank, for a text that
// must stay on one line.
char* EncodeCp1252Into(char* to, QStringView text, bool lineEndsToBlank = false);
QString DecodeCp1252(QByteArrayView bytes);

} // namespace kavro
