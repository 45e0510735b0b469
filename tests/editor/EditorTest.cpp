/*
 * Checks the episode editor through its controls: the tests open a copied file by way of the main
 * menu, click and type, and compare the widgets, the records in colEpisodes and the bytes of the
 * file at epsPath. Message boxes and file dialogs are scripted in `prompts` before the press that
 * raises them, in the order they will be asked, with end() where the program is to end. Where a
 * test needs data that its fixture lacks, it writes into colEpisodes directly and then makes the
 * editor show or use it. The test that limits the file size does its work in a child process.
 */
#include "ChildProcess.h"
#include "EditorFixture.h"

#include "app/frmSplash.h"
#include "editor/dlgTimer.h"
#include "files/EpsFileReader.h"
#include "platform/FileError.h"
#include "platform/Form.h"
#include "record/SharedState.h"
#include "questions/frmQA.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>

using namespace kavro;
using kavro::test::CrLfLines;
using kavro::test::ReadBytes;
using kavro::test::ActivateWindow;
using kavro::test::ClippedCaptions;
using kavro::test::EditorFixture;
using kavro::test::ExpectInChildProcess;
using kavro::test::LiftFileSizeLimit;
using kavro::test::LimitFileSize;
using kavro::test::PressAccessKey;
using kavro::test::StartLikeTheProgram;

namespace {

// The tests count on its contents: episode 1 has segments of 120, 30 and 12 seconds and two
// questions, episode 2 one segment of 45 seconds, no description and no question.
const char* const kTwoEpisodes = "two-episodes.eps";

} // namespace

class EpisodeEditor : public EditorFixture {};

TEST_F(EpisodeEditor, ShowsTheFileItsEpisodesAndTheCurrentSegment)
{
    frmClassEdit& e = open(kTwoEpisodes);
    EXPECT_TRUE(e.isVisible());
    // The editor replaces the menu, so the reference to the menu that openCopy pressed is of no
    // further use here.
    EXPECT_EQ(Forms::loaded<frmSplash>(), nullptr) << "the menu hands over and closes";
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Kavro 4.11 Episode Editor"));
    EXPECT_EQ(ClippedCaptions(&e), QStringList());
    EXPECT_EQ(e.Label8->text(), QStringLiteral("File: ") + epsPath);
    EXPECT_EQ(e.Label7->text(), QStringLiteral("Observer: AB"));
    EXPECT_EQ(e.Label11->text(), QStringLiteral("Date of Observation: 03-02-2026"));
    EXPECT_EQ(e.Label12->text(), QStringLiteral("Total: 2 Episodes"));
    EXPECT_EQ(rows(e.listViewEp), QStringList({"1. Warm-up, then reading", "2. "}));
    EXPECT_EQ(rows(e.listViewSg),
              QStringList({"1. Lecture, film, video, music", "2. Student presentation", "3. Other"}));
    EXPECT_EQ(e.cmbActivityCoding->count(), 17);

    // Episode 1, segment 1.
    EXPECT_EQ(e.oldEpIndex, 1);
    EXPECT_EQ(e.Label10->text(), QStringLiteral("Lecture, film, video, music: 2 Question(s) (Review Session)"));
    // The whole episode, 120 + 30 + 12 = 162 seconds, which is 2 * 60 + 42; Text1 further down
    // holds the current segment's 120 alone.
    EXPECT_EQ(e.Label1->text(), QStringLiteral("2 minutes, 42 seconds"));
    EXPECT_EQ(e.Label2->text(), QStringLiteral("3 Segments"));
    EXPECT_EQ(e.lblDSpells->text(), QStringLiteral("0 dialogic spell(s)"));
    EXPECT_EQ(e.Label13->text(), QStringLiteral("Duration of segment 1:"));
    EXPECT_EQ(e.Text1->text(), QStringLiteral("120"));
    EXPECT_EQ(e.txtEpisodeName->toPlainText(), QStringLiteral("Warm-up, then reading"));
    EXPECT_EQ(e.cmbActivityCoding->currentText(), QStringLiteral("Lecture, film, video, music"));
    EXPECT_TRUE(e.txtAboutData->isVisible());
    EXPECT_EQ(e.txtAboutData->toPlainText(), QStringLiteral("Chapter 3"));
    EXPECT_FALSE(e.frSeat->isVisible());
    EXPECT_TRUE(e.Command3->isEnabled());
    EXPECT_TRUE(e.Command6->isEnabled());

    // Segment 2: activity 7 with its three option pairs; the review mark stays.
    click(e.listViewSg, 2);
    EXPECT_EQ(e.Label13->text(), QStringLiteral("Duration of segment 2:"));
    EXPECT_EQ(e.Text1->text(), QStringLiteral("30"));
    EXPECT_TRUE(e.frGrpSolo->isVisible());
    EXPECT_FALSE(e.txtAboutData->isVisible());
    EXPECT_TRUE(e.optGrp->value(0));
    EXPECT_TRUE(e.optPrep->value(1));
    EXPECT_TRUE(e.optOrg->value(0));
    // The headline names the activity of segment 1 and counts the questions of the whole episode,
    // so choosing segment 2 must not change it.
    EXPECT_EQ(e.Label10->text(), QStringLiteral("Lecture, film, video, music: 2 Question(s) (Review Session)"));

    // Episode 2: a writing segment, no questions.
    click(e.listViewEp, 2);
    EXPECT_EQ(e.oldEpIndex, 2);
    // Going to another episode starts at its first segment, whatever segment was current in the
    // one before.
    EXPECT_EQ(e.currentSegment(), 1);
    EXPECT_EQ(rows(e.listViewSg), QStringList({"1. Supervised/Monitoring"}));
    EXPECT_EQ(e.Label10->text(), QStringLiteral("Supervised/Monitoring: 0 Question(s)"));
    EXPECT_EQ(e.Label2->text(), QStringLiteral("1 Segment"));
    EXPECT_EQ(e.Label1->text(), QStringLiteral("45 seconds"));
    // Both buttons depend on the episode having questions: on with the two of episode 1, off with
    // none.
    EXPECT_FALSE(e.Command3->isEnabled());
    EXPECT_FALSE(e.Command6->isEnabled());
    EXPECT_TRUE(e.frSeat->isVisible());
    EXPECT_EQ(e.cmboSubCat->currentText(), QStringLiteral("Writing without composing"));
    EXPECT_EQ(e.cmbSrc->currentText(), QStringLiteral("homework"));
    // The stored code is -1, which selects no entry; "no coding" is only the text shown in its
    // place.
    EXPECT_EQ(e.cmbCog->currentIndex(), -1);
    EXPECT_EQ(e.cmbCog->currentText(), QStringLiteral("no coding"));
    EXPECT_EQ(e.cmbSeatOrg->currentText(), QStringLiteral("S"));
}

