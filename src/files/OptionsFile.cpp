#include "OptionsFile.h"

#include "platform/FileError.h"
#include "platform/TextFile.h"

namespace kavro {

namespace {

QString firstLine(TextFileReader& reader)
{
    return reader.atEnd() ? QString() : reader.readLine();
}

} // namespace

QString ParseOptionsFile(const QByteArray& bytes)
{
    TextFileReader reader(bytes);
    return firstLine(reader);
}

QString ReadOptionsFile(const QString& path)
{
    TextFileReader reader = TextFileReader::fromFile(path);
    return firstLine(reader);
}

} // namespace kavro
