// The matrices file reader: any bytes give the answers or "Invalid file format", and the
// answers stay inside the boxes and buttons the form has.

#include "files/SurFile.h"
#include "platform/FileError.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using namespace kavro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const SurContent content = ParseSurFile(bytes);
        for (int list = 1; list <= kSurListCount; ++list) {
            for (int i = kSurListSize[std::size_t(list)]; i < 19; ++i) {
                if (content.checked[std::size_t(list)][std::size_t(i)])
                    std::abort();
            }
        }
        for (int item = 1; item <= kSurItemCount; ++item) {
            const int chosen = content.chosen[std::size_t(item)];
            if (chosen < -1 || chosen >= SurItemButtons(item))
                std::abort();
        }
        if (content.otherGiven != content.checked[1][9])
            std::abort();
    } catch (const FileFormatError& e) {
        if (e.message() != QStringLiteral("Invalid file format"))
            std::abort();
    }
    return 0;
}
