#include "EditorFixture.h"

#include "app/frmSplash.h"
#include "editor/dlgDivideTime.h"
#include "editor/frmChooseQAs.h"
#include "files/EpsFile.h"
#include "files/EpsFileReader.h"
#include "platform/Form.h"
#include "platform/ListDragDrop.h"
#include "record/SharedState.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QListWidget>
#include <QTest>
#include <QDrag>
#include <QKeySequence>
#include <QMimeData>
#include <QWheelEvent>

#include <vector>

using namespace kavro;
using kavro::test::EditorFixture;

namespace {

const std::array<float, 8> kAverages = {0, 0.1f, 0, 0, 0, 0.2f, 0, 0};

SegmentRef addSegment(Episode& e, qint16 activity, float seconds)
{
    SegmentRef s = NewSegment();
    s->SetData(activity, seconds, QStringLiteral("about"), 1, 0, 1, 1, 0, 1, 0);
    e.segments()->add(s);
    return s;
}

void addQuestions(Episode& e, int n, const QString& prefix)
{
    for (int i = 1; i <= n; ++i) {
        QuestionRef q = NewQuestion();
        q->SetValue(prefix + QString::number(i), "T", "Y", "N", "N", "R", "", "N", "", "U", 1, 1);
        e.questions()->add(q);
    }
}

// The platform's drag loop, replaced for one drag: there is no pointer here.
class DragLoop {
public:
    explicit DragLoop(std::function<void(QDrag&)> loop)
        : m_saved(ListDragDrop::runDrag)
    {
        ListDragDrop::runDrag = std::move(loop);
    }
    ~DragLoop() { ListDragDrop::runDrag = m_saved; }

private:
    std::function<void(QDrag&)> m_saved;
};

// A drag event at a point of a list's viewport.
void dragTo(ListView* list, QDrag& drag, QPoint at, QEvent::Type type = QEvent::DragMove)
{
    QDragMoveEvent move(at, Qt::MoveAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier, type);
    QApplication::sendEvent(list->viewport(), &move);
}

QPoint rowCentre(ListView* list, int row)
{
    return list->visualItemRect(list->row(row)).center();
}

bool inSight(ListView* list, int row)
{
    return list->viewport()->rect().contains(rowCentre(list, row));
}

// The platform's drag loop watches the whole program and swallows the wheel.
class SwallowedWheel final : public QObject {
public:
    SwallowedWheel() { qApp->installEventFilter(this); }
    ~SwallowedWheel() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Wheel; }
};

// The pointer of a drag let go over a row of a list.
std::function<void(QDrag&)> releasedOver(ListView* list, int row)
{
    return [list, row](QDrag& drag) {
        const QPoint at = list->visualItemRect(list->row(row)).center();
        QDragEnterEvent enter(at, Qt::MoveAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &enter);
        QDropEvent drop(at, Qt::MoveAction, drag.mimeData(), Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &drop);
    };
}

// The observation the editor is opened on: episode 1 with four segments and nine
// questions, episode 2 with two segments and none, episode 3 with two segments and two.
// Episode 1 may have more segments after its four: reading, of 101, 102, ... seconds.
class Restructure : public EditorFixture {
protected:
    frmClassEdit& openLesson(int moreSegments = 0)
    {
        colEpisodes = NewCollection<EpisodeRef>();
        EpisodeRef one = NewEpisode();
        one->setDescript(QStringLiteral("One"));
        one->setBReview(QStringLiteral("Y"));
        one->setOfftask(0.2f);
        addSegment(*one, 1, 60);
        addSegment(*one, 5, 90);
        addSegment(*one, 7, 30);
        addSegment(*one, 5, 40);
        for (int i = 1; i <= moreSegments; ++i)
            addSegment(*one, 9, float(100 + i));
        addQuestions(*one, 9, QStringLiteral("q"));
        EpisodeRef two = NewEpisode();
        two->setDescript(QStringLiteral("Two"));
        addSegment(*two, 17, 100);
        addSegment(*two, 5, 10);
        EpisodeRef three = NewEpisode();
        three->setDescript(QStringLiteral("Three"));
        three->setOfftask(0.4f);
        addSegment(*three, 5, 50);
        addSegment(*three, 1, 20);
        addQuestions(*three, 2, QStringLiteral("r"));
        colEpisodes->add(one);
        colEpisodes->add(two);
        colEpisodes->add(three);
        epsPath = QDir::toNativeSeparators(dataFolder.filePath(QStringLiteral("12-3-1.eps")));
        WriteEpsFile("12", "3", "1", "20", "AB", "03-02-2026", "09:00:00", epsPath, kAverages);
        ClearCollection(*colEpisodes);

        frmSplash& menu = Forms::get<frmSplash>();
        menu.Show();
        expectFileChosen(epsPath);
        press(menu.Command1);
        frmClassEdit& e = editor();
        kavro::test::ActivateWindow(&e);
        return e;
    }

