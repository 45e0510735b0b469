#include "NotesFile.h"

#include "platform/FileError.h"
#include "platform/TextFile.h"

namespace kavro {

void WriteNotesFile(const QString& path, const QString& text)
{
    TextFileWriter writer;
    writer.writeLine(text);
    writer.save(path);
}

QString ReadNotesFile(const QString& path)
{
    QString text;
    try {
        TextFileReader reader = TextFileReader::fromFile(path);
        bool first = true;
        while (!reader.atEnd()) {
            const QString line = reader.readLine();
            if (!first)
                text += QStringLiteral("\r\n");
            text += line;
            first = false;
        }
    } catch (const FileError&) {
        // A file that cannot be opened gives what was read: nothing.
    } catch (const FileFormatError&) {
    }
    return text;
}

} // namespace kavro
