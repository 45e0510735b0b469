/*
 * Shows an episode's questions as a chart of character rows and prints that chart over as many
 * pages as it needs. Open hands over the opener, Form_Load asks it for the episode and fills the
 * rows, and resizing the window only widens or narrows them. Printing borrows the live window:
 * PlotPages shifts and resizes the rows for a page, renders them and puts them back. A flag makes
 * sure that leaving by the button or by the close box shows the opener once.
 */
#include "frmQuestionPlot.h"

#include "reports/PlotRow.h"
#include "reports/QuestionPlot.h"
#include "reports/QuestionStats.h"
#include "reports/Twips.h"

#include "platform/Print.h"
#include "record/Completeness.h"
#include "record/SharedState.h"

#include <QPainter>
#include <QResizeEvent>

#include <memory>

namespace kavro {

namespace {

// In twips. The rows stand 240 apart in two blocks: row 8 is at 2760, row 9 starts the second
// block at 3360 and row 15 is at 4800. The spell row and the row after it have places of their
// own.
int RowTop(int row)
{
    if (row <= 8)
        return 840 + 240 * row;
    if (row <= 15)
        return 3360 + 240 * (row - 9);
    return row == kSpellRow ? 5160 : 5520;
}

int RowHeight(int row)
{
    return row < kSpellRow ? 135 : 255;
}

constexpr int kRowLeft = 1440;
constexpr int kRightMargin = 120;
// Wide enough for the title and the headings with their letters.
constexpr int kMinimumWidth = 2640;
constexpr int kWindowWidth = 8196;
constexpr int kWindowHeight = 6348;
// Beside the buttons, where a printed page says which questions it holds.
constexpr int kPageCaptionLeft = 5400;

} // namespace

PlotPages::PlotPages(frmQuestionPlot& plot)
    : m_plot(plot)
{
    // The pages hold the questions. The spell row may reach one column further, with the
    // bar closing a spell at the last question: it goes into the last page's margin and
    // starts no page of its own.
    for (std::size_t i = 0; i < plot.Label2.size(); ++i) {
        if (int(i) != kSpellRow)
            m_columns = std::max(m_columns, int(plot.Label2[i]->text().size()));
    }
    // One cell width, taken from the first row, serves for every row when columns are turned into
    // pixels.
    m_cell = plot.Label2[0]->cellWidth();
}

QString PlotPages::title() const
{
    return m_plot.windowTitle();
}

int PlotPages::dotsPerInch() const
{
    return m_plot.page->logicalDpiX();
}

// Has to run before the other page methods, which use the widths and counts set here. With 1000
// pixels of room and cells of 8, (1000 - 96 - 8) / 8 gives 112 columns a page, and 200 questions
// need (200 + 111) / 112 = 2 pages. The lower limits of 1 keep a plot without questions at one
// page and very wide cells from giving zero columns.
int PlotPages::paginate(const QSize& room)
{
    // Paper narrower than the window gets the window's width, shrunk.
    m_widest = std::max(room.width(), Px(kWindowWidth));
    m_perPage = std::max(1, (m_widest - Px(kRowLeft) - Px(kRightMargin)) / m_cell);
    m_pages = std::max(1, (m_columns + m_perPage - 1) / m_perPage);
    return m_pages;
}

QString PlotPages::pageCaption(int page) const
{
    if (m_pages <= 1)
        return {};
    const int first = firstColumnOf(page) + 1;
    return QStringLiteral("Questions %1 to %2, page %3 of %4")
        .arg(first)
        .arg(first + columnsOn(page) - 1)
        .arg(page + 1)
        .arg(m_pages);
}

QSize PlotPages::pageSize(int page) const
{
    // True when the spell row has one column more than the questions on the last page; the page is
    // then widened by one cell, as far as m_widest allows.
    const bool closingBar = page == m_pages - 1 &&
                            m_plot.Label2[std::size_t(kSpellRow)]->text().size() > firstColumnOf(page) + columnsOn(page);
    const int rows = Px(kRowLeft) + (columnsOn(page) + (closingBar ? 1 : 0)) * m_cell + Px(kRightMargin);
    const QString caption = pageCaption(page);
    const int captionWidth = caption.isEmpty() ? 0 : m_plot.page->fontMetrics().horizontalAdvance(caption);
    const int captionEnd = caption.isEmpty() ? 0 : Px(kPageCaptionLeft) + captionWidth + Px(kRightMargin);
    return {std::min(m_widest, std::max({Px(kWindowWidth), rows, captionEnd})), Px(kWindowHeight)};
}

int PlotPages::firstColumnOf(int page) const
{
    return page * m_perPage;
}

int PlotPages::columnsOn(int page) const
{
    // The last page holds the rest: with 200 columns and 112 to a page, the second page gets 88.
    return std::clamp(m_columns - firstColumnOf(page), 0, m_perPage);
}

void PlotPages::paintPage(int page, QPainter& painter)
{
    QWidget& sheet = *m_plot.page;
    const QSize shown = sheet.size();
    // The row widths are kept because resizing the page alone does not lay out the rows; that
    // happens in the window's own resizeEvent.
    std::vector<int> widths;
    const bool last = page == m_pages - 1;
    for (PlotRow* row : m_plot.Label2) {
        widths.push_back(row->width());
        row->setFirstColumn(firstColumnOf(page));
        const int rest = int(row->text().size()) - firstColumnOf(page);
        // Only the last page lets a row run one column past its questions, for the closing bar.
        // The lower limit gives a row shorter than the page the full width of the page's columns.
        const int columns = last ? std::clamp(rest, columnsOn(page), columnsOn(page) + 1) : columnsOn(page);
        row->resize(columns * m_cell, row->height());
    }
    const QSize size = pageSize(page);
    sheet.resize(size);
    // A label of the page, so that it is drawn as the window's own texts are.
    std::unique_ptr<QLabel> caption;
    if (m_pages > 1) {
        caption = std::make_unique<QLabel>(pageCaption(page), &sheet);
        caption->setObjectName(QStringLiteral("lblPrintedPage"));
        caption->setGeometry(Px(kPageCaptionLeft), Px(5880), size.width() - Px(kPageCaptionLeft), Px(375));
        // A child added to a parent that is already on the screen stays hidden until it is shown,
        // and render leaves hidden children out.
        caption->show();
    }
    sheet.render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    // Deleted before the sheet gets its old size back, so that the caption does not stay in the
    // window.
    caption.reset();
    sheet.resize(shown);
    for (std::size_t i = 0; i < m_plot.Label2.size(); ++i) {
        PlotRow* row = m_plot.Label2[i];
        row->setFirstColumn(0);
        row->resize(widths[i], row->height());
    }
}

frmQuestionPlot::frmQuestionPlot()
{
    setObjectName(QStringLiteral("frmQuestionPlot"));
    setWindowTitle(QStringLiteral("Question Plot"));
    // The font is set before the controls are built, because buildControls derives its bold and
    // underlined types from it.
    QFont small = font();
    small.setPointSizeF(7.8);
    setFont(small);
    page = new QWidget(this);
    page->setObjectName(QStringLiteral("page"));
    page->setAutoFillBackground(true);
    buildControls();
    setMinimumSize(Px(kMinimumWidth), Px(kWindowHeight));
    resize(Px(kWindowWidth), Px(kWindowHeight));
    // Qt holds back the resize event of a window that is not yet shown, so the rows get their
    // first width here.
    layOutRows(width());
}

void frmQuestionPlot::buildControls()
{
    QFont bold = font();
    bold.setBold(true);
    QFont underlined = bold;
    underlined.setUnderline(true);

    // The labels are children of the page, which deletes them and carries them along when it is
    // printed.
    auto label = [this](const QString& name, const QString& text, const QRect& place, const QFont& f) {
        auto* l = new QLabel(text, page);
        l->setObjectName(name);
        l->setGeometry(place);
        l->setFont(f);
        return l;
    };
    Label1 = label(QStringLiteral("Label1"), QString(), TwipsRect(240, 120, 2295, 240), bold);
    Label6 = label(QStringLiteral("Label6"), QStringLiteral("QPLOT"), TwipsRect(3360, 120, 1000, 240), bold);
    Label7 = label(QStringLiteral("Label7"), QString(), TwipsRect(4800, 120, 3015, 240), bold);

    // Index into Label3, text, and the top of the row the heading belongs to. Ordinary headings
    // are 840 wide from 240 and so end at 1080, where the row letters begin.
    const std::tuple<int, const char*, int> headings[] = {
        {5, "QUESTIONS", 480}, {7, "RESPONSE", 3000}, {2, "Coglev", 840},   {4, "Uptake", 1320},
        {6, "AuthTQ", 2040},   {0, "Source", 2520},   {3, "Elab", 3360},    {1, "Nature", 3840},
        {8, "Relation to Prev Q", 4560},              {9, "Dlgspell", 5160},
    };
    for (const auto& [index, text, top] : headings) {
        const bool twoLines = index == 8;
        // The two group headings have no row letters beside them and may reach further.
        const bool group = index == 5 || index == 7;
        QLabel* l = label(QStringLiteral("Label3_%1").arg(index), QString::fromLatin1(text),
                          TwipsRect(240, top - 45, group ? 1500 : 840, twoLines ? 480 : 240),
                          group ? underlined : bold);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setWordWrap(twoLines);
        Label3[std::size_t(index)] = l;
    }

    // One letter for each row above the spell row, from top to bottom. Row 8's goes to Label5, so
    // Label4[8] stays null and has to be skipped by code that walks the array.
    const char* const letters = "HRATNYNSTYNOACYN";
    for (int row = 0; row < kSpellRow; ++row) {
        // A letter box is 240 high and a row 135, so starting 52 higher centres the letter on its
        // row.
        const QRect place = TwipsRect(1080, RowTop(row) - 52, 300, 240);
        const QString letter(QChar::fromLatin1(letters[row]));
        if (row == 8) {
            Label5 = label(QStringLiteral("Label5"), letter, place, bold);
        } else {
            Label4[std::size_t(row)] = label(QStringLiteral("Label4_%1").arg(row), letter, place, bold);
        }
    }

    for (int row = 0; row < kPlotRowCount; ++row) {
        auto* r = new PlotRow(page);
        r->setObjectName(QStringLiteral("Label2_%1").arg(row));
        r->setGeometry(TwipsRect(kRowLeft, RowTop(row), 6375, RowHeight(row)));
        Label2[std::size_t(row)] = r;
    }

    const int lineTops[] = {1260, 1980, 2460, 3780, 4500, 4980, 5400};
    for (std::size_t i = 0; i < Line.size(); ++i) {
        auto* line = new QFrame(page);
        line->setObjectName(QStringLiteral("Line%1").arg(i + 1));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        // The frame is 30 twips high and starts 15 above the listed position, which puts the line
        // in its middle.
        line->setGeometry(TwipsRect(240, lineTops[i] - 15, 960, 30));
        Line[i] = line;
    }

    Command1 = new CommandButton(QStringLiteral("&Print"), page);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(TwipsRect(2520, 5880, 1215, 375));
    Command2 = new CommandButton(QStringLiteral("&Back"), page);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(TwipsRect(3960, 5880, 1215, 375));
    Command2->setFont(bold);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

// The opener is set in the callback because Form_Load already needs it to find the episode.
frmQuestionPlot& frmQuestionPlot::Open(ReportOpener& parent)
{
    frmQuestionPlot& plot = Forms::get<frmQuestionPlot>([&parent](frmQuestionPlot& f) { f.Parent = &parent; });
    plot.Show();
    return plot;
}

void frmQuestionPlot::Form_Load()
{
    bBackPending = true;
    const qint16 e = Parent ? Parent->reportEpisode() : 0;
    Label1->setText(EpisodeIdentification(e));
    // Without an opener the episode number is 0 and ends up here too; the plot rows are then left
    // as they are.
    if (e < 1 || e > colEpisodes->count()) {
        Label7->setText(QStringLiteral("Total Number of Questions: 0"));
        return;
    }
    Episode& episode = *colEpisodes->item(e);
    // The spell lists belong to the episode and may not exist yet. They have to be there before
    // FindSpells, which is handed both by reference, and the rows are built from them afterwards.
    if (!episode.DSpell_s())
        episode.setDSpell_s(NewCollection<qint32>());
    if (!episode.DSpell_e())
        episode.setDSpell_e(NewCollection<qint32>());
    FindSpells(*episode.questions(), *episode.DSpell_s(), *episode.DSpell_e());
    Label7->setText(QStringLiteral("Total Number of Questions: ") + QString::number(episode.nQAs()));
    const QStringList rows = QuestionPlotRows(*episode.questions(), *episode.DSpell_s(), *episode.DSpell_e());
    for (int k = 0; k < kPlotRowCount; ++k)
        Label2[std::size_t(k)]->setText(rows[k]);
}

// Leaves `cancel` alone, so closing goes ahead.
void frmQuestionPlot::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel)
    // The close box goes back as "&Back" does.
    if (bBackPending) {
        bBackPending = false;
        if (Parent)
            Parent->showReportOpener();
    }
}

void frmQuestionPlot::Command1_Click()
{
    // The document refers to this window and its rows, so it lives only for the length of the
    // print call.
    PlotPages pages(*this);
    PrintPages(pages);
}

void frmQuestionPlot::Command2_Click()
{
    // Cleared before unloading; otherwise Form_Unload would show the opener a second time.
    bBackPending = false;
    if (Parent)
        Parent->showReportOpener();
    unload();
}

void frmQuestionPlot::resizeEvent(QResizeEvent* event)
{
    Form::resizeEvent(event);
    page->resize(event->size());
    layOutRows(event->size().width());
}

void frmQuestionPlot::layOutRows(int pageWidth)
{
    // PlotRowWidth works in twips, so the pixel width is converted there and back. Only the width
    // changes; tops and heights stay as buildControls set them.
    const int width = Px(PlotRowWidth(ToTwips(pageWidth)));
    for (PlotRow* row : Label2)
        row->resize(width, row->height());
}

} // namespace kavro
