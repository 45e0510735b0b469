#pragma once

#include "reports/ReportOpener.h"

#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/ListView.h"

#include <QLabel>

#include <array>

namespace kavro {

// "Time Summary": the time of the whole lesson in each of the 17 activities, in four
// groups, with the file's off-task averages, and the instructional, non-instructional and
// total time. Filled once, when it loads; closing it shows the episode editor again.
class frmTimeSummary : public Form {
    Q_OBJECT

public:
    frmTimeSummary();

    // Loads the summary afresh for `opener` and shows it; the opener hides itself.
    static frmTimeSummary& Open(ReportOpener& opener);

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    void Command1_Click(); // "&Menu"
    void Command2_Click(); // "&Print"

    ReportOpener* opener = nullptr; // set before the window loads

    QLabel* lblTitle = nullptr;    // "Time Summary for School ..."
    QLabel* lblDate = nullptr;     // "Date of Observation: ..."
    QLabel* lblObserver = nullptr; // "Observer: ..."
    ListView* ListView1 = nullptr; // classroom management
    ListView* ListView2 = nullptr; // direct instruction
    ListView* ListView3 = nullptr; // seatwork and pairwork
    ListView* ListView4 = nullptr; // tests and quizzes
    QLabel* lblInstructional = nullptr;
    QLabel* lblNonInstructional = nullptr;
    QLabel* lblTotal = nullptr;
    CommandButton* Command1 = nullptr;
    CommandButton* Command2 = nullptr;

private:
    std::array<ListView*, 4> lists() const { return {ListView1, ListView2, ListView3, ListView4}; }
};

} // namespace kavro
