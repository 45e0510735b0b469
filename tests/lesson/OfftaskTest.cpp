/*
 * Drives the offtask dialog with key presses and mouse clicks and checks what it leaves in the
 * shared state. The fixture prepares a class activity; open() registers a driver for the modal
 * dialog and then shows it, so the assertions inside the driver see the live controls and those
 * after open() see the outcome. That outcome is read from the estimate lists in gOfftaskEst, from
 * gCurOfftask, from the class size box of gClassAct and from the bytes of the log. A driver has to
 * end with OK or Skip, since ShowModal() is waiting for the dialog to close.
 */
#include "LessonDialogTest.h"

#include "lesson/frmOfftask.h"

#include <QDateTime>

#include <functional>
#include <vector>

namespace kavro::test {
namespace {

class OfftaskTest : public LessonDialogTest {
protected:
    void SetUp() override
    {
        LessonDialogTest::SetUp();
        // A fixed time keeps whatever the log takes from the clock the same on every run; several
        // tests compare the log byte for byte with a stored file.
        clock.set(QDateTime(QDate(2026, 3, 2), QTime(10, 15, 42)));
        lecture(QStringLiteral("25"));
    }

    // Called again inside loops to start a case with empty lists. The reset comes first, so that
    // it cannot undo the activity number, group and class size set after it.
    void lecture(const QString& students)
    {
        ResetSharedState();
        InitActivityTables();
        gActNo = QStringLiteral("4");
        gClassAct->offtaskIndex = OfftaskGroup::Lecture;
        gClassAct->txtNumStudents->setText(students);
    }

    // Opens the dialog as the class activity screen does; `drive` must close it.
    void open(const std::function<void(frmOfftask&)>& drive)
    {
        // The driver must be registered before ShowModal(), which does not return until the dialog
        // is closed. The cast below is unchecked and relies on the form name matching the type.
        prompts.modal(QStringLiteral("frmOfftask"), [drive](QObject* w) {
            auto* dialog = static_cast<frmOfftask*>(w);
            activate(dialog);
            drive(*dialog);
        });
        Forms::get<frmOfftask>().ShowModal();
    }

    // The estimate given with the keyboard alone.
    void estimate(const QString& count)
    {
        // The dialog opens with the count's "0" selected, so the typed count replaces it. The
        // first Return moves to the class size, the second to OK, and the third presses OK.
        open([&](frmOfftask&) {
            type(count);
            key(Qt::Key_Return);
            key(Qt::Key_Return);
            key(Qt::Key_Return);
        });
    }

    static std::vector<float> values(const EstimateListRef& list)
    {
        return std::vector<float>(list->begin(), list->end());
    }

