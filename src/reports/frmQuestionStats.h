#pragma once

#include "reports/ReportOpener.h"

#include "platform/Controls.h"
#include "platform/Form.h"

#include <QLabel>

#include <array>
#include <vector>

namespace kavro {

class QuestionEditorCaller;
struct QuestionCounts;

// "Questions/Answer Statistics": how the coded questions of the episode editor's current
// episode divide along the coding dimensions, as ten bars, with the pace and the off-task
// figure. Counted once, when the window loads; every visit loads it afresh.
class frmQuestionStats : public Form, private ReportOpener {
    Q_OBJECT

public:
    frmQuestionStats();

    // Loads the window afresh for `opener`, which must outlive it, and shows it; the opener
    // hides itself afterwards.
    static frmQuestionStats& Open(ReportOpener& opener);

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    void Command1_Click(); // "&Menu"
    void Command2_Click(); // "&Edit Q/A's"
    void Command3_Click(); // "&Print"
    void Command6_Click(); // "Q &Plot"

    ReportOpener* opener = nullptr; // set before the window loads
    bool bMenuPending = false;

    // One bar: its title, the count beside the title, the background and its segments.
    struct BarControls {
        QLabel* title = nullptr;
        QLabel* number = nullptr;
        QLabel* background = nullptr;
        std::vector<QLabel*> segments;
    };
    std::array<BarControls, 10> bars;

    QLabel* lblEpisode = nullptr;     // "12-3-1 Episode 2"
    QLabel* lblTotalCaption = nullptr; // "Total Number of Questions"
    QLabel* lblTotal = nullptr;
    QLabel* lblPace = nullptr;
    QLabel* lblOfftask = nullptr;
    CommandButton* Command1 = nullptr;
    CommandButton* Command2 = nullptr;
    CommandButton* Command3 = nullptr;
    CommandButton* Command6 = nullptr;

    // The question editor's view of this window; it outlives the window, which unloads
    // itself when it opens the editor.
    static QuestionEditorCaller& questionEditorCaller();

private:
    qint16 reportEpisode() const override;
    void showReportOpener() override;
    void refreshEpisodeDescription() override;

    void buildControls();
    void fillBars(const QuestionCounts& counts);
};

} // namespace kavro
