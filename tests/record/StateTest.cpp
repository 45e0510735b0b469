/*
 * Checks the activity and caption tables, the small numeric and collection helpers, and the reset
 * of the shared state. The first three tests fill or query the tables and compare them with
 * literal values; the others call the helpers on small inputs, partly through the shared episode
 * list and the off-task estimate lists. Table entries count from 1, so expected arrays either
 * carry a filler at index 0 or are read with an offset.
 */
#include "KavroTest.h"

#include "record/ActivityTable.h"
#include "record/Completeness.h"
#include "record/SharedState.h"
#include "platform/NumberFormat.h"

using namespace kavro;
using kavro::test::KavroTest;

class Tables : public KavroTest {};

TEST_F(Tables, ActivityNamesAndCaptions)
{
    InitActivityTables();
    EXPECT_EQ(gActName[5], QStringLiteral("Question/Answer"));
    // Qt widgets take a lone ampersand as an access key mark, so the caption doubles it while the
    // name keeps one.
    EXPECT_EQ(gActCaption[1], QStringLiteral("Procedures && directions"));
    EXPECT_EQ(gActName[1], QStringLiteral("Procedures & directions"));
    for (int i = 2; i <= 17; ++i)
        EXPECT_EQ(gActName[i], gActCaption[i]);
    EXPECT_EQ(gActName[17], QStringLiteral("Small group and pairwork"));
    EXPECT_EQ(gWritingSubCat[2], QStringLiteral("Writing without composing"));
    EXPECT_EQ(gGroupSubCat[5], QStringLiteral("Autonomous group work"));

    QStringList first;
    for (int i = 1; i <= 17; ++i)
        first << gActName[i] << gActCaption[i];
    // A second run must give the same texts, without doubling the ampersand again.
    InitActivityTables();
    QStringList second;
    for (int i = 1; i <= 17; ++i)
        second << gActName[i] << gActCaption[i];
    EXPECT_EQ(first, second);
}

TEST_F(Tables, DimensionCaptionsAndTheirBlanks)
{
    InitDimCaptions();
    const int widths[] = {14, 16, 24, 12, 28, 36, 42, 42, 36};
    for (int col = 1; col <= 9; ++col) {
        EXPECT_EQ(gDimCaption[2][col], QString(widths[col - 1], u' ')) << col;
    }
    EXPECT_EQ(gDimCaption[1][6], QStringLiteral("Who answers question?"));
    EXPECT_EQ(gDimCaption[1][9], QStringLiteral("Elaborated/Unelaborated"));
}

TEST_F(Tables, OfftaskGroupsOfTheActivities)
{
    const int groups[] = {0, 6, 6, 6, 1, 5, 6, 6, 7, 6, 6, 6, 6, 6, 2, 3, 4, 8};
    const int prompts[] = {0, 0, 0, 0, 2, 5, 0, 0, 2, 0, 0, 0, 0, 0, 2, 2, 2, 0};
    for (int a = 1; a <= 17; ++a) {
        EXPECT_EQ(ActivityTable(a).offtaskGroup, groups[a]) << a;
        EXPECT_EQ(ActivityTable(a).promptMinutes, prompts[a]) << a;
    }
    // Group 6 has no estimate list, so the groups after it shift down by one: 7 uses list 6 and 8
    // uses list 7.
    const int lists[] = {0, 1, 2, 3, 4, 5, 0, 6, 7};
    for (qint16 g = 0; g <= 8; ++g)
        EXPECT_EQ(OfftaskGroup::EstimateList(g), lists[g]) << g;
    EXPECT_EQ(OfftaskGroup::EstimateList(-1), 0);
}

class Helpers : public KavroTest {};

TEST_F(Helpers, WrapSeconds)
{
    // Halves round to the even neighbour and negative times wrap by a day: -1.5 becomes -2, then
    // 86400 - 2 = 86398.
    EXPECT_EQ(WrapSeconds(-1.5f), 86398);
    EXPECT_EQ(WrapSeconds(2.5f), 2);
    EXPECT_EQ(WrapSeconds(3.5f), 4);
    EXPECT_EQ(WrapSeconds(0.0f), 0);
    // 3e9 exceeds the signed 32-bit maximum of 2147483647; the expected message is set up ahead of
    // the call.
    prompts.message(QStringLiteral("Function overflow. Contact Ferrow."), MsgAnswer::OK, MsgButtons::OK, MsgAnswer::OK);
    EXPECT_EQ(WrapSeconds(3e9f), 0);
}

TEST_F(Helpers, AverageSumsInSinglePrecision)
{
    EstimateList values;
    EXPECT_EQ(Average(values), 0.0f);
    for (float v : {0.25f, 0.5f, 0.5f})
        values.add(v);
    EXPECT_EQ(Average(values), float(1.25 / 3.0));
    EXPECT_EQ(PrintForm(Average(values)), QStringLiteral(" .4166667 "));
}

TEST_F(Helpers, ClearCollectionEmptiesTheSharedObject)
{
    QuestionListRef a = NewCollection<QuestionRef>();
    QuestionListRef b = a;
    a->add(NewQuestion());
    a->add(NewQuestion());
    ClearCollection(*b);
    EXPECT_EQ(a->count(), 0);
    EXPECT_EQ(a.get(), b.get());
}

TEST_F(Helpers, AnyQuestions)
{
    EXPECT_FALSE(AnyQuestions(*colEpisodes));
    for (int i = 0; i < 3; ++i)
        colEpisodes->add(NewEpisode());
    EXPECT_FALSE(AnyQuestions(*colEpisodes));
    // Only the last episode has a question, so the search must not stop at the first empty one.
    colEpisodes->item(3)->questions()->add(NewQuestion());
    EXPECT_TRUE(AnyQuestions(*colEpisodes));
}

TEST_F(Helpers, ResetGivesFreshLists)
{
    gOfftaskEst[3]->add(0.5f);
    // Holding the old list keeps its address in use, so the new list cannot land there and the
    // comparison below means something.
    EstimateListRef old = gOfftaskEst[3];
    ResetSharedState();
    EXPECT_EQ(gOfftaskEst[3]->count(), 0);
    EXPECT_NE(gOfftaskEst[3].get(), old.get());
    for (int k = 1; k <= 7; ++k)
        EXPECT_TRUE(gOfftaskEst[std::size_t(k)]);
    EXPECT_TRUE(gCurOfftask);
    EXPECT_TRUE(colEpisodes);
}