    // The left button pressed on a row of the segment list and moved sideways by
    // `distance` pixels; a drag that starts runs `loop`, which ends with the button's release.
    static void pressAndMove(frmClassEdit& e, int row, int distance, std::function<void(QDrag&)> loop)
    {
        const DragLoop platform(std::move(loop));
        QWidget* viewport = e.listViewSg->viewport();
        const QPoint start = e.listViewSg->visualItemRect(e.listViewSg->row(row)).center();
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, start);
        QTest::mouseMove(viewport, start + QPoint(distance, 0));
    }

    static void select(ListView* list, std::initializer_list<int> rows)
    {
        for (int i = 1; i <= list->rowCount(); ++i)
            list->setRowSelected(i, false);
        for (int row : rows)
            list->setRowSelected(row, true);
    }

    static QStringList segmentSeconds(const Episode& e)
    {
        QStringList out;
        for (const SegmentRef& s : *e.segments())
            out << QString::number(s->activityNum()) + u'/' + QString::number(s->duration());
        return out;
    }

    static QStringList questionTexts(const Episode& e)
    {
        QStringList out;
        for (const QuestionRef& q : *e.questions())
            out << q->question();
        return out;
    }

    // The time dialog answered by typing into its second box, then OK.
    void expectTimeDivided(const QString& typed, qint32 wantTotal)
    {
        prompts.modal(QStringLiteral("dlgDivideTime"), [typed, wantTotal](QObject* w) {
            auto* d = static_cast<dlgDivideTime*>(w);
            EXPECT_EQ(d->totSec, wantTotal);
            EXPECT_EQ(d->txtFirstSg->text(), QString::number(wantTotal));
            d->txtSecondSg->selectAll();
            QTest::keyClicks(d->txtSecondSg, typed);
            QTest::mouseClick(d->OKButton, Qt::LeftButton);
        });
    }

    // The saved file read back holds what the editor shows.
    void expectSavedAsShown(frmClassEdit& e)
    {
        press(e.Command4);
        SilentEpsReadHooks hooks;
        const EpsObservation read = ReadEpsFile(epsPath, hooks);
        ASSERT_EQ(read.episodes->count(), colEpisodes->count());
        for (int i = 1; i <= colEpisodes->count(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(segmentSeconds(*read.episodes->item(i)), segmentSeconds(*colEpisodes->item(i)));
            EXPECT_EQ(questionTexts(*read.episodes->item(i)), questionTexts(*colEpisodes->item(i)));
            EXPECT_EQ(read.episodes->item(i)->Descript(), colEpisodes->item(i)->Descript());
        }
    }
};

} // namespace

TEST_F(Restructure, TheTimerEnablesTheCommandsByTheSelection)
{
    frmClassEdit& e = openLesson();
    struct Case {
        std::initializer_list<int> episodes;
        std::initializer_list<int> segments;
        const char* enabled; // split Sg, merge Sg, split Ep, merge Ep
    } cases[] = {
        {{1}, {2}, "1010"},
        {{1}, {}, "0100"},          // no segment to split off
        {{1}, {1, 2, 3, 4}, "0100"}, // every segment: the first part would keep none
        {{1}, {2, 4}, "0110"},
        {{1, 3}, {2}, "1001"},
        {{}, {1, 2}, "0101"},
    };
    for (const Case& c : cases) {
        select(e.listViewEp, c.episodes);
        select(e.listViewSg, c.segments);
        e.Timer1_Timer();
        const QString got = QString::number(e.cmdSplitSg->isEnabled()) + QString::number(e.cmdMergeSg->isEnabled())
                          + QString::number(e.cmdSplitEp->isEnabled()) + QString::number(e.cmdMergeEp->isEnabled());
        EXPECT_EQ(got, QLatin1String(c.enabled));
    }
}

