/*
 * Drives the start form and the lesson screen through simulated keys, clicks and timer calls, and
 * checks how the five identification entries are validated, normalised and turned into the name of
 * the audit log. A start creates the log with three head lines; later changes to school, class or
 * observation rename it, while changes to the student count or the description append a line.
 * Tests share program state through gDataPath, gBakFile, gClassAct and the fixture's prompts. An
 * expected question has to be queued before the key or click that raises it. The lesson tests
 * begin with startLesson, whose default numbers give 7-2-3.
 */
#include "LessonFixture.h"

#include "files/AuditLog.h"
#include "platform/Form.h"
#include "record/SharedState.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTest>

using kavro::test::ClippedCaptions;
using namespace kavro;
using kavro::test::CrLf;
using kavro::test::LessonFixture;
using kavro::test::TypeCharacters;

class ClassIdentification : public LessonFixture {
protected:
    // Activates the form before handing it out, because QApplication::focusWidget reports a widget
    // only for the active window and many tests check the focus.
    frmInput1& form()
    {
        frmInput1& f = Forms::get<frmInput1>();
        activate(&f);
        return f;
    }

    // Sets the texts directly instead of typing them, so no box is entered or left and raw values
    // such as "007" or "12a" stay as given until the form itself looks at them.
    void fill(frmInput1& f, const char* initials, const char* school, const char* cls, const char* obs,
              const char* students)
    {
        f.txtInitials->setText(QString::fromLatin1(initials));
        f.txtSchoolNum->setText(QString::fromLatin1(school));
        f.txtClassNum->setText(QString::fromLatin1(cls));
        f.txtObservNum->setText(QString::fromLatin1(obs));
        f.txtNumStudents->setText(QString::fromLatin1(students));
    }

    // Puts a file in place below the data folder. The default content serves tests to which only
    // the existence of the file matters.
    void makeFile(const QString& relative, const QByteArray& bytes = QByteArray("old\r\n"))
    {
        const QString path = dataPath(relative);
        // Opening a file for writing does not create missing folders, so the parent path has to
        // exist first.
        QDir().mkpath(QFileInfo(path).path());
        kavro::test::WriteBytes(path, bytes);
    }
};

// Start depends on the four number boxes and not on the initials. The student count is judged
// after rounding: 0.6 becomes 1 and is accepted, 0.4 becomes 0 and is refused. Blanks around a
// number and fractions are accepted, while an empty box, letters or 40000, which is beyond a
// signed 16-bit number, are not.
TEST_F(ClassIdentification, StartIsOfferedOnlyForNumbersAndAtLeastOneStudent)
{
    struct Case {
        const char* initials;
        const char* school;
        const char* cls;
        const char* obs;
        const char* students;
        bool enabled;
    };
    const Case cases[] = {
        {"AB", "7", "2", "3", "25", true},   {"", "7", "2", "3", "25", true},     {"AB", "7", "2", "3", "0", false},
        {"AB", "7", "2", "3", "-3", false},  {"AB", "7", "2", "3", "0.6", true},  {"AB", "7", "2", "3", "0.4", false},
        {"AB", "", "2", "3", "25", false},   {"AB", "12a", "2", "3", "25", false}, {"AB", "40000", "2", "3", "25", false},
        {"AB", "7", "2", "3", "40000", false}, {"AB", " 7 ", "2.5", "3", "25", true},
    };
    frmInput1& f = form();
    EXPECT_FALSE(f.Command1->isEnabled()); // disabled at load
    for (const Case& c : cases) {
        fill(f, c.initials, c.school, c.cls, c.obs, c.students);
        // The enabled state is recomputed in the timer handler, so calling it directly makes the
        // check independent of real time.
        f.Timer1_Timer();
        EXPECT_EQ(f.Command1->isEnabled(), c.enabled) << c.school << " " << c.students;
    }
}