TEST_F(EpisodeEditor, ClickingTheCurrentEpisodeAgainKeepsTheSegment)
{
    frmClassEdit& e = open(kTwoEpisodes);
    click(e.listViewSg, 3);
    // A change of episode goes back to segment 1, so a click on the row already shown must not
    // count as a change, or the observer would lose segment 3.
    click(e.listViewEp, 1);
    EXPECT_EQ(e.currentSegment(), 3);
    EXPECT_EQ(e.Label13->text(), QStringLiteral("Duration of segment 3:"));
}

TEST_F(EpisodeEditor, TheDescriptionRenamesItsRowAtEveryKeyAndEnterAddsNothing)
{
    frmClassEdit& e = open(kTwoEpisodes);
    click(e.listViewEp, 2);
    typeInto(e.txtEpisodeName, QStringLiteral("Wr"));
    EXPECT_EQ(e.listViewEp->row(2)->text(0), QStringLiteral("2. Wr"));
    // A description takes up one line of the saved file, so Enter must not put a line end into it;
    // "Wr", Enter and "ite" have to give "Write" below.
    QTest::keyClick(e.txtEpisodeName, Qt::Key_Return);
    typeInto(e.txtEpisodeName, QStringLiteral("ite"));
    EXPECT_EQ(colEpisodes->item(2)->Descript(), QStringLiteral("Write"));
    EXPECT_EQ(e.listViewEp->row(2)->text(0), QStringLiteral("2. Write"));
}

// A keystroke in a text box stores the box's whole text: what was read from the file and
// not typed over, a no-break space, a tab or a line end among it, stays as it was.
TEST_F(EpisodeEditor, TypingKeepsTheRestOfTheTextAsRead)
{
    frmClassEdit& e = open(kTwoEpisodes);
    const QString descript = QStringLiteral("10\u00a0min\tread\nthen");
    const QString about = QStringLiteral("p.\u00a03");
    // Set in the records while episode 1 is on the screen, so the editor meets the text only when
    // the clicks below make it show each episode. QTextDocument::toPlainText turns a no-break
    // space into a plain one, so storing its result as it stands would change what was read.
    colEpisodes->item(2)->setDescript(descript);
    colEpisodes->item(1)->segments()->item(1)->setAboutdata(about);
    click(e.listViewEp, 2);
    e.txtEpisodeName->moveCursor(QTextCursor::End);
    typeInto(e.txtEpisodeName, QStringLiteral("!"));
    EXPECT_EQ(colEpisodes->item(2)->Descript(), descript + u'!');
    EXPECT_EQ(e.listViewEp->row(2)->text(0), QStringLiteral("2. ") + descript + u'!');

    // Episode 1 was showing its old about text when the new one was set; coming back from episode
    // 2 makes the editor read the record again.
    click(e.listViewEp, 1);
    e.txtAboutData->moveCursor(QTextCursor::End);
    typeInto(e.txtAboutData, QStringLiteral("!"));
    EXPECT_EQ(colEpisodes->item(1)->segments()->item(1)->aboutdata(), about + u'!');
}

TEST_F(EpisodeEditor, DurationsInMinutesAndSeconds)
{
    frmClassEdit& e = open(kTwoEpisodes);
    // One is singular and so is zero, in the seconds after a minute too. Minutes appear from 60
    // seconds on and are never turned into hours: 3725 = 62 * 60 + 5. The last case, 32768 = 546 *
    // 60 + 8, is one more than a signed 16-bit number can hold.
    const std::pair<qint32, const char*> cases[] = {
        {0, "0 second"},
        {1, "1 second"},
        {2, "2 seconds"},
        {59, "59 seconds"},
        {60, "1 minute, 0 second"},
        {61, "1 minute, 1 second"},
        {119, "1 minute, 59 seconds"},
        {120, "2 minutes, 0 second"},
        {180, "3 minutes, 0 second"},
        {3599, "59 minutes, 59 seconds"},
        {3725, "62 minutes, 5 seconds"},
        {32768, "546 minutes, 8 seconds"},
    };
    for (const auto& [seconds, text] : cases) {
        e.ShowEpisodeDuration(seconds);
        EXPECT_EQ(e.Label1->text(), QLatin1String(text)) << seconds;
    }
}

TEST_F(EpisodeEditor, AnEpisodeBeyond32767SecondsIsShownAndItsSegmentsKeepTheirLength)
{
    // The first segment has 32726 of the 32768 seconds, so 42 are left for the rest; the total
    // passes 32767 although the segment itself does not.
    frmClassEdit& e = open("long-episode.eps");
    EXPECT_EQ(e.Label1->text(), QStringLiteral("546 minutes, 8 seconds"));
    EXPECT_EQ(e.Text1->text(), QStringLiteral("32726"));
    // The segment is longer than the duration box lets anyone type, so going away and back must
    // only display the length; passing it through the box's check would lose it.
    click(e.listViewSg, 2);
    click(e.listViewSg, 1);
    EXPECT_EQ(colEpisodes->item(1)->segments()->item(1)->duration(), 32726.0f)
        << "showing a segment stores nothing back";
}

