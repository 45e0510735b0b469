/*
 * Exercises the episode file writer and its helpers by comparing what they produce with exact
 * text, values and errors. The writing tests fill the shared colEpisodes list first, then call
 * WriteEpsFile with an explicit path and date, or SaveEps, which builds the path from the
 * identification and takes the date from the clock. The checks then look at the bytes on disk, at
 * the values the readers return, and at what is left in memory and in the data folder after a
 * refusal. Because the list is shared and episodes are addressed by position, a test counts on
 * finding it empty when it starts. Two table-driven suites at the end cover the question
 * statistics line and the parsing of the marker behind a question's text.
 */
#include "FilesFixture.h"

#include "files/EpsFile.h"
#include "files/EpsFileReader.h"
#include "files/ObservationFiles.h"
#include "platform/FileError.h"
#include "platform/TextFile.h"
#include "record/SharedState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace kavro;
using namespace kavro::test;

namespace {

// Slot 0 is never expected in the file: the averages are numbered 1 to 7, so the array has eight
// places and the read-back loop starts at 1. The values mix zero, a whole number, short fractions
// and one that needs seven digits.
const std::array<float, 8> kAverages = {0, 0.25f, 0, 1, 0.1f, 0.4166667f, 0.5f, 0};

// Appends to the shared list before the caller has added any segments, so the list must hold the
// same object as the returned reference; what a caller adds later is then part of the observation.
// The place in the list, counted from 1, is the episode's number in files and messages.
EpisodeRef AddEpisode(const QString& description, const QString& review)
{
    EpisodeRef episode = NewEpisode();
    episode->setDescript(description);
    episode->setBReview(review);
    colEpisodes->add(episode);
    return episode;
}

// Four episodes: one without questions and with about lines (also an empty one); one with
// two dialogic spells, an unanswered review flag, segments of activities 7 and 15, a
// duration that ends in a half and an uncoded question; one of writing and group work
// with line ends inside its texts; one with a single question.
void BuildLesson()
{
    // The order of the four episodes matters: tests fetch them by position, such as item(2) for
    // the spells, item(3) for the text with line ends and item(4) to add more questions.
    EpisodeRef e1 = AddEpisode(QStringLiteral("Warm-up"), QStringLiteral("Y"));
    // The three durations add up to 65 + 120 + 30 = 215, the total that stands in the first
    // episode's line of the stored lesson.eps, followed there by its count of 3 segments. Changing
    // a duration here means changing that file too.
    AddSegment(*e1, 1, 65);
    AddSegment(*e1, 4, 120, QStringLiteral("Chapter 3"));
    AddSegment(*e1, 12, 30, QString());

    EpisodeRef e2 = AddEpisode(QStringLiteral("Questions on the reading"), QString());
    AddSegment(*e2, 5, 300);
    AddSegment(*e2, 7, 90, QString(), -1, 0, 1, 0);
    AddSegment(*e2, 15, 45, QString(), 1, 0, 0, 0, 2, -1, 1);
    // The duration is set a second time because the half has to reach the file: 12.5 replaces the
    // 13 given to the helper.
    AddSegment(*e2, 5, 13)->setDuration(12.5f);
    // The ten questions that follow are in a deliberate order. The spells expected by the first
    // test are positions in this list, 1 to 4 and 8 to 10, so inserting, removing or recoding a
    // question can move or break them.
    AddQuestion(*e2, "Why did the boy run?", "S", "Y", "A", "T", "H", "Maria", "Y", "O", "E", 1);
    AddQuestion(*e2, "Was he afraid?", "S", "N", "N", "N", "R", "Tom", "N", "", "", 1);
    AddQuestion(*e2, "Where is the river?", "S", "Y", "N", "A", "R", "Lee", "Y", "C", "U", 1);
    AddQuestion(*e2, "Can we go there?", "S", "Y", "A", "N", "H", "Maria", "N", "A", "E", 1);
    AddQuestion(*e2, "What do you\r\nthink?", "T", "Y", "N", "N", "R", "Ann\nB", "N", "", "U", 2);
    AddQuestion(*e2, "Who agrees?", "T", "Y", "A", "T", "R", "Class", "N", "", "U", 2);
    AddQuestion(*e2, "Anyone else?", "T", "N", "", "", "", "", "", "", "", 2);
    AddQuestion(*e2, "How deep is it?", "S", "Y", "N", "N", "R", "Jon", "N", "A", "U", 3);
    AddQuestion(*e2, "Is it cold?", "S", "Y", "N", "T", "H", "Kim", "Y", "O", "E", 3);
    AddQuestion(*e2, "Hmm", "", "", "", "", "", "", "", "", "", 4);
    e2->setOfftask(0.4166667f);

    EpisodeRef e3 = AddEpisode(QStringLiteral("Writing\r\n\r\ntime"), QStringLiteral("N"));
    AddSegment(*e3, 14, 200, QString(), 0, 1, -1, 0, 0, 1, 0);
    AddSegment(*e3, 16, 100, QString(), 1, 1, -1, 0, 3, 0, 1);
    AddSegment(*e3, 17, 150, QString(), 4);
    AddSegment(*e3, 6, 10, QStringLiteral("Group\r\nA"));
    AddQuestion(*e3, "Is that a verb?", "T", "Y", "N", "N", "R", "Sam", "N", "", "U", 1);
    AddQuestion(*e3, "What is the subject?", "T", "Y", "A", "A", "H", "Eve", "Y", "", "E", 3);

    EpisodeRef e4 = AddEpisode(QString(), QStringLiteral("N"));
    AddSegment(*e4, 2, 30);
    AddQuestion(*e4, "Any questions?", "T", "N", "", "", "", "Nobody", "", "", "", 1);
    e4->setOfftask(0.1f);
}

} // namespace

