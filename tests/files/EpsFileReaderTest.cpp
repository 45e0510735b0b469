/*
 * Checks how .eps observation files are read, refused and saved again. ReadEpsFile() and
 * ReadEpsBytes() turn bytes into an EpsObservation and consult the caller through EpsReadHooks; a
 * file that breaks the format throws, so no partly filled observation is handed back. For the
 * round trips, UseAsEditedObservation() moves the result into the shared globals, from which
 * WriteEpsFile() takes the episodes while the header values are passed as arguments. Episodes,
 * segments and questions count from 1, unlike the vectors and arrays around them.
 */
#include "FilesFixture.h"

#include "files/EpsFile.h"
#include "files/EpsFileReader.h"
#include "platform/FileError.h"
#include "record/SharedState.h"

#include <QFile>

#include <functional>
#include <vector>

using namespace kavro;
using namespace kavro::test;

namespace {

QString ReaderFile(const char* name)
{
    return DataFile(QStringLiteral("eps-reader/") + QLatin1StringView(name));
}

// Answers the earlier-version question as told and records both hooks.
class RecordingHooks final : public EpsReadHooks {
public:
    // Returning false makes ReadEpsFile() give up with EpsReadCancelled; returning true lets it
    // read on as usual.
    bool continueWithEarlierVersion() override
    {
        ++versionQuestions;
        return continueOnEarlierVersion;
    }
    // Episode numbers are kept in the order they are reported, so a test checks the sequence and
    // not just how many repairs there were.
    void firstSegmentRepaired(int episode) override { repaired.push_back(episode); }

    bool continueOnEarlierVersion = true;
    int versionQuestions = 0;
    std::vector<int> repaired;
};

// Both e and s count from 1. The reference points into the lists that obs holds, so obs has to
// outlive it.
const SegmentData& Segment(const EpsObservation& obs, int e, int s)
{
    return *obs.episodes->item(e)->segments()->item(s);
}

const questionInfo& Question(const EpsObservation& obs, int e, int q)
{
    return *obs.episodes->item(e)->questions()->item(q);
}

// What every reading of two-episodes.eps (and its variants) gives.
void ExpectTwoEpisodes(const EpsObservation& obs)
{
    EXPECT_EQ(obs.school, FieldValue::number(12));
    EXPECT_EQ(obs.classNum, FieldValue::number(3));
    EXPECT_EQ(obs.observation, FieldValue::number(4));
    EXPECT_EQ(obs.students, FieldValue::number(25));
    // FieldValue keeps numbers and text apart: the initials must come back as text, while the
    // header fields above come back as numbers.
    EXPECT_EQ(obs.initials, FieldValue::text("AB"));
    EXPECT_EQ(obs.date, QStringLiteral("03-02-2026"));
    EXPECT_EQ(obs.startTime, QStringLiteral("09:00:00"));
    EXPECT_EQ(obs.numEpisodes, 2);
    const std::array<float, 8> averages = {0, 0.25f, 0, 1, 0.1f, 0.4166667f, 0.5f, 0};
    EXPECT_EQ(obs.offtaskAvg, averages);

    ASSERT_EQ(obs.episodes->count(), 2);
    const Episode& e1 = *obs.episodes->item(1);
    // This description, the first question's text and the name "Tom, Ann" hold commas of their
    // own, so they show that the reader does not split such texts at a comma.
    EXPECT_EQ(e1.Descript(), QStringLiteral("Warm-up, then reading"));
    EXPECT_EQ(e1.bReview(), QStringLiteral("Y"));
    EXPECT_FLOAT_EQ(e1.offtask(), 0.5f);
    EXPECT_EQ(e1.DSpell_s()->count(), 0) << "spells follow from the questions";
    ASSERT_EQ(e1.segments()->count(), 3);
    EXPECT_EQ(Segment(obs, 1, 1).activityNum(), 4);
    EXPECT_EQ(Segment(obs, 1, 1).duration(), 120);
    EXPECT_EQ(Segment(obs, 1, 1).aboutdata(), QStringLiteral("Chapter 3"));
    EXPECT_EQ(Segment(obs, 1, 2).activityNum(), 7);
    // Zero is a code in its own right; a code left out reads as -1, as the checks on
    // authenticity() and coglvl() show.
    EXPECT_EQ(Segment(obs, 1, 2).grpSolo(), 0);
    EXPECT_EQ(Segment(obs, 1, 2).prep(), 1);
    EXPECT_EQ(Segment(obs, 1, 2).org(), 0);
    EXPECT_EQ(Segment(obs, 1, 3).activityNum(), 12);
    EXPECT_EQ(Segment(obs, 1, 3).aboutdata(), QString()) << "an empty about line";
    ASSERT_EQ(e1.questions()->count(), 2);
    EXPECT_EQ(Question(obs, 1, 1).question(), QStringLiteral("Why did he run, then?"));
    EXPECT_EQ(Question(obs, 1, 1).strRspnName(), QStringLiteral("Maria"));
    EXPECT_EQ(Question(obs, 1, 1).strElab(), QStringLiteral("E"));
    EXPECT_EQ(Question(obs, 1, 1).iEpQ(), 1);
    EXPECT_EQ(Question(obs, 1, 1).iSgQ(), 1);
    EXPECT_EQ(Question(obs, 1, 2).strRspnName(), QStringLiteral("Tom, Ann"));
    EXPECT_EQ(Question(obs, 1, 2).Source(), 1);
    EXPECT_EQ(Question(obs, 1, 2).Response(), 1);
    EXPECT_EQ(Question(obs, 1, 2).authenticity(), -1);
    EXPECT_EQ(Question(obs, 1, 2).iSgQ(), 2);

    const Episode& e2 = *obs.episodes->item(2);
    EXPECT_EQ(e2.Descript(), QString());
    EXPECT_EQ(e2.bReview(), QString()) << "an unanswered review flag stays empty";
    EXPECT_EQ(e2.offtask(), 0);
    EXPECT_EQ(e2.questions()->count(), 0);
    ASSERT_EQ(e2.segments()->count(), 1);
    const SegmentData& writing = Segment(obs, 2, 1);
    EXPECT_EQ(writing.activityNum(), 15);
    EXPECT_EQ(writing.fSubCat(), 1);
    EXPECT_EQ(writing.src(), 2);
    EXPECT_EQ(writing.coglvl(), -1);
    EXPECT_EQ(writing.org(), 1);

    // figures holds one entry per episode but counts from 0, so figures[0] goes with episode 1.
    ASSERT_EQ(obs.figures.size(), 2u);
    EXPECT_EQ(obs.figures[0].statistics[3], FieldValue::number(2));
    EXPECT_EQ(obs.figures[0].statistics[4], FieldValue::number(1));
    EXPECT_EQ(obs.figures[1].statistics[3], FieldValue::number(0));
}

// versionQuestions and repaired are what the hooks must have recorded after the reading; check
// then looks at the observation itself.
struct ReadCase {
    const char* file;
    int versionQuestions;
    std::vector<int> repaired;
    std::function<void(const EpsObservation&)> check;
};

} // namespace