TEST_F(ClassIdentification, ANonNumericEntryIsEmptiedAndKeepsTheFocus)
{
    frmInput1& f = form();
    // The school box starts empty so that the typed characters make up the whole entry, "12a".
    fill(f, "AB", "", "2", "3", "25");
    typeInto(f.txtSchoolNum, QStringLiteral("12a"));
    // The check runs when the box is left. The refusal both empties the box and brings the focus
    // back, so Tab seems not to have moved.
    QTest::keyClick(f.txtSchoolNum, Qt::Key_Tab);
    EXPECT_TRUE(f.txtSchoolNum->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), f.txtSchoolNum);
    f.Timer1_Timer();
    EXPECT_FALSE(f.Command1->isEnabled());
    // The initials are never checked.
    f.txtInitials->clear();
    typeInto(f.txtInitials, QStringLiteral("x1"));
    QTest::keyClick(f.txtInitials, Qt::Key_Tab);
    EXPECT_EQ(f.txtInitials->text(), QStringLiteral("x1"));
}

// Clicking Start rewrites the three identifying numbers as whole numbers, and the log path is
// built from the rewritten values: 007 becomes 7, and 2.5 becomes 2 because a half goes to the
// even neighbour. The student count is left as typed, so 0.6 appears unrounded in the log and on
// the next screen.
TEST_F(ClassIdentification, StartNormalisesTheNumbersAndWritesTheLogHead)
{
    frmInput1& f = form();
    fill(f, "AB", "007", "2.5", "3", "0.6");
    f.Timer1_Timer();
    f.Command1->click();
    EXPECT_EQ(f.txtSchoolNum->text(), QStringLiteral("7"));
    EXPECT_EQ(f.txtClassNum->text(), QStringLiteral("2"));
    EXPECT_EQ(f.txtObservNum->text(), QStringLiteral("3"));
    EXPECT_FALSE(f.isVisible());
    // Asserted rather than expected, since the checks below read the log and the lesson screen,
    // which make sense only once the observation has started.
    ASSERT_TRUE(gClassAct);
    EXPECT_EQ(gBakFile, dataPath(QStringLiteral("BAK/7/2/7-2-3.bak")));
    EXPECT_EQ(bakBytes(), CrLf({QStringLiteral("********* Kavro 4.11 BAK file *********"),
                                QStringLiteral("7-2-3.bak     AB     03-02-26"),
                                QStringLiteral("LOG ON: 09:00:00     0.6 Students")}));
    // The class activity screen took the five texts over.
    EXPECT_EQ(screen().txtNumStudents->text(), QStringLiteral("0.6"));
    EXPECT_EQ(screen().lblClassID->text(), QStringLiteral("Class ID  7-2-3"));
}

// An old log under the same number is replaced without a question at the start, unlike a rename
// during the lesson. Three lines remain, the new head, and nothing of the earlier text.
TEST_F(ClassIdentification, StartingTheSameObservationAgainEmptiesItsLog)
{
    makeFile(QStringLiteral("BAK/7/2/7-2-3.bak"), "an earlier lesson\r\n");
    startLesson();
    EXPECT_EQ(bakLines().size(), 3);
    EXPECT_EQ(bakLines().first(), QStringLiteral("********* Kavro 4.11 BAK file *********"));
}

TEST_F(ClassIdentification, StartWithoutADataFolderSaysWhyAndStays)
{
    // Points the program at a folder that was never created, so creating the log has to fail.
    gDataPath = dataPath(QStringLiteral("missing"));
    frmInput1& f = form();
    fill(f, "AB", "7", "2", "3", "25");
    f.Timer1_Timer();
    prompts.messageStartingWith(QStringLiteral("The observation cannot start: its audit log cannot be created.\n")
                                + dataPath(QStringLiteral("missing")));
    f.Command1->click();
    // A failed start must leave no half-started lesson: gClassAct stays unset and the form stays
    // open for another try.
    EXPECT_FALSE(gClassAct);
    EXPECT_TRUE(f.isVisible());
}