TEST_F(Restructure, SplitASegmentByTheTimeDialog)
{
    frmClassEdit& e = openLesson();
    click(e.listViewSg, 2);
    // The selection moved on without a click: the command takes the selected row.
    select(e.listViewSg, {3});
    e.Timer1_Timer();
    expectTimeDivided(QStringLiteral("10"), 30);
    press(e.cmdSplitSg);
    EXPECT_EQ(segmentSeconds(*colEpisodes->item(1)), QStringList({"1/60", "5/90", "7/20", "7/10", "5/40"}));
    const SegmentData& copy = *colEpisodes->item(1)->segments()->item(4);
    EXPECT_EQ(copy.grpSolo(), 0);
    EXPECT_EQ(copy.prep(), 1);
    EXPECT_EQ(copy.org(), 1);
    EXPECT_EQ(e.currentSegment(), 4);
    EXPECT_TRUE(e.listViewSg->isRowSelected(4));
    EXPECT_EQ(e.Label2->text(), QStringLiteral("5 Segments"));
    EXPECT_EQ(e.Label1->text(), QStringLiteral("3 minutes, 40 seconds"));
    EXPECT_EQ(Forms::loaded<dlgDivideTime>(), nullptr) << "the dialog is discarded";
    expectSavedAsShown(e);
}

TEST_F(Restructure, TheTimeDialogRefusesWhatIsNotAShareOfTheSegment)
{
    frmClassEdit& e = openLesson();
    click(e.listViewSg, 2); // 90 seconds
    prompts.modal(QStringLiteral("dlgDivideTime"), [](QObject* w) {
        auto* d = static_cast<dlgDivideTime*>(w);
        d->txtSecondSg->selectAll();
        QTest::keyClicks(d->txtSecondSg, QStringLiteral("30"));
        EXPECT_EQ(d->txtFirstSg->text(), QStringLiteral("60"));
        // Typed a key at a time, each change is checked: "9" is taken, "91" is not.
        d->txtSecondSg->selectAll();
        QTest::keyClicks(d->txtSecondSg, QStringLiteral("91"));
        EXPECT_EQ(d->txtSecondSg->text(), QStringLiteral("9"));
        EXPECT_EQ(d->txtFirstSg->text(), QStringLiteral("81"));
        for (const char* typed : {"x", "-", "."}) {
            d->txtSecondSg->selectAll();
            QTest::keyClicks(d->txtSecondSg, QLatin1String(typed));
            EXPECT_EQ(d->txtSecondSg->text(), QStringLiteral("9")) << typed;
            EXPECT_EQ(d->txtSecondSg->selectedText(), QStringLiteral("9")) << "the next key replaces it";
            EXPECT_EQ(d->Sg2ndSec, 9);
        }
        // The first box only shows what is left.
        d->txtFirstSg->setFocus();
        d->txtFirstSg->selectAll();
        QTest::keyClicks(d->txtFirstSg, QStringLiteral("5"));
        EXPECT_EQ(d->txtFirstSg->text(), QStringLiteral("81"));
        EXPECT_TRUE(d->txtFirstSg->isReadOnly());
        d->txtSecondSg->setFocus();
        d->txtSecondSg->selectAll();
        QTest::keyClick(d->txtSecondSg, Qt::Key_Delete);
        EXPECT_EQ(d->txtSecondSg->text(), QStringLiteral("9"));
        d->txtSecondSg->setText(QStringLiteral("99999"));
        EXPECT_EQ(d->txtSecondSg->text(), QStringLiteral("9"));
        QTest::keyClick(d->txtSecondSg, Qt::Key_Up); // the up-down
        EXPECT_EQ(d->txtSecondSg->text(), QStringLiteral("10"));
        EXPECT_EQ(d->txtFirstSg->text(), QStringLiteral("80"));
        QTest::mouseClick(d->UpDown1Down, Qt::LeftButton);
        EXPECT_EQ(d->txtSecondSg->text(), QStringLiteral("9"));
        QTest::mouseClick(d->CancelButton, Qt::LeftButton);
    });
    press(e.cmdSplitSg);
    EXPECT_EQ(segmentSeconds(*colEpisodes->item(1)), QStringList({"1/60", "5/90", "7/30", "5/40"}));

    // The close box changes nothing either.
    prompts.modal(QStringLiteral("dlgDivideTime"), [](QObject* w) { static_cast<QWidget*>(w)->close(); });
    press(e.cmdSplitSg);
    EXPECT_EQ(colEpisodes->item(1)->segments()->count(), 4);
    EXPECT_EQ(Forms::loaded<dlgDivideTime>(), nullptr);
}

TEST_F(Restructure, ALongSegmentIsDividedInThirtyTwoBits)
{
    frmClassEdit& e = openLesson();
    colEpisodes->item(2)->segments()->item(1)->setDuration(40000);
    click(e.listViewEp, 2);
    click(e.listViewSg, 1);
    expectTimeDivided(QStringLiteral("35000"), 40000);
    press(e.cmdSplitSg);
    EXPECT_EQ(segmentSeconds(*colEpisodes->item(2)), QStringList({"17/5000", "17/35000", "5/10"}));
    // Merged back past 16 bits.
    select(e.listViewSg, {1, 2});
    press(e.cmdMergeSg);
    EXPECT_EQ(segmentSeconds(*colEpisodes->item(2)), QStringList({"17/40000", "5/10"}));
    EXPECT_EQ(e.Label1->text(), QStringLiteral("666 minutes, 50 seconds"));
}