class EpsFileReaderTest : public FilesTest {};

TEST_F(EpsFileReaderTest, FilesTheWriterWritesAndTheirKnownVariantsRead)
{
    // Of these files, only earlier-version.eps makes the reader ask whether to go on; a later
    // version, an unreadable one and a missing title are read without a question. The long
    // episode's 32768 seconds are one more than a signed 16-bit number can hold, so the duration
    // must not pass through one.
    const ReadCase cases[] = {
        {"two-episodes.eps", 0, {},
         [](const EpsObservation& obs) {
             ExpectTwoEpisodes(obs);
             EXPECT_TRUE(obs.hasTitle);
             EXPECT_EQ(obs.versionText, QStringLiteral("4.11"));
         }},
        {"no-title.eps", 0, {},
         [](const EpsObservation& obs) {
             ExpectTwoEpisodes(obs);
             EXPECT_FALSE(obs.hasTitle);
         }},
        {"earlier-version.eps", 1, {}, ExpectTwoEpisodes},
        {"later-version.eps", 0, {}, ExpectTwoEpisodes},
        {"version-not-a-number.eps", 0, {}, ExpectTwoEpisodes},
        {"trailing-empty-lines.eps", 0, {}, ExpectTwoEpisodes},
        {"long-episode.eps", 0, {},
         [](const EpsObservation& obs) { EXPECT_EQ(obs.episodes->item(1)->duration(), 32768.0f); }},
        {"repaired-first-segments.eps", 0, {2, 3},
         [](const EpsObservation& obs) {
             const SegmentData& second = Segment(obs, 2, 1);
             EXPECT_EQ(second.activityNum(), 4);
             EXPECT_EQ(second.aboutdata(), QString());
             // The duration survives the repair although the about text is empty.
             EXPECT_EQ(second.duration(), 60);
             // The next line is read in step: segment 2 with its about line.
             EXPECT_EQ(Segment(obs, 2, 2).activityNum(), 6);
             EXPECT_EQ(Segment(obs, 2, 2).aboutdata(), QStringLiteral("Group A"));
             // The line of activity 5 carries no codes: not coded, not the codes of the
             // segment 7 before it.
             const SegmentData& third = Segment(obs, 3, 1);
             EXPECT_EQ(third.activityNum(), 7);
             EXPECT_EQ(third.grpSolo(), -1);
             EXPECT_EQ(third.prep(), -1);
             EXPECT_EQ(third.org(), -1);
         }},
        {"question-markers.eps", 0, {},
         [](const EpsObservation& obs) {
             // The marker that ends the line is the writer's; the one before is the text's.
             EXPECT_EQ(Question(obs, 1, 1).question(), QStringLiteral("See (<----- 7 ; 7 ----->) here"));
             EXPECT_EQ(Question(obs, 1, 1).iEpQ(), 1);
             EXPECT_EQ(Question(obs, 1, 1).iSgQ(), 2);
             // The x is not a number, so this ending does not count as a marker. It stays in the
             // text, and the question takes over 1 and 2 from the last question of episode 1.
             const questionInfo& broken = Question(obs, 2, 1);
             EXPECT_EQ(broken.question(), QStringLiteral("Broken(<----- x ; 1 ----->)"));
             EXPECT_EQ(broken.iEpQ(), 1) << "the numbers of the question before";
             EXPECT_EQ(broken.iSgQ(), 2);
             // Without any marker the numbers are 0 and 0, not those of the question before,
             // unlike the broken marker above.
             const questionInfo& none = Question(obs, 2, 2);
             EXPECT_EQ(none.question(), QStringLiteral("No marker here"));
             EXPECT_EQ(none.iEpQ(), 0);
             EXPECT_EQ(none.iSgQ(), 0);
             EXPECT_FLOAT_EQ(obs.episodes->item(2)->offtask(), 0.25f);
         }},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.file);
        // Fresh hooks for each file keep the counts of one case out of the next.
        RecordingHooks hooks;
        const EpsObservation obs = ReadEpsFile(ReaderFile(c.file), hooks);
        EXPECT_EQ(hooks.versionQuestions, c.versionQuestions);
        EXPECT_EQ(hooks.repaired, c.repaired);
        c.check(obs);
    }
}