// Leaving the student count by Return or Down looks for an episode file under the current numbers
// and sets or clears the warning. The numbers are normalised first, so 007 finds the file of
// school 7.
TEST_F(ClassIdentification, WarningAboutAnExistingEpisodeFile)
{
    makeFile(QStringLiteral("EPS/7/2/7-2-3.eps"));
    frmInput1& f = form();
    fill(f, "AB", "007", "2", "3", "25");
    key(f.txtNumStudents, Qt::Key_Return);
    EXPECT_EQ(f.Label6->text(), QStringLiteral("WARNING: 7-2-3.eps already exits!"));
    EXPECT_EQ(f.txtSchoolNum->text(), QStringLiteral("7"));
    // No 7-5-3.eps exists, so the next look-up has to clear the warning. Going back to class 2
    // then brings it up again for the Reset check.
    f.txtClassNum->setText(QStringLiteral("5"));
    key(f.txtNumStudents, Qt::Key_Down);
    EXPECT_TRUE(f.Label6->text().isEmpty());
    f.txtClassNum->setText(QStringLiteral("2"));
    key(f.txtNumStudents, Qt::Key_Return);
    f.Command2->click(); // Reset empties the boxes and leaves the warning
    EXPECT_EQ(f.Label6->text(), QStringLiteral("WARNING: 7-2-3.eps already exits!"));
    for (QLineEdit* box : {f.txtInitials, f.txtSchoolNum, f.txtClassNum, f.txtObservNum, f.txtNumStudents})
        EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), f.txtInitials);
}

TEST_F(ClassIdentification, KeyboardFlow)
{
    frmInput1& f = form();
    fill(f, "AB", "7", "2", "3", "25");
    EXPECT_EQ(ClippedCaptions(&f), QStringList());
    // One step of the keyboard walk: the box that has the focus, the key pressed in it and the
    // widget expected to have the focus afterwards.
    struct Case {
        QLineEdit* from;
        Qt::Key key;
        QWidget* to;
    };
    const Case cases[] = {
        {f.txtInitials, Qt::Key_Return, f.txtSchoolNum}, {f.txtInitials, Qt::Key_Up, f.txtNumStudents},
        {f.txtSchoolNum, Qt::Key_Down, f.txtClassNum},   {f.txtSchoolNum, Qt::Key_Up, f.txtInitials},
        {f.txtClassNum, Qt::Key_Return, f.txtObservNum}, {f.txtClassNum, Qt::Key_Up, f.txtSchoolNum},
        {f.txtObservNum, Qt::Key_Return, f.txtNumStudents}, {f.txtObservNum, Qt::Key_Up, f.txtClassNum},
        {f.txtNumStudents, Qt::Key_Up, f.txtObservNum},
    };
    for (const Case& c : cases) {
        focus(c.from);
        // Setting a text leaves the caret at its end, so the caret check below could pass by
        // itself. Moving the caret to 0 here makes it count when a later row comes back: the first
        // row does this to the initials, and the fourth returns to them by Up.
        c.from->setCursorPosition(0);
        QTest::keyClick(c.from, c.key);
        EXPECT_EQ(QApplication::focusWidget(), c.to) << c.from->objectName().toStdString();
        if (auto* box = qobject_cast<QLineEdit*>(c.to)) {
            EXPECT_EQ(box->cursorPosition(), box->text().size()) << "caret at the end";
        }
        // Return has to act as navigation only and leave no line end in the text.
        EXPECT_EQ(c.from->text().contains(u'\r') || c.from->text().contains(u'\n'), false);
    }
    // From the number of students to Start when it is offered, else back to the initials.
    f.Timer1_Timer();
    key(f.txtNumStudents, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.Command1);
    // A count of 0 disables Start at the next timer call, so Return has to go to the initials
    // instead of a button that cannot take the focus.
    f.txtNumStudents->setText(QStringLiteral("0"));
    f.Timer1_Timer();
    key(f.txtNumStudents, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.txtInitials);
    key(f.Command2, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), f.txtInitials);
    // Up on "&Reset" does nothing: the focus stays there, and a following Enter does not start.
    f.txtNumStudents->setText(QStringLiteral("25"));
    // Start has to be enabled again here; otherwise the last check would pass merely because
    // starting was impossible.
    f.Timer1_Timer();
    key(f.Command2, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), f.Command2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(gClassAct);
}

