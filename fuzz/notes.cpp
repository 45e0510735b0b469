// The notes file reader: any bytes give a text, and saving that text and reading the
// file again gives the same text, so a notes file opened and saved loses nothing more.

#include "files/NotesFile.h"
#include "platform/TextFile.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using namespace kavro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = ParseNotesFile(bytes);
    TextFileWriter saved; // the bytes WriteNotesFile puts on the disk
    saved.writeLine(text);
    if (ParseNotesFile(saved.bytes()) != text)
        std::abort();
    return 0;
}