TEST_F(EpisodeEditor, TheDurationBoxTakesDigitsOnlyAndRefusesTwentyThousandSeconds)
{
    frmClassEdit& e = open(kTwoEpisodes);
    click(e.listViewSg, 2);
    // A reference into the record, so each later s.duration() reads what the editor has stored by
    // then.
    const SegmentData& s = *colEpisodes->item(1)->segments()->item(2);
    e.Text1->selectAll();
    // The x is dropped and the digits around it join up. The segment and the episode's total
    // follow while the box still has the focus, without waiting for it to be left.
    typeInto(e.Text1, QStringLiteral("9x5"));
    EXPECT_EQ(e.Text1->text(), QStringLiteral("95"));
    EXPECT_EQ(s.duration(), 95.0f);
    EXPECT_EQ(e.Label1->text(), QStringLiteral("3 minutes, 47 seconds")) << "120 + 95 + 12";
    // Backspace does nothing in this box, unlike Delete, which empties it at the end of this test.
    QTest::keyClick(e.Text1, Qt::Key_Backspace);
    EXPECT_EQ(e.Text1->text(), QStringLiteral("95"));

    // Leaving the box settles 95 as the length, and the next entry starts from it; that is the
    // value the refused number below falls back to.
    QTest::keyClick(e.Text1, Qt::Key_Tab);

    // 20000 seconds or more: the digits typed on the way (2500) are no length either; the
    // segment keeps the length the box was entered with, and leaving the box is refused.
    e.Text1->setFocus();
    e.Text1->selectAll();
    // On the way to 25000 the box holds 2, 25, 250 and 2500, each of them a valid length by
    // itself, so a store at every key alone would leave the segment at 2500.
    typeInto(e.Text1, QStringLiteral("25000"));
    EXPECT_EQ(e.Text1->text(), QStringLiteral("25000"));
    EXPECT_EQ(s.duration(), 95.0f);
    EXPECT_EQ(e.Label1->text(), QStringLiteral("3 minutes, 47 seconds"));
    QTest::keyClick(e.Text1, Qt::Key_Tab);
    // The refusal keeps the focus, puts 95 back and selects it, so the digits typed next replace
    // it instead of being added to it.
    EXPECT_EQ(QApplication::focusWidget(), e.Text1);
    EXPECT_EQ(e.Text1->text(), QStringLiteral("95"));
    EXPECT_EQ(e.Text1->selectedText(), QStringLiteral("95"));
    EXPECT_EQ(s.duration(), 95.0f);
    QTest::keyClicks(e.Text1, QStringLiteral("19999"));
    // The longest length accepted, one second below the limit.
    EXPECT_EQ(s.duration(), 19999.0f);
    QTest::keyClick(e.Text1, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), e.Text1);
    e.Text1->setFocus();
    // Moves the cursor behind the last digit without selecting, so the 0 is appended and the box
    // reads 199990.
    e.Text1->end(false);
    QTest::keyClicks(e.Text1, QStringLiteral("0")); // 199990 is no length: 19999 stays
    EXPECT_EQ(s.duration(), 19999.0f);

    // Emptied with Delete: nothing is stored, and the box shows the length again when left.
    e.Text1->selectAll();
    QTest::keyClick(e.Text1, Qt::Key_Delete);
    EXPECT_EQ(e.Text1->text(), QString());
    EXPECT_EQ(s.duration(), 19999.0f);
    QTest::keyClick(e.Text1, Qt::Key_Tab);
    EXPECT_EQ(e.Text1->text(), QStringLiteral("19999"));
}

