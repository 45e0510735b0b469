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
// quoted field without a comma is still taken, and the initials may hold one. A quoted
// field ends with its line: one that a line end cuts off before its closing quote would be
// written back over two lines, and is refused wherever it stands, as is one that holds a
// lone LF.
TEST_F(EpsRoundTrip, AQuotedFieldWithACommaOrALineEndIsRefusedWhereTheWriterWritesItAsItIs)
{
    SilentEpsReadHooks hooks;
    EXPECT_THROW(ReadEpsFile(DataFile(QStringLiteral("fuzz/eps-comma-in-quoted-header-field.eps")), hooks),
                 FileFormatError);

    const QByteArray lesson = ReadBytes(DataFile(QStringLiteral("files/lesson.eps")));
    ASSERT_TRUE(lesson.contains("\r\n12,3,4, 25, \"AB\", 03-02-2026, 09:00:00,  4 \r\n"));
    ASSERT_TRUE(lesson.contains("\r\n 1 , 215 , 0 ,Y, 0 , 3 , 0 \r\n"));
    ASSERT_TRUE(lesson.contains("\r\nS,Y,A,T,H,Y,O,E\r\n"));
    struct Case {
        const char* from; // the first place in the lesson that holds it
        const char* to;
        bool taken;
    };
    for (const Case c : {
             Case{"12,3,4, 25, \"AB\"", "\"12\",3,4, 25, \"AB\"", true},
             Case{"\"AB\"", "\"A, B\"", true},
             Case{"03-02-2026, 09:00:00", "\"03-02-2026\", \"09:00:00\"", true},
             Case{",Y,", ",\"Y\",", true},
             Case{"12,3,4, 25, \"AB\"", "\"1,2\",3,4, 25, \"AB\"", false},
             Case{"12,3,4, 25, \"AB\"", "12,\"3, \",4, 25, \"AB\"", false},
             Case{"12,3,4, 25, \"AB\"", "12,3,4, \"2,5\", \"AB\"", false},
             Case{"12,3,4, 25, \"AB\"", "\"1\r\n2\",3,4, 25, \"AB\"", false},
             Case{"12,3,4, 25, \"AB\"", "12,\"3\r\n\",4, 25, \"AB\"", false},
             Case{"12,3,4, 25, \"AB\"", "12,3,\"4\r\n4\", 25, \"AB\"", false},
             Case{"12,3,4, 25, \"AB\"", "12,3,4, \"2\r\n5\", \"AB\"", false},
             Case{"\"AB\"", "\"A\r\nB\"", false},
             Case{"03-02-2026", "\"d\r\nx\"", false},
             Case{"09:00:00", "\"09:00\r:00\"", false},
             Case{"09:00:00,  4 \r\n", "09:00:00, \"4\r\n", false},
             Case{",Y,", ",\"Y\r\nx\",", false},
             Case{"S,Y,A,T,H,Y,O,E\r\n", "S,Y,A,T,H,Y,O,\"E\r\n", false},
             // A lone LF, which every editor shows as a line end, in the same places.
             Case{"12,3,4, 25, \"AB\"", "\"1\n2\",3,4, 25, \"AB\"", false},
             Case{"12,3,4, 25, \"AB\"", "12,\"3\n\",4, 25, \"AB\"", false},
             Case{"12,3,4, 25, \"AB\"", "12,3,\"4\n4\", 25, \"AB\"", false},
             Case{"12,3,4, 25, \"AB\"", "12,3,4, \"2\n5\", \"AB\"", false},
             Case{"\"AB\"", "\"A\nB\"", false},
             Case{"03-02-2026", "\"d\nx\"", false},
             Case{"09:00:00", "\"09:00\n:00\"", false},
             Case{"09:00:00,  4 \r\n", "09:00:00, \" 4 \n\"\r\n", false},
             Case{",Y,", ",\"Y\nx\",", false},
             Case{",Y,", ",\"\n\",", false},
             Case{"S,Y,A,T,H,Y,O,E\r\n", "S,Y,A,T,H,Y,O,\"E\n\"\r\n", false},
             Case{"S,Y,A,T,H,Y,O,E\r\n", "\"S\nY\",Y,A,T,H,Y,O,E\r\n", false},
         }) {
        SCOPED_TRACE(c.to);
        QByteArray bytes = lesson;
        const qsizetype at = bytes.indexOf(c.from);
        ASSERT_GE(at, 0);
        bytes.replace(at, qsizetype(qstrlen(c.from)), c.to);
        if (c.taken) {
            EXPECT_NO_THROW(ReadEpsBytes(bytes, hooks));
        } else {
            try {
                ReadEpsBytes(bytes, hooks);
                ADD_FAILURE() << "read";
            } catch (const FileFormatError& e) {
                EXPECT_EQ(e.message(), kInvalidEpsFormat);
            }
        }
    }
}
