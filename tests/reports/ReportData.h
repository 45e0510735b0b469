#pragma once

#include "record/Episode.h"

#include <vector>

namespace kavro::test {

// A question by its eight code letters in the order Source, Response, Authenticity,
// Uptake, Cognitive Level, One part of multiple response, Close down/Answer/Open up,
// Elaborated; "." leaves a dimension not coded. "TYNNRN.U" is the normal question.
QuestionRef Coded(const char* letters);

// An episode with these questions and one segment of question-and-answer of the given
// length.
EpisodeRef EpisodeOf(const std::vector<const char*>& questions, float seconds = 600);

} // namespace kavro::test