TEST_F(ClassIdentification, EnterOnStartStartsTheObservation)
{
    frmInput1& f = form();
    fill(f, "AB", "7", "2", "3", "25");
    f.Timer1_Timer();
    key(f.txtNumStudents, Qt::Key_Return);
    // Sends Return to the button itself, so this covers starting by keyboard and not by a click.
    QTest::keyClick(f.Command1, Qt::Key_Return);
    EXPECT_TRUE(gClassAct);
}

TEST_F(ClassIdentification, ClosingTheFormEndsTheProgram)
{
    frmInput1& f = form();
    prompts.end();
    f.close();
    EXPECT_TRUE(ProgramEnded());
}

// The identification boxes of the class activity screen during the lesson.
class LessonIdentification : public ClassIdentification {
protected:
    // Enters the box before changing it, so that Return makes a real leaving. Checking, renaming
    // and logging happen on leaving, not on setText.
    void leave(QLineEdit* box, const QString& text)
    {
        focus(box);
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return); // the ring moves the focus on
    }
};

// The log is renamed rather than copied: the old name is gone and the three head lines move along
// unchanged.
TEST_F(LessonIdentification, ChangingTheObservationNumberMovesTheLog)
{
    startLesson();
    leave(screen().txtObservNum, QStringLiteral("4"));
    EXPECT_EQ(screen().lblClassID->text(), QStringLiteral("Class ID  7-2-4"));
    EXPECT_EQ(gBakFile, dataPath(QStringLiteral("BAK/7/2/7-2-4.bak")));
    EXPECT_FALSE(QFile::exists(dataPath(QStringLiteral("BAK/7/2/7-2-3.bak"))));
    EXPECT_EQ(bakLines().size(), 3); // nothing is written about the move
    // The boxes are used as typed: a school of 07 gets a folder of its own.
    leave(screen().txtSchoolNum, QStringLiteral("07"));
    EXPECT_EQ(gBakFile, dataPath(QStringLiteral("BAK/07/2/07-2-4.bak")));
    // A line written after two renames must arrive in the file that gBakFile now names, which
    // shows that the log stayed usable. It brings the count from 3 to 4.
    BakBlankLine(); // the log goes on in the moved file
    EXPECT_EQ(bakLines().size(), 4);
}

TEST_F(LessonIdentification, TheLabelFollowsEveryKeystroke)
{
    startLesson();
    // The typed character is added to the existing 2, which makes class 21 in the label while the
    // file keeps its old name.
    typeInto(screen().txtClassNum, QStringLiteral("1"));
    EXPECT_EQ(screen().lblClassID->text(), QStringLiteral("Class ID  7-21-3"));
    EXPECT_EQ(gBakFile, dataPath(QStringLiteral("BAK/7/2/7-2-3.bak"))); // renamed only when left
}

// Cancel keeps both files as they were, empties school and class and returns the focus to the
// class box. OK puts the running log in place of the other one.
TEST_F(LessonIdentification, AnExistingLogIsOverwrittenOnlyAfterOK)
{
    makeFile(QStringLiteral("BAK/7/5/7-5-3.bak"), "another lesson\r\n");
    startLesson();
    prompts.message(QStringLiteral("7-5-3.bak already exists. Overwrite it?"), MsgAnswer::Cancel, MsgButtons::OKCancel,
                    MsgAnswer::OK);
    leave(screen().txtClassNum, QStringLiteral("5"));
    EXPECT_TRUE(screen().txtClassNum->text().isEmpty());
    EXPECT_TRUE(screen().txtSchoolNum->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), screen().txtClassNum);
    EXPECT_EQ(gBakFile, dataPath(QStringLiteral("BAK/7/2/7-2-3.bak")));
    EXPECT_EQ(kavro::test::ReadBytes(dataPath(QStringLiteral("BAK/7/5/7-5-3.bak"))), QByteArray("another lesson\r\n"));

    prompts.message(QStringLiteral("7-5-3.bak already exists. Overwrite it?"), MsgAnswer::OK);
    // The cancelled rename emptied the school too, so it must be filled in again before leaving
    // the class box can form 7-5-3.
    screen().txtSchoolNum->setText(QStringLiteral("7"));
    leave(screen().txtClassNum, QStringLiteral("5"));
    EXPECT_EQ(gBakFile, dataPath(QStringLiteral("BAK/7/5/7-5-3.bak")));
    // The first line is the head of the running log, so the text of the other lesson has been
    // replaced and not appended to.
    EXPECT_EQ(bakLines().first(), QStringLiteral("********* Kavro 4.11 BAK file *********"));
}

