/*
 * Checks the exact bytes that the Bak functions add to the audit log. The log is shared state:
 * OpenAuditLog sets the stream and gBakFile, and the lines take their episode, segment, activity
 * and start time from globals that a test sets before the call. Time comes from the fixture's
 * clock, which a test moves with advance() or clock.set(), so the expected times can be written
 * out. Failed writes do not throw but reach a handler, once for each opening of the log.
 */
#include "FilesFixture.h"

#include "files/AuditLog.h"
#include "files/ObservationFiles.h"
#include "record/SharedState.h"

#include <QFile>

#include <cerrno>

using namespace kavro;
using namespace kavro::test;

// Each test starts with an empty, open log at episode 2, segment 3. Since that is not a first
// segment, BakEpisodeStart() writes no banner unless the test sets gSegNo to 1.
class AuditLogTest : public FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        path = dataPath(QStringLiteral("12-3-4.bak"));
        OpenAuditLog(path, LineStream::Mode::Truncate);
        gEpNo = 2;
        gSegNo = 3;
    }

    // The bytes that `write` adds to the log.
    QByteArray written(const std::function<void()>& write)
    {
        // The file is read while the log is still open, so a line must have reached it by the time
        // its call returns. Cutting off the earlier length works because the log grows at its end.
        const QByteArray before = ReadBytes(path);
        write();
        return ReadBytes(path).mid(before.size());
    }

    QString path;
};

TEST_F(AuditLogTest, ALessonOfOneSegment)
{
    // This lesson is logged in the observation's own folder instead of the fixture's file. The
    // folder has to be made first, because opening a log in a missing folder throws.
    CloseAuditLog();
    CreateObservationFolders(FileKind::Bak, "12", "3");
    path = ObservationPath(FileKind::Bak, "12", "3", "4");
    OpenAuditLog(path, LineStream::Mode::Truncate);
    EXPECT_EQ(gBakFile, path);

    BakLogOn("12-3-4.bak", "AB", "25");
    gEpNo = 1;
    gSegNo = 1;
    // Both timers start before the first 20 seconds pass, so the time measured from here is 20 +
    // 130 = 150 seconds.
    gEpStartTimer = gSegStartTimer = timer();
    advance(20);
    gActNo = QStringLiteral("1");
    BakEpisodeStart();
    advance(130);
    BakSegmentEnd(QString());
    BakEpisodeEnd(1, "Roll call", float(WrapSeconds(timer() - gEpStartTimer)));
    BakBlankLine();
    BakLogOff();
    CloseAuditLog();

    EXPECT_EQ(Text(ReadBytes(path)), Text(ReadBytes(DataFile("files/one-segment-lesson.bak"))));
}

TEST_F(AuditLogTest, OpeningForWritingEmptiesAnEarlierLogAndAppendingKeepsIt)
{
    BakBlankLine();
    BakLogOff();
    // The log is opened again without being closed first, so OpenAuditLog has to cope with a
    // stream that is still open.
    OpenAuditLog(path, LineStream::Mode::Truncate);
    EXPECT_EQ(ReadBytes(path), QByteArray());
    BakLogOff();
    OpenAuditLog(path, LineStream::Mode::Append);
    BakLogOff();
    EXPECT_EQ(ReadBytes(path), QByteArray("LOG OFF: 09:00:00\r\nLOG OFF: 09:00:00\r\n"));
}

