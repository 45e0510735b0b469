#pragma once

#include "Collection.h"
#include "Episode.h"
#include "platform/FieldValue.h"

#include <QString>

#include <array>

namespace kavro {

// The one observation the screens share, as process-wide variables. One thread, no
// locking. ResetSharedState() puts every variable back to its start-up value.

using EstimateList = Collection<float>;
using EstimateListRef = CollectionRef<float>;

// The live lesson.
extern float gEpStartTimer;       // time-of-day seconds at which the current episode started
extern float gSegStartTimer;      // ... the running segment started
extern float gPrevEpStartTimer;   // gEpStartTimer of the episode before the current one
extern qint16 gSegNo;             // running segment within the current episode, 1-based
extern qint16 gEpNo;              // current episode = its position in colEpisodes
extern EpisodeListRef colEpisodes;
extern QuestionListRef gCurQuestions; // the current live episode's questions list itself
extern EstimateListRef gCurOfftask;   // question-and-answer estimates of the current episode
extern EstimateListRef gPrevOfftask;
extern QString gActNo;                // "1".."17", empty when none is chosen yet
extern QString gEpEndActNo;
extern QString gPrevActNo;
extern qint32 gOfftaskWait;           // seconds left in the countdown to the next estimate
extern qint32 gOfftaskDue;            // estimates due and not yet taken
extern std::array<EstimateListRef, 8> gOfftaskEst; // indexes 1..7
extern bool gClassEnded;
// The time of day "hh:mm:ss" at which the main menu was last loaded: the start time that
// the live observation's episode file gives.
extern QString gInitStartTime;

// The completeness check's cursor.
extern qint16 gChkEp;
extern qint16 gChkQ;

// Start-up values and tables.
extern QString gDataPath;
extern QString gDimCaption[3][10];    // [1..2][1..9]
extern QString gActCaption[18];       // [1..17]
extern QString gActName[18];          // [1..17]
extern QString gWritingSubCat[3];     // [1..2]
extern QString gGroupSubCat[6];       // [1..5]

// Header of the file being edited or exported.
extern FieldValue gSchoolNum;
extern FieldValue gClassNum;
extern FieldValue gObservNum;
extern FieldValue gNumStudents;
extern qint16 gNumEpisodes;
extern FieldValue gInitials;
extern QString gObsDate;
extern QString gStartTime;
extern std::array<float, 8> gOfftaskAvg; // indexes 1..7

// Files chosen in the main menu; an empty bare name means the dialog was cancelled.
extern QString gEpsFileName;
extern QString gEpsFileTitle;
extern QString gSurFileName;
extern QString gSurFileTitle;
extern QString gListFileName;
extern QString gListFileTitle;

void ResetSharedState();

// Whole seconds of a time-of-day difference: a negative span crossed midnight and gets
// a day added; rounded halves to even. A value beyond 32 bits shows "Function overflow.
// Contact Ferrow." and gives 0.
qint32 WrapSeconds(float seconds);

// The mean of a list, summed in single precision in list order; 0 for an empty list.
float Average(const EstimateList& values);

// Empties the list object itself, so that every holder sees it empty.
template <class T>
void ClearCollection(Collection<T>& list)
{
    while (!list.isEmpty())
        list.remove(1);
}

// True as soon as one episode, in list order, has a question.
bool AnyQuestions(const EpisodeList& episodes);

} // namespace kavro