// A rename that does not happen empties the school and class boxes and gives the focus
// back to one of them; the next key that leaves it must not set the two empty boxes
// refusing each other, and every change asks its question once.
struct FailedRename {
    const char* name;
    // A pointer to member, because the rows are built before a lesson screen exists; the test
    // applies it to the screen it has started.
    QLineEdit* frmClassAct::*box;
    const char* value;
    Qt::Key leaveBy;
    // Exactly one of this and blockingFile is set in each row, and the test picks the kind of
    // failure by whether this one is null.
    const char* existingLog;  // answered Cancel when asked about it
    const char* blockingFile; // stands where a folder is needed: the rename fails
    // Not always the box that was left: a refused observation number sends the focus to the school
    // box, since school and class are the ones emptied.
    QLineEdit* frmClassAct::*refocused;
};

// GoogleTest finds this overload through the type's namespace and prints the row's name on a
// failure instead of its raw bytes.
void PrintTo(const FailedRename& c, std::ostream* os)
{
    *os << c.name;
}

class FailedRenames : public LessonIdentification, public ::testing::WithParamInterface<FailedRename> {};

// Provokes one failed rename per row, then presses the three navigation keys in the emptied box.
// One prompt is queued for the whole test, as the repeated refusals are not meant to raise
// another.
TEST_P(FailedRenames, LeaveTheFocusSettled)
{
    const FailedRename& c = GetParam();
    startLesson();
    frmClassAct& s = screen();
    if (c.existingLog) {
        makeFile(QString::fromLatin1(c.existingLog), "another lesson\r\n");
        prompts.message(QFileInfo(QString::fromLatin1(c.existingLog)).fileName()
                            + QStringLiteral(" already exists. Overwrite it?"),
                        MsgAnswer::Cancel);
    } else {
        // An ordinary file named BAK/7/5 prevents a folder of that name from being created, so the
        // rename to class 5 fails without an overwrite question.
        makeFile(QString::fromLatin1(c.blockingFile));
        prompts.messageStartingWith(dataPath(QString::fromLatin1(c.blockingFile)));
    }
    // The member selection binds tighter than the pointer-to-member operator, so this reads as
    // s.*(c.box).
    QLineEdit* box = s.*c.box;
    focus(box);
    box->setText(QString::fromLatin1(c.value));
    QTest::keyClick(box, c.leaveBy);
    QLineEdit* refused = s.*c.refocused;
    EXPECT_EQ(QApplication::focusWidget(), refused);
    EXPECT_TRUE(s.txtSchoolNum->text().isEmpty());
    EXPECT_TRUE(s.txtClassNum->text().isEmpty());
    // Leaving the empty box is refused, and the focus stays.
    for (Qt::Key k : {Qt::Key_Up, Qt::Key_Return, Qt::Key_Down}) {
        QTest::keyClick(refused, k);
        EXPECT_EQ(QApplication::focusWidget(), refused);
    }
    EXPECT_EQ(gBakFile, dataPath(QStringLiteral("BAK/7/2/7-2-3.bak")));
    BakBlankLine(); // the log is still open under its old name
    EXPECT_EQ(bakLines().size(), 4);
}