TEST_F(AuditLogTest, LinesOfTheLesson)
{
    gActNo = QStringLiteral("14");
    gSegStartTimer = timer();
    // The half second shows two ways of treating fractions: the clock time is cut to 09:01:01,
    // while the segment's 61.5 seconds are rounded to 62.
    advance(61.5);
    struct Case {
        const char* name;
        std::function<void()> write;
        QByteArray expected;
    };
    // The clock stands still across these cases, so they share one time. Halves round to the even
    // number: 12.5 gives 12 and 13.5 gives 14. BakAdjustTime writes its argument with the sign
    // turned, so -30.4 gives 30 and 12.6 gives -13, while 0.4 gives 0 without a minus sign.
    const Case cases[] = {
        {"later segment: no banner", [] { BakEpisodeStart(); }, ""},
        {"segment without note", [] { BakSegmentEnd(QString()); }, "Ep. 2 Sg. 3 Supervised/Helping 62\r\n"},
        {"segment with note", [] { BakSegmentEnd("Worksheet p. 4"); },
         "Ep. 2 Sg. 3 Supervised/Helping 62\r\n\"Worksheet p. 4\"\r\n\r\n"},
        {"episode", [] { BakEpisodeEnd(3, "Intro", 12.5f); }, "Episode 3 : Intro, 12, 09:01:01\r\n"},
        {"episode seconds round to even", [] { BakEpisodeEnd(3, "", 13.5f); }, "Episode 3 : , 14, 09:01:01\r\n"},
        {"activity revision", [] { BakReviseActivity(2, 3, "5"); },
         "REVISED ACTIVITY # for Ep. 2 Sg. 3 :  5 09:01:01\r\n"},
        {"students", [] { BakReviseN("24"); }, "REVISED N= 24 09:01:01\r\n"},
        {"description", [] { BakReviseDescript("Group work"); }, "REVISED EP.Description: Group work 09:01:01\r\n"},
        {"longer segment", [] { BakAdjustTime(-30.4f); }, "ADJUST TIME OF EP. 2 SG. 3 : 30\r\n"},
        {"shorter segment", [] { BakAdjustTime(12.6f); }, "ADJUST TIME OF EP. 2 SG. 3 : -13\r\n"},
        {"adjustment half", [] { BakAdjustTime(-2.5f); }, "ADJUST TIME OF EP. 2 SG. 3 : 2\r\n"},
        {"no adjustment", [] { BakAdjustTime(0.4f); }, "ADJUST TIME OF EP. 2 SG. 3 : 0\r\n"},
        {"blank", [] { BakBlankLine(); }, "\r\n"},
        {"estimates heading", [] { BakEstimatesHeading(2); },
         "                    ACTIVE ESTIMATES FOR EPISODE 2 :\r\n"},
        {"proportion", [] { BakProportion(2, 0.4166667f, 3); },
         "Prop. students offtask in episode 2 = 4.166667E-1 [number of estimates = 3 ]\r\n"},
        {"proportion of a quarter", [] { BakProportion(4, 0.25f, 1); },
         "Prop. students offtask in episode 4 = 2.5E-1 [number of estimates = 1 ]\r\n"},
        {"segment to episode", [] { BakChangeSegmentToEpisode(); },
         "***** CHANGE A NEW SEGMENT TO NEW EPISODE ***** 09:01:01\r\n"},
        {"episode to segment", [] { BakChangeEpisodeToSegment(); },
         "***** CHANGE A NEW EPISODE TO NEW SEGMENT ***** 09:01:01\r\n"},
        {"offtask", [] { BakOfftask(0.16f, "4", "25"); },
         "OFFTASK: 0.16 [ 4 / 25 ] Act # 14 Supervised/Helping 09:01:01\r\n"},
        {"log off", [] { BakLogOff(); }, "LOG OFF: 09:01:01\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(written(c.write)), Text(c.expected));
    }
}

TEST_F(AuditLogTest, TheActivityCaptionKeepsItsDoubledAmpersand)
{
    // A caption doubles an ampersand to show one instead of marking a shortcut key. The log takes
    // the caption as it stands, so both characters are expected.
    gActNo = QStringLiteral("1");
    gSegStartTimer = timer();
    advance(5);
    EXPECT_EQ(written([] { BakSegmentEnd(QString()); }), QByteArray("Ep. 2 Sg. 3 Procedures && directions 5\r\n"));
    EXPECT_EQ(written([] { BakOfftask(1.0f / 3.0f, "8", "24"); }),
              QByteArray("OFFTASK: 0.3333333 [ 8 / 24 ] Act # 1 Procedures && directions 09:00:05\r\n"));
}

TEST_F(AuditLogTest, ASegmentRunningOverMidnight)
{
    // The segment runs from 10 seconds before midnight to 20 seconds after it, which makes 30.
    // Subtracting the bare times of day would give 20 - 86390 = -86370.
    clock.set(QDateTime(QDate(2026, 3, 2), QTime(23, 59, 50)));
    gSegStartTimer = timer();
    clock.set(QDateTime(QDate(2026, 3, 3), QTime(0, 0, 20)));
    gActNo = QStringLiteral("5");
    EXPECT_EQ(written([] { BakSegmentEnd(QString()); }), QByteArray("Ep. 2 Sg. 3 Question/Answer 30\r\n"));
}

TEST_F(AuditLogTest, TheFirstSegmentOpensTheEpisode)
{
    gSegNo = 1;
    EXPECT_EQ(written([] { BakEpisodeStart(); }),
              QByteArray("\r\n***************************** Episode 2 ******************************\r\n"
                         "Ep. 2 Sg. 1 started at 09:00:00\r\n"));
}

TEST_F(AuditLogTest, TheHeadOfTheLog)
{
    // Single-digit day, hour, minute and second show that each is padded with a zero; the date is
    // month, day and two-digit year.
    clock.set(QDateTime(QDate(2026, 11, 7), QTime(8, 5, 3)));
    EXPECT_EQ(written([] { BakLogOn("7-3-12.bak", "", "24"); }),
              QByteArray("********* Kavro 4.11 BAK file *********\r\n"
                         "7-3-12.bak          11-07-26\r\n"
                         "LOG ON: 08:05:03     24 Students\r\n"));
}

TEST_F(AuditLogTest, TheQuestionRecordHasABareLineFeed)
{
    QuestionRef full = NewQuestion();
    const qint16 zero = 0;
    // The question's own last two numbers are zero, so the 2 : 5 in the expected line can come
    // only from the arguments of BakQuestion().
    full->SetValue("Why did it sink?", "T", "Y", "A", "T", "H", "Maria", "N", "O", "E", zero, zero);
    EXPECT_EQ(written([&] { BakQuestion(2, 5, *full); }),
              QByteArray("REVISE ? 2 : 5 = Why did it sink?\n SRC: T; RSP: Y; AUTH: A; UP: T; COG: H; "
                         "RSPNAME: Maria; MANY: N; TRSP: O; ELAB: E; 09:00:00\r\n"));

    QuestionRef bare = NewQuestion();
    // Empty codes keep their labels and separators, so the fields of a record stay in the same
    // order and number.
    bare->SetValue("Who?", "S", "", "", "", "", "", "", "", "", zero, zero);
    EXPECT_EQ(written([&] { BakQuestion(1, 12, *bare); }),
              QByteArray("REVISE ? 1 : 12 = Who?\n SRC: S; RSP: ; AUTH: ; UP: ; COG: ; RSPNAME: ; MANY: ; "
                         "TRSP: ; ELAB: ; 09:00:00\r\n"));
}

TEST_F(AuditLogTest, AFieldNoteOfThreeLinesIsABlockOfSeven)
{
    clock.set(QDateTime(QDate(2026, 3, 2), QTime(10, 15, 7)));
    const QByteArray block = "REVISED FIELDNOTE for Ep. 2 SG. 3 :  10:15:07\r\n"
                             "************* FIELDNOTE BEGINS ***********\r\n"
                             "Board work\r\n"
                             "two groups\r\n"
                             "noisy\r\n"
                             "************* FIELDNOTE ENDS ***********\r\n"
                             "\r\n";
    EXPECT_EQ(written([] { BakFieldNote("Board work\r\ntwo groups\r\nnoisy"); }), block);
    // The line breaks of a text box that gives bare line feeds become the file's line ends.
    EXPECT_EQ(written([] { BakFieldNote("Board work\ntwo groups\nnoisy"); }), block);
    // One heading, the two marker lines, three lines of note and a closing blank line make 7.
    EXPECT_EQ(block.count("\r\n"), 7);
}

TEST_F(AuditLogTest, AFailedLineIsReportedOnceAndTheLessonGoesOn)
{
    std::vector<FileError> reported;
    SetAuditLogErrorHandler([&](const FileError& e) { reported.push_back(e); });

    BakBlankLine();
    EXPECT_TRUE(reported.empty());
    // Writing to a closed log is the failure used here. The three calls that follow must not
    // throw, add no bytes, and together give one report.
    CloseAuditLog();
    BakLogOff();
    BakBlankLine();
    BakFieldNote("note");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].path(), path);
    EXPECT_EQ(ReadBytes(path), QByteArray("\r\n"));

    // Opening again re-arms the report.
    OpenAuditLog(path, LineStream::Mode::Append);
    BakLogOff();
    // A successful write after reopening adds no report; the next failure, after the log is closed
    // again, brings the count to 2.
    EXPECT_EQ(reported.size(), 1u);
    CloseAuditLog();
    BakLogOff();
    EXPECT_EQ(reported.size(), 2u);

    // Without a handler the failure is dropped.
    SetAuditLogErrorHandler(nullptr);
    // Reopening matters here: the last failure was already reported, so without it a further one
    // would stay silent whatever the handler, and the test would prove nothing.
    OpenAuditLog(path, LineStream::Mode::Append);
    CloseAuditLog();
    EXPECT_NO_THROW(BakLogOff());
}

TEST_F(AuditLogTest, AWriteErrorIsReportedOnce)
{
    std::vector<FileError> reported;
    SetAuditLogErrorHandler([&](const FileError& e) { reported.push_back(e); });
    BakLogOn("12-3-4.bak", "AB", "25");
    const qint64 size = QFile(path).size();
    // The limit equals the present size of the log, so the very next byte fails with EFBIG and the
    // file keeps its length. The second call fails as well but is not reported again.
    WithFileSizeLimit(size, [&] {
        BakBlankLine();
        BakLogOff();
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0].message(), path + QStringLiteral(": ") + SystemReason(EFBIG));
        EXPECT_EQ(QFile(path).size(), size);
    });
}

TEST_F(AuditLogTest, AnUnopenableLogLeavesTheStreamClosed)
{
    EXPECT_THROW(OpenAuditLog(dataPath("no/such/folder/x.bak"), LineStream::Mode::Truncate), FileError);
    // SetUp() had opened another log, which must not stay in use after the failed opening. No
    // stream at all and a closed stream both count as closed.
    EXPECT_FALSE(gBakStream && gBakStream->isOpen());
}