TEST_F(Restructure, MergeSegmentsIntoTheFirst)
{
    frmClassEdit& e = openLesson();
    select(e.listViewSg, {2, 4});
    press(e.cmdMergeSg);
    EXPECT_EQ(segmentSeconds(*colEpisodes->item(1)), QStringList({"1/60", "5/130", "7/30"}));
    EXPECT_EQ(e.currentSegment(), 2);
    EXPECT_EQ(e.Label2->text(), QStringLiteral("3 Segments"));
    EXPECT_EQ(rows(e.listViewSg).size(), 3);

    select(e.listViewSg, {});
    press(e.cmdMergeSg);
    EXPECT_EQ(colEpisodes->item(1)->segments()->count(), 3);
    expectSavedAsShown(e);
}

TEST_F(Restructure, SplitAnEpisodeDividingItsQuestions)
{
    frmClassEdit& e = openLesson();
    select(e.listViewEp, {1});
    select(e.listViewSg, {3, 4});
    e.Timer1_Timer();
    prompts.modal(QStringLiteral("frmChooseQAs"), [](QObject* w) {
        auto* d = static_cast<frmChooseQAs*>(w);
        ASSERT_EQ(d->lstEp1st->count(), 9);
        EXPECT_EQ(d->lstEp1st->item(0)->text(), QStringLiteral("1.q1"));
        EXPECT_TRUE(d->lstEp1st->item(0)->isSelected());
        // Question 7 across first, then question 2: the list keeps them in number order.
        d->lstEp1st->clearSelection();
        d->lstEp1st->item(6)->setSelected(true);
        QTest::mouseClick(d->Command1, Qt::LeftButton);
        d->lstEp1st->item(1)->setSelected(true);
        QTest::mouseClick(d->Command1, Qt::LeftButton);
        ASSERT_EQ(d->lstEp2nd->count(), 2);
        EXPECT_EQ(d->lstEp2nd->item(0)->text(), QStringLiteral("2.q2"));
        EXPECT_EQ(d->lstEp2nd->item(1)->text(), QStringLiteral("7.q7"));
        // One back and across again.
        d->lstEp2nd->clearSelection();
        d->lstEp2nd->item(1)->setSelected(true);
        QTest::mouseClick(d->Command2, Qt::LeftButton);
        EXPECT_EQ(d->lstEp1st->count(), 8);
        d->lstEp1st->clearSelection();
        d->lstEp1st->findItems(QStringLiteral("7.q7"), Qt::MatchExactly).first()->setSelected(true);
        QTest::mouseClick(d->Command1, Qt::LeftButton);
        QTest::mouseClick(d->OKButton, Qt::LeftButton);
    });
    press(e.cmdSplitEp);
    ASSERT_EQ(colEpisodes->count(), 4);
    const Episode& first = *colEpisodes->item(1);
    const Episode& second = *colEpisodes->item(2);
    EXPECT_EQ(segmentSeconds(first), QStringList({"1/60", "5/90"}));
    EXPECT_EQ(segmentSeconds(second), QStringList({"7/30", "5/40"}));
    EXPECT_EQ(questionTexts(second), QStringList({"q2", "q7"}));
    EXPECT_EQ(questionTexts(first).size(), 7);
    EXPECT_EQ(second.Descript(), QStringLiteral("One"));
    EXPECT_EQ(second.bReview(), QStringLiteral("Y"));
    EXPECT_FLOAT_EQ(second.offtask(), 0.2f);
    EXPECT_EQ(e.oldEpIndex, 1);
    EXPECT_EQ(rows(e.listViewEp), QStringList({"1. One", "2. One", "3. Two", "4. Three"}));
    EXPECT_EQ(e.Label10->text(), QStringLiteral("Procedures & directions: 7 Question(s) (Review Session)"));
    EXPECT_EQ(e.Label12->text(), QStringLiteral("Total: 4 Episodes"));
    EXPECT_EQ(Forms::loaded<frmChooseQAs>(), nullptr);
    expectSavedAsShown(e);

    // An episode without questions splits without the dialog; cancelling the dialog of
    // one with questions changes nothing.
    click(e.listViewEp, 3);
    select(e.listViewEp, {3});
    select(e.listViewSg, {2});
    e.Timer1_Timer();
    press(e.cmdSplitEp);
    EXPECT_EQ(colEpisodes->count(), 5);
    EXPECT_EQ(segmentSeconds(*colEpisodes->item(4)), QStringList({"5/10"}));

    click(e.listViewEp, 5);
    select(e.listViewEp, {5});
    select(e.listViewSg, {2});
    e.Timer1_Timer();
    prompts.modal(QStringLiteral("frmChooseQAs"),
                  [](QObject* w) { QTest::mouseClick(static_cast<frmChooseQAs*>(w)->CancelButton, Qt::LeftButton); });
    press(e.cmdSplitEp);
    EXPECT_EQ(colEpisodes->count(), 5);
    EXPECT_EQ(Forms::loaded<frmChooseQAs>(), nullptr);
}

TEST_F(Restructure, MergeEpisodesAndSplitBackKeepsTheOfftaskValue)
{
    frmClassEdit& e = openLesson();
    select(e.listViewEp, {1, 2, 3});
    e.Timer1_Timer();
    press(e.cmdMergeEp);
    ASSERT_EQ(colEpisodes->count(), 1);
    const Episode& merged = *colEpisodes->item(1);
    EXPECT_EQ(merged.Descript(), QStringLiteral("OneTwoThree"));
    // Episode 2 has no questions and holds no estimate.
    EXPECT_FLOAT_EQ(merged.offtask(), 0.3f);
    EXPECT_EQ(merged.segments()->count(), 8);
    EXPECT_EQ(merged.nQAs(), 11);
    EXPECT_EQ(e.Label12->text(), QStringLiteral("Total: 1 Episode"));
    EXPECT_EQ(e.Label2->text(), QStringLiteral("8 Segments"));
    expectSavedAsShown(e);
}

TEST_F(Restructure, DropsOnTheEpisodeList)
{
    frmClassEdit& e = openLesson();
    ListDragDrop& drag = *e.segmentDrag();

    // On the current episode's own row: nothing moves and the row stays marked.
    select(e.listViewSg, {2});
    drag.dropOn(e.listViewEp, 1);
    EXPECT_EQ(colEpisodes->item(1)->segments()->count(), 4);
    EXPECT_EQ(drag.highlightedRow(e.listViewEp), 1);

    // Into a later episode: the moved segments open it; episode 1 keeps two and stays.
    select(e.listViewSg, {2, 3});
    drag.dropOn(e.listViewEp, 3);
    EXPECT_EQ(segmentSeconds(*colEpisodes->item(1)), QStringList({"1/60", "5/40"}));
    EXPECT_EQ(segmentSeconds(*colEpisodes->item(3)), QStringList({"5/90", "7/30", "5/50", "1/20"}));
    EXPECT_EQ(e.oldEpIndex, 1);
    EXPECT_EQ(e.currentSegment(), 1);
    EXPECT_EQ(e.Label2->text(), QStringLiteral("2 Segments"));
    EXPECT_EQ(drag.highlightedRow(e.listViewEp), 0);

    // All that is left of episode 1 into episode 3: episode 1 goes, its questions before
    // episode 3's own, and episode 3 (now 2) is shown.
    select(e.listViewSg, {1, 2});
    drag.dropOn(e.listViewEp, 3);
    ASSERT_EQ(colEpisodes->count(), 2);
    EXPECT_EQ(questionTexts(*colEpisodes->item(2)),
              QStringList({"q1", "q2", "q3", "q4", "q5", "q6", "q7", "q8", "q9", "r1", "r2"}));
    EXPECT_EQ(e.oldEpIndex, 2);
    EXPECT_EQ(rows(e.listViewEp), QStringList({"1. Two", "2. Three"}));
    expectSavedAsShown(e);
}