// Each existingLog has to be the name that the row's value leads to from 7-2-3: school 12 gives
// BAK/12/2/12-2-3.bak and observation 9 gives BAK/7/2/7-2-9.bak. The row names become part of the
// test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Identification, FailedRenames,
    ::testing::Values(FailedRename{"class_by_enter_overwrite_cancelled", &frmClassAct::txtClassNum, "5", Qt::Key_Return,
                                   "BAK/7/5/7-5-3.bak", nullptr, &frmClassAct::txtClassNum},
                      FailedRename{"class_by_up_overwrite_cancelled", &frmClassAct::txtClassNum, "5", Qt::Key_Up,
                                   "BAK/7/5/7-5-3.bak", nullptr, &frmClassAct::txtClassNum},
                      FailedRename{"school_by_enter_overwrite_cancelled", &frmClassAct::txtSchoolNum, "12",
                                   Qt::Key_Return, "BAK/12/2/12-2-3.bak", nullptr, &frmClassAct::txtSchoolNum},
                      FailedRename{"observation_by_down_overwrite_cancelled", &frmClassAct::txtObservNum, "9",
                                   Qt::Key_Down, "BAK/7/2/7-2-9.bak", nullptr, &frmClassAct::txtSchoolNum},
                      FailedRename{"class_by_enter_no_folder", &frmClassAct::txtClassNum, "5", Qt::Key_Return, nullptr,
                                   "BAK/7/5", &frmClassAct::txtClassNum}),
    [](const ::testing::TestParamInfo<FailedRename>& info) { return std::string(info.param.name); });

// Follows the way back from a refusal. An empty class box cannot be left, but once it holds 5 it
// can, even though the school is still empty; no question comes then because the numbers are
// incomplete. Leaving the school box completes them and asks again.
TEST_F(LessonIdentification, TheLessonGoesOnAfterACancelledOverwrite)
{
    makeFile(QStringLiteral("BAK/7/5/7-5-3.bak"), "another lesson\r\n");
    startLesson();
    frmClassAct& s = screen();
    prompts.message(QStringLiteral("7-5-3.bak already exists. Overwrite it?"), MsgAnswer::Cancel);
    leave(s.txtClassNum, QStringLiteral("5"));
    QTest::keyClick(s.txtClassNum, Qt::Key_Up);
    // The numbers typed again: the class box first, then the school box, which renames.
    QTest::keyClicks(s.txtClassNum, QStringLiteral("5"));
    QTest::keyClick(s.txtClassNum, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), s.txtSchoolNum);
    QTest::keyClicks(s.txtSchoolNum, QStringLiteral("7"));
    // Queued only now, since leaving the class box above must not have asked anything.
    prompts.message(QStringLiteral("7-5-3.bak already exists. Overwrite it?"), MsgAnswer::OK);
    QTest::keyClick(s.txtSchoolNum, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), s.txtClassNum);
    EXPECT_EQ(gBakFile, dataPath(QStringLiteral("BAK/7/5/7-5-3.bak")));
    EXPECT_EQ(bakLines().first(), QStringLiteral("********* Kavro 4.11 BAK file *********"));
}

