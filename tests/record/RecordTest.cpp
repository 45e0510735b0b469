/*
 * Tests the record classes from single question up to episode: the codes of questionInfo and their
 * letters, the values SegmentData keeps for an activity, the shared lists of Episode, and the
 * bounds of Collection. A question's code is a number, with -1 for "not coded"; SetValue turns
 * letters into codes and the str getters turn them back. The helpers at the top gather a
 * question's codes so that one call can compare them together. The objects are created inside each
 * test, so the tests do not depend on their order.
 */
#include "record/Episode.h"
#include "record/questionInfo.h"

#include <gtest/gtest.h>

using namespace kavro;

namespace {

struct Codes {
    qint16 src, rsp, auth, up, cog;
    const char* name;
    qint16 many, tresp, elab;
};

Codes codesOf(const questionInfo& q)
{
    // Static, so that the name pointer in the returned struct is still valid after the return. The
    // next call overwrites the buffer, so a result has to be used before codesOf is called again.
    static QByteArray keep;
    keep = q.respondName().toLatin1();
    return {q.Source(), q.Response(), q.authenticity(), q.uptake(), q.cognitive(), keep.constData(),
            q.onePartOfMulti(), q.tResponse(), q.elaborated()};
}

void expectCodes(const questionInfo& q, const Codes& c)
{
    const Codes got = codesOf(q);
    EXPECT_EQ(got.src, c.src);
    EXPECT_EQ(got.rsp, c.rsp);
    EXPECT_EQ(got.auth, c.auth);
    EXPECT_EQ(got.up, c.up);
    EXPECT_EQ(got.cog, c.cog);
    // Compares the characters; a plain comparison would look at the two pointers.
    EXPECT_STREQ(got.name, c.name);
    EXPECT_EQ(got.many, c.many);
    EXPECT_EQ(got.tresp, c.tresp);
    EXPECT_EQ(got.elab, c.elab);
}

} // namespace

TEST(questionInfo, SetValueTakesLettersInAnyCase)
{
    questionInfo q;
    const qint16 ep = 2;
    const qint16 sg = 3;
    q.SetValue(QStringLiteral("Why?"), "t", "y", "n", "n", "r", QStringLiteral(" Ann Lee "), "n", "a", "u", ep, sg);
    // The same letter can mean different codes: "n" is 0 for authenticity and uptake but 1 for one
    // part of multiple response. The spaces around the name are kept.
    expectCodes(q, {0, 0, 0, 0, 0, " Ann Lee ", 1, 1, 1});
    EXPECT_EQ(q.question(), QStringLiteral("Why?"));
    EXPECT_EQ(q.iEpQ(), 2);
    EXPECT_EQ(q.iSgQ(), 3);
}

TEST(questionInfo, AnythingButAWholeLetterIsNotCoded)
{
    const qint16 zero = 0;
    // Letters are not trimmed or cut to size, so " T", "T " and "TS" count as not coded, just like
    // an empty string.
    for (const char* bad : {"X", "", " T", "T ", "TS"}) {
        questionInfo q;
        const QString b = QString::fromLatin1(bad);
        q.SetValue(QString(), b, b, b, b, b, QString(), b, b, b, zero, zero);
        expectCodes(q, {-1, -1, -1, -1, -1, "", -1, -1, -1});
    }
}

