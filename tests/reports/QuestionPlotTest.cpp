#include "KavroTest.h"
#include "ReportData.h"

#include "reports/QuestionPlot.h"

using namespace kavro;
using kavro::test::Coded;
using kavro::test::EpisodeOf;

namespace {

SpellList Positions(const std::vector<int>& positions)
{
    SpellList list;
    for (int p : positions)
        list.add(p);
    return list;
}

// '#' a full block, '%' a light shade, 'L' a double-line corner.
QString Marks(const char* row)
{
    QString text = QString::fromLatin1(row);
    text.replace(u'#', kFullBlock);
    text.replace(u'%', kLightShade);
    text.replace(u'L', kDoubleCorner);
    return text;
}

} // namespace

TEST(QuestionPlot, SpellRow)
{
    const std::tuple<std::vector<int>, std::vector<int>, const char*> cases[] = {
        {{1}, {4}, "____|"},
        {{2}, {4}, "|___|"},
        {{3}, {5}, " |___|"},
        {{3}, {10}, " |________|"}, // ends with the last of 10 questions: the bar stands beyond it
        {{1, 8}, {4, 10}, "____| |___|"},
        {{4, 10}, {6, 12}, "  |___| |___|"},
        {{}, {}, ""},
    };
    for (const auto& [starts, ends, row] : cases)
        EXPECT_EQ(SpellRow(Positions(starts), Positions(ends)), QString::fromLatin1(row)) << row;
}

TEST(QuestionPlot, OneColumnPerQuestion)
{
    auto e = EpisodeOf({"TYAAHY.E", "SYNTR.CU", "SNA.....", "TNNNR...", "........", "SYNAR.OU", "SYNNR.AU"});
    const QStringList rows = QuestionPlotRows(*e->questions(), Positions({2}), Positions({3}));
    const char* expected[] = {
        "#      ", // 0 Coglev H
        " % % %%", // 1 R; the uncoded fifth question marks neither
        "#    # ", // 2 Uptake A
        " %     ", // 3 T
        "   L  L", // 4 N
        "#      ", // 5 AuthTQ Y: only teacher questions coded authentic
        " % % %%", // 6 N: any source
        " ##  ##", // 7 Source S
        "%  %   ", // 8 T
        "#      ", // 9 Elab Y: elaborated
        "  %%   ", // 10 Response N
        "     # ", // 11 Nature O
        "      %", // 12 A
        " L     ", // 13 C
        "#      ", // 14 Relation to previous Y
        "       ", // 15 N: not coded anywhere
        "|__|",    // 16 spell 2 to 3
        "1234567", // 17
    };
    ASSERT_EQ(rows.size(), kPlotRowCount);
    for (int k = 0; k < kPlotRowCount; ++k)
        EXPECT_EQ(rows[k], Marks(expected[k])) << "row " << k;
}

TEST(QuestionPlot, QuestionNumbersAndEmptyEpisode)
{
    auto twenty = EpisodeOf({"TYNNRN.U", "TYNNRN.U", "TYNNRN.U", "TYNNRN.U", "TYNNRN.U", "TYNNRN.U", "TYNNRN.U",
                             "TYNNRN.U", "TYNNRN.U", "TYNNRN.U", "TYNNRN.U", "TYNNRN.U", "TYNNRN.U", "TYNNRN.U",
                             "TYNNRN.U", "TYNNRN.U", "TYNNRN.U", "TYNNRN.U", "TYNNRN.U", "TYNNRN.U"});
    const QStringList rows = QuestionPlotRows(*twenty->questions(), SpellList{}, SpellList{});
    EXPECT_EQ(rows[kNumberRow], QStringLiteral("12345678901234567890"));
    EXPECT_EQ(rows[15], QString(20, kLightShade));
    for (int k = 0; k < kPlotRowCount; ++k) {
        if (k != kSpellRow) {
            EXPECT_EQ(rows[k].size(), 20) << "row " << k;
        }
    }

    const QStringList empty = QuestionPlotRows(QuestionList{}, SpellList{}, SpellList{});
    ASSERT_EQ(empty.size(), kPlotRowCount);
    for (const QString& row : empty)
        EXPECT_TRUE(row.isEmpty());
}

TEST(QuestionPlot, RowWidthFollowsTheWindow)
{
    EXPECT_EQ(PlotRowWidth(8196), 7196);
    EXPECT_EQ(PlotRowWidth(1000), 0);
    EXPECT_EQ(PlotRowWidth(600), 0);
}