class EpsFileTest : public FilesTest {};

TEST_F(EpsFileTest, WritesTheWholeLessonLineByLine)
{
    BuildLesson();
    const QString path = dataPath(QStringLiteral("lesson.eps"));
    WriteEpsFile("12", "3", "4", "25", "AB", "03-02-2026", "09:00:00", path, kAverages);
    // Compares with a stored file byte for byte, so a change to BuildLesson, to kAverages or to
    // the header arguments above needs the same change in files/lesson.eps.
    EXPECT_EQ(Text(ReadBytes(path)), Text(ReadBytes(DataFile(QStringLiteral("files/lesson.eps")))));

    // The spells were recomputed into the episodes.
    const Episode& e2 = *colEpisodes->item(2);
    // Starts and ends are two parallel lists counted from 1. The count is asserted first, since
    // the item calls below rely on two entries being there.
    ASSERT_EQ(e2.DSpell_s()->count(), 2);
    EXPECT_EQ(e2.DSpell_s()->item(1), 1);
    EXPECT_EQ(e2.DSpell_e()->item(1), 4);
    EXPECT_EQ(e2.DSpell_s()->item(2), 8);
    EXPECT_EQ(e2.DSpell_e()->item(2), 10);
    // The texts in memory keep their line ends; only the file is kept to one line each.
    EXPECT_EQ(colEpisodes->item(3)->Descript(), QStringLiteral("Writing\r\n\r\ntime"));
}

TEST_F(EpsFileTest, OldSpellsAreReplaced)
{
    EpisodeRef e = NewEpisode();
    colEpisodes->add(e);
    AddSegment(*e, 5, 10);
    // Plants a spell from 1 to 3 that cannot fit an episode with a single question. The save must
    // empty both lists instead of adding to them or leaving them alone; one question gives no
    // spell, so both counts end at 0.
    e->DSpell_s()->add(1);
    e->DSpell_e()->add(3);
    AddQuestion(*e, "One?", "S", "Y", "N", "N", "R", "A", "N", "A", "U", 1);
    WriteEpsFile("1", "1", "1", "1", "", "", "", dataPath("x.eps"), {});
    EXPECT_EQ(e->DSpell_s()->count(), 0);
    EXPECT_EQ(e->DSpell_e()->count(), 0);
}

