/*
 * Counts the questions of one episode and shows the counts as titled bars, together with the pace
 * and the off-task figure. The constructor builds the bars from an empty count, and Form_Load
 * counts the questions and lets fillBars put the real widths, colours and captions into those same
 * controls. The window stands between two others: it is opened by a ReportOpener and is itself the
 * ReportOpener of the question plot, passing requests up. The question editor instead talks to a
 * caller object that outlives the window, since the window unloads before the editor opens.
 */
#include "frmQuestionStats.h"

#include "reports/QuestionStats.h"
#include "reports/Twips.h"
#include "reports/frmQuestionPlot.h"

#include "lesson/dlgFieldNote.h"
#include "platform/Print.h"
#include "platform/Prompt.h"
#include "questions/QuestionEditorCaller.h"
#include "record/SharedState.h"

#include <QGroupBox>
#include <QPainter>

namespace kavro {

namespace {

const QString kCleanUp = QStringLiteral("Questions need to be cleaned up first.");

// The placeholder titles before the window fills them.
const char* const kInitialTitles[10] = {
    "Normal Questions",
    "Teacher ## / Student Questions ##",
    "Nonresponses to Teacher Questions",
    "Uptake (None ##, Test ##, Authentic ##)",
    "Authentic Teacher Questions",
    "Authentic Student Questions",
    "Higher-Level Questions",
    "Elaborated ## / Unelaborated",
    "Answering ##/Opening Up ##/Closing down ##",
    "Response Related to Previous Responses",
};
// Index into the bars, from 0, and so also into the titles above.
constexpr int kAuthenticTeacherBar = 4;

// Eleven ticks under a bar, at its tenths: from its left border to its right one. The
// ruler reaches a little beyond the bar on either side, the ticks do not.
class TickRuler : public QWidget {
public:
    TickRuler(QWidget* parent, const QWidget* bar)
        : QWidget(parent)
        , m_bar(bar)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        // Ruler and bar are children of the same parent, so the difference of their positions
        // gives the bar's left end in the ruler's own coordinates.
        const int first = m_bar->x() - x();
        // Measured to the last pixel, not past it: a bar 251 pixels wide has ticks 25 apart, the
        // last one at 250, on its right border.
        const double tenth = (m_bar->width() - 1) / 10.0;
        p.drawLine(first, 0, first + m_bar->width() - 1, 0);
        for (int i = 0; i <= 10; ++i) {
            const int at = first + qRound(i * tenth);
            // Ticks 0, 5 and 10 run the full height of the ruler, the others half of it.
            p.drawLine(at, 0, at, i % 5 == 0 ? height() - 1 : (height() - 1) / 2);
        }
    }

private:
    const QWidget* m_bar;
};

QColor ColourOf(BarColour c, const QPalette& palette)
{
    switch (c) {
    case BarColour::Black:
        return Qt::black;
    case BarColour::ButtonFace:
        return palette.color(QPalette::Button);
    case BarColour::Highlight:
        return palette.color(QPalette::Highlight);
    case BarColour::Yellow:
        return QColor(255, 255, 0);
    }
    // Reached only by a value outside the enumeration; the switch itself returns for each named
    // colour.
    return Qt::black;
}

void Paint(QLabel* label, BarColour colour)
{
    const QPalette& palette = label->palette();
    // The highlight colour takes white text; the other backgrounds keep the window's text colour.
    const QColor text = colour == BarColour::Highlight ? QColor(Qt::white) : palette.color(QPalette::WindowText);
    label->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: %2; border: 1px solid %3; }")
                             .arg(ColourOf(colour, palette).name(), text.name(),
                                  palette.color(QPalette::WindowText).name()));
}

// Whether the text shows whole inside the label.
bool Fits(QLabel* label, const QString& text)
{
    // A label that has not been shown may not have its final style and font yet, so it is polished
    // before its text is measured.
    label->ensurePolished();
    return label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width();
}

// A count inside its part of a bar, or nothing where the part is too narrow for it: a
// cut count would read as another number.
void SetCount(QLabel* label, const QString& count)
{
    label->setText(Fits(label, count) ? count : QString());
}

