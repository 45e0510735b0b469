// The episode file reader: any bytes give the whole observation or one refusal, and an
// observation it takes is one the writer writes back into a file the reader takes again.

#include "files/EpsFile.h"
#include "files/EpsFileReader.h"
#include "platform/FileError.h"
#include "record/SharedState.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace kavro;

namespace {

const QString& ScratchFile()
{
    static QTemporaryDir dir;
    static const QString path = QDir(dir.path()).filePath(QStringLiteral("again.eps"));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    SilentEpsReadHooks hooks;
    EpsObservation read;
    try {
        read = ReadEpsBytes(bytes, hooks);
    } catch (const FileFormatError& e) {
        if (e.message() != kInvalidEpsFormat)
            std::abort();
        return 0;
    }
    if (read.episodes->count() != read.numEpisodes || std::size_t(read.numEpisodes) != read.figures.size())
        std::abort();

    UseAsEditedObservation(read);
    WriteEpsFile(read.school.toText(), read.classNum.toText(), read.observation.toText(), read.students.toText(),
                 read.initials.toText(), read.date, read.startTime, ScratchFile(), read.offtaskAvg);
    QFile again(ScratchFile());
    if (!again.open(QIODevice::ReadOnly))
        std::abort();
    const EpsObservation reread = ReadEpsBytes(again.readAll(), hooks); // a refusal ends the run
    if (reread.numEpisodes != read.numEpisodes)
        std::abort();
    // Whatever a question's text holds, it keeps its segment and is filed under the
    // episode it is written in.
    for (int e = 1; e <= read.numEpisodes; ++e) {
        const QuestionList& before = *read.episodes->item(e)->questions();
        const QuestionList& after = *reread.episodes->item(e)->questions();
        if (after.count() != before.count())
            std::abort();
        for (int q = 1; q <= before.count(); ++q) {
            if (after.item(q)->iSgQ() != before.item(q)->iSgQ() || after.item(q)->iEpQ() != e)
                std::abort();
        }
    }
    return 0;
}
