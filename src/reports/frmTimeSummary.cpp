/*
 * Shows the time of one lesson as four lists of activities and three total lines. The constructor
 * makes the controls without any data; Form_Load then takes the lesson's identification from the
 * shared state and the figures from BuildTimeSummary, and sizes the lists to fit. Open hands the
 * opener over before the window loads, because Form_Unload gives control back through that
 * pointer. What is shown is a snapshot: nothing here refreshes it while the window stays open.
 */
#include "frmTimeSummary.h"

#include "reports/TimeSummary.h"

#include "platform/Print.h"
#include "record/SharedState.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace kavro {

namespace {

// The number of rows to leave room for in ListView1 to ListView4, in the order of lists(): 3 + 9 +
// 4 + 1 = 17. Form_Load uses the same index here and in summary.lists, so the three orders must
// agree.
constexpr int kRowsOf[4] = {3, 9, 4, 1};

// The parent owns the list. Both scroll bars are off, so a row or column beyond the list's size
// could not be reached; FitToRows must therefore make room for them all.
ListView* NewList(QWidget* parent, const QString& name)
{
    auto* list = new ListView(parent);
    list->setObjectName(name);
    list->setColumnCount(3);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionsMovable(false);
    return list;
}

// Tall enough for all its rows and wide enough for the longest of them, as it is filled.
void FitToRows(ListView* list, int rows)
{
    // The columns are measured by their present contents, so the rows and headings have to be in
    // the list before this call.
    for (int c = 0; c < list->columnCount(); ++c)
        list->resizeColumnToContents(c);
    int width = 2 * list->frameWidth();
    for (int c = 0; c < list->columnCount(); ++c) {
        // The 12 extra pixels keep neighbouring columns apart. The width is read back after it is
        // set, so the sum includes them.
        list->setColumnWidth(c, list->columnWidth(c) + 12);
        width += list->columnWidth(c);
    }
    // Rows count from 1 here. An empty list has no row to measure and gives 0, which leaves the
    // font height below to decide.
    const int rowHeight = list->rowCount() > 0 ? list->visualItemRect(list->row(1)).height() : 0;
    // With a frame of 1, a header of 24 and rows of 18, nine rows need 2 + 24 + 9 * 18 = 188
    // pixels. The height follows the `rows` argument, not the number of rows in the list.
    const int height = 2 * list->frameWidth() + list->header()->sizeHint().height()
        + rows * std::max(rowHeight, list->fontMetrics().height() + 2);
    list->setFixedSize(width, height);
}

} // namespace

