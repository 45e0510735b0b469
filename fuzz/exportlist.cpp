// The export list reader: any bytes give names without line ends or empty names, and the
// numbers of each name are taken without a fault.

#include "export/ExportList.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using namespace kavro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& name : SplitExportList(bytes)) {
        if (name.isEmpty() || name.contains(u'\r') || name.contains(u'\n'))
            std::abort();
        if (const auto numbers = NumbersFromListedName(name + QStringLiteral(".eps"))) {
            if (numbers->school.contains(u',') || numbers->classNum.contains(u',')
                || numbers->observation.contains(u','))
                std::abort();
        }
    }
    return 0;
}