TEST_F(EpsFileReaderTest, DecliningAnEarlierVersionStopsTheReading)
{
    RecordingHooks hooks;
    // The same file reads to its end when the answer is yes, so the refusal here comes from the
    // answer and not from the content.
    hooks.continueOnEarlierVersion = false;
    EXPECT_THROW(ReadEpsFile(ReaderFile("earlier-version.eps"), hooks), EpsReadCancelled);
    EXPECT_EQ(hooks.versionQuestions, 1);
}

TEST_F(EpsFileReaderTest, FilesTheWriterNeverWritesAreRefusedAsAWhole)
{
    // Wrong counts, values out of range and lines with too few or too many fields all end in the
    // same exception and message, so a caller needs to handle just one kind of refusal.
    const char* const files[] = {
        "title-without-eps.eps",
        "fewer-episodes-than-the-header.eps",
        "no-episodes.eps",
        "no-segments.eps",
        "negative-question-count.eps",
        "negative-spell-count.eps",
        "episode-activity-18.eps",
        "segment-activity-0.eps",
        "negative-duration.eps",
        "negative-duration-within-a-day.eps",
        "short-spell-line.eps",
        "long-spell-line.eps",
        "long-header-line.eps",
        "short-header-line.eps",
        "short-offtask-line.eps",
        "short-segment-line.eps",
        "long-segment-line.eps",
        "short-code-line.eps",
        "long-code-line.eps",
        "short-statistics-line.eps",
        "short-activity-time-line.eps",
        "segment-count-not-a-number.eps",
        "question-count-beyond-16-bits.eps",
        "more-questions-than-counted.eps",
        "missing-about-line.eps",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        RecordingHooks hooks;
        // Catching by hand allows the message to be checked too. Another type of exception is not
        // caught here and fails the test.
        try {
            ReadEpsFile(ReaderFile(file), hooks);
            ADD_FAILURE() << "read";
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.message(), kInvalidEpsFormat);
        }
    }
}

TEST_F(EpsFileReaderTest, EmptyAndOddBytesAreRefused)
{
    // The fourth input stops after the header and the averages, with no episode behind them. The
    // last one holds a zero byte, so its length of 6 is given explicitly; without it the array
    // would end at that byte, after "1,2".
    const QByteArray inputs[] = {
        "",
        "\r\n",
        "********* Kavro 4.11 EPS file *********\r\n",
        "12,3,4, 25, \"AB\", 03-02-2026, 09:00:00,  1 \n .25 , 0 , 1 , .1 , .4166667 , .5 , 0 \n",
        QByteArray("1,2\0,3", 6),
    };
    for (const QByteArray& bytes : inputs) {
        SCOPED_TRACE(bytes.toStdString());
        SilentEpsReadHooks hooks;
        EXPECT_THROW(ReadEpsBytes(bytes, hooks), FileFormatError);
    }
}

