/*
 * Tests three parts of the completeness code: FindSpells, which finds runs of questions not asked
 * by the teacher, IsQuestionIncomplete, which judges one question, and FindNextInvalidQuestion,
 * which moves an episode and question cursor to the next incomplete one. The first two work on
 * objects built here. The search reads the shared colEpisodes and may show a message, so its tests
 * derive from KavroTest and fill the episodes through build().
 */
#include "KavroTest.h"

#include "record/Completeness.h"
#include "record/SharedState.h"

using namespace kavro;
using kavro::test::KavroTest;

namespace {

// A question by its source letter and how far it is coded.
QuestionRef question(const char* source, bool complete = true)
{
    auto q = NewQuestion();
    q->setQuestion(QStringLiteral("q"));
    // Has to come before the codes below: SetNormal clears close down/answer/open up, which a
    // student's question sets afterwards. Letters other than S and - keep the teacher as source.
    q->SetNormal();
    q->setRespondName(QStringLiteral("someone"));
    if (QByteArray(source) == "S") {
        q->setSource(1);
        q->setTResponse(1);
    } else if (QByteArray(source) == "-") {
        q->setSource(-1);
    }
    // One missing code is enough to make an answered question incomplete.
    if (!complete)
        q->setAuthenticity(-1);
    return q;
}

// Spaces are skipped, so "S S T" gives three questions; they only make the cases easier to read.
QuestionList listOf(const char* sources)
{
    QuestionList list;
    for (const char* p = sources; *p; ++p) {
        if (*p != ' ')
            list.add(question(QByteArray(1, *p).constData()));
    }
    return list;
}

// Returns the spells as pairs of first and last position, counted from 1 with both ends included:
// "S S S T T T" gives {1, 3}.
std::vector<std::pair<int, int>> spellsOf(const char* sources)
{
    const QuestionList list = listOf(sources);
    SpellList s;
    SpellList e;
    s.add(99); // earlier spells are replaced
    e.add(99);
    FindSpells(list, s, e);
    EXPECT_EQ(s.count(), e.count());
    std::vector<std::pair<int, int>> out;
    for (int i = 1; i <= s.count(); ++i)
        out.emplace_back(s(i), e(i));
    return out;
}

using Spells = std::vector<std::pair<int, int>>;

} // namespace

// In these cases a spell begins with three questions in a row that are not the teacher's. A single
// teacher question after that does not end it if another such question follows, so "S S S T S" is
// {1, 5}. Teacher questions at the end are left out, and "S S T S S S" starts afresh at 4.
TEST(FindSpells, RunsOfNonTeacherQuestions)
{
    const std::pair<const char*, Spells> cases[] = {
        {"S S S T T T", {{1, 3}}},
        {"S S S T S T T T", {{1, 5}}},
        {"S S S", {{1, 3}}},
        {"S S S T", {{1, 3}}},
        {"S S S T T", {{1, 3}}},
        {"S S S T S", {{1, 5}}},
        {"S S T S S S T T T", {{4, 6}}},
        {"S S T S S S T T T S S S", {{4, 6}, {10, 12}}},
        {"- - - T T T", {{1, 3}}}, // an uncoded source is not the teacher's
        {"T S S", {}},
        {"S S", {}},
        {"", {}},
    };
    for (const auto& [sources, spells] : cases)
        EXPECT_EQ(spellsOf(sources), spells) << sources;
}

TEST(Completeness, WhatEachKindOfQuestionNeeds)
{
    questionInfo teacherNoAnswer;
    teacherNoAnswer.setQuestion(QStringLiteral("q"));
    teacherNoAnswer.setSource(0);
    // Response 1 means no answer. A teacher's question then needs no more codes, while the same
    // question from a student also needs a name, as the next steps show.
    teacherNoAnswer.setResponse(1);
    EXPECT_FALSE(IsQuestionIncomplete(teacherNoAnswer));
    teacherNoAnswer.setSource(1);
    EXPECT_TRUE(IsQuestionIncomplete(teacherNoAnswer));
    teacherNoAnswer.setRespondName(QStringLiteral("Ann"));
    EXPECT_FALSE(IsQuestionIncomplete(teacherNoAnswer));

    auto full = question("T");
    EXPECT_FALSE(IsQuestionIncomplete(*full));
    full->setQuestion(QString());
    EXPECT_TRUE(IsQuestionIncomplete(*full));

    auto student = question("S");
    EXPECT_FALSE(IsQuestionIncomplete(*student));
    student->setTResponse(-1); // a student question with answer needs close down/answer/open up
    EXPECT_TRUE(IsQuestionIncomplete(*student));
    auto teacher = question("T");
    teacher->setTResponse(-1);
    teacher->setOnePartOfMulti(-1); // ... a teacher one needs one part of multiple response instead
    EXPECT_TRUE(IsQuestionIncomplete(*teacher));
    teacher->setOnePartOfMulti(7); // any code of 0 or more counts as present
    EXPECT_FALSE(IsQuestionIncomplete(*teacher));
}