    // The lists are numbered from 1 to 7. Passing 0 matches none of them, so all must be empty and
    // the value is ignored. The expected list must hold exactly one value, compared without
    // tolerance.
    static void expectOnlyList(int expected, float value)
    {
        for (int k = 1; k <= 7; ++k) {
            if (k == expected)
                EXPECT_EQ(values(gOfftaskEst[std::size_t(k)]), std::vector<float>{value}) << "list " << k;
            else
                EXPECT_TRUE(gOfftaskEst[std::size_t(k)]->isEmpty()) << "list " << k;
        }
    }
};

TEST_F(OfftaskTest, CountAndThreeEntersFileALectureEstimate)
{
    open([](frmOfftask& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Offtask"));
        EXPECT_EQ(f.Text1->text(), QStringLiteral("0"));
        EXPECT_EQ(f.Text1->selectedText(), QStringLiteral("0"));
        EXPECT_EQ(f.Text3->text(), QStringLiteral("25"));
        EXPECT_EQ(focused(), f.Text1);

        type(QStringLiteral("5"));
        key(Qt::Key_Return);
        EXPECT_EQ(f.Text1->text(), QStringLiteral("5"));
        EXPECT_EQ(focused(), f.Text3);
        // Entering the class size by Return selects nothing and puts the cursor behind "25", so
        // typing there appends and Backspace removes the last digit.
        EXPECT_FALSE(f.Text3->hasSelectedText());
        EXPECT_EQ(f.Text3->cursorPosition(), 2);
        key(Qt::Key_Return);
        EXPECT_EQ(focused(), f.Command1);
        EXPECT_EQ(f.Text3->text(), QStringLiteral("25"));
        key(Qt::Key_Return);
    });
    // 5 offtask of 25 students gives 5 / 25 = 0.2.
    expectOnlyList(1, 0.2f);
    EXPECT_TRUE(gCurOfftask->isEmpty());
    EXPECT_EQ(gClassAct->txtNumStudents->text(), QStringLiteral("25"));
    EXPECT_EQ(Forms::loaded<frmOfftask>(), nullptr);
    EXPECT_EQ(logBytes(), ReadBytes(DataFile(QStringLiteral("lesson/offtask-lecture.bak"))));
}

TEST_F(OfftaskTest, EachGroupFilesItsEstimateInItsOwnList)
{
    struct Case {
        qint16 group;
        int list; // 0: logged only
    };
    // Group and list numbers agree up to 5 only: group 7 files in list 6 and group 8 in list 7.
    // Group 6, zero and negative groups have no list, so every list stays empty.
    const Case cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {7, 6}, {8, 7}, {6, 0}, {0, 0}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        lecture(QStringLiteral("25"));
        gClassAct->offtaskIndex = c.group;
        estimate(QStringLiteral("5"));
        expectOnlyList(c.list, 0.2f);
        // The question and answer group files its estimate twice, in its own list and in
        // gCurOfftask; for the other groups gCurOfftask must stay empty.
        if (c.group == OfftaskGroup::QuestionAnswer)
            EXPECT_EQ(values(gCurOfftask), std::vector<float>{0.2f});
        else
            EXPECT_TRUE(gCurOfftask->isEmpty());
    }
}

TEST_F(OfftaskTest, AnActivityWithoutSamplingIsOnlyLogged)
{
    gActNo = QStringLiteral("1");
    gClassAct->offtaskIndex = OfftaskGroup::NotSampled;
    estimate(QStringLiteral("2"));
    expectOnlyList(0, 0);
    EXPECT_EQ(logBytes(), ReadBytes(DataFile(QStringLiteral("lesson/offtask-not-sampled.bak"))));
}

TEST_F(OfftaskTest, ACorrectedClassSizeIsUsedPassedBackAndLoggedAfterTheBlock)
{
    open([](frmOfftask& f) {
        type(QStringLiteral("5"));
        key(Qt::Key_Return);
        // The cursor stands at the end of "25": Backspace leaves "2", and the typed 4 makes it
        // "24".
        key(Qt::Key_Backspace);
        type(QStringLiteral("4"));
        EXPECT_EQ(f.Text3->text(), QStringLiteral("24"));
        key(Qt::Key_Return);
        key(Qt::Key_Return);
    });
    // The same float division as the expected result, about 0.2083, because the list is compared
    // exactly.
    expectOnlyList(1, 5.0f / 24.0f);
    EXPECT_EQ(gClassAct->txtNumStudents->text(), QStringLiteral("24"));
    EXPECT_EQ(logBytes(), ReadBytes(DataFile(QStringLiteral("lesson/offtask-revised-n.bak"))));
}

TEST_F(OfftaskTest, RefusedEntriesFallBackAndKeepTheFocus)
{
    struct Case {
        bool classSize; // Text3, else Text1
        const char* typed;
        bool accepted;
    };
    // Both boxes take numbers up to 32767 and refuse 40000. The count may also be negative or a
    // fraction, while the class size must come to at least 1: 0.5 is refused and 0.6 accepted, as
    // when rounding to a whole number with halves going to the even one. Accepted text stays as
    // typed, blanks included.
    const Case cases[] = {
        {false, "abc", false},  {false, "", false},     {false, "40000", false}, {false, "-40000", false},
        {false, "5 5", false},  {false, "-3", true},    {false, "2.5", true},    {false, " 7 ", true},
        {false, "32767", true}, {false, "1E1", true},   {true, "abc", false},    {true, "", false},
        {true, "0", false},     {true, "-2", false},    {true, "0.5", false},    {true, "40000", false},
        {true, "32768", false}, {true, "0.6", true},    {true, "1", true},       {true, "32767", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.classSize ? "Text3 " : "Text1 ") + c.typed);
        open([&](frmOfftask& f) {
            QLineEdit* box = f.Text1;
            if (c.classSize) {
                key(Qt::Key_Return);
                box = f.Text3;
            }
            ASSERT_EQ(focused(), box);
            // Clearing the box first makes the "" cases test a really empty box, since typing
            // nothing would leave the old text.
            box->selectAll();
            key(Qt::Key_Delete);
            type(QString::fromLatin1(c.typed));
            // Leaving the box is what sets off the check of its text.
            key(Qt::Key_Tab);
            if (c.accepted) {
                EXPECT_EQ(box->text(), QString::fromLatin1(c.typed));
                EXPECT_NE(focused(), box);
            } else {
                // The fallback is the text the box had when the dialog opened.
                EXPECT_EQ(box->text(), c.classSize ? QStringLiteral("25") : QStringLiteral("0"));
                EXPECT_EQ(focused(), box);
                EXPECT_TRUE(box->hasFocus());
            }
            // Skip closes the dialog in every case, accepted or not, which is why the log must
            // still be empty after the loop.
            f.Command2->click();
        });
    }
    EXPECT_TRUE(logBytes().isEmpty());
}

