#pragma once

#include "reports/ReportOpener.h"

#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Print.h"

#include <QFrame>
#include <QLabel>

#include <array>

namespace kavro {

class PlotRow;

// "Question Plot": the questions of the episode editor's current episode as a character
// chart, one column per question, one row per coded value, a row of dialogic spells and a
// row of question numbers. Built once per loading.
class frmQuestionPlot : public Form {
    Q_OBJECT

public:
    frmQuestionPlot();

    // Loads the plot for `parent` (the window that opens it and is shown again by "&Back")
    // and shows it; the parent hides itself afterwards.
    static frmQuestionPlot& Open(ReportOpener& parent);

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    void Command1_Click(); // "&Print"
    void Command2_Click(); // "&Back"

    ReportOpener* Parent = nullptr; // set before the window loads
    bool bBackPending = false;

    QWidget* page = nullptr; // everything the window shows; what "&Print" prints
    QLabel* Label1 = nullptr; // "12-3-1 Episode 2"
    QLabel* Label6 = nullptr; // "QPLOT"
    QLabel* Label7 = nullptr; // "Total Number of Questions: " and the count
    std::array<QLabel*, 10> Label3{};  // headings
    std::array<QLabel*, 16> Label4{};  // row letters (none for row 8, which is Label5's)
    QLabel* Label5 = nullptr;
    std::array<PlotRow*, 18> Label2{}; // the plot rows
    std::array<QFrame*, 7> Line{};     // Line1 .. Line7
    CommandButton* Command1 = nullptr;
    CommandButton* Command2 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void layOutRows(int pageWidth);
};

// The plot on paper: as many pages as its columns need, each the window's page at its
// size on the screen, with the title, the headings and the row letters, and as many
// columns as the paper holds. Drawing a page turns the window's rows to its columns and
// back.
class PlotPages final : public PrintDocument {
public:
    explicit PlotPages(frmQuestionPlot& plot);

    QString title() const override;
    int dotsPerInch() const override;
    int paginate(const QSize& room) override;
    QSize pageSize(int page) const override;
    void paintPage(int page, QPainter& painter) override;

    // The first column of the page, from 0, and how many columns it holds.
    int firstColumnOf(int page) const;
    int columnsOn(int page) const;
    // "Questions 85 to 168, page 2 of 4" beside the buttons: the last digits under the
    // columns do not say where a page starts. None on a plot of one page.
    QString pageCaption(int page) const;

private:
    frmQuestionPlot& m_plot;
    int m_columns = 0; // of the longest row
    int m_cell = 1;
    int m_widest = 0;
    int m_perPage = 1;
    int m_pages = 1;
};

} // namespace kavro
