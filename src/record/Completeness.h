#pragma once

#include "Episode.h"

namespace kavro {

// Whether a question still lacks a code that its source and response call for.
bool IsQuestionIncomplete(const questionInfo& q);

// From the given episode and question positions onward (after the last episode comes the
// first), finds the next incompletely coded question of colEpisodes and leaves its place
// in the two arguments; returns 1. When every question is complete, shows "Everything
// coded; no invalid codes found" and returns -1.
qint16 FindNextInvalidQuestion(qint16& episode, qint16& question);

// Computes the dialogic spells of a question list anew: runs that begin at the first of
// three consecutive questions not asked by the teacher and end before the first of three
// consecutive teacher questions.
void FindSpells(const QuestionList& questions, SpellList& starts, SpellList& ends);

} // namespace kavro