TEST_F(OfftaskTest, AfterARefusalTheFlowGoesOn)
{
    open([](frmOfftask& f) {
        type(QStringLiteral("abc"));
        key(Qt::Key_Tab);
        ASSERT_EQ(focused(), f.Text1);
        type(QStringLiteral("5")); // the restored text is selected: typing replaces it
        key(Qt::Key_Return);
        ASSERT_EQ(focused(), f.Text3);
        // Nothing is selected here, so the x is appended: "25x" is refused and "25" comes back.
        type(QStringLiteral("x"));
        key(Qt::Key_Return);
        EXPECT_EQ(f.Text3->text(), QStringLiteral("25"));
        ASSERT_EQ(focused(), f.Text3);
        key(Qt::Key_Return);
        ASSERT_EQ(focused(), f.Command1);
        key(Qt::Key_Return);
    });
    expectOnlyList(1, 0.2f);
}

TEST_F(OfftaskTest, ArrowKeysMoveAlongTheTabOrder)
{
    open([](frmOfftask& f) {
        // Up from the first box goes round to OK, not to Skip, although Skip follows OK in the
        // focus chain.
        key(Qt::Key_Up);
        EXPECT_EQ(focused(), f.Command1);
        EXPECT_FALSE(f.Text3->hasSelectedText());
        EXPECT_EQ(f.Text3->cursorPosition(), 2);

        f.Text1->setFocus();
        key(Qt::Key_Down);
        EXPECT_EQ(focused(), f.Text3);
        key(Qt::Key_Up);
        EXPECT_EQ(focused(), f.Text1);
        EXPECT_FALSE(f.Text1->hasSelectedText());
        EXPECT_EQ(f.Text1->cursorPosition(), 1);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        EXPECT_EQ(focused(), f.Command1);
        EXPECT_EQ(f.Text1->text(), QStringLiteral("0"));
        EXPECT_EQ(f.Text3->text(), QStringLiteral("25"));
        f.Command2->click();
    });
}