// A real message box takes the focus from the box the ring moved it to; that is no leaving
// of that box, and the question comes once.
TEST_F(LessonIdentification, TheOverwriteQuestionTakingTheFocusAsksNothingMore)
{
    makeFile(QStringLiteral("BAK/12/5/12-5-9.bak"), "another lesson\r\n");
    startLesson(QStringLiteral("AB"), QStringLiteral("12"), QStringLiteral("2"), QStringLiteral("9"));
    frmClassAct& s = screen();
    // A plain window plays the message box. Activating it takes the focus away from the lesson
    // screen, as a real box would.
    QWidget messageBox;
    messageBox.setObjectName(QStringLiteral("messageBox"));
    // Cancel has to come first, because OK renames the log and would leave nothing to ask about in
    // a second round.
    for (MsgAnswer answer : {MsgAnswer::Cancel, MsgAnswer::OK}) {
        // The callback activates the other window while the question is being handled, which is
        // when a second, false leaving could be noticed.
        prompts.message(QStringLiteral("12-5-9.bak already exists. Overwrite it?"), answer).thenDo([&] {
            activate(&messageBox);
        });
        // The Cancel round emptied the school, and without it the new class number could not form
        // 12-5-9.
        if (answer == MsgAnswer::OK)
            s.txtSchoolNum->setText(QStringLiteral("12"));
        leave(s.txtClassNum, QStringLiteral("5"));
        messageBox.hide();
        // The lesson screen must be active again before the focus is read, because focusWidget
        // refers to the active window.
        activate(&s);
        // Checked inside the loop so that each round has to use up its own question.
        prompts.verifyDone();
        if (answer == MsgAnswer::Cancel) {
            EXPECT_EQ(QApplication::focusWidget(), s.txtClassNum);
            EXPECT_TRUE(s.txtClassNum->text().isEmpty());
            QTest::keyClick(s.txtClassNum, Qt::Key_Up);
            EXPECT_EQ(QApplication::focusWidget(), s.txtClassNum);
        }
    }
    EXPECT_EQ(QApplication::focusWidget(), s.txtObservNum);
    EXPECT_EQ(gBakFile, dataPath(QStringLiteral("BAK/12/5/12-5-9.bak")));
}

// The description, revised and left for the observation number, is logged once: the
// question that takes the focus from it on the way back is no second leaving.
TEST_F(LessonIdentification, TheOverwriteQuestionOnTheWayToTheDescriptionLogsNoSecondRevision)
{
    makeFile(QStringLiteral("BAK/7/2/7-2-9.bak"), "another lesson\r\n");
    startLesson();
    frmClassAct& s = screen();
    describe(QStringLiteral("Desc three"));
    QTest::mouseClick(s.txtObservNum, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), s.txtObservNum);
    // Selecting first makes the typed 9 replace the old 3 instead of giving 39.
    s.txtObservNum->selectAll();
    QTest::keyClicks(s.txtObservNum, QStringLiteral("9"));
    QWidget messageBox;
    messageBox.setObjectName(QStringLiteral("messageBox"));
    prompts.message(QStringLiteral("7-2-9.bak already exists. Overwrite it?"), MsgAnswer::OK).thenDo([&] {
        activate(&messageBox);
    });
    QTest::mouseClick(s.txtEpisodeName, Qt::LeftButton);
    messageBox.hide();
    activate(&s);
    prompts.verifyDone();
    EXPECT_EQ(QApplication::focusWidget(), s.txtEpisodeName);
    EXPECT_EQ(gBakFile, dataPath(QStringLiteral("BAK/7/2/7-2-9.bak")));
    focus(s.txtInitials); // left again, unchanged
    // Skips the three head lines. One entry must remain, although the description was left once
    // more, unchanged, just before.
    EXPECT_EQ(bakLines().mid(3), QStringList{QStringLiteral("REVISED EP.Description: Desc three 09:00:00")});
}

// Letters, an empty entry and a number that is too large are refused alike: the box is emptied,
// keeps the focus, and the log keeps its name.
TEST_F(LessonIdentification, RefusedEntriesOnTheLessonScreen)
{
    startLesson();
    for (const char* bad : {"x", "", "40000"}) {
        leave(screen().txtObservNum, QString::fromLatin1(bad));
        EXPECT_TRUE(screen().txtObservNum->text().isEmpty()) << bad;
        EXPECT_EQ(QApplication::focusWidget(), screen().txtObservNum) << bad;
    }
    EXPECT_EQ(gBakFile, dataPath(QStringLiteral("BAK/7/2/7-2-3.bak")));
}