TEST_F(EpsFileTest, TheValuesReadBackWithTheReadingPrimitives)
{
    BuildLesson();
    const QString path = dataPath(QStringLiteral("lesson.eps"));
    WriteEpsFile("12", "3", "4", "25", "AB", "03-02-2026", "09:00:00", path, kAverages);
    TextFileReader r(ReadBytes(path));
    // Skips the title line; the reads after it must follow the order of the header fields exactly,
    // as each one moves the reader on.
    r.readLine();
    EXPECT_EQ(r.readValue(), FieldValue::number(12));
    EXPECT_EQ(r.readValue(), FieldValue::number(3));
    EXPECT_EQ(r.readValue(), FieldValue::number(4));
    EXPECT_EQ(r.readValue(), FieldValue::number(25));
    // The initials are written in quotes and come back as a text value, while the four fields
    // before them come back as numbers.
    EXPECT_EQ(r.readValue(), FieldValue::text("AB"));
    // The date and time stand unquoted in the file, so they are read as plain fields, without
    // being turned into a number or text value.
    EXPECT_EQ(r.readField(), QStringLiteral("03-02-2026"));
    EXPECT_EQ(r.readField(), QStringLiteral("09:00:00"));
    // The last header field is the number of episodes, 4 from BuildLesson.
    EXPECT_EQ(r.readInt16(), 4);
    // Compares floats for exact equality on purpose: the digits written must be enough to give
    // back the same single, for example .4166667 for 0.4166667f.
    for (std::size_t k = 1; k <= 7; ++k)
        EXPECT_EQ(r.readSingle(), kAverages[k]) << "average " << k;
}

TEST_F(EpsFileTest, SaveEpsNormalisesDatesAndAveragesTheEstimates)
{
    EpisodeRef e = NewEpisode();
    colEpisodes->add(e);
    e->setDescript(QStringLiteral("Intro"));
    e->setBReview(QStringLiteral("N"));
    AddSegment(*e, 1, 40);
    // The estimates in slot 5 average to (0.25 + 0.5 + 0.5) / 3 = .4166667, the fifth value of the
    // averages line. Slot 1 holds a single .5, and the slots without estimates are written as 0.
    for (float v : {0.25f, 0.5f, 0.5f})
        gOfftaskEst[5]->add(v);
    gOfftaskEst[1]->add(0.5f);
    // SaveEps is given no date, so the header's 11-07-2026 comes from this clock, month first. The
    // start time is an argument and stays 13:58:09, whatever the clock says.
    clock.set(QDateTime(QDate(2026, 11, 7), QTime(14, 5, 0)));

    // The leading zeros here and the leading blank in the observation must vanish from both the
    // path and the header: 007 becomes 7 and " 12" becomes 12, giving EPS/7/3/7-3-12.eps. The two
    // checks after the call make sure that the caller's own strings are not changed along the way.
    const QString school = QStringLiteral("007");
    const QString classNum = QStringLiteral("3");
    const QString observation = QStringLiteral(" 12");
    const QString path = SaveEps(school, classNum, observation, "24", "CD", "13:58:09");

    EXPECT_EQ(path, dataPath(QStringLiteral("EPS/7/3/7-3-12.eps")));
    EXPECT_EQ(school, QStringLiteral("007"));
    EXPECT_EQ(observation, QStringLiteral(" 12"));
    // The one segment shows up three times: in the total of 40 on the episode's line, in its own
    // line as activity 1 with 40, and in the closing line of seventeen values, one for each
    // activity from 1 to 17, where only the first is not 0.
    const QByteArray expected = "********* Kavro 4.11 EPS file *********\r\n"
                                "7,3,12, 24, \"CD\", 11-07-2026, 13:58:09,  1 \r\n"
                                " .5 , 0 , 0 , 0 , .4166667 , 0 , 0 \r\n"
                                "********* EPISODE 1 *********\r\n"
                                "Intro\r\n"
                                " 1 , 40 , 0 ,N, 0 , 1 , 0 \r\n"
                                " 1 , 40 \r\n"
                                " 40 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0\r\n";
    EXPECT_EQ(Text(ReadBytes(path)), Text(expected));
}