TEST_F(OfftaskTest, SkipRecordsNothingAndTheNextOpeningStartsAfresh)
{
    open([](frmOfftask& f) {
        type(QStringLiteral("7"));
        key(Qt::Key_Return);
        // Leaves "2" in the class size box, a valid size that Skip must not pass back.
        key(Qt::Key_Backspace);
        QTest::mouseClick(f.Command2, Qt::LeftButton);
    });
    expectOnlyList(0, 0);
    EXPECT_TRUE(gCurOfftask->isEmpty());
    EXPECT_TRUE(logBytes().isEmpty());
    EXPECT_EQ(gClassAct->txtNumStudents->text(), QStringLiteral("25"));
    EXPECT_EQ(Forms::loaded<frmOfftask>(), nullptr);

    // A different class size shows that the second opening reads it anew instead of keeping the
    // earlier text.
    gClassAct->txtNumStudents->setText(QStringLiteral("30"));
    open([](frmOfftask& f) {
        EXPECT_EQ(f.Text1->text(), QStringLiteral("0"));
        EXPECT_EQ(f.Text3->text(), QStringLiteral("30"));
        type(QStringLiteral("3"));
        key(Qt::Key_Return);
        key(Qt::Key_Return);
        key(Qt::Key_Return);
    });
    // 3 / 30 = 0.1. The class size was not edited in the dialog, so the log must hold no revision.
    expectOnlyList(1, 0.1f);
    EXPECT_FALSE(logBytes().contains("REVISED N="));
}

TEST_F(OfftaskTest, NoEstimateWithoutAUsableClassSize)
{
    for (const char* size : {"0", "", "abc"}) {
        SCOPED_TRACE(size);
        lecture(QString::fromLatin1(size));
        open([](frmOfftask& f) {
            type(QStringLiteral("5"));
            // OK is clicked straight from the count box, so the class size is never visited and OK
            // itself has to refuse it.
            QTest::mouseClick(f.Command1, Qt::LeftButton);
            EXPECT_TRUE(f.isVisible());
            EXPECT_FALSE(f.isUnloaded());
            EXPECT_EQ(focused(), f.Text3);
            EXPECT_TRUE(gOfftaskEst[1]->isEmpty());
            key(Qt::Key_Return); // leaving the box is refused as well
            EXPECT_EQ(focused(), f.Text3);

            type(QStringLiteral("20")); // the refused box's text is selected
            key(Qt::Key_Return);
            key(Qt::Key_Return);
        });
        // 5 / 20 = 0.25, the only entry: the refused attempt filed nothing.
        expectOnlyList(1, 0.25f);
        EXPECT_EQ(gClassAct->txtNumStudents->text(), QStringLiteral("20"));
    }
}

TEST_F(OfftaskTest, OKChecksTheCountTypedEvenWhenClickedFromItsBox)
{
    open([](frmOfftask& f) {
        type(QStringLiteral("abc"));
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(focused(), f.Text1);
        EXPECT_TRUE(gOfftaskEst[1]->isEmpty());
        key(Qt::Key_Tab);
        EXPECT_EQ(f.Text1->text(), QStringLiteral("0"));
        f.Command2->click();
    });
    EXPECT_TRUE(logBytes().isEmpty());
}

TEST_F(OfftaskTest, ControlsCarryTheirNamesAndCaptions)
{
    frmOfftask& f = Forms::get<frmOfftask>();
    EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("Text1")), f.Text1);
    EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("Text3")), f.Text3);
    EXPECT_EQ(f.Command1->text(), QStringLiteral("&OK"));
    EXPECT_EQ(f.Command2->text(), QStringLiteral("&Skip"));
    EXPECT_EQ(f.Label1->text(), QStringLiteral("Enter:"));
    EXPECT_EQ(f.Label2->text(), QStringLiteral("Students offtask:"));
    EXPECT_EQ(f.Label3->text(), QStringLiteral("Correct N          :"));
    EXPECT_EQ(f.Command1->objectName(), QStringLiteral("Command1"));
    EXPECT_EQ(f.Command2->objectName(), QStringLiteral("Command2"));
    // The keyboard tests depend on this order, in which Return and Down go from the class size to
    // OK.
    EXPECT_EQ(f.Text3->nextInFocusChain(), f.Command1);
    EXPECT_EQ(f.Command1->nextInFocusChain(), f.Command2);
}

} // namespace
} // namespace kavro::test