// The title and the count beside it share the width of the bar above which they stand:
// the count keeps its type, right-aligned at the bar's right end; the title takes what is
// left, a space apart. A title that would not fit is set narrower, down to three quarters
// of its width (condensed letters of full height read better than small ones), then
// smaller.
void PlaceTitle(QLabel* title, QLabel* number, const QRect& bar, const QFont& type)
{
    // The count is measured in its own font, because the title may be set in a narrower one.
    const QFontMetrics metrics(number->font());
    const QString count = number->text();
    const int countWidth = count.isEmpty() ? 0 : metrics.horizontalAdvance(count);
    const int gap = count.isEmpty() ? 0 : metrics.horizontalAdvance(u' ');
    // QRect::right() is the last pixel inside the bar, hence the 1. A bar from 8 with a width of
    // 249 has its right at 256, so a count 20 pixels wide starts at 237 and ends with the bar.
    number->setGeometry(bar.right() + 1 - countWidth, number->y(), countWidth, number->height());
    // Has to come before the loop, since Fits compares the text with the width given here.
    title->setGeometry(bar.x(), title->y(), bar.width() - countWidth - gap, title->height());
    constexpr int kNarrowest = 75;
    // Each call starts again from the full type, so a title narrowed earlier does not stay narrow
    // when its text or count changes.
    QFont font = type;
    title->setFont(font);
    // The stretch goes from 100 to 75 in steps of 5, then the size falls by a quarter point at a
    // time. The loop ends at 5 points even if the title still does not fit, so a very long title
    // can be cut but cannot keep it running.
    for (int stretch = 100; !Fits(title, title->text()) && font.pointSizeF() > 5;) {
        if (stretch > kNarrowest) {
            stretch = std::max(kNarrowest, stretch - 5);
            font.setStretch(stretch);
        } else {
            font.setPointSizeF(font.pointSizeF() - 0.25);
        }
        title->setFont(font);
    }
}

// The parent owns the label and deletes it; `place` is relative to that parent.
QLabel* NewLabel(QWidget* parent, const QString& name, const QString& text, const QRect& place)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    return label;
}

QFont Styled(QFont font, bool bold, bool underline)
{
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

// The question editor's view of the statistics window: on "&Return" the window loads
// afresh for the same opener and so recounts.
class StatsEditorCaller final : public QuestionEditorCaller {
public:
    // Not owned. It is set before the editor opens and has to stay valid as long as the editor may
    // call back.
    ReportOpener* opener = nullptr;

    qint16 questionEditorEpisode() const override { return opener ? opener->reportEpisode() : 0; }
    void questionEditorReturned() override
    {
        if (opener)
            frmQuestionStats::Open(*opener);
    }
    void refreshEpisodeDescription() override
    {
        if (opener)
            opener->refreshEpisodeDescription();
    }
    // After the lesson the notes are a file chosen as the main menu's "FIELDNOTES" does.
    void openFieldNotes() override { dlgFieldNote::OpenNotesFile(); }
};

StatsEditorCaller& EditorCaller()
{
    // One object for the whole run of the program, so the reference the editor gets does not
    // depend on a statistics window being loaded.
    static StatsEditorCaller caller;
    return caller;
}

} // namespace

