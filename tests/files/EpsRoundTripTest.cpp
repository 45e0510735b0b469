#include "FilesFixture.h"

#include "files/EpsFile.h"
#include "files/EpsFileReader.h"
#include "platform/FileError.h"
#include "record/SharedState.h"

#include <QDirIterator>

using namespace kavro;
using namespace kavro::test;

// Whatever episode file the reader takes, the writer writes back into one the reader takes
// again, as the episode editor's save does: a file opened and saved stays readable.
class EpsRoundTrip : public FilesTest {
protected:
    // Reads the file, writes it back and reads that; nothing when the reader refuses it.
    std::optional<EpsObservation> roundTrip(const QString& file)
    {
        SilentEpsReadHooks hooks;
        EpsObservation read;
        try {
            read = ReadEpsFile(file, hooks);
        } catch (const FileFormatError&) {
            return std::nullopt;
        }
        UseAsEditedObservation(read);
        const QString again = dataPath(QStringLiteral("again.eps"));
        WriteEpsFile(read.school.toText(), read.classNum.toText(), read.observation.toText(), read.students.toText(),
                     read.initials.toText(), read.date, read.startTime, again, read.offtaskAvg);
        return ReadEpsFile(again, hooks);
    }
};

TEST_F(EpsRoundTrip, EveryEpisodeFileTheReaderTakesIsWrittenBackReadable)
{
    int taken = 0;
    QDirIterator it(DataFile(QString()), {QStringLiteral("*.eps")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        SCOPED_TRACE(file.toStdString());
        try {
            if (roundTrip(file))
                ++taken;
        } catch (const FileFormatError& e) {
            ADD_FAILURE() << "written back unreadable: " << e.what();
        }
    }
    EXPECT_GT(taken, 5);
}

// Found by fuzzing: a header whose numbers are quoted texts holding commas was taken, and
// written back as a header of more fields than its layout. Such a field is refused; a
// quoted field without a comma is still taken, and the initials may hold one.
TEST_F(EpsRoundTrip, AQuotedFieldWithACommaIsRefusedWhereTheWriterWritesItAsItIs)
{
    SilentEpsReadHooks hooks;
    EXPECT_THROW(ReadEpsFile(DataFile(QStringLiteral("fuzz/eps-comma-in-quoted-header-field.eps")), hooks),
                 FileFormatError);

    const QByteArray lesson = ReadBytes(DataFile(QStringLiteral("files/lesson.eps")));
    const qsizetype header = lesson.indexOf("\r\n") + 2;
    const QByteArray rest = lesson.mid(lesson.indexOf("\r\n", header));
    const QByteArray headerLine = lesson.mid(header, lesson.indexOf("\r\n", header) - header);
    ASSERT_TRUE(headerLine.startsWith("12,3,4, 25, \"AB\", ")) << headerLine.toStdString();
    const QByteArray tail = headerLine.mid(QByteArray("12,3,4, 25, \"AB\"").size());
    struct Case {
        const char* head;
        bool taken;
    };
    for (const Case c : {Case{"\"12\",3,4, 25, \"AB\"", true}, Case{"12,3,4, 25, \"A, B\"", true},
                         Case{"\"1,2\",3,4, 25, \"AB\"", false}, Case{"12,\"3, \",4, 25, \"AB\"", false},
                         Case{"12,3,4, \"2,5\", \"AB\"", false}}) {
        SCOPED_TRACE(c.head);
        const QByteArray bytes = lesson.left(header) + c.head + tail + rest;
        if (c.taken) {
            EXPECT_NO_THROW(ReadEpsBytes(bytes, hooks));
        } else {
            EXPECT_THROW(ReadEpsBytes(bytes, hooks), FileFormatError);
        }
    }
}