class FindNextInvalid : public KavroTest {
protected:
    // Three episodes of five questions; only the listed places are incomplete.
    void build(std::initializer_list<std::pair<int, int>> incomplete)
    {
        for (int e = 1; e <= 3; ++e) {
            auto ep = NewEpisode();
            for (int q = 1; q <= 5; ++q) {
                // Turns true as soon as one listed pair matches this episode and question.
                bool bad = false;
                for (const auto& [ie, iq] : incomplete)
                    bad = bad || (ie == e && iq == q);
                ep->questions()->add(question("T", !bad));
            }
            colEpisodes->add(ep);
        }
    }
};

TEST_F(FindNextInvalid, SearchesOnwardAndWrapsAround)
{
    build({{2, 1}, {3, 2}});
    // Both variables are read as the start and overwritten with the place found. From episode 2,
    // question 5, the search goes on to episode 3 and does not turn back to question 1 of episode
    // 2.
    qint16 ep = 2;
    qint16 q = 5;
    EXPECT_EQ(FindNextInvalidQuestion(ep, q), 1);
    EXPECT_EQ(ep, 3);
    EXPECT_EQ(q, 2);
    EXPECT_EQ(FindNextInvalidQuestion(ep, q), 1); // stays while it stays incomplete
    EXPECT_EQ(ep, 3);
    EXPECT_EQ(q, 2);
    colEpisodes->item(3)->questions()->item(2)->setAuthenticity(0);
    EXPECT_EQ(FindNextInvalidQuestion(ep, q), 1);
    // With 3/2 coded, the search runs off the last episode, passes episode 1 and arrives at 2/1.
    EXPECT_EQ(ep, 2);
    EXPECT_EQ(q, 1);
}

TEST_F(FindNextInvalid, CursorOutsideTheEpisodesStartsAtTheFirst)
{
    build({{1, 4}});
    // With three episodes, 0 lies below the range and 4 above it.
    for (qint16 start : {qint16(0), qint16(4)}) {
        qint16 ep = start;
        qint16 q = 2;
        EXPECT_EQ(FindNextInvalidQuestion(ep, q), 1);
        EXPECT_EQ(ep, 1);
        EXPECT_EQ(q, 4);
    }
    qint16 ep = 1;
    // A negative question number is accepted too; the search still arrives at question 4.
    qint16 q = -3;
    EXPECT_EQ(FindNextInvalidQuestion(ep, q), 1);
    EXPECT_EQ(q, 4);
}

TEST_F(FindNextInvalid, EverythingCodedShowsTheMessageOnce)
{
    build({});
    prompts.message(QStringLiteral("Everything coded; no invalid codes found"), MsgAnswer::OK, MsgButtons::OK,
                    MsgAnswer::OK);
    qint16 ep = 2;
    qint16 q = 3;
    // On -1 the cursor names no incomplete question, yet ep has moved from 2 to 3, so a caller has
    // to look at the result before using the position.
    EXPECT_EQ(FindNextInvalidQuestion(ep, q), -1);
    EXPECT_EQ(ep, 3); // one episode after where the search began
    EXPECT_EQ(q, 3);
}

// With no episodes the search must end in the same message and -1, without fetching an episode
// that does not exist.
TEST_F(FindNextInvalid, NoEpisodesAtAll)
{
    prompts.message(QStringLiteral("Everything coded; no invalid codes found"));
    qint16 ep = 1;
    qint16 q = 1;
    EXPECT_EQ(FindNextInvalidQuestion(ep, q), -1);
}
