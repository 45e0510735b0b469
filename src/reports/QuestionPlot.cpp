/*
 * Turns the coded questions of an episode into 18 lines of text in which a column stands for one
 * question. QuestionPlotRows tests each question against a table of marks and adds one character
 * to each mark row, while SpellRow builds the spell line separately from its start and end
 * positions.
 */
#include "QuestionPlot.h"

#include <algorithm>
#include <functional>

namespace kavro {

QString SpellRow(const SpellList& starts, const SpellList& ends)
{
    QString row;
    int last = 0;
    const int spells = std::min(starts.count(), ends.count());
    for (int i = 1; i <= spells; ++i) {
        const int start = starts(i);
        const int end = ends(i);
        const int before = start - 1;
        // For spells 2-4 and 6-7, the first puts bars in columns 1 and 5. The second has its
        // leading bar in column 5 too, so the count here is -1 and the bar is shared. Columns line
        // up when spells ascend with at least one question between them.
        if (before - 1 - last >= 0) {
            row += QString(before - 1 - last, u' ');
            row += u'|';
        }
        last = before;
        // A spell that ends before it starts gets no underscores instead of a negative count.
        row += QString(std::max(0, end - start + 1), u'_');
        row += u'|';
        last = end + 1;
    }
    return row;
}

namespace {

struct Mark {
    int row;
    QChar mark;
    std::function<bool(const questionInfo&)> holds;
};

const std::vector<Mark>& Marks()
{
    // Built once, on the first call. The letter getters give empty text for a dimension not coded,
    // which matches no entry, so its rows stay blank. Row 5 also asks for a teacher question, so
    // an authentic student question leaves both 5 and 6 blank.
    static const std::vector<Mark> marks = {
        {0, kFullBlock, [](const questionInfo& q) { return q.strCogLev() == u"H"; }},
        {1, kLightShade, [](const questionInfo& q) { return q.strCogLev() == u"R"; }},
        {2, kFullBlock, [](const questionInfo& q) { return q.strUptake() == u"A"; }},
        {3, kLightShade, [](const questionInfo& q) { return q.strUptake() == u"T"; }},
        {4, kDoubleCorner, [](const questionInfo& q) { return q.strUptake() == u"N"; }},
        {5, kFullBlock, [](const questionInfo& q) { return q.strSrc() == u"T" && q.strAuth() == u"A"; }},
        {6, kLightShade, [](const questionInfo& q) { return q.strAuth() == u"N"; }},
        {7, kFullBlock, [](const questionInfo& q) { return q.strSrc() == u"S"; }},
        {8, kLightShade, [](const questionInfo& q) { return q.strSrc() == u"T"; }},
        // "Y" under "Elab": an elaborated question.
        {9, kFullBlock, [](const questionInfo& q) { return q.strElab() == u"E"; }},
        {10, kLightShade, [](const questionInfo& q) { return q.strRspns() == u"N"; }},
        {11, kFullBlock, [](const questionInfo& q) { return q.strTResp() == u"O"; }},
        {12, kLightShade, [](const questionInfo& q) { return q.strTResp() == u"A"; }},
        {13, kDoubleCorner, [](const questionInfo& q) { return q.strTResp() == u"C"; }},
        {14, kFullBlock, [](const questionInfo& q) { return q.strPFMany() == u"Y"; }},
        {15, kLightShade, [](const questionInfo& q) { return q.strPFMany() == u"N"; }},
    };
    return marks;
}

} // namespace

QStringList QuestionPlotRows(const QuestionList& questions, const SpellList& starts, const SpellList& ends)
{
    QStringList rows;
    for (int k = 0; k < kPlotRowCount; ++k)
        rows << QString();
    rows[kSpellRow] = SpellRow(starts, ends);
    for (int j = 1; j <= questions.count(); ++j) {
        const questionInfo& q = *questions(j);
        // A space is added where the mark does not hold; without it, later marks would slide into
        // the wrong column.
        for (const Mark& m : Marks())
            rows[m.row] += m.holds(q) ? m.mark : u' ';
        // Question 10 shows 0 and question 12 shows 2.
        rows[kNumberRow] += QChar(u'0' + j % 10);
    }
    return rows;
}

int PlotRowWidth(int windowWidthTwips)
{
    return std::max(0, windowWidthTwips - 1000);
}

} // namespace kavro
