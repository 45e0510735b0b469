/*
 * Holds the state of one observation in process-wide variables, with the reset that brings them
 * back to their start-up values. At program start a small static object fills the off-task
 * estimate lists 1 to 7, and the reset does the same again. The helpers at the end touch none of
 * this state: they turn a time difference into whole seconds, average a list and look for a
 * question.
 */
#include "SharedState.h"

#include "platform/Prompt.h"
#include "platform/Rounding.h"

namespace kavro {

float gEpStartTimer = 0;
float gSegStartTimer = 0;
float gPrevEpStartTimer = 0;
qint16 gSegNo = 0;
qint16 gEpNo = 0;
EpisodeListRef colEpisodes = NewCollection<EpisodeRef>();
QuestionListRef gCurQuestions;
EstimateListRef gCurOfftask = NewCollection<float>();
EstimateListRef gPrevOfftask;
QString gActNo;
QString gEpEndActNo;
QString gPrevActNo;
qint32 gOfftaskWait = 0;
qint32 gOfftaskDue = 0;
std::array<EstimateListRef, 8> gOfftaskEst;
bool gClassEnded = false;

qint16 gChkEp = 0;
qint16 gChkQ = 0;

QString gDataPath;
QString gDimCaption[3][10];
QString gActCaption[18];
QString gActName[18];
QString gWritingSubCat[3];
QString gGroupSubCat[6];

FieldValue gSchoolNum;
FieldValue gClassNum;
FieldValue gObservNum;
FieldValue gNumStudents;
qint16 gNumEpisodes = 0;
FieldValue gInitials;
QString gObsDate;
QString gStartTime;
QString gInitStartTime;
std::array<float, 8> gOfftaskAvg{};

QString gEpsFileName;
QString gEpsFileTitle;
QString gSurFileName;
QString gSurFileTitle;
QString gListFileName;
QString gListFileTitle;

namespace {

// The lists exist from the start, so that no reader ever finds one missing.
struct InitialLists {
    // Defined below gOfftaskEst in the same file, so the array is constructed before its entries
    // are filled. Entry 0 gets no list, here or in the reset.
    InitialLists()
    {
        for (int k = 1; k <= 7; ++k)
            gOfftaskEst[std::size_t(k)] = NewCollection<float>();
    }
} g_initialLists;

} // namespace

void ResetSharedState()
{
    gEpStartTimer = gSegStartTimer = gPrevEpStartTimer = 0;
    gSegNo = gEpNo = 0;
    // A new list replaces the old one, so whoever still holds the old list keeps its contents;
    // ClearCollection is the one that empties in place.
    colEpisodes = NewCollection<EpisodeRef>();
    gCurQuestions.reset();
    gCurOfftask = NewCollection<float>();
    gPrevOfftask.reset();
    gActNo.clear();
    gEpEndActNo.clear();
    gPrevActNo.clear();
    gOfftaskWait = gOfftaskDue = 0;
    for (int k = 1; k <= 7; ++k)
        gOfftaskEst[std::size_t(k)] = NewCollection<float>();
    gClassEnded = false;
    gChkEp = gChkQ = 0;
    gDataPath.clear();
    for (auto& row : gDimCaption)
        for (auto& cell : row)
            cell.clear();
    for (auto& s : gActCaption)
        s.clear();
    for (auto& s : gActName)
        s.clear();
    for (auto& s : gWritingSubCat)
        s.clear();
    for (auto& s : gGroupSubCat)
        s.clear();
    gSchoolNum = gClassNum = gObservNum = gNumStudents = gInitials = FieldValue();
    gNumEpisodes = 0;
    gObsDate.clear();
    gStartTime.clear();
    gInitStartTime.clear();
    gOfftaskAvg.fill(0);
    gEpsFileName.clear();
    gEpsFileTitle.clear();
    gSurFileName.clear();
    gSurFileTitle.clear();
    gListFileName.clear();
    gListFileTitle.clear();
}

qint32 WrapSeconds(float seconds)
{
    // A span from 86390 to 20 is -86370, and the added day makes it 30. One day at most is added.
    const double wrapped = seconds >= 0 ? double(seconds) : double(seconds) + 86400.0;
    const auto whole = ToInt32(wrapped);
    if (!whole) {
        MsgBox(QStringLiteral("Function overflow. Contact Ferrow."), MsgButtons::OK);
        return 0;
    }
    return *whole;
}

float Average(const EstimateList& values)
{
    if (values.isEmpty())
        return 0;
    float sum = 0;
    // Each partial sum is rounded to single precision, so the order of the list can change the
    // last digits.
    for (float v : values)
        sum = static_cast<float>(sum + v);
    return static_cast<float>(double(sum) / double(values.count()));
}

bool AnyQuestions(const EpisodeList& episodes)
{
    for (const EpisodeRef& e : episodes) {
        if (e->nQAs() > 0)
            return true;
    }
    return false;
}

} // namespace kavro