TEST_F(EpsFileReaderTest, AFileLargerThanTheLimitIsRefusedWithoutReadingItAll)
{
    // The file begins with a valid observation and is one byte over the limit, so its size is the
    // reason to refuse it. The message names the path and the limit, which the format message does
    // not.
    const QString path = dataPath(QStringLiteral("huge.eps"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.write(ReadBytes(ReaderFile("two-episodes.eps"))) > 0);
        ASSERT_TRUE(file.resize(kMaxEpsFileBytes + 1)); // sparse: the rest reads as zeros
    }
    SilentEpsReadHooks hooks;
    try {
        ReadEpsFile(path, hooks);
        ADD_FAILURE() << "read";
    } catch (const FileTooLargeError& e) {
        EXPECT_EQ(e.message(), path + QStringLiteral(": the file is larger than 64 MiB"));
    }
    // The same bytes handed over whole.
    try {
        // Bytes in memory come without a path to name, so the same excess is reported as a format
        // error instead of a FileTooLargeError.
        ReadEpsBytes(QByteArray(kMaxEpsFileBytes + 1, ' '), hooks);
        ADD_FAILURE() << "read";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.message(), kInvalidEpsFormat);
    }
}

TEST_F(EpsFileReaderTest, AFileThatCannotBeOpenedNamesItself)
{
    SilentEpsReadHooks hooks;
    const QString path = dataPath(QStringLiteral("missing.eps"));
    try {
        ReadEpsFile(path, hooks);
        ADD_FAILURE() << "read";
    } catch (const FileError& e) {
        // The error carries the full path that was passed in, so a message can tell the user which
        // file is meant.
        EXPECT_EQ(e.path(), path);
    }
}

namespace {

// The observation passes through the shared globals on its way, as it does when it is edited:
// reading replaces them, and writing takes the header values and averages from them. They still
// hold this observation after the call, which the tests make use of.
QByteArray ReadAndSave(const QString& from, const QString& to)
{
    SilentEpsReadHooks hooks;
    UseAsEditedObservation(ReadEpsFile(from, hooks));
    WriteEpsFile(gSchoolNum.toText(), gClassNum.toText(), gObservNum.toText(), gNumStudents.toText(),
                 gInitials.toText(), gObsDate, gStartTime, to, gOfftaskAvg);
    return ReadBytes(to);
}

} // namespace

TEST_F(EpsFileReaderTest, TheWritersFileReadsAndSavesBackByteForByte)
{
    const QString golden = DataFile(QStringLiteral("files/lesson.eps"));
    QByteArray expected = ReadBytes(golden);
    // The writer's test gave one segment 12.5 seconds, which only memory can hold: its
    // line says 12, so the episode's 447.5 seconds (448) read back as 447.
    expected.replace(" 5 , 448 , 10 ,, 0 , 4 , 2 \r\n", " 5 , 447 , 10 ,, 0 , 4 , 2 \r\n");
    const QByteArray once = ReadAndSave(golden, dataPath(QStringLiteral("once.eps")));
    // The episode count and the list are separate globals, and the reading has to leave them in
    // agreement.
    EXPECT_EQ(gNumEpisodes, 4);
    EXPECT_EQ(colEpisodes->count(), 4);
    EXPECT_EQ(Text(once), Text(expected));
    // The second round starts from the file just saved, whose durations are whole seconds already.
    // Nothing is left to round, so the 447 stays and the bytes must equal those of the first save.
    EXPECT_EQ(Text(ReadAndSave(dataPath(QStringLiteral("once.eps")), dataPath(QStringLiteral("twice.eps")))),
              Text(once));
}