frmQuestionStats::frmQuestionStats()
{
    setObjectName(QStringLiteral("frmQuestionStats"));
    setWindowTitle(QStringLiteral("Questions/Answer Statistics"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    // Set before buildControls, which derives its bold and underlined types from the window's
    // font.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    setFixedSize(Px(8184), Px(7104));
    buildControls();
}

QuestionEditorCaller& frmQuestionStats::questionEditorCaller()
{
    return EditorCaller();
}

void frmQuestionStats::buildControls()
{
    const QFont bold = Styled(font(), true, false);
    const QFont underlined = Styled(font(), false, true);
    const float rightEnd = kRightColumn + kBarLength;

    lblEpisode = NewLabel(this, QStringLiteral("lblEpisode"), QString(), TwipsRect(120, 120, 3000, 255));
    lblTotalCaption = NewLabel(this, QStringLiteral("lblTotalCaption"), QStringLiteral("Total Number of Questions"),
                               TwipsRect(4440, 120, 2895, 255));
    // The box is 600 wide and ends where the right column's bars end, so the right-aligned total
    // lines up with them.
    lblTotal = NewLabel(this, QStringLiteral("lblTotal"), QString(), TwipsRect(rightEnd - 600, 120, 600, 255));
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* l : {lblEpisode, lblTotalCaption, lblTotal})
        l->setFont(bold);

    const std::pair<const char*, QRect> headings[] = {
        {"QUESTIONS", TwipsRect(120, 480, 1500, 255)},
        {"RESPONSE", TwipsRect(4080, 1560, 1500, 255)},
        {"Nature", TwipsRect(4200, 2760, 1500, 255)},
        {"PACE", TwipsRect(4080, 4680, 480, 255)},
        {"STUDENT OFFTASK", TwipsRect(4080, 5040, 1680, 255)},
    };
    int h = 0;
    for (const auto& [text, place] : headings) {
        QLabel* l = NewLabel(this, QStringLiteral("lblHeading%1").arg(h++), QString::fromLatin1(text), place);
        l->setFont(underlined);
    }
    lblPace = NewLabel(this, QStringLiteral("lblPace"), kPaceInitialText, TwipsRect(4560, 4680, 3375, 255));
    lblOfftask = NewLabel(this, QStringLiteral("lblOfftask"), QString(), TwipsRect(5760, 5040, 1500, 255));

    // An empty count is enough to learn where the bars stand and how many segments each has.
    // fillBars later uses the same indexes for bars and segments, so LayOutBars has to return the
    // same numbers of both for whatever counts it gets, and no more bars than there are initial
    // titles.
    const std::vector<StatsBar> layout = LayOutBars(QuestionCounts{});
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const StatsBar& bar = layout[i];
        BarControls& c = bars[i];
        const QString prefix = QStringLiteral("bar%1").arg(i);
        // Title and number start out on the same strip, 240 twips high, above the bar; PlaceTitle
        // divides it between them once their texts are known.
        c.title = NewLabel(this, prefix + QStringLiteral("Title"), QString::fromLatin1(kInitialTitles[i]),
                           TwipsRect(bar.left, bar.top - 240, kBarLength, 240));
        c.number = NewLabel(this, prefix + QStringLiteral("Number"), QString(),
                            TwipsRect(bar.left, bar.top - 240, kBarLength, 240));
        c.number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        c.background = NewLabel(this, prefix, QString(), TwipsRect(bar.left, bar.top, kBarLength, kBarHeight));
        c.background->setAlignment(Qt::AlignCenter);
        Paint(c.background, bar.background);
        for (std::size_t j = 0; j < bar.segments.size(); ++j) {
            QLabel* s = NewLabel(this, prefix + QStringLiteral("Segment%1").arg(j + 1), QString(),
                                 TwipsRect(bar.left, bar.top, 0, kBarHeight));
            // A segment has no width until there are counts. It is created hidden, and fillBars
            // shows those that get a width.
            s->setAlignment(Qt::AlignCenter);
            s->hide();
            c.segments.push_back(s);
        }
        // Created after the background, whose position and width it reads each time it paints.
        auto* ruler = new TickRuler(this, c.background);
        ruler->setObjectName(prefix + QStringLiteral("Ruler"));
        ruler->setGeometry(TwipsRect(bar.left - 60, bar.top + kBarHeight, 3855, 90));
    }

    auto* legend = new QGroupBox(QStringLiteral("LEGEND"), this);
    legend->setObjectName(QStringLiteral("fraLegend"));
    legend->setGeometry(TwipsRect(4080, 5400, 3855, 1575));
    const std::pair<BarColour, const char*> meanings[] = {
        {BarColour::Black, "Not yet coded"},
        {BarColour::ButtonFace, "Coded \"no\""},
        {BarColour::Highlight, "Codings negatively related to learning"},
        {BarColour::Yellow, "Codings positively related to student achievement "},
    };
    // The longest meaning fits the frame only in a smaller type.
    QFont legendFont = font();
    legendFont.setPointSizeF(7);
    int row = 0;
    for (const auto& [colour, text] : meanings) {
        // Relative to the legend's frame. The rows are 300 twips, or 20 pixels, apart; the square
        // starts 30 lower than its text's box, which puts both on the same middle line.
        const double top = 300 + row * 300;
        QLabel* square = NewLabel(legend, QStringLiteral("shpLegend%1").arg(row), QString(),
                                  TwipsRect(120, top + 30, 180, 180));
        Paint(square, colour);
        NewLabel(legend, QStringLiteral("lblLegend%1").arg(row), QString::fromLatin1(text),
                 TwipsRect(390, top, 3450, 240))
            ->setFont(legendFont);
        ++row;
    }

    auto* commands = new QGroupBox(this);
    commands->setObjectName(QStringLiteral("fraCommands"));
    commands->setGeometry(TwipsRect(120, 5760, 3735, 1215));
    Command3 = new CommandButton(QStringLiteral("&Print"), commands);
    Command1 = new CommandButton(QStringLiteral("&Menu"), commands);
    Command2 = new CommandButton(QStringLiteral("&Edit Q/A's"), commands);
    Command6 = new CommandButton(QStringLiteral("Q &Plot"), commands);
    // Two rows of two, placed relative to the group box and not to the window.
    const std::pair<CommandButton*, QRect> buttons[] = {
        {Command3, TwipsRect(120, 120, 1680, 435)},
        {Command1, TwipsRect(1935, 120, 1680, 435)},
        {Command2, TwipsRect(120, 660, 1680, 435)},
        {Command6, TwipsRect(1935, 660, 1680, 435)},
    };
    for (const auto& [button, place] : buttons)
        button->setGeometry(place);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3->setObjectName(QStringLiteral("Command3"));
    Command6->setObjectName(QStringLiteral("Command6"));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    // The keyboard order follows the places of the buttons, left to right and then down, not the
    // numbers in their names.
    setTabOrder(Command3, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command6);
}