TEST(questionInfo, LetterGettersAndTheirRanges)
{
    questionInfo fresh;
    for (const QString& letter : {fresh.strSrc(), fresh.strRspns(), fresh.strAuth(), fresh.strUptake(),
                                  fresh.strCogLev(), fresh.strPFMany(), fresh.strTResp(), fresh.strElab(),
                                  fresh.strRspnName()})
        EXPECT_TRUE(letter.isEmpty());
    EXPECT_FALSE(fresh.IsNormal());

    // Only -1 is "not coded"; the two-letter dimensions give their second letter to every
    // other value, below -1 as well as above 1.
    const qint16 codes[] = {-32768, -2, -1, 0, 1, 2, 3, 32767};
    struct Row {
        const char* getter;
        // Pointers to member functions let one loop run all the setters and getters.
        void (questionInfo::*set)(qint16);
        QString (questionInfo::*letter)() const;
        // One letter for each entry of codes, in the same order; an added code needs a new entry
        // in every row and a higher loop limit.
        const char* letters[8];
    };
    const Row rows[] = {
        {"strTResp", &questionInfo::setTResponse, &questionInfo::strTResp, {"", "", "", "C", "A", "O", "", ""}},
        {"strElab", &questionInfo::setElaborated, &questionInfo::strElab, {"", "", "", "E", "U", "", "", ""}},
        {"strPFMany", &questionInfo::setOnePartOfMulti, &questionInfo::strPFMany, {"", "", "", "Y", "N", "", "", ""}},
        {"strUptake", &questionInfo::setUptake, &questionInfo::strUptake, {"", "", "", "N", "T", "A", "", ""}},
        {"strAuth", &questionInfo::setAuthenticity, &questionInfo::strAuth, {"", "", "", "N", "A", "", "", ""}},
        {"strRspns", &questionInfo::setResponse, &questionInfo::strRspns, {"N", "N", "", "Y", "N", "N", "N", "N"}},
        {"strSrc", &questionInfo::setSource, &questionInfo::strSrc, {"S", "S", "", "T", "S", "S", "S", "S"}},
        {"strCogLev", &questionInfo::setCognitive, &questionInfo::strCogLev, {"H", "H", "", "R", "H", "H", "H", "H"}},
    };
    for (const Row& row : rows) {
        for (int i = 0; i < 8; ++i) {
            // A new question for each value, so that no earlier code can show through.
            questionInfo q;
            (q.*row.set)(codes[i]);
            // For example, uptake 2 reads "A", while uptake 3 has no letter and reads as an empty
            // string.
            EXPECT_EQ((q.*row.letter)(), QString::fromLatin1(row.letters[i])) << row.getter << "(" << codes[i] << ")";
        }
    }
}

TEST(questionInfo, LettersAndSetValueAreInverse)
{
    const qint16 ep = 1;
    const qint16 sg = 1;
    for (qint16 a = -1; a <= 1; ++a) {
        // Uptake and close down/answer/open up have three letters, so they run up to 2; the others
        // stop at 1. Code -1 makes the trip as an empty string.
        for (qint16 u = -1; u <= 2; ++u) {
            questionInfo q;
            q.setSource(a);
            q.setResponse(a);
            q.setAuthenticity(a);
            q.setUptake(u);
            q.setCognitive(a);
            q.setOnePartOfMulti(a);
            q.setTResponse(u);
            q.setElaborated(a);
            q.setRespondName(QStringLiteral("Bo"));
            questionInfo copy;
            copy.SetValue(q.question(), q.strSrc(), q.strRspns(), q.strAuth(), q.strUptake(), q.strCogLev(),
                          q.strRspnName(), q.strPFMany(), q.strTResp(), q.strElab(), ep, sg);
            // The codes come back in the order of Codes, with u in the two places that have three
            // letters.
            expectCodes(copy, {a, a, a, u, a, "Bo", a, u, a});
        }
    }
}

TEST(questionInfo, SetNormalAndIsNormal)
{
    questionInfo q;
    // Set beforehand to show that SetNormal clears this code, whereas the name survives.
    q.setTResponse(2);
    q.setRespondName(QStringLiteral("kept"));
    q.SetNormal();
    EXPECT_TRUE(q.IsNormal());
    EXPECT_EQ(q.strTResp(), QString());
    EXPECT_EQ(q.respondName(), QStringLiteral("kept"));
    q.setTResponse(0);
    q.setRespondName(QString());
    EXPECT_TRUE(q.IsNormal()); // close down/answer/open up and the name play no part
    q.setCognitive(1);
    EXPECT_FALSE(q.IsNormal());
}

TEST(questionInfo, CopyWithAndWithoutTheText)
{
    questionInfo src;
    src.SetNormal();
    src.setQuestion(QStringLiteral("source text"));
    src.setRespondName(QStringLiteral("Al"));
    src.setIEpQ(7);
    src.setISgQ(8);
    questionInfo codesOnly;
    codesOnly.setQuestion(QStringLiteral("own text"));
    // With false the target keeps its own question text, but the codes and the respondent's name
    // are still copied.
    codesOnly.Copy(src, false);
    EXPECT_EQ(codesOnly.question(), QStringLiteral("own text"));
    EXPECT_TRUE(codesOnly.IsNormal());
    EXPECT_EQ(codesOnly.respondName(), QStringLiteral("Al"));
    questionInfo all;
    all.Copy(src);
    EXPECT_EQ(all.question(), QStringLiteral("source text"));
    // The source holds 7 and 8 here, so the zeros show that Copy leaves the two position numbers
    // alone.
    EXPECT_EQ(all.iEpQ(), 0);
    EXPECT_EQ(all.iSgQ(), 0);
}

// The first two fields are passed to SetData, the others are the values expected afterwards.
struct SetDataCase {
    qint16 act;
    float dur;
    // Whole seconds, with halves going to the even number: 12.5 gives 12 and 13.5 gives 14. A
    // negative duration gains a day of 86400 seconds, so -10.4 becomes 86389.6 and then 86390.
    float duration;
    const char* about;
    qint16 fSubCat, grpSolo, prep, org, src, coglvl;
};