TEST_F(EpsFileTest, SaveEpsRefusesANumberOutsideSixteenBits)
{
    AddSegment(*AddEpisode("x", "N"), 1, 5);
    // 40000 is above 32767, the largest signed 16-bit number. The identification is checked before
    // the folders are made, so not even the EPS folder may exist afterwards.
    EXPECT_THROW(SaveEps("40000", "3", "4", "25", "AB", "09:00:00"), IdentificationError);
    EXPECT_FALSE(QFileInfo::exists(dataPath("EPS")));
}

TEST_F(EpsFileTest, AnObservationTheReaderCouldNotTakeIsRefusedAndNothingIsWritten)
{
    const QString path = dataPath(QStringLiteral("keep.eps"));
    // An earlier file with known content shows that a refused save neither empties nor replaces
    // what is already there.
    WriteBytes(path, "old\r\n");

    // Each build function fills the shared list from empty, and the message is compared word for
    // word. Episodes and segments in the messages count from 1: the second episode added is
    // "Episode 2".
    struct Case {
        const char* name;
        std::function<void()> build;
        const char* message;
    };
    const Case cases[] = {
        {"episode without segments",
         [] {
             AddSegment(*AddEpisode("a", "N"), 1, 5);
             AddEpisode("b", "N");
         },
         "Episode 2 has no segment; the episode file cannot be written."},
        {"activity 0",
         [] {
             EpisodeRef e = AddEpisode("a", "N");
             AddSegment(*e, 1, 5);
             AddSegment(*e, 0, 5);
         },
         "Episode 1, segment 2 has the activity 0, which is not one of 1 to 17; the episode file cannot be "
         "written."},
        {"activity 18",
         [] { AddSegment(*AddEpisode("a", "N"), 18, 5); },
         "Episode 1, segment 1 has the activity 18, which is not one of 1 to 17; the episode file cannot be "
         "written."},
        {"more episodes than 16 bits count",
         [] {
             // 32768 is one more than a signed 16-bit count can hold. The episodes each get a
             // valid segment, so that the count is the only thing that can be refused.
             for (int e = 0; e < 32768; ++e)
                 AddSegment(*AddEpisode("", "N"), 1, 5);
         },
         "The observation has 32768 episodes, more than the 32767 an episode file can hold; the episode file cannot "
         "be written."},
        {"more segments than 16 bits count",
         [] {
             const EpisodeRef e = AddEpisode("a", "N");
             for (int s = 0; s < 32768; ++s)
                 AddSegment(*e, 1, 5);
         },
         "Episode 1 has 32768 segments, more than the 32767 an episode file can hold; the episode file cannot be "
         "written."},
        {"more questions than 16 bits count",
         [] {
             AddSegment(*AddEpisode("a", "N"), 1, 5);
             const EpisodeRef e = AddEpisode("b", "N");
             // The segment is needed here: without it the episode would break the rule that each
             // episode has one, and the case would no longer single out the number of questions.
             AddSegment(*e, 5, 5);
             for (int q = 0; q < 32768; ++q)
                 e->questions()->add(NewQuestion());
         },
         "Episode 2 has 32768 questions, more than the 32767 an episode file can hold; the episode file cannot be "
         "written."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous case built; otherwise its faulty episodes would still be there
        // and the numbers in the messages would be off.
        colEpisodes->clear();
        c.build();
        try {
            WriteEpsFile("1", "2", "3", "4", "AB", "", "", path, {});
            ADD_FAILURE() << "no error";
        } catch (const EpsLayoutError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(ReadBytes(path), QByteArray("old\r\n"));
        // The same observation through the other entry point. The identification is valid, so the
        // error can only come from the layout check.
        EXPECT_THROW(SaveEps("1", "2", "3", "4", "AB", ""), EpsLayoutError);
        EXPECT_FALSE(QFileInfo::exists(dataPath("EPS"))) << "SaveEps checks before it makes folders";
    }
}

TEST_F(EpsFileTest, TheLargestCountsTheFileHoldsAreWrittenAndReadBack)
{
    const EpisodeRef first = AddEpisode("a", "N");
    for (int s = 0; s < 32767; ++s)
        AddSegment(*first, 5, 1);
    for (int q = 0; q < 32767; ++q)
        first->questions()->add(NewQuestion());
    // Starts at 1 because the first episode is already in the list: 1 + 32766 = 32767. Together
    // with the refusal at 32768 this pins the limit from both sides, for episodes, segments and
    // questions alike.
    for (int e = 1; e < 32767; ++e)
        AddSegment(*AddEpisode("", "N"), 1, 5);
    const QString path = dataPath(QStringLiteral("counts.eps"));
    WriteEpsFile("1", "2", "3", "4", "AB", "", "", path, {});
    SilentEpsReadHooks hooks;
    const EpsObservation obs = ReadEpsFile(path, hooks);
    ASSERT_EQ(obs.episodes->count(), 32767);
    EXPECT_EQ(obs.episodes->item(1)->segments()->count(), 32767);
    EXPECT_EQ(obs.episodes->item(1)->questions()->count(), 32767);
}

TEST_F(EpsFileTest, AFailedWriteKeepsTheOldFileAndNamesIt)
{
    BuildLesson();
    // Each text is 48 characters long, so the 300 texts alone take 14400 bytes, well past the
    // limit of 4096 set below. The write therefore starts and fails on the way, which is a
    // different path from a check that refuses beforehand.
    for (int i = 0; i < 300; ++i)
        AddQuestion(*colEpisodes->item(4), "A question long enough to fill the file quickly?", "T", "Y", "N",
                    "N", "R", "Someone", "N", "", "U", 1);
    const QString path = dataPath(QStringLiteral("keep.eps"));
    WriteBytes(path, "old\r\n");
    // The limit covers only the save. The old file is written before it and the checks on the
    // folder run after it.
    WithFileSizeLimit(4096, [&] {
        try {
            WriteEpsFile("12", "3", "4", "25", "AB", "03-02-2026", "09:00:00", path, kAverages);
            ADD_FAILURE() << "the save did not fail";
        } catch (const FileError& e) {
            EXPECT_EQ(e.path(), path);
            EXPECT_FALSE(e.reason().isEmpty());
        }
    });
    EXPECT_EQ(ReadBytes(path), QByteArray("old\r\n"));
    // The listing must hold the old file alone, so a failed save may not leave a partial or
    // temporary file beside it.
    EXPECT_EQ(QDir(dataFolder.path()).entryList(QDir::Files), QStringList{"keep.eps"});
}

// Every file the writer writes can be read back: the largest one the reader takes is
// written, one byte more is refused before anything is written, and the lesson stays as
// it was to be saved once it is smaller.
TEST_F(EpsFileTest, AFileLargerThanTheReaderTakesIsNotWritten)
{
    // Must match the date passed to WriteEpsFile below. SaveEps takes its date from the clock, and
    // only with the same header does it arrive at the same size and so at the same error text.
    clock.set(QDateTime(QDate(2026, 11, 7), QTime(14, 5, 0)));
    const EpisodeRef e = AddEpisode(QString(), "N");
    AddSegment(*e, 1, 5);
    const QString path = dataPath(QStringLiteral("large.eps"));
    WriteEpsFile("1", "2", "3", "4", "AB", "11-07-2026", "09:00:00", path, {});
    // Measures the file with an empty description. Each plain x then adds exactly one byte, so a
    // description of kMaxEpsFileBytes - withoutText characters fills the file to the last byte
    // allowed.
    const qint64 withoutText = QFileInfo(path).size();
    e->setDescript(QString(kMaxEpsFileBytes - withoutText, u'x'));
    WriteEpsFile("1", "2", "3", "4", "AB", "11-07-2026", "09:00:00", path, {});
    ASSERT_EQ(QFileInfo(path).size(), kMaxEpsFileBytes);
    {
        SilentEpsReadHooks hooks;
        EXPECT_EQ(ReadEpsFile(path, hooks).episodes->item(1)->Descript().size(), kMaxEpsFileBytes - withoutText);
    }

    // One character more takes the file from 67108864 to 67108865 bytes, the number named in the
    // expected reason.
    e->setDescript(e->Descript() + u'x');
    const QString expected = QStringLiteral("the episode file would be 67108865 bytes long, more than the 67108864 bytes "
                                            "(64 MiB) that the episode editor and the exports read; nothing was written");
    try {
        WriteEpsFile("1", "2", "3", "4", "AB", "11-07-2026", "09:00:00", path, {});
        ADD_FAILURE() << "written";
    } catch (const FileError& error) {
        EXPECT_EQ(error.path(), path);
        EXPECT_EQ(error.reason(), expected);
    }
    EXPECT_EQ(QFileInfo(path).size(), kMaxEpsFileBytes) << "the earlier file stays";
    EXPECT_EQ(QDir(dataFolder.path()).entryList(QDir::Files), QStringList{"large.eps"});

    // The end of a live lesson the same way; the lesson is kept for another try.
    try {
        SaveEps("1", "2", "3", "4", "AB", "09:00:00");
        ADD_FAILURE() << "written";
    } catch (const FileError& error) {
        EXPECT_EQ(error.path(), dataPath(QStringLiteral("EPS/1/2/1-2-3.eps")));
        EXPECT_EQ(error.reason(), expected);
    }
    EXPECT_FALSE(QFileInfo::exists(dataPath(QStringLiteral("EPS/1/2/1-2-3.eps"))));
    // The refused save must not clear the lesson or shorten its text: the description still has
    // the extra character, hence the + 1.
    ASSERT_EQ(colEpisodes->count(), 1);
    EXPECT_EQ(colEpisodes->item(1)->Descript().size(), kMaxEpsFileBytes - withoutText + 1);
}

TEST_F(EpsFileTest, AFolderThatCannotBeMadeStopsTheSave)
{
    AddSegment(*AddEpisode("x", "N"), 1, 5);
    // A plain file with the folder's name makes it impossible to create EPS. The error has to name
    // that path, the place where the obstacle is, and not the episode file that was to go deeper
    // inside.
    WriteBytes(dataPath("EPS"), "not a folder");
    try {
        SaveEps("1", "2", "3", "4", "AB", "");
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), dataPath("EPS"));
    }
}