TEST_F(Restructure, DropsOnTheSegmentList)
{
    frmClassEdit& e = openLesson();
    ListDragDrop& drag = *e.segmentDrag();
    // Segments 2 and 3 dropped on segment 4, the row right after them.
    click(e.listViewSg, 2);
    select(e.listViewSg, {2, 3});
    drag.dropOn(e.listViewSg, 4);
    EXPECT_EQ(segmentSeconds(*colEpisodes->item(1)), QStringList({"1/60", "5/40", "5/90", "7/30"}));
    EXPECT_EQ(e.currentSegment(), 3);
    EXPECT_TRUE(e.listViewSg->isRowSelected(3));
    EXPECT_EQ(drag.highlightedRow(e.listViewSg), 0);

    // Within the span of the selection: nothing, and the mark stays.
    select(e.listViewSg, {2, 4});
    drag.dropOn(e.listViewSg, 3);
    EXPECT_EQ(segmentSeconds(*colEpisodes->item(1)), QStringList({"1/60", "5/40", "5/90", "7/30"}));
    EXPECT_EQ(drag.highlightedRow(e.listViewSg), 3);
    // A click on a row clears the mark.
    click(e.listViewSg, 1);
    EXPECT_EQ(drag.highlightedRow(e.listViewSg), 0);

    // Row 4 added to the selection and taken off again: it stays the current segment but is
    // not dragged, so a drop on it moves the others after it.
    click(e.listViewSg, 2);
    click(e.listViewSg, 3, Qt::ControlModifier);
    click(e.listViewSg, 4, Qt::ControlModifier);
    click(e.listViewSg, 4, Qt::ControlModifier);
    ASSERT_EQ(e.currentSegment(), 4);
    drag.dropOn(e.listViewSg, 4);
    EXPECT_EQ(segmentSeconds(*colEpisodes->item(1)), QStringList({"1/60", "7/30", "5/40", "5/90"}));
    EXPECT_EQ(e.currentSegment(), 3);
}

// However a row was highlighted, it is the current segment: the panel shows it and
// recodes it, and the file gets the code there.
TEST_F(Restructure, EveryKeyThatHighlightsASegmentMakesItCurrent)
{
    frmClassEdit& e = openLesson();
    const char* const seconds[] = {"", "60", "90", "30", "40"};
    const struct {
        int from;
        Qt::Key key;
        int to;
    } cases[] = {
        {1, Qt::Key_Down, 2}, {3, Qt::Key_Up, 2},       {1, Qt::Key_End, 4},
        {4, Qt::Key_Home, 1}, {1, Qt::Key_PageDown, 4}, {4, Qt::Key_PageUp, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        click(e.listViewSg, c.from);
        QTest::keyClick(e.listViewSg, c.key);
        ASSERT_TRUE(e.listViewSg->isRowSelected(c.to));
        EXPECT_EQ(e.currentSegment(), c.to);
        EXPECT_EQ(e.Label13->text(), QStringLiteral("Duration of segment %1:").arg(c.to));
        EXPECT_EQ(e.Text1->text(), QLatin1String(seconds[c.to]));
    }

    click(e.listViewSg, 1);
    QTest::keyClick(e.listViewSg, Qt::Key_Down);
    chooseByKeys(e.cmbActivityCoding, 5); // "Discussion"
    EXPECT_EQ(segmentSeconds(*colEpisodes->item(1)), QStringList({"1/60", "6/90", "7/30", "5/40"}));
    EXPECT_EQ(e.listViewSg->row(2)->text(0), QStringLiteral("2. Discussion"));
    expectSavedAsShown(e);
}

TEST_F(Restructure, DownInTheEpisodeListShowsAndRecodesTheNextEpisode)
{
    frmClassEdit& e = openLesson();
    click(e.listViewEp, 1);
    QTest::keyClick(e.listViewEp, Qt::Key_Down);
    EXPECT_EQ(e.oldEpIndex, 2);
    EXPECT_EQ(e.txtEpisodeName->toPlainText(), QStringLiteral("Two"));
    EXPECT_EQ(e.Label2->text(), QStringLiteral("2 Segments"));
    EXPECT_EQ(e.Text1->text(), QStringLiteral("100"));
    chooseByKeys(e.cmbActivityCoding, 5);
    EXPECT_EQ(segmentSeconds(*colEpisodes->item(2)), QStringList({"6/100", "5/10"}));
    EXPECT_EQ(segmentSeconds(*colEpisodes->item(1)).first(), QStringLiteral("1/60"));
    expectSavedAsShown(e);
}

// The press that starts a drag highlights its row, which is then the current segment: the
// drop on the segment that was current before is no drop on itself.
TEST_F(Restructure, ADragFromARowThatWasNotSelectedMovesThatRow)
{
    frmClassEdit& e = openLesson();
    click(e.listViewSg, 2);
    pressAndMove(e, 4, QApplication::startDragDistance() + 2, releasedOver(e.listViewSg, 2));
    EXPECT_EQ(segmentSeconds(*colEpisodes->item(1)), QStringList({"1/60", "5/40", "5/90", "7/30"}));
    EXPECT_EQ(e.currentSegment(), 2);
    EXPECT_EQ(e.Text1->text(), QStringLiteral("40"));
}

// A hand that moves 10 px while clicking starts a drag that ends on the same row: nothing
// moves, and the row pressed is the one the panel recodes.
TEST_F(Restructure, APressThatMovesDuringAClickRecodesItsRow)
{
    frmClassEdit& e = openLesson();
    click(e.listViewSg, 2);
    pressAndMove(e, 3, 10, releasedOver(e.listViewSg, 3));
    EXPECT_EQ(segmentSeconds(*colEpisodes->item(1)), QStringList({"1/60", "5/90", "7/30", "5/40"}));
    EXPECT_EQ(e.Label13->text(), QStringLiteral("Duration of segment 3:"));
    chooseByKeys(e.cmbActivityCoding, 5);
    EXPECT_EQ(segmentSeconds(*colEpisodes->item(1)), QStringList({"1/60", "5/90", "6/30", "5/40"}));
}

TEST_F(Restructure, SplitAndThePanelActOnTheSameSegment)
{
    frmClassEdit& e = openLesson();
    // Row 3 added to the selection and taken off again: row 2 is the one highlighted.
    click(e.listViewSg, 2);
    click(e.listViewSg, 3, Qt::ControlModifier);
    click(e.listViewSg, 3, Qt::ControlModifier);
    EXPECT_EQ(e.Label13->text(), QStringLiteral("Duration of segment 2:"));
    e.Timer1_Timer();
    expectTimeDivided(QStringLiteral("30"), 90);
    press(e.cmdSplitSg);
    EXPECT_EQ(segmentSeconds(*colEpisodes->item(1)), QStringList({"1/60", "5/60", "5/30", "7/30", "5/40"}));

    // Down from the new segment 3 to segment 4.
    QTest::keyClick(e.listViewSg, Qt::Key_Down);
    EXPECT_EQ(e.Label13->text(), QStringLiteral("Duration of segment 4:"));
    e.Timer1_Timer();
    expectTimeDivided(QStringLiteral("10"), 30);
    press(e.cmdSplitSg);
    EXPECT_EQ(segmentSeconds(*colEpisodes->item(1)),
              QStringList({"1/60", "5/60", "5/30", "7/20", "7/10", "5/40"}));
}

// A drag with the mouse: the left button pressed on a selected segment, moved past the
// drag distance, and let go over a row of the episode list. The platform's drag loop is
// replaced by the pointer's way over the episode list, since there is no pointer here.
TEST_F(Restructure, ADragWithTheMouseMovesTheSegments)
{
    frmClassEdit& e = openLesson();
    click(e.listViewSg, 4);
    QWidget* from = e.listViewSg->viewport();
    QWidget* to = e.listViewEp->viewport();
    const QPoint start = e.listViewSg->visualItemRect(e.listViewSg->row(4)).center();
    const QPoint over1 = e.listViewEp->visualItemRect(e.listViewEp->row(1)).center();
    const QPoint over2 = e.listViewEp->visualItemRect(e.listViewEp->row(2)).center();

    std::vector<int> highlighted;
    const auto platformLoop = ListDragDrop::runDrag;
    ListDragDrop::runDrag = [&](QDrag& drag) {
        const QMimeData* data = drag.mimeData();
        QDragEnterEvent enter(over1, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(to, &enter);
        highlighted.push_back(e.segmentDrag()->highlightedRow(e.listViewEp));
        QDragMoveEvent move(over2, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(to, &move);
        highlighted.push_back(e.segmentDrag()->highlightedRow(e.listViewEp));
        QDropEvent drop(over2, Qt::MoveAction, data, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(to, &drop);
        EXPECT_TRUE(drop.isAccepted());
    };
    QTest::mousePress(from, Qt::LeftButton, Qt::NoModifier, start);
    // Less than the drag distance is still a click.
    QTest::mouseMove(from, start + QPoint(1, 0));
    EXPECT_TRUE(highlighted.empty());
    QTest::mouseMove(from, start + QPoint(QApplication::startDragDistance() + 2, 0));
    ListDragDrop::runDrag = platformLoop;

    EXPECT_EQ(highlighted, (std::vector<int>{1, 2}));
    EXPECT_EQ(segmentSeconds(*colEpisodes->item(1)), QStringList({"1/60", "5/90", "7/30"}));
    // Into a later episode: the moved segment opens it.
    EXPECT_EQ(segmentSeconds(*colEpisodes->item(2)), QStringList({"5/40", "17/100", "5/10"}));
    EXPECT_EQ(e.segmentDrag()->highlightedRow(e.listViewEp), 0);

    // A drop of the same type that is not this list's own drag is refused.
    QMimeData foreign;
    foreign.setData(QString::fromLatin1(ListDragDrop::kMimeType), QByteArray());
    QDragEnterEvent enter(over1, Qt::MoveAction, &foreign, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(to, &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(over1, Qt::MoveAction, &foreign, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(to, &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(colEpisodes->item(1)->segments()->count(), 3);
}

// Rows out of sight are reached in one drag: held at the list's lower edge the list
// scrolls a row at each tick, the mark following the row under the pointer; the wheel
// scrolls it too, though the platform's drag loop takes the wheel from every window.
TEST_F(Restructure, ADragScrollsTheListByItsEdgeAndByTheWheel)
{
    frmClassEdit& e = openLesson(26);
    ListView* list = e.listViewSg;
    ListDragDrop& drag = *e.segmentDrag();
    ASSERT_EQ(list->rowCount(), 30);
    ASSERT_FALSE(inSight(list, 30));

    int ticks = 0;
    pressAndMove(e, 1, QApplication::startDragDistance() + 2, [&](QDrag& d) {
        const QPoint edge(20, list->viewport()->height() - 3);
        dragTo(list, d, edge, QEvent::DragEnter);
        EXPECT_TRUE(drag.autoScrolling());
        while (!inSight(list, 30) && ticks < 100) {
            drag.autoScrollTick();
            ++ticks;
            QTreeWidgetItem* under = list->itemAt(edge);
            ASSERT_TRUE(under);
            EXPECT_EQ(drag.highlightedRow(list), list->indexOfTopLevelItem(under) + 1) << "the mark follows";
        }
        dragTo(list, d, rowCentre(list, 30));
        QDropEvent drop(rowCentre(list, 30), Qt::MoveAction, d.mimeData(), Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &drop);
    });
    EXPECT_GT(ticks, 0);
    EXPECT_LT(ticks, 100);
    EXPECT_FALSE(drag.autoScrolling());
    const QStringList moved = segmentSeconds(*colEpisodes->item(1));
    EXPECT_EQ(moved.first(), QStringLiteral("5/90"));
    EXPECT_EQ(moved.last(), QStringLiteral("1/60"));

    // The wheel, with the pointer in the middle of the list.
    list->scrollToTop();
    ASSERT_FALSE(inSight(list, 25));
    int turns = 0;
    pressAndMove(e, 1, QApplication::startDragDistance() + 2, [&](QDrag& d) {
        const SwallowedWheel platformLoop;
        const QPoint middle(20, list->viewport()->height() / 2);
        dragTo(list, d, middle, QEvent::DragEnter);
        EXPECT_FALSE(drag.autoScrolling());
        while (!inSight(list, 25) && turns < 100) {
            // Where the platform sends it during a drag: not to the list.
            QWheelEvent wheel(QPointF(0, 0), QPointF(list->viewport()->mapToGlobal(middle)), QPoint(),
                              QPoint(0, -120), Qt::LeftButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&e, &wheel);
            ++turns;
        }
        QTreeWidgetItem* under = list->itemAt(middle);
        ASSERT_TRUE(under);
        EXPECT_EQ(drag.highlightedRow(list), list->indexOfTopLevelItem(under) + 1);
        dragTo(list, d, rowCentre(list, 25));
        QDropEvent drop(rowCentre(list, 25), Qt::MoveAction, d.mimeData(), Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &drop);
    });
    EXPECT_GT(turns, 0);
    EXPECT_LT(turns, 100);
    EXPECT_EQ(segmentSeconds(*colEpisodes->item(1)).at(24), QStringLiteral("5/90"));
}

// The mark goes with the pointer that leaves a list, and with a drag that ends without a
// drop (Escape, or let go outside the lists).
TEST_F(Restructure, TheDropMarkGoesWhenThePointerLeavesOrTheDragEndsWithoutADrop)
{
    frmClassEdit& e = openLesson();
    ListDragDrop& drag = *e.segmentDrag();
    pressAndMove(e, 2, QApplication::startDragDistance() + 2, [&](QDrag& d) {
        dragTo(e.listViewEp, d, rowCentre(e.listViewEp, 2), QEvent::DragEnter);
        EXPECT_EQ(drag.highlightedRow(e.listViewEp), 2);
        QDragLeaveEvent leave;
        QApplication::sendEvent(e.listViewEp->viewport(), &leave);
        EXPECT_EQ(drag.highlightedRow(e.listViewEp), 0);
        dragTo(e.listViewSg, d, rowCentre(e.listViewSg, 4), QEvent::DragEnter);
        EXPECT_EQ(drag.highlightedRow(e.listViewSg), 4);
    });
    EXPECT_EQ(drag.highlightedRow(e.listViewSg), 0);
    EXPECT_EQ(drag.highlightedRow(e.listViewEp), 0);
    EXPECT_EQ(segmentSeconds(*colEpisodes->item(1)), QStringList({"1/60", "5/90", "7/30", "5/40"}));
}