// The opener is set in the callback because Form_Load asks it for the episode.
frmQuestionStats& frmQuestionStats::Open(ReportOpener& opener)
{
    frmQuestionStats& stats = Forms::get<frmQuestionStats>([&opener](frmQuestionStats& f) { f.opener = &opener; });
    stats.Show();
    return stats;
}

void frmQuestionStats::Form_Load()
{
    // Set anew at each loading, so that closing the window leads back to the opener unless a
    // button has already dealt with that.
    bMenuPending = true;
    const qint16 e = opener ? opener->reportEpisode() : 0;
    lblEpisode->setText(EpisodeIdentification(e));
    setWindowTitle(QStringLiteral("Questions/Answer Statistics"));

    const bool known = e >= 1 && e <= colEpisodes->count();
    // An episode number outside the list, including the 0 that stands for no opener, counts as an
    // episode without questions.
    const QuestionCounts counts = known ? CountQuestions(*colEpisodes->item(e)->questions()) : QuestionCounts{};

    // The default for this bar's number; fillBars replaces it when there are questions.
    bars[kAuthenticTeacherBar].number->setText(QStringLiteral("N/A"));
    if (counts.all > 0) {
        lblTotal->setText(QString::number(counts.all));
        bars[0].number->setText(QString::number(counts.normal));
        fillBars(counts);
    }
    // Comes after the texts are filled in, because the division of the strip depends on the widths
    // of both title and count. It also runs for an episode without questions, so that the initial
    // titles fit.
    for (BarControls& c : bars)
        PlaceTitle(c.title, c.number, c.background->geometry(), font());
    // Past this point the episode number is valid, since a count above zero can only come from an
    // episode in the list. Pace and off-task labels keep their initial texts otherwise.
    if (counts.all == 0)
        return;

    // An episode of no duration has no pace; the bars stay, and so does the off-task figure.
    const Episode& episode = *colEpisodes->item(e);
    // Without a pace the user gets the message and the label keeps its initial text; loading then
    // goes on.
    if (const std::optional<QString> pace = PaceText(counts.all, episode.duration()))
        lblPace->setText(*pace);
    else
        MsgBox(kCleanUp);
    lblOfftask->setText(OfftaskText(episode.offtask()));
}