namespace {

struct StatsCase {
    const char* name;
    // Stored codes: source, response, authenticity, uptake, cognitive.
    std::vector<std::array<qint16, 5>> questions;
    const char* expected;
};

// Builds on FilesTest since the statistics are taken from the shared episode list; the cases
// supply only the codes.
class QuestionStatsLineTest : public FilesTest, public ::testing::WithParamInterface<StatsCase> {};

} // namespace

TEST_P(QuestionStatsLineTest, CountsOnTheStoredCodes)
{
    const StatsCase& c = GetParam();
    // An empty episode goes in first, so that the number 2 passed below has to select the right
    // one. If the function looked at the first episode instead, the cases with counted questions
    // would fail.
    colEpisodes->add(NewEpisode());
    EpisodeRef e = NewEpisode();
    colEpisodes->add(e);
    for (const auto& codes : c.questions) {
        QuestionRef q = NewQuestion();
        q->setSource(codes[0]);
        q->setResponse(codes[1]);
        q->setAuthenticity(codes[2]);
        q->setUptake(codes[3]);
        q->setCognitive(codes[4]);
        e->questions()->add(q);
    }
    EXPECT_EQ(QuestionStatsLine(2), QString::fromLatin1(c.expected));
}

// The seven counts are, in order: authentic with source 0, authentic with source 1, source 0,
// source 1, response 1, uptake 1, and normal questions. For example, {0, 0, 1, 1, 0} adds to the
// first, third and sixth. A question is normal only with source 0 and the other codes 0 as well,
// so {1, 0, 0, 0, 0} in the last case adds to the fourth count alone. The code -1 means not coded
// and adds to nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuestionStatsLineTest,
    ::testing::Values(
        StatsCase{"none", {}, " 0 , 0 , 0 , 0 , 0 , 0 , 0"},
        StatsCase{"uncoded", {{-1, -1, -1, -1, -1}}, " 0 , 0 , 0 , 0 , 0 , 0 , 0"},
        StatsCase{"normal", {{0, 0, 0, 0, 0}}, " 0 , 0 , 1 , 0 , 0 , 0 , 1"},
        StatsCase{"authentic teacher with test uptake", {{0, 0, 1, 1, 0}}, " 1 , 0 , 1 , 0 , 0 , 1 , 0"},
        StatsCase{"authentic student without response", {{1, 1, 1, 0, 0}}, " 0 , 1 , 0 , 1 , 1 , 0 , 0"},
        StatsCase{"authentic, source not coded", {{-1, 0, 1, 2, 1}}, " 0 , 0 , 0 , 0 , 0 , 0 , 0"},
        StatsCase{"source 2 shows S but counts as neither", {{2, 0, 1, 0, 0}}, " 0 , 0 , 0 , 0 , 0 , 0 , 0"},
        StatsCase{"higher order is not normal", {{0, 0, 0, 0, 1}}, " 0 , 0 , 1 , 0 , 0 , 0 , 0"},
        StatsCase{"ten and more",
                  {{0, 1, 1, 1, 0}, {0, 1, 1, 1, 0}, {0, 1, 1, 1, 0}, {0, 1, 1, 1, 0}, {0, 1, 1, 1, 0},
                   {0, 1, 1, 1, 0}, {0, 1, 1, 1, 0}, {0, 1, 1, 1, 0}, {0, 1, 1, 1, 0}, {0, 1, 1, 1, 0},
                   {1, 0, 0, 0, 0}},
                  " 10 , 0 , 10 , 1 , 10 , 10 , 0"}),
    [](const auto& info) {
        std::string name;
        // GoogleTest accepts only letters, digits and underscores in these names, so other
        // characters become underscores. Two case names that differ only in such characters would
        // collide. The cast is needed because isalnum is undefined for negative char values.
        for (const char ch : std::string(info.param.name))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

namespace {

struct MarkerCase {
    const char* name;
    const char* line;
    const char* text; // the text afterwards
    qint16 e;
    qint16 s;
};

// Needs no files fixture, as the parser works only on its arguments.
class ParseQuestionMarkerTest : public ::testing::TestWithParam<MarkerCase> {};

} // namespace

TEST_P(ParseQuestionMarkerTest, CutsTheMarkerOrFallsBack)
{
    const MarkerCase& c = GetParam();
    QString text = QString::fromLatin1(c.line);
    // Start values that are not 0, so that a case can tell two outcomes apart: numbers set to 0
    // and numbers left as they were.
    qint16 e = 7;
    qint16 s = 9;
    ParseQuestionMarker(text, e, s);
    EXPECT_EQ(text, QString::fromLatin1(c.text));
    EXPECT_EQ(e, c.e);
    EXPECT_EQ(s, c.s);

    // The same on the file's bytes, as the reader takes them.
    e = 7;
    s = 9;
    // The byte version cuts nothing; it returns the length of the text that remains, which must
    // equal the length of the string version's result. Both values are reset first, or the results
    // of the first call could hide a missing assignment.
    EXPECT_EQ(ParseQuestionMarker(QByteArrayView(c.line), e, s), qsizetype(qstrlen(c.text)));
    EXPECT_EQ(e, c.e);
    EXPECT_EQ(s, c.s);
}

// There are three outcomes. A valid marker at the end is cut, with any blanks and tabs behind it.
// Without a complete marker, or with a number beyond 16 bits, the text stays and both values
// become 0, even if one number was good, as with 40000 and 3. If a part is not a number, the text
// and both values stay untouched, hence 7 and 9. Only the last marker counts, so an earlier one
// stays in the question. In the case "negative" the arrow takes five dashes and the sixth is the
// sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseQuestionMarkerTest,
    ::testing::Values(
        MarkerCase{"as written", "Why?(<----- 2 ; 3 ----->)", "Why?", 2, 3},
        MarkerCase{"empty question", "(<----- 12 ; 1 ----->)", "", 12, 1},
        MarkerCase{"no marker", "Why?", "Why?", 0, 0},
        MarkerCase{"no semicolon", "Why?(<----- 2 3 ----->)", "Why?(<----- 2 3 ----->)", 0, 0},
        MarkerCase{"no closing", "Why?(<----- 2 ; 3 ", "Why?(<----- 2 ; 3 ", 0, 0},
        MarkerCase{"not numbers", "Why?(<----- x ; 3 ----->)", "Why?(<----- x ; 3 ----->)", 7, 9},
        MarkerCase{"empty numbers", "Why?(<-----;----->)", "Why?(<-----;----->)", 7, 9},
        MarkerCase{"too large", "Why?(<----- 40000 ; 3 ----->)", "Why?(<----- 40000 ; 3 ----->)", 0, 0},
        MarkerCase{"six digits", "Why?(<----- 1 ; 123456 ----->)", "Why?(<----- 1 ; 123456 ----->)", 0, 0},
        MarkerCase{"the largest", "Q(<----- 32767 ;-32768 ----->)", "Q", 32767, -32768},
        MarkerCase{"leading zeros and no blanks", "Q(<-----007;+2----->)", "Q", 7, 2},
        MarkerCase{"two blanks", "Q(<-----  1 ; 2  ----->)", "Q", 1, 2},
        MarkerCase{"halves to even", "Q(<----- 2.5 ; 3.5 ----->)", "Q", 2, 4},
        MarkerCase{"negative", "Q(<------1 ;-1 ----->)", "Q", -1, -1},
        MarkerCase{"semicolon in the question", "a;b(<----- 1 ; 2 ----->)", "a;b", 1, 2},
        MarkerCase{"marker inside the question", "See (<----- 5 ; 6 ----->)(<----- 1 ; 2 ----->)",
                   "See (<----- 5 ; 6 ----->)", 1, 2},
        MarkerCase{"broken marker inside the question", "x(<-----y?(<----- 1 ; 2 ----->)", "x(<-----y?", 1, 2},
        MarkerCase{"closing arrow inside the question", "a ----->) b(<----- 1 ; 2 ----->)", "a ----->) b", 1, 2},
        MarkerCase{"marker not at the end", "See (<----- 5 ; 6 ----->) here", "See (<----- 5 ; 6 ----->) here", 0, 0},
        MarkerCase{"a blank after the marker", "plain(<----- 1 ; 1 ----->) ", "plain", 1, 1},
        MarkerCase{"tabs and blanks after the marker", "plain(<----- 1 ; 2 ----->)\t \t", "plain", 1, 2},
        MarkerCase{"marker inside the question, blanks after both",
                   "See (<----- 5 ; 6 ----->) (<----- 1 ; 2 ----->)  ", "See (<----- 5 ; 6 ----->) ", 1, 2},
        MarkerCase{"blanks after a question without marker", "Why? \t", "Why? \t", 0, 0},
        MarkerCase{"blanks after a marker that is not one", "Why?(<----- x ; 3 ----->) ",
                   "Why?(<----- x ; 3 ----->) ", 7, 9},
        MarkerCase{"blanks only", "  ", "  ", 0, 0},
        MarkerCase{"arrows that overlap", "(<----->)", "(<----->)", 0, 0},
        MarkerCase{"semicolon only before the last opening", "a;b(<----- 1 2 ----->)", "a;b(<----- 1 2 ----->)", 0,
                   0}),
    [](const auto& info) {
        std::string name;
        // Follows the same naming rule as the statistics cases: the name must stay unique after
        // the replacement, so a new case needs a name that differs in a letter, a digit or its
        // length.
        for (const char ch : std::string(info.param.name))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });
