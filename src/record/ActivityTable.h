#pragma once

#include <QString>

namespace kavro {

// The 17 classroom activities, numbered 1..17 (SegmentData::activityNum, gActNo, and one
// more than the index of the activity's option button).
constexpr int kActivityCount = 17;

struct ActivityInfo {
    const char* name;            // as in lists and texts
    const char* heading;         // heading on the class activity screen
    const char* summaryList;     // list of the time summary that shows it
    bool instructional;          // whether its time counts as instructional there
    qint16 offtaskGroup;         // the OfftaskGroup the activity choice sets
    int promptMinutes;           // off-task prompt interval while it runs, 0 = none
};

// Index 1..17; index 0 is unused.
const ActivityInfo& ActivityTable(int activity);

// The off-task groups (values of the class activity screen's offtaskIndex): the estimate
// of group 1..5, 7 or 8 goes into one of the seven lists of gOfftaskEst; group 6 (and 0
// or -1) keeps none.
namespace OfftaskGroup {
constexpr qint16 NoneChosen = 0;
constexpr qint16 Lecture = 1;
constexpr qint16 Helping = 2;
constexpr qint16 Monitoring = 3;
constexpr qint16 Unsupervised = 4;
constexpr qint16 QuestionAnswer = 5;
constexpr qint16 NotSampled = 6;
constexpr qint16 ReadingAloud = 7;
constexpr qint16 SmallGroup = 8;
constexpr qint16 Abandoned = -1;

// The list of gOfftaskEst (1..7) that keeps the estimates of a group, 0 for none.
int EstimateList(qint16 group);
} // namespace OfftaskGroup

// Fills gActCaption, gActName, gWritingSubCat and gGroupSubCat; any number of runs leave
// the same contents.
void InitActivityTables();

// Fills gDimCaption: row 1 the captions of the nine coding dimensions, row 2 blanks of
// a fixed width per dimension (the question editor blinks a caption with them).
void InitDimCaptions();

} // namespace kavro