TEST_F(EpisodeEditor, RecodingEveryActivityGroupAndSaving)
{
    frmClassEdit& e = open(kTwoEpisodes);

    // About text (activity 4).
    e.txtAboutData->moveCursor(QTextCursor::End);
    // Typed with the cursor at the end, so "Chapter 3" is saved as "Chapter 3 and 4".
    typeInto(e.txtAboutData, QStringLiteral(" and 4"));

    // Activity 7: the three option pairs.
    click(e.listViewSg, 2);
    // Each pair is switched to its other button: the file had 0, 1, 0 chosen, and the saved
    // segment line ends in 1 , 0 , 1.
    QTest::mouseClick((*e.optGrp)[1], Qt::LeftButton);
    QTest::mouseClick((*e.optPrep)[0], Qt::LeftButton);
    QTest::mouseClick((*e.optOrg)[1], Qt::LeftButton);

    // Activity 12 becomes small-group work with a sub-category and a new duration.
    click(e.listViewSg, 3);
    // The list counts from 0 and the file from 1, so entry 16 is saved as activity 17; with the 15
    // seconds and sub-category 3 set below, the line becomes 17 , 15 , 3.
    chooseByKeys(e.cmbActivityCoding, 16);
    EXPECT_EQ(e.listViewSg->row(3)->text(0), QStringLiteral("3. Small group and pairwork"));
    EXPECT_TRUE(e.cmboSubCat->isVisible());
    EXPECT_EQ(e.cmboSubCat->count(), 5);
    chooseByKeys(e.cmboSubCat, 3);
    e.Text1->selectAll();
    typeInto(e.Text1, QStringLiteral("15"));

    // Writing: sub-category, source, cognitive level, organisation.
    click(e.listViewEp, 2);
    // The four choices are saved in this order behind the activity and the length: 15 , 45 , 0 , 3
    // , 1 , 0.
    chooseByKeys(e.cmboSubCat, 0);
    chooseByKeys(e.cmbSrc, 3);
    chooseByKeys(e.cmbCog, 1);
    chooseByKeys(e.cmbSeatOrg, 0);
    const SegmentData& writing = *colEpisodes->item(2)->segments()->item(1);
    EXPECT_EQ(writing.src(), 3);
    EXPECT_EQ(writing.coglvl(), 1);
    EXPECT_EQ(writing.org(), 0);

    e.Command4->setFocus();
    QTest::keyClick(e.Command4, Qt::Key_Return);
    // The totals have to follow the edits as well. Episode 1 now lasts 120 + 30 + 15 = 165
    // seconds, and its row of seventeen sums, one for each activity, has 120 in place 4, 30 in
    // place 7 and 15 in place 17. The row of episode 2 has its 45 in place 15.
    const QStringList expected = {
        "********* Kavro 4.11 EPS file *********",
        "12,3,4, 25, \"AB\", 03-02-2026, 09:00:00,  2 ",
        " .25 , 0 , 1 , .1 , .4166667 , .5 , 0 ",
        "********* EPISODE 1 *********",
        "Warm-up, then reading",
        " 4 , 165 , 2 ,Y, 0 , 3 , 0 ",
        " 4 , 120 ",
        "Chapter 3 and 4",
        " 7 , 30 , 1 , 0 , 1 ",
        " 17 , 15 , 3 ",
        "********* EPISODE 2 *********",
        "",
        " 15 , 45 , 0 ,, 2 , 1 , 0 ",
        " 15 , 45 , 0 , 3 , 1 , 0 ",
        " 0 , 1 , 0 , 2 , 1 , 1 , 0, .5 ",
        " 0 , 0 , 0 , 120 , 0 , 0 , 30 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 15",
        " 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 45 , 0 , 0",
        "Why did he run, then?(<----- 1 ; 1 ----->)",
        "Maria",
        "S,Y,A,T,H,Y,O,E",
        "Was he afraid?(<----- 1 ; 2 ----->)",
        "Tom, Ann",
        "S,N,,,,,,",
    };
    EXPECT_EQ(ReadBytes(epsPath).toStdString(), CrLfLines(expected).toStdString());
}

TEST_F(EpisodeEditor, AnotherActivityEmptiesTheAboutTextAndSegmentOneRenamesTheHeadline)
{
    frmClassEdit& e = open(kTwoEpisodes);
    // The segment starts at entry 3, so a single key reaches 4 and no other activity is passed on
    // the way. The about text is dropped at that change, and going back to entry 3 finds it empty.
    chooseByKeys(e.cmbActivityCoding, 4); // "Question/Answer"
    EXPECT_FALSE(e.txtAboutData->isVisible());
    EXPECT_EQ(colEpisodes->item(1)->segments()->item(1)->aboutdata(), QString());
    EXPECT_EQ(e.Label10->text(), QStringLiteral("Question/Answer: 2 Question(s) (Review Session)"));
    chooseByKeys(e.cmbActivityCoding, 3);
    EXPECT_TRUE(e.txtAboutData->isVisible());
    EXPECT_EQ(e.txtAboutData->toPlainText(), QString());

    click(e.listViewSg, 2);
    chooseByKeys(e.cmbActivityCoding, 5); // "Discussion"
    EXPECT_EQ(e.listViewSg->row(2)->text(0), QStringLiteral("2. Discussion"));
    // Only the first segment names the headline, so the new activity of segment 2 shows in its own
    // row and nowhere else.
    EXPECT_EQ(e.Label10->text(), QStringLiteral("Lecture, film, video, music: 2 Question(s) (Review Session)"));
}

// In the seat-work boxes a typed text sets nothing, also one that reads as an entry and
// leaves the box by the focus or by Enter; showing the segment again shows the stored codes.
TEST_F(EpisodeEditor, TextTypedIntoTheSeatWorkBoxesSetsNothing)
{
    frmClassEdit& e = open(kTwoEpisodes);
    click(e.listViewEp, 2);
    const SegmentData& writing = *colEpisodes->item(2)->segments()->item(1);
    // Each box is left once by Tab and once by Return or Enter, since the typed text could be
    // taken over on either way out.
    const struct {
        QComboBox* box;
        const char* typed;
        Qt::Key leaving;
    } cases[] = {
        {e.cmbCog, "higher order", Qt::Key_Tab},
        {e.cmbCog, "report", Qt::Key_Return},
        {e.cmbSrc, "worksheet", Qt::Key_Tab},
        {e.cmbSrc, "Textbook", Qt::Key_Enter},
        {e.cmbSeatOrg, "T", Qt::Key_Tab},
        {e.cmbSeatOrg, "t", Qt::Key_Return},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        c.box->setFocus();
        c.box->lineEdit()->selectAll();
        QTest::keyClicks(c.box, QLatin1String(c.typed));
        QTest::keyClick(c.box, c.leaving);
        // Only Tab is expected to move the focus on; after Return or Enter nothing is asked about
        // it.
        if (c.leaving == Qt::Key_Tab) {
            EXPECT_FALSE(c.box->hasFocus());
        }
        // The codes as the file has them: none, "homework" at 2 and "S" at 1. They are checked
        // after every case, so a wrong store is reported with the text that caused it.
        EXPECT_EQ(writing.coglvl(), -1);
        EXPECT_EQ(writing.src(), 2);
        EXPECT_EQ(writing.org(), 1);
    }

    // The boxes may still show what was typed; going through episode 1 makes the editor fill them
    // again from the stored codes.
    click(e.listViewEp, 1);
    click(e.listViewEp, 2);
    EXPECT_EQ(e.cmbCog->currentText(), QStringLiteral("no coding"));
    EXPECT_EQ(e.cmbSrc->currentText(), QStringLiteral("homework"));
    EXPECT_EQ(e.cmbSeatOrg->currentText(), QStringLiteral("S"));

    // A choice from the list still sets the code, by the keys or from the open list.
    chooseByKeys(e.cmbCog, 1);
    EXPECT_EQ(writing.coglvl(), 1);
    e.cmbSrc->showPopup();
    QAbstractItemView* list = e.cmbSrc->view();
    // An entry has a place to click only once the list is open, hence showPopup first.
    const QRect entry = list->visualRect(e.cmbSrc->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, entry.center());
    EXPECT_EQ(writing.src(), 1);
    EXPECT_EQ(e.cmbSrc->currentText(), QStringLiteral("worksheet"));
}