// Question texts as the forms take them, arrows, semicolons and markers of their own
// included: each comes back as typed, with its own segment and episode.
TEST_F(EpsFileReaderTest, QuestionTextsHoldingMarkerPiecesComeBackAsWritten)
{
    // segment is the number the question must come back with. The episode number is not stored
    // here, as it follows from which of the two lists the text is in.
    struct Typed {
        const char* text;
        qint16 segment;
    };
    // A search for the first marker, or for a single arrow, would go wrong on these texts. "Fake
    // (<----- 9 ; 9 ----->) marker" must come back whole and with segment 5, not 9, because the
    // marker the writer adds stands behind it.
    const std::vector<Typed> first = {
        {"Arrow (<----- test", 2},
        {"Fake (<----- 9 ; 9 ----->) marker", 5},
        {"Closing ----->) arrow", 3},
        {"One; two ; three;", 1},
        {"(<----- at the very start", 4},
        {"(<----- 7 ; 8 ----->)", 2},
        {"(<----- 7 ; 8 ----->) and more", 1},
        {"Ends in a marker(<----- 3 ; 3 ----->)", 5},
        {"Ends in an arrow (<-----", 3},
        {"----->)", 4},
        {"(<----->)", 1},
        {"(<-----;----->)(<-----", 2},
        {" blanks around ", 3},
        {"", 5},
    };
    // The first text is a marker for 1 and 1, while the question really belongs to episode 2, so a
    // reader that took the typed marker for the writer's would give the wrong episode.
    const std::vector<Typed> second = {{"(<----- 1 ; 1 ----->)", 1}, {"Arrow (<----- test", 2}};

    for (const auto& typed : {first, second}) {
        EpisodeRef episode = NewEpisode();
        episode->setBReview(QStringLiteral("N"));
        // Five segments are added because the questions refer to segments 1 to 5.
        for (int s = 0; s < 5; ++s) {
            SegmentRef segment = NewSegment();
            segment->SetData(5, 60, QString(), -1, 1, -1, 0, -1, -1, -1);
            episode->segments()->add(segment);
        }
        for (const Typed& t : typed) {
            QuestionRef q = NewQuestion();
            const qint16 zero = 0;
            // The number before the segment is zero, yet iEpQ() is expected to be 1 or 2 after
            // reading, so the episode number has to come from the episode's place in the list.
            q->SetValue(QString::fromLatin1(t.text), "T", "Y", "N", "N", "R", "Kim", "N", "", "U", zero, t.segment);
            episode->questions()->add(q);
        }
        // WriteEpsFile() is not handed the episodes; it takes them from this shared list, so they
        // have to be added before the call.
        colEpisodes->add(episode);
    }
    const QString path = dataPath(QStringLiteral("arrows.eps"));
    WriteEpsFile("12", "3", "4", "25", "AB", "03-02-2026", "09:00:00", path, {});
    // The file the editor's test opens and saves again.
    EXPECT_EQ(Text(ReadBytes(path)), Text(ReadBytes(ReaderFile("marker-pieces-in-questions.eps"))));

    SilentEpsReadHooks hooks;
    const EpsObservation obs = ReadEpsFile(path, hooks);
    int e = 0;
    for (const auto& typed : {first, second}) {
        ++e;
        ASSERT_EQ(obs.episodes->item(e)->questions()->count(), int(typed.size()));
        for (std::size_t q = 0; q < typed.size(); ++q) {
            SCOPED_TRACE(typed[q].text);
            // q counts from 0 and the question list from 1, hence the added one.
            const questionInfo& read = Question(obs, e, int(q) + 1);
            EXPECT_EQ(read.question(), QString::fromLatin1(typed[q].text));
            EXPECT_EQ(read.iSgQ(), typed[q].segment);
            EXPECT_EQ(read.iEpQ(), e);
        }
    }
}

TEST_F(EpsFileReaderTest, TheEditedObservationReplacesTheOneHeldInTheSameList)
{
    // A second reference to the list shows whether it is refilled or exchanged; other holders of
    // the list would go on seeing the old episodes if it were exchanged. The episode added first
    // must be gone: 2 are expected afterwards, not 3.
    const EpisodeListRef held = colEpisodes;
    held->add(NewEpisode());
    SilentEpsReadHooks hooks;
    UseAsEditedObservation(ReadEpsFile(ReaderFile("two-episodes.eps"), hooks));
    EXPECT_EQ(colEpisodes, held);
    EXPECT_EQ(held->count(), 2);
    EXPECT_EQ(held->item(1)->Descript(), QStringLiteral("Warm-up, then reading"));
    EXPECT_EQ(gInitials, FieldValue::text("AB"));
    EXPECT_EQ(gOfftaskAvg[3], 1.0f);
}

TEST(EpsFileReaderMessages, TheRepairMessageNamesTheEpisode)
{
    // The number passed in appears unchanged in the text, in the same count from 1 that
    // firstSegmentRepaired() reports.
    EXPECT_EQ(FirstSegmentRepairMessage(2),
              QStringLiteral("An inconsistency is found in activity coding of first segment in episode #2.\n"
                             "It's been corrected."));
}