frmTimeSummary::frmTimeSummary()
{
    setObjectName(QStringLiteral("frmTimeSummary"));
    setWindowTitle(QStringLiteral("Time Summary"));

    QFont bold = font();
    bold.setBold(true);
    // Gives the label to the window, which deletes it, and names it so that it can be found by
    // that name.
    auto label = [this](const QString& name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };
    lblTitle = label(QStringLiteral("lblTitle"), QString());
    lblTitle->setFont(bold);
    lblDate = label(QStringLiteral("lblDate"), QString());
    lblObserver = label(QStringLiteral("lblObserver"), QString());

    ListView1 = NewList(this, QStringLiteral("ListView1"));
    ListView2 = NewList(this, QStringLiteral("ListView2"));
    ListView3 = NewList(this, QStringLiteral("ListView3"));
    ListView4 = NewList(this, QStringLiteral("ListView4"));

    QLabel* instructionalCaption = label(QStringLiteral("lblInstructionalCaption"),
                                         QStringLiteral("SUMMARY: INSTRUCTIONALTIME: "));
    QLabel* nonInstructionalCaption = label(QStringLiteral("lblNonInstructionalCaption"),
                                            QStringLiteral("NON-INSTRUCTIONAL TIME: "));
    QLabel* totalCaption = label(QStringLiteral("lblTotalCaption"), QStringLiteral("TOTAL TIME: "));
    lblInstructional = label(QStringLiteral("lblInstructional"), QString());
    lblNonInstructional = label(QStringLiteral("lblNonInstructional"), QString());
    lblTotal = label(QStringLiteral("lblTotal"), QString());
    for (QLabel* l : {instructionalCaption, nonInstructionalCaption, totalCaption, lblInstructional,
                      lblNonInstructional, lblTotal})
        l->setFont(bold);

    Command1 = new CommandButton(QStringLiteral("&Menu"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new CommandButton(QStringLiteral("&Print"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    auto* heading = new QVBoxLayout;
    heading->addWidget(lblTitle);
    auto* line = new QHBoxLayout;
    line->addWidget(lblDate);
    line->addSpacing(24);
    line->addWidget(lblObserver);
    line->addStretch();
    heading->addLayout(line);

    auto* grid = new QGridLayout;
    // The lists have fixed and differing sizes; the alignment holds them to the top left of their
    // cells instead of centring them.
    grid->addWidget(ListView1, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(ListView2, 0, 1, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(ListView3, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(ListView4, 1, 1, Qt::AlignLeft | Qt::AlignTop);

    auto* totals = new QGridLayout;
    totals->addWidget(instructionalCaption, 0, 0);
    totals->addWidget(lblInstructional, 0, 1);
    totals->addWidget(nonInstructionalCaption, 1, 0);
    totals->addWidget(lblNonInstructional, 1, 1);
    totals->addWidget(totalCaption, 2, 0);
    totals->addWidget(lblTotal, 2, 1);
    // Column 2 holds nothing and takes the spare width, so the times stay beside their captions.
    totals->setColumnStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addLayout(grid);
    layout->addLayout(totals);
    layout->addLayout(buttons);
    // Ties the window to its layout's size hint: it follows the lists when Form_Load resizes them,
    // and the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The form keeps a plain pointer to `opener`, which must therefore live until the window has
// unloaded.
frmTimeSummary& frmTimeSummary::Open(ReportOpener& opener)
{
    frmTimeSummary& summary = Forms::get<frmTimeSummary>([&opener](frmTimeSummary& f) { f.opener = &opener; });
    summary.Show();
    return summary;
}

void frmTimeSummary::Form_Load()
{
    setWindowTitle(QStringLiteral("Time Summary"));
    lblTitle->setText(QStringLiteral("Time Summary for School ") + gSchoolNum.toText() + QStringLiteral(", Class ")
                      + gClassNum.toText() + QStringLiteral(", Observation ") + gObservNum.toText());
    lblDate->setText(QStringLiteral("Date of Observation: ") + gObsDate);
    lblObserver->setText(QStringLiteral("Observer: ") + gInitials.toText());

    // colEpisodes is dereferenced here, so the episodes must be in place before the window loads.
    const TimeSummary summary = BuildTimeSummary(*colEpisodes, gOfftaskAvg);
    const auto views = lists();
    for (std::size_t i = 0; i < views.size(); ++i) {
        ListView* view = views[i];
        view->setHeaderLabels({summary.lists[i].heading, QStringLiteral("MIN:SEC"), QStringLiteral("OFFTASK")});
        // Old rows go first, so that filling a list again would not add to them.
        view->clearRows();
        for (const TimeSummaryRow& row : summary.lists[i].rows) {
            QTreeWidgetItem* item = view->addRow({row.activity, row.minSec, row.offtask});
            // The two figure columns are set to the right so that their digits line up; the
            // activity keeps the default alignment.
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        }
        // Comes after the rows are in, since the fit measures them.
        FitToRows(view, kRowsOf[i]);
    }
    lblInstructional->setText(summary.instructional);
    lblNonInstructional->setText(summary.nonInstructional);
    lblTotal->setText(summary.total);
}

// `cancel` is left as it came, so this handler doesn't hold the window open. Without an opener the
// window simply goes.
void frmTimeSummary::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel)
    if (opener)
        opener->showReportOpener();
}

void frmTimeSummary::Command1_Click()
{
    unload();
}

void frmTimeSummary::Command2_Click()
{
    PrintForm(*this);
}

} // namespace kavro