TEST_F(EpisodeEditor, ACodeBeyondItsListShowsNothingAndStaysAsRead)
{
    frmClassEdit& e = open(kTwoEpisodes);
    SegmentData& writing = *colEpisodes->item(2)->segments()->item(1);
    // Put into the records before episode 2 is shown, so the editor meets these codes as if they
    // had been read from the file.
    writing.setFSubCat(7);
    writing.setSrc(9);
    click(e.listViewEp, 2);
    EXPECT_EQ(e.cmboSubCat->currentIndex(), -1);
    EXPECT_EQ(e.cmbSrc->currentText(), QStringLiteral("no coding"));
    // Showing nothing must not turn into storing -1, or just looking at the segment and saving
    // would wipe the codes out of the file.
    EXPECT_EQ(writing.fSubCat(), 7);
    EXPECT_EQ(writing.src(), 9);
}

TEST_F(EpisodeEditor, TheRestructuringButtonsFollowTheSelection)
{
    frmClassEdit& e = open(kTwoEpisodes);
    // Called directly so that the test need not wait for the timer to bring the buttons up to
    // date. Each of the four buttons is expected to change its state between this call and the one
    // after the two clicks.
    e.Timer1_Timer();
    EXPECT_FALSE(e.cmdSplitSg->isEnabled());
    EXPECT_TRUE(e.cmdMergeSg->isEnabled());
    EXPECT_TRUE(e.cmdMergeEp->isEnabled());
    EXPECT_FALSE(e.cmdSplitEp->isEnabled());
    click(e.listViewEp, 1);
    click(e.listViewSg, 2);
    e.Timer1_Timer();
    EXPECT_TRUE(e.cmdSplitSg->isEnabled());
    EXPECT_FALSE(e.cmdMergeSg->isEnabled());
    EXPECT_FALSE(e.cmdMergeEp->isEnabled());
    EXPECT_TRUE(e.cmdSplitEp->isEnabled());
    EXPECT_EQ(e.Command2->text(), QStringLiteral("&Time Summary Screen"));
    EXPECT_EQ(e.Command3->text(), QStringLiteral("&Calculate Statistics"));
    EXPECT_EQ(e.Command6->text(), QStringLiteral("Q &Plot"));
}

TEST_F(EpisodeEditor, EditQuestionsHandsBackWithTheCountsUpToDate)
{
    frmClassEdit& e = open(kTwoEpisodes);
    click(e.listViewEp, 2);
    QuestionRef q = NewQuestion();
    q->SetValue("New?", "T", "Y", "N", "N", "R", "", "N", "", "U", 2, 1);
    // Added to the record behind the editor's back: the headline and the buttons still stand at no
    // questions until the question form hands back.
    colEpisodes->item(2)->questions()->add(q);
    PressAccessKey(e.Command1);
    frmQA* editor = Forms::loaded<frmQA>();
    ASSERT_TRUE(editor);
    // Editing and proofing both pass 2 here; bProofing is what tells the two apart.
    EXPECT_EQ(editor->iCallingRoutine, 2);
    EXPECT_FALSE(editor->bProofing);
    // The editor is hidden, not closed, while the question form is up; the same form comes back
    // after cmdReturn.
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(editor->Combo1->currentText(), QStringLiteral("2"));
    ActivateWindow(editor); // as the window manager does with a new window
    PressAccessKey(editor->cmdReturn);
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(e.Label10->text(), QStringLiteral("Supervised/Monitoring: 1 Question(s)"));
    EXPECT_TRUE(e.Command3->isEnabled());
    EXPECT_TRUE(e.Command6->isEnabled());
}

TEST_F(EpisodeEditor, ProofWithEverythingCodedStaysAndOtherwiseHandsOver)
{
    frmClassEdit& e = open(kTwoEpisodes);
    prompts.message(QStringLiteral("Everything coded; no invalid codes found"));
    PressAccessKey(e.Command7);
    EXPECT_TRUE(e.isVisible());

    // A new question whose codes were never set, which is what the proof looks for.
    QuestionRef uncoded = NewQuestion();
    colEpisodes->item(2)->questions()->add(uncoded);
    PressAccessKey(e.Command7);
    // The proof leaves the place it stopped at in these two: episode 2 and its first, and here
    // only, question.
    EXPECT_EQ(gChkEp, 2);
    EXPECT_EQ(gChkQ, 1);
    frmQA* editor = Forms::loaded<frmQA>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->iCallingRoutine, 2);
    EXPECT_TRUE(editor->bProofing);
    EXPECT_FALSE(e.isVisible());
    editor->cmdReturn->click();
    EXPECT_TRUE(e.isVisible());
}

// Opening.

TEST_F(EpisodeEditor, AnEarlierVersionAsksAndCancelEndsTheProgram)
{
    // The returned editor is not used, since Cancel ends the program while the file is still being
    // opened.
    open("earlier-version.eps", [this] {
        prompts.message(kEarlierVersionQuestion, MsgAnswer::Cancel, MsgButtons::OKCancel, MsgAnswer::OK).end();
    });
    EXPECT_TRUE(ProgramEnded());
}

