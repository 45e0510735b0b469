// The two reading primitives of every reader, in any mix: the first byte of the input
// chooses which read comes next (two bits per read, repeating), the rest is the file.

#include "platform/Cp1252.h"
#include "platform/FileError.h"
#include "platform/TextFile.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using namespace kavro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const unsigned mix = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    // Reading never changes what the bytes say: decoding and encoding again gives them back.
    if (EncodeCp1252(DecodeCp1252(bytes)) != bytes)
        std::abort();

    TextFileReader in(bytes);
    try {
        for (unsigned step = 0; !in.atEnd(); ++step) {
            switch ((mix >> (2 * (step % 4))) & 3) {
            case 0:
                in.readField();
                break;
            case 1:
                in.readLine();
                break;
            case 2:
                in.readInt16();
                break;
            case 3:
                in.readValue();
                in.readSingle();
                break;
            }
        }
        in.readField(); // past the end
        std::abort();   // must have thrown
    } catch (const FileFormatError&) {
        // Files that are not what the reader expects are refused: that is the point.
    }
    return 0;
}
