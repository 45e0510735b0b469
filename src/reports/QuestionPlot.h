#pragma once

#include "record/Episode.h"

#include <QChar>
#include <QStringList>

namespace kavro {

// The marks of the plot, as the characters 219, 176 and 200 of code page 437.
constexpr QChar kFullBlock = QChar(0x2588);
constexpr QChar kLightShade = QChar(0x2591);
constexpr QChar kDoubleCorner = QChar(0x255A);

constexpr int kPlotRowCount = 18;
constexpr int kSpellRow = 16;
constexpr int kNumberRow = 17;

// The 18 rows of the question plot, one column per question in the order asked: rows
// 0..15 one mark or space per question, row 16 the dialogic spells (1-based positions,
// pairwise), row 17 the last digit of each question's number.
QStringList QuestionPlotRows(const QuestionList& questions, const SpellList& starts, const SpellList& ends);

// Row 16 alone: underscores under each spell's questions, a bar in the column before it
// (none for a spell starting at question 1) and in the column after it.
QString SpellRow(const SpellList& starts, const SpellList& ends);

// The width of a plot row in a window of the given width: 1000 twips less, never below 0.
int PlotRowWidth(int windowWidthTwips);

} // namespace kavro
