#include "OptionsFile.h"

#include "platform/FileError.h"
#include "platform/TextFile.h"

namespace kavro {

namespace {

QString firstLine(TextFileReader& reader)
{
    if (reader.atEnd())
        return QString();
    QString line = reader.readLine();
    if (const qsizetype lineFeed = line.indexOf(u'\n'); lineFeed >= 0)
        line.truncate(lineFeed);
    return line;
}

} // namespace

void WriteOptionsFile(const QString& path, const QString& folder)
{
    TextFileWriter writer;
    // Only the first line is ever read: a pasted line end must not cut the folder short.
    writer.writeOneLine(folder);
    writer.save(path);
}

QString ParseOptionsFile(const QByteArray& bytes)
{
    TextFileReader reader(bytes);
    return firstLine(reader);
}

QString ReadOptionsFile(const QString& path)
{
    TextFileReader reader = TextFileReader::fromFile(path, kMaxOptionsFileBytes);
    return firstLine(reader);
}

} // namespace kavro