// The same arguments go in for each activity, so differences in the result come from the activity
// number. The text stays for 4 and 12, the subcategory for 15 and 17, and source and level for 15.
// Activity 7 takes the passed 0 for group/solo and prepare, where the others end up with 1 and -1.
TEST(SegmentData, SetDataKeepsWhatTheActivityUses)
{
    // Arguments: about "note", iSubCat 1, grp_solo 0, prepare 0, orgnization 0, source1 2, cog1 1, org2 0.
    const SetDataCase cases[] = {
        {4, -10.4f, 86390, "note", -1, 1, -1, 0, -1, -1},
        {5, -10.4f, 86390, "", -1, 1, -1, 0, -1, -1},
        {15, 61.5f, 62, "", 1, 1, -1, 0, 2, 1},
        {7, 12.5f, 12, "", -1, 0, 0, 0, -1, -1},
        {17, 13.5f, 14, "", 1, 1, -1, 0, -1, -1},
        {12, 0.4f, 0, "note", -1, 1, -1, 0, -1, -1},
        {18, 5, 5, "", -1, 1, -1, 0, -1, -1},
    };
    for (const auto& c : cases) {
        SegmentData s;
        s.SetData(c.act, c.dur, QStringLiteral("note"), 1, 0, 0, 0, 2, 1, 0);
        EXPECT_EQ(s.activityNum(), c.act);
        EXPECT_EQ(s.duration(), c.duration) << c.act;
        EXPECT_EQ(s.aboutdata(), QString::fromLatin1(c.about)) << c.act;
        EXPECT_EQ(s.fSubCat(), c.fSubCat) << c.act;
        EXPECT_EQ(s.grpSolo(), c.grpSolo) << c.act;
        EXPECT_EQ(s.prep(), c.prep) << c.act;
        EXPECT_EQ(s.org(), c.org) << c.act;
        EXPECT_EQ(s.src(), c.src) << c.act;
        EXPECT_EQ(s.coglvl(), c.coglvl) << c.act;
    }
}

TEST(SegmentData, AnUncodedGroupSoloReplacesTheDefault)
{
    SegmentData s;
    // Activity 7 stores the group/solo value it is given, so even -1 goes in, in place of the 1
    // seen with other activities.
    s.SetData(7, 1, QString(), -1, -1, -1, -1, -1, -1, -1);
    EXPECT_EQ(s.grpSolo(), -1);
    EXPECT_EQ(s.org(), -1);
}

TEST(Episode, ListsAreSharedObjects)
{
    Episode e;
    EXPECT_EQ(e.duration(), 0.0f);
    EXPECT_EQ(e.nQAs(), 0);
    // Holds the episode's own list, not a copy, so the question added through it raises nQAs.
    QuestionListRef held = e.questions();
    held->add(NewQuestion());
    EXPECT_EQ(e.nQAs(), 1);
    const QuestionRef q = e.questions()->item(1);
    q->setQuestion(QStringLiteral("seen by all"));
    EXPECT_EQ(held->item(1)->question(), QStringLiteral("seen by all"));
    // The episode's duration is the sum over its segments: 10 + 20 + 0.5 = 30.5.
    for (float d : {10.0f, 20.0f, 0.5f}) {
        auto s = NewSegment();
        s->setDuration(d);
        e.segments()->add(s);
    }
    EXPECT_FLOAT_EQ(e.duration(), 30.5f);
    // Puts a new list into the episode. The old one lives on through held and still has its
    // question.
    e.setQuestions(NewCollection<QuestionRef>());
    EXPECT_EQ(e.nQAs(), 0);
    EXPECT_EQ(held->count(), 1);
}

TEST(Collection, OneBasedWithBoundsChecks)
{
    Collection<int> c;
    c.add(10);
    c.add(30);
    // Inserts before the present second item, giving 10, 20, 30.
    c.insert(2, 20);
    EXPECT_EQ(c.item(1), 10);
    EXPECT_EQ(c(2), 20);
    EXPECT_EQ(c.item(3), 30);
    // The later items move up, leaving 20 and 30, so position 3 is now out of range.
    c.remove(1);
    EXPECT_EQ(c.item(1), 20);
    EXPECT_THROW(c.item(0), std::out_of_range);
    EXPECT_THROW(c.item(3), std::out_of_range);
    // Position 4 would leave a gap after the two remaining items, so it is refused.
    EXPECT_THROW(c.insert(4, 1), std::out_of_range);
}
