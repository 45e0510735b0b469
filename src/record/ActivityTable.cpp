/*
 * Keeps the fixed facts about each classroom activity and fills the shared caption arrays. Lookups
 * by activity number read the constant table directly, while the two Init functions write text
 * into the shared arrays, so they have to run before those arrays are read. Activities, coding
 * dimensions and subcategories are numbered from 1.
 */
#include "ActivityTable.h"

#include "SharedState.h"

#include <array>

namespace kavro {

namespace {

constexpr const char* kManagement = "CLASSROOM MANAGMENT";
constexpr const char* kWholeClass = "WHOLE-CLASS INSTRUCTION";
constexpr const char* kDirect = "DIRECT INSTRUCTION";
constexpr const char* kTests = "TESTS AND QUIZZES";
constexpr const char* kSeatwork = "SEATWORK";
constexpr const char* kSeatworkList = "SEATWORK AND PAIRWORK";

// A row's position is its activity number, so moving or inserting a row renumbers the ones after
// it. The off-task group and the prompt interval are set separately: activity 17 has group 8 but
// no prompt.
constexpr std::array<ActivityInfo, kActivityCount + 1> kActivities = {{
    {"", "", "", false, 0, 0},
    {"Procedures & directions", kManagement, kManagement, false, 6, 0},
    {"Discipline", kManagement, kManagement, false, 6, 0},
    {"Class interruption", kManagement, kManagement, false, 6, 0},
    {"Lecture, film, video, music", kWholeClass, kDirect, true, 1, 2},
    {"Question/Answer", kWholeClass, kDirect, true, 5, 5},
    {"Discussion", kWholeClass, kDirect, true, 6, 0},
    {"Student presentation", kWholeClass, kDirect, true, 6, 0},
    {"Reading aloud", kWholeClass, kDirect, true, 7, 2},
    {"Silent reading", kWholeClass, kDirect, true, 6, 0},
    {"Role-play or simulation", kWholeClass, kDirect, true, 6, 0},
    {"Game", kWholeClass, kDirect, true, 6, 0},
    {"Other", kWholeClass, kDirect, true, 6, 0},
    {"Test or quiz", kTests, kTests, true, 6, 0},
    {"Supervised/Helping", kSeatwork, kSeatworkList, true, 2, 2},
    {"Supervised/Monitoring", kSeatwork, kSeatworkList, true, 3, 2},
    {"Unsupervised", kSeatwork, kSeatworkList, true, 4, 2},
    {"Small group and pairwork", kSeatwork, kSeatworkList, true, 8, 0},
}};

} // namespace

// Row 0 comes back as a blank entry. A number above 17 throws std::out_of_range, and so does a
// negative one, because the cast makes it a huge index.
const ActivityInfo& ActivityTable(int activity)
{
    return kActivities.at(std::size_t(activity));
}

// Groups 7 and 8 move down by one because group 6 has no list, so 8 gives 7.
int OfftaskGroup::EstimateList(qint16 group)
{
    switch (group) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        return group;
    case 7:
        return 6;
    case 8:
        return 7;
    default:
        return 0;
    }
}

void InitActivityTables()
{
    for (int i = 1; i <= kActivityCount; ++i)
        gActCaption[i] = QString::fromLatin1(kActivities[std::size_t(i)].name);
    // Qt controls with mnemonics show a doubled ampersand as a single one.
    gActCaption[1] = QStringLiteral("Procedures && directions");
    for (int i = 1; i <= kActivityCount; ++i)
        gActName[i] = gActCaption[i];
    // The copy loop has just brought the doubled ampersand along, so the plain name must be set
    // after it.
    gActName[1] = QStringLiteral("Procedures & directions");

    gWritingSubCat[1] = QStringLiteral("Composing");
    gWritingSubCat[2] = QStringLiteral("Writing without composing");

    gGroupSubCat[1] = QStringLiteral("Teacher-structured group work");
    gGroupSubCat[2] = QStringLiteral("Prescripted task with obligatory student interaction");
    gGroupSubCat[3] = QStringLiteral("Limited student interaction");
    gGroupSubCat[4] = QStringLiteral("Significant student interaction");
    gGroupSubCat[5] = QStringLiteral("Autonomous group work");
}

void InitDimCaptions()
{
    static const std::array<std::pair<const char*, int>, 9> dims = {{
        {"Source", 14},
        {"Response", 16},
        {"Authenticity", 24},
        {"Uptake", 12},
        {"Cognitive Level", 28},
        {"Who answers question?", 36},
        {"One part of multiple response", 42},
        {"Close down/Answer/Open up", 42},
        {"Elaborated/Unelaborated", 36},
    }};
    // Columns count from 1 and dims from 0: column 4 takes dims[3], "Uptake", and 12 blanks.
    for (int col = 1; col <= 9; ++col) {
        gDimCaption[1][col] = QString::fromLatin1(dims[std::size_t(col - 1)].first);
        gDimCaption[2][col] = QString(dims[std::size_t(col - 1)].second, u' ');
    }
}

} // namespace kavro
