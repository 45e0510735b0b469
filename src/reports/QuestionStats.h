#pragma once

#include "record/questionInfo.h"

#include <QString>

#include <optional>
#include <vector>

namespace kavro {

// How the coded questions of one episode divide along the coding dimensions. A question
// with a dimension not coded counts in no count that tests that dimension.
struct QuestionCounts {
    qint32 all = 0;
    qint32 normal = 0;
    qint32 teacher = 0;
    qint32 student = 0;
    qint32 nonresponses = 0;          // teacher questions without response
    qint32 higherLevel = 0;           // teacher questions of cognitive level H
    qint32 authenticTeacher = 0;
    qint32 authenticStudent = 0;
    qint32 relatedToPrevious = 0;     // answered teacher questions, one part of many
    qint32 answered = 0;              // response Y, whatever the source
    qint32 uptakeNone = 0;
    qint32 uptakeTest = 0;
    qint32 uptakeAuthentic = 0;
    qint32 elaborated = 0;
    qint32 unelaborated = 0;
    qint32 answering = 0;             // answered student questions by the teacher's follow-up
    qint32 closingDown = 0;
    qint32 openingUp = 0;

    bool operator==(const QuestionCounts&) const = default;
};

QuestionCounts CountQuestions(const QuestionList& questions);

// The four colours that carry the meaning of every bar segment.
enum class BarColour {
    Black,      // not yet coded
    ButtonFace, // coded "no"
    Highlight,  // codings negatively related to learning
    Yellow,     // codings positively related to student achievement
};

// Sizes and places in twips (1440 to the inch), as single-precision values.
constexpr float kBarLength = 3735;
constexpr float kBarHeight = 255;
constexpr float kLeftColumn = 120;
constexpr float kRightColumn = 4200;

struct BarSegment {
    BarColour colour = BarColour::Black;
    float left = 0;
    float width = 0;
    QString caption; // the count, empty for an empty segment

    bool operator==(const BarSegment&) const = default;
};

struct StatsBar {
    QString title;            // the text above the bar
    QString number;           // the count right-aligned beside the title, empty for none
    float left = 0;
    float top = 0;
    BarColour background = BarColour::Black;
    QString backgroundCaption; // centred in the background (the nonresponse bar only)
    std::vector<BarSegment> segments;
};

// The ten bars, down the left column and then down the right column.
std::vector<StatsBar> LayOutBars(const QuestionCounts& counts);

// "12-3-1 Episode 2".
QString EpisodeIdentification(qint16 episodeIndex);

extern const QString kPaceInitialText; // " (questions per minute) #.##"

// "(questions per minute) 1.5"; nothing when the episode has no duration.
std::optional<QString> PaceText(qint32 questions, float durationSeconds);

// The episode's mean off-task proportion in per cent: "12.5%".
QString OfftaskText(float proportion);

} // namespace kavro