TEST_F(EpisodeEditor, AnEarlierVersionOpensOnOk)
{
    frmClassEdit& e = open("earlier-version.eps", [this] {
        prompts.message(kEarlierVersionQuestion, MsgAnswer::OK, MsgButtons::OKCancel, MsgAnswer::OK);
    });
    EXPECT_EQ(e.Label12->text(), QStringLiteral("Total: 2 Episodes"));
}

TEST_F(EpisodeEditor, RepairedFirstSegmentsAreReportedInFileOrder)
{
    // Episode 1 needs no repair, so the first message is for episode 2. The script sets the order,
    // and messages that came the other way round would not match it.
    frmClassEdit& e = open("repaired-first-segments.eps", [this] {
        prompts.message(FirstSegmentRepairMessage(2)).message(FirstSegmentRepairMessage(3));
    });
    EXPECT_EQ(e.Label12->text(), QStringLiteral("Total: 3 Episodes"));
}

TEST_F(EpisodeEditor, AFileItCannotReadEndsTheProgram)
{
    open("short-spell-line.eps", [this] { prompts.message(QStringLiteral("Invalid file format.")).end(); });
    EXPECT_TRUE(ProgramEnded());
    // Episodes may have been read before the line that fails; none of them may be left behind.
    EXPECT_TRUE(colEpisodes->isEmpty());
}

// Leaving.

TEST_F(EpisodeEditor, QuitWithoutSavingEndsAndLeavesTheFile)
{
    frmClassEdit& e = open(kTwoEpisodes);
    const QByteArray before = ReadBytes(epsPath);
    // Makes the record differ from the file, so the comparison at the end would notice a save that
    // nobody agreed to.
    typeInto(e.txtEpisodeName, QStringLiteral("changed"));
    prompts.message(QStringLiteral("Save Data?"), MsgAnswer::No, MsgButtons::YesNo, MsgAnswer::Yes)
        .message(QStringLiteral("Edit Another File?"), MsgAnswer::No, MsgButtons::YesNo, MsgAnswer::No)
        .end();
    PressAccessKey(e.cmdQuit);
    EXPECT_TRUE(ProgramEnded());
    EXPECT_EQ(ReadBytes(epsPath), before);
}

TEST_F(EpisodeEditor, EscapeOnTheQuitQuestionsGoesBackWithTheEditKept)
{
    frmClassEdit& e = open(kTwoEpisodes);
    const QByteArray before = ReadBytes(epsPath);
    e.txtEpisodeName->moveCursor(QTextCursor::End);
    typeInto(e.txtEpisodeName, QStringLiteral(" kept"));
    // Run after each way of backing out: the program goes on, the editor is visible, the edit is
    // in the record and the file has not been written.
    const auto stillEditing = [&](const char* how) {
        EXPECT_FALSE(ProgramEnded()) << how;
        EXPECT_TRUE(e.isVisible()) << how;
        EXPECT_EQ(colEpisodes->item(1)->Descript(), QStringLiteral("Warm-up, then reading kept")) << how;
        EXPECT_EQ(ReadBytes(epsPath), before) << how;
    };

    prompts.escape(QStringLiteral("Save Data?"));
    PressAccessKey(e.cmdQuit);
    stillEditing("Escape on \"Save Data?\"");

    // Escape on the second question calls off the whole quit, although the first was already
    // answered with No; the unsaved edit must survive that as well.
    prompts.message(QStringLiteral("Save Data?"), MsgAnswer::No).escape(QStringLiteral("Edit Another File?"));
    PressAccessKey(e.cmdQuit);
    stillEditing("No, then Escape on \"Edit Another File?\"");

    prompts.escape(QStringLiteral("Save Data?"));
    e.close();
    stillEditing("the close box, then Escape");
    // Goes through every message asked so far. Escape has to count as Cancel on each, because
    // taken as No it would throw the edits away on "Save Data?".
    for (const auto& asked : prompts.asked()) {
        if (asked.kind == test::ScriptedPrompts::Kind::Message) {
            EXPECT_EQ(asked.message.escape, MsgAnswer::Cancel) << asked.message.text.toStdString();
        }
    }
}

TEST_F(EpisodeEditor, QuitWithSavingRewritesTheFileThenEnds)
{
    frmClassEdit& e = open(kTwoEpisodes);
    click(e.listViewEp, 2);
    typeInto(e.txtEpisodeName, QStringLiteral("Writing"));
    prompts.message(QStringLiteral("Save Data?"), MsgAnswer::Yes)
        .message(QStringLiteral("Edit Another File?"), MsgAnswer::No)
        .end();
    press(e.cmdQuit);
    EXPECT_TRUE(ProgramEnded());
    // The line ends on both sides show that the new description fills the line right below the
    // episode's heading and has not been joined to another.
    EXPECT_TRUE(ReadBytes(epsPath).contains("********* EPISODE 2 *********\r\nWriting\r\n"));
}

TEST_F(EpisodeEditor, QuestionsHoldingMarkerPiecesAreSavedAsTheyWereRead)
{
    frmClassEdit& e = open("marker-pieces-in-questions.eps");
    const QByteArray before = ReadBytes(epsPath);
    PressAccessKey(e.Command4);
    // The first save must not change the questions in memory; if it did, this second one would
    // write something else.
    PressAccessKey(e.Command4);
    EXPECT_EQ(ReadBytes(epsPath).toStdString(), before.toStdString());
}

