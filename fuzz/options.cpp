// The "options" file reader: any bytes give one line, never a line end (CR or LF) inside it.

#include "files/OptionsFile.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using namespace kavro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString line = ParseOptionsFile(bytes);
    if (line.contains(u'\r') || line.contains(u'\n'))
        std::abort();
    return 0;
}
