#include "NotesFile.h"

#include "platform/FileError.h"
#include "platform/TextFile.h"

#include <QFileInfo>

namespace kavro {

void WriteNotesFile(const QString& path, const QString& text)
{
    TextFileWriter writer;
    writer.writeLine(text);
    writer.refuseLargerThan(kMaxNotesFileBytes, path, u"the notes file", u"\"FIELDNOTES\" reads");
    writer.save(path);
}

namespace {

QString readText(TextFileReader& reader)
{
    QString text;
    try {
        bool first = true;
        while (!reader.atEnd()) {
            const QString line = reader.readLine();
            if (!first)
                text += QStringLiteral("\r\n");
            text += line;
            first = false;
        }
    } catch (const FileFormatError&) {
        // A read error keeps what was read before it.
    }
    return text;
}

} // namespace

QString ReadNotesFile(const QString& path)
{
    // A file that is not there gives an empty text, to be saved as a new one. One that is
    // there but cannot be read is refused: shown empty, it would be saved over.
    if (!QFileInfo::exists(path))
        return QString();
    TextFileReader reader = TextFileReader::fromFile(path, kMaxNotesFileBytes);
    return readText(reader);
}

QString ParseNotesFile(const QByteArray& bytes)
{
    TextFileReader reader(bytes);
    return readText(reader);
}

} // namespace kavro