TEST_F(LessonIdentification, ARevisedNumberOfStudentsIsLoggedWhenLeft)
{
    startLesson();
    QLineEdit* n = screen().txtNumStudents;
    focus(n);
    QTest::keyClick(n, Qt::Key_Return); // left unchanged
    EXPECT_EQ(bakLines().size(), 3);
    // Moves the test clock on by five seconds, which shows in the log as 09:00:05.
    advance(5);
    focus(n);
    n->setText(QStringLiteral("24"));
    QTest::keyClick(n, Qt::Key_Return);
    focus(n);
    n->setText(QStringLiteral("0")); // no lower bound here
    QTest::keyClick(n, Qt::Key_Return);
    focus(n);
    // A refused entry is not logged, so the total stays at 5: three head lines and the revisions
    // to 24 and 0.
    n->setText(QStringLiteral("abc"));
    QTest::keyClick(n, Qt::Key_Return);
    EXPECT_TRUE(n->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), n);
    const QStringList lines = bakLines();
    // Asserted because the next lines index entries 3 and 4.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[3], QStringLiteral("REVISED N= 24 09:00:05"));
    EXPECT_EQ(lines[4], QStringLiteral("REVISED N= 0 09:00:05"));
}

// Down runs from school through class, observation, initials and students back to school, and Up
// has to undo each step. This differs from the start form, where the initials come first. The
// texts stay unchanged, so no rename question is queued.
TEST_F(LessonIdentification, KeyboardRing)
{
    startLesson();
    frmClassAct& s = screen();
    const std::pair<QLineEdit*, QLineEdit*> forward[] = {
        {s.txtSchoolNum, s.txtClassNum}, {s.txtClassNum, s.txtObservNum}, {s.txtObservNum, s.txtInitials},
        {s.txtInitials, s.txtNumStudents}, {s.txtNumStudents, s.txtSchoolNum},
    };
    for (const auto& [from, to] : forward) {
        key(from, Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), to) << from->objectName().toStdString();
        key(to, Qt::Key_Up);
        EXPECT_EQ(QApplication::focusWidget(), from) << to->objectName().toStdString();
    }
}

// Two separate paths are checked: every edit reaches the episode at once, while the log gets a
// line only when the box is left with a changed text.
TEST_F(LessonIdentification, TheDescriptionIsStoredAtOnceAndLoggedWhenLeft)
{
    startLesson();
    EXPECT_FALSE((*screen().Option0)[0]->isVisible());
    EXPECT_TRUE(screen().nothingTyped());
    typeInto(screen().txtEpisodeName, QStringLiteral("I"));
    EXPECT_TRUE((*screen().Option0)[0]->isVisible()); // the first key shows the activities
    EXPECT_FALSE(screen().nothingTyped());
    typeInto(screen().txtEpisodeName, QStringLiteral("ntro"));
    EXPECT_EQ(colEpisodes->item(1)->Descript(), QStringLiteral("Intro"));
    EXPECT_EQ(bakLines().size(), 3);
    focus(screen().txtInitials);
    EXPECT_EQ(bakLines().size(), 4);
    EXPECT_EQ(bakLines().last(), QStringLiteral("REVISED EP.Description: Intro 09:00:00"));
    focus(screen().txtEpisodeName);
    focus(screen().txtInitials); // unchanged: nothing more
    EXPECT_EQ(bakLines().size(), 4);

    // One line of the files: line ends pasted or typed become blanks.
    QLineEdit* box = screen().txtEpisodeName;
    focus(box);
    // Drops a possible selection and puts the caret at the end, so that the paste adds to "Intro"
    // instead of replacing it.
    box->end(false);
    QApplication::clipboard()->setText(QStringLiteral(" to\r\n\tpoems"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    // Unicode line and paragraph separators count as line ends too. Each becomes one blank, just
    // as the pasted run of carriage return, line feed and tab becomes a single blank before
    // "poems".
    TypeCharacters(box, QStringLiteral("\u2028and\u2029songs"));
    EXPECT_EQ(colEpisodes->item(1)->Descript(), QStringLiteral("Intro to poems and songs"));
    focus(screen().txtInitials);
    EXPECT_EQ(bakLines().size(), 5);
    EXPECT_EQ(bakLines().last(), QStringLiteral("REVISED EP.Description: Intro to poems and songs 09:00:00"));
}