TEST_F(EpisodeEditor, ASaveTooLargeToReadBackSaysSoAndKeepsTheFileAndTheEdits)
{
    frmClassEdit& e = open(kTwoEpisodes);
    // Saved once beforehand so that the file has exactly the form the editor writes, and its size
    // can be used to work out the size in the message.
    PressAccessKey(e.Command4);
    const QByteArray before = ReadBytes(epsPath);
    // Episode 2 had an empty description, so the x's add exactly kMaxEpsFileBytes to the file,
    // which gives the kMaxEpsFileBytes + before.size() named in the message.
    colEpisodes->item(2)->setDescript(QString(kMaxEpsFileBytes, u'x'));
    prompts.message(QStringLiteral("The episode file could not be saved; the edits are kept.\n") + epsPath
                    + QStringLiteral(": the episode file would be %1 bytes long, more than the 67108864 bytes (64 MiB) "
                                     "that the episode editor and the exports read; nothing was written")
                          .arg(kMaxEpsFileBytes + before.size()));
    PressAccessKey(e.Command4);
    EXPECT_EQ(ReadBytes(epsPath), before);
    EXPECT_EQ(colEpisodes->item(2)->Descript().size(), kMaxEpsFileBytes);
    EXPECT_TRUE(e.isVisible());
}

TEST_F(EpisodeEditor, TheCloseBoxQuitsToo)
{
    frmClassEdit& e = open(kTwoEpisodes);
    prompts.message(QStringLiteral("Save Data?"), MsgAnswer::No)
        .message(QStringLiteral("Edit Another File?"), MsgAnswer::No)
        .end();
    e.close();
    EXPECT_TRUE(ProgramEnded());
}

TEST_F(EpisodeEditor, AnotherFileCancelledEndsWithTheDataCleared)
{
    frmClassEdit& e = open(kTwoEpisodes);
    // Holds on to the episode after colEpisodes has let go of it, so the test can see that its
    // segments and questions were emptied too, not just the collection.
    const EpisodeRef first = colEpisodes->item(1);
    prompts.message(QStringLiteral("Save Data?"), MsgAnswer::No)
        .message(QStringLiteral("Edit Another File?"), MsgAnswer::Yes, MsgButtons::YesNo, MsgAnswer::No);
    // Scripted after the two questions, because the dialog comes only once the second is answered
    // with Yes; cancelling it then ends the program.
    expectFileDialogCancelled();
    prompts.end();
    press(e.cmdQuit);
    EXPECT_TRUE(ProgramEnded());
    EXPECT_TRUE(colEpisodes->isEmpty());
    EXPECT_TRUE(first->segments()->isEmpty());
    EXPECT_TRUE(first->questions()->isEmpty());
    EXPECT_EQ(e.listViewEp->rowCount(), 0);
}

TEST_F(EpisodeEditor, AnotherFileReloadsTheEditorAndTheSameFileComesFromTheDisk)
{
    frmClassEdit& e = open(kTwoEpisodes);
    typeInto(e.txtEpisodeName, QStringLiteral(" (unsaved)"));
    prompts.message(QStringLiteral("Save Data?"), MsgAnswer::No).message(QStringLiteral("Edit Another File?"), MsgAnswer::Yes);
    // The same path again: the unsaved text has to be gone afterwards, which shows that the file
    // was read anew and the records in memory were not reused.
    expectFileChosen(epsPath);
    PressAccessKey(e.cmdQuit);
    EXPECT_FALSE(ProgramEnded());
    frmClassEdit& again = editor();
    // Loading another file makes a new form, so from here on the test works with `again` and
    // leaves `e` alone.
    EXPECT_NE(&again, &e);
    EXPECT_TRUE(again.isVisible());
    EXPECT_EQ(colEpisodes->count(), 2);
    EXPECT_EQ(colEpisodes->item(1)->Descript(), QStringLiteral("Warm-up, then reading"));
    EXPECT_EQ(rows(again.listViewEp).first(), QStringLiteral("1. Warm-up, then reading"));
    EXPECT_EQ(Forms::loaded<frmSplash>(), nullptr);

    // Now a file of three episodes.
    const QString other = copyFixture("repaired-first-segments.eps");
    prompts.message(QStringLiteral("Save Data?"), MsgAnswer::No).message(QStringLiteral("Edit Another File?"), MsgAnswer::Yes);
    expectFileChosen(other);
    // These come while the new file is being read, so they follow the file dialog in the script.
    prompts.message(FirstSegmentRepairMessage(2)).message(FirstSegmentRepairMessage(3));
    press(again.cmdQuit);
    EXPECT_EQ(colEpisodes->count(), 3);
    // Fetched through editor() once more, because this load has replaced the form behind `again`
    // too.
    EXPECT_EQ(editor().Label8->text(), QStringLiteral("File: ") + other);
}

TEST_F(EpisodeEditor, ASaveThatCannotWriteSaysWhyKeepsTheDataAndStopsTheQuit)
{
    frmClassEdit& e = open(kTwoEpisodes);
    e.txtEpisodeName->moveCursor(QTextCursor::End);
    typeInto(e.txtEpisodeName, QStringLiteral(" kept"));
    // The folder of the file goes away while the editor is open.
    ASSERT_TRUE(QFile::remove(epsPath));
    ASSERT_TRUE(QDir(dataFolder.path()).removeRecursively());

    // Only the beginning is compared, as the rest of the message is the reason for the failure,
    // which this test does not pin down.
    prompts.messageStartingWith(QStringLiteral("The episode file could not be saved; the edits are kept.\n") + epsPath);
    PressAccessKey(e.Command4);
    EXPECT_EQ(colEpisodes->item(1)->Descript(), QStringLiteral("Warm-up, then reading kept"));

    // "Edit Another File?" is left out of the script: after the failed save the quit must stop
    // before it gets to that question.
    prompts.message(QStringLiteral("Save Data?"), MsgAnswer::Yes)
        .messageStartingWith(QStringLiteral("The episode file could not be saved"));
    press(e.cmdQuit);
    EXPECT_FALSE(ProgramEnded());
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(colEpisodes->count(), 2);
}