void frmQuestionStats::fillBars(const QuestionCounts& counts)
{
    const std::vector<StatsBar> layout = LayOutBars(counts);
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const StatsBar& bar = layout[i];
        BarControls& c = bars[i];
        c.title->setText(bar.title);
        c.number->setText(bar.number);
        Paint(c.background, bar.background);
        // Starts at the bar's left end, so a bar without visible segments gets a margin of 0 and
        // its caption is centred over the whole bar.
        int segmentsEnd = c.background->x();
        for (std::size_t j = 0; j < bar.segments.size(); ++j) {
            const BarSegment& s = bar.segments[j];
            QLabel* label = c.segments[j];
            const int left = Px(s.left);
            // The two edges are rounded, not the width, so that neighbours meet without gap or
            // overlap. Segments of 100 twips at 0 and at 100 have their edges at pixels 0, 7 and
            // 13 and are 7 and 6 wide; rounding each width would give 7 twice and push the second
            // one past its end.
            label->setGeometry(left, Px(bar.top), Px(double(s.left) + s.width) - left, Px(kBarHeight));
            Paint(label, s.colour);
            // Needs the geometry set above, since the count is dropped when it is wider than the
            // label.
            SetCount(label, s.caption);
            label->setVisible(s.width > 0);
            if (s.width > 0)
                segmentsEnd = std::max(segmentsEnd, label->x() + label->width());
        }
        // The background's own caption is centred in the part the segments leave free, so
        // that they do not cover it.
        c.background->setContentsMargins(segmentsEnd - c.background->x(), 0, 0, 0);
        // Called after the margin is set: the margin narrows the contents area that Fits measures,
        // so the caption is left out if the free part is too small for it.
        SetCount(c.background, bar.backgroundCaption);
    }
}

// The flag is still set when the window is closed by its close box, and the opener is then shown
// here. The buttons that leave the window clear it first.
void frmQuestionStats::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel)
    if (bMenuPending) {
        bMenuPending = false;
        if (opener)
            opener->showReportOpener();
    }
}

void frmQuestionStats::Command1_Click()
{
    // Cleared before unloading, so that Form_Unload does not show the opener again.
    bMenuPending = false;
    if (opener)
        opener->showReportOpener();
    unload();
}

void frmQuestionStats::Command2_Click()
{
    // The editor takes this window's place, so Form_Unload must not bring the opener back.
    bMenuPending = false;
    StatsEditorCaller& caller = EditorCaller();
    // Copied before the window unloads; after that only the caller object is used, and it finds
    // the episode through this pointer.
    caller.opener = opener;
    // The window goes first: the editor's "&Return" loads it afresh.
    unload();
    OpenQuestionEditor(caller, 3, false);
}

void frmQuestionStats::Command3_Click()
{
    PrintForm(*this);
}

void frmQuestionStats::Command6_Click()
{
    // The plot keeps a pointer to this window as its opener, so the window is only hidden, not
    // unloaded, while the plot is open.
    frmQuestionPlot::Open(*this);
    Hide();
}

qint16 frmQuestionStats::reportEpisode() const
{
    // Passed on from this window's own opener, so the plot shows the same episode as the
    // statistics.
    return opener ? opener->reportEpisode() : 0;
}

void frmQuestionStats::showReportOpener()
{
    // Called by the plot when it is left, undoing the Hide in Command6_Click.
    Show();
}

void frmQuestionStats::refreshEpisodeDescription()
{
    // This window has no description box of its own, so the request goes on to its opener.
    if (opener)
        opener->refreshEpisodeDescription();
}

} // namespace kavro