// "ulimit -f": the program, started as it always is, is not ended by a save past the
// limit; it says why, keeps the edits, and saves them once there is room.
TEST_F(EpisodeEditor, ASaveBeyondTheFileSizeLimitSaysWhyAndKeepsTheEdits)
{
    frmClassEdit& e = open(kTwoEpisodes);
    const QByteArray before = ReadBytes(epsPath);
    // The limit holds for the whole process, so it is set in a child, where it cannot make the
    // tests that follow fail.
    ExpectInChildProcess([&] {
        // By default a write past the limit ends a process with SIGXFSZ. The program's own start
        // has to come first, so that the save fails with EFBIG and can be reported.
        StartLikeTheProgram();
        // Leaves room for 10 more bytes, while the text typed below adds 45.
        LimitFileSize(before.size() + 10);
        e.txtEpisodeName->moveCursor(QTextCursor::End);
        typeInto(e.txtEpisodeName, QStringLiteral(" and a longer text than the disk has room for"));
        prompts.message(QStringLiteral("The episode file could not be saved; the edits are kept.\n") + epsPath +
                        QStringLiteral(": ") + SystemReason(EFBIG));
        PressAccessKey(e.Command4);
        EXPECT_EQ(colEpisodes->item(1)->Descript(),
                  QStringLiteral("Warm-up, then reading and a longer text than the disk has room for"));
        // The failed save must leave the old file whole, neither cut short nor partly overwritten.
        EXPECT_EQ(ReadBytes(epsPath), before);

        LiftFileSizeLimit();
        PressAccessKey(e.Command4);
        // Checked inside the child, since it is the child that has used up the scripted message.
        prompts.verifyDone();
        EXPECT_TRUE(
            ReadBytes(epsPath).contains("Warm-up, then reading and a longer text than the disk has room for\r\n"));
    });
}

// Window geometry.

// A file name of any length leaves the window as it is: the strip shows it shortened in
// the middle, the whole name in its tooltip, and every command stays in the window.
TEST_F(EpisodeEditor, ALongFileNameIsShortenedAndTheWindowKeepsItsSize)
{
    QString folder = QStringLiteral("observations-of-the-spring-term-in-the-school-on-the-hill");
    // Pads the folder's name until the whole path has 175 characters, so the result does not
    // depend on how long the temporary folder's own path is. Were that already too long, the
    // ASSERT_EQ on the size below would stop the test.
    while (dataFolder.filePath(folder + QStringLiteral("/two-episodes.eps")).size() < 175)
        folder += u'x';
    frmClassEdit& e = openCopy(copyFixture(kTwoEpisodes, folder));
    ASSERT_EQ(epsPath.size(), 175);
    EXPECT_EQ(e.size(), QSize(900, 640));
    // A label that asked for room for its whole text would raise this width and in the end push
    // the window wider.
    EXPECT_LE(e.minimumSizeHint().width(), e.width());
    EXPECT_EQ(e.Label8->wholeText(), QStringLiteral("File: ") + epsPath);
    EXPECT_TRUE(e.Label8->isElided());
    EXPECT_TRUE(e.Label8->text().startsWith(QStringLiteral("File: ")));
    EXPECT_TRUE(e.Label8->text().endsWith(QStringLiteral("/two-episodes.eps")));
    EXPECT_TRUE(e.Label8->text().contains(u'\u2026'));
    EXPECT_EQ(e.Label8->toolTip(), e.Label8->wholeText());
    for (const ElidedLabel* other : {e.Label7, e.Label11, e.Label12}) {
        EXPECT_FALSE(other->isElided()) << other->objectName().toStdString() << " gives up no room for the file";
        EXPECT_EQ(other->toolTip(), QString());
    }
    EXPECT_EQ(ClippedCaptions(&e), QStringList());
    // The button's corner is mapped to the window's coordinates first, as its own position counts
    // from its parent, which need not be the window.
    for (const QWidget* command : {static_cast<QWidget*>(e.Command5), static_cast<QWidget*>(e.cmdQuit)})
        EXPECT_TRUE(e.rect().contains(QRect(command->mapTo(&e, QPoint(0, 0)), command->size())))
            << command->objectName().toStdString();
}

// Each group of the coding panel, shown in any order, leaves the window's size as it is,
// also when the window is as small as it can be.
TEST_F(EpisodeEditor, TheCodingPanelsGroupsLeaveTheWindowsSize)
{
    frmClassEdit& e = open(kTwoEpisodes);
    const auto settle = [] {
        // Handling one layout request can post another for the widget around it, so a single pass
        // may not reach the window; eight passes let the change travel outwards before the size is
        // read.
        for (int depth = 0; depth < 8; ++depth)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    };
    // Activities by list index: writing, about, group work, the option pairs, none.
    const int activities[] = {14, 3, 16, 6, 0, 14, 6, 3, 14, 16, 14, 3};
    for (const bool smallest : {false, true}) {
        SCOPED_TRACE(smallest ? "smallest" : "as opened");
        if (smallest) {
            // Entry 0 shows none of the groups, so the resize goes down to the least the window
            // allows without them. A group that needed more room than that would make the window
            // grow in the loop below.
            chooseByKeys(e.cmbActivityCoding, 0);
            e.resize(1, 1);
        }
        settle();
        const QSize size = e.size();
        // Several entries come up more than once, each time after a different one, because a group
        // could fit after one neighbour and still push the window when it follows another.
        for (const int activity : activities) {
            chooseByKeys(e.cmbActivityCoding, activity);
            settle();
            EXPECT_EQ(e.size(), size) << activity;
        }
        // Episode 2 is a writing episode, episode 1 now has an about text.
        click(e.listViewEp, 2);
        settle();
        EXPECT_EQ(e.size(), size);
        click(e.listViewEp, 1);
        settle();
        EXPECT_EQ(e.size(), size);
    }
}
