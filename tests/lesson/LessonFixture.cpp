/*
 * Drives a live lesson in-process by setting fields, sending key and mouse events and calling
 * timer handlers directly. SetUp must point the data folder at the temporary one before a lesson
 * starts. startLesson then goes through the identification form until gClassAct exists, and
 * screen(), describe(), choose() and tick() depend on that pointer. Answers to modal dialogs are
 * queued in prompts before the step that opens the dialog, and the log file named by gBakFile is
 * read back for comparison.
 */
#include "LessonFixture.h"

#include "Windows.h"

#include "files/AuditLog.h"
#include "platform/Clock.h"
#include "platform/Form.h"
#include "platform/Paths.h"
#include "record/ActivityTable.h"
#include "record/SharedState.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

namespace kavro::test {

void LessonFixture::SetUp()
{
    KavroTest::SetUp();
    ASSERT_TRUE(dataFolder.isValid());
    gDataPath = QDir::toNativeSeparators(dataFolder.path());
    InitActivityTables();
    InitDimCaptions();
}

// The two hooks are static and outlive the test, so a lambda left in them could still refer to
// locals of a finished test.
void LessonFixture::TearDown()
{
    frmClassAct::showLiveQuestionForm = nullptr;
    frmClassAct::openQuestionEditor = nullptr;
    KavroTest::TearDown();
}

void LessonFixture::activate(QWidget* window)
{
    ActivateWindow(window);
}

// The window is activated first because Qt gives a control keyboard focus only in the active
// window.
void LessonFixture::focus(QWidget* control)
{
    activate(control->window());
    control->setFocus();
}

void LessonFixture::typeInto(QWidget* control, const QString& text)
{
    if (QApplication::focusWidget() != control)
        focus(control);
    QTest::keyClicks(control, text);
}

void LessonFixture::key(QWidget* control, Qt::Key k, Qt::KeyboardModifiers modifiers)
{
    if (QApplication::focusWidget() != control)
        focus(control);
    QTest::keyClick(control, k, modifiers);
}

void LessonFixture::fillIdentification(frmInput1& input, const QString& initials, const QString& school,
                                       const QString& classNum, const QString& observation,
                                       const QString& students)
{
    input.txtInitials->setText(initials);
    input.txtSchoolNum->setText(school);
    input.txtClassNum->setText(classNum);
    input.txtObservNum->setText(observation);
    input.txtNumStudents->setText(students);
    input.Timer1_Timer();
}

// A failed ASSERT leaves just this function, not the calling test. gClassAct is checked after the
// click because the Start handler is what brings the screen into being.
void LessonFixture::startLesson(const QString& initials, const QString& school, const QString& classNum,
                                const QString& observation, const QString& students)
{
    frmInput1& input = Forms::get<frmInput1>();
    activate(&input);
    fillIdentification(input, initials, school, classNum, observation, students);
    ASSERT_TRUE(input.Command1->isEnabled());
    input.Command1->click();
    ASSERT_TRUE(gClassAct);
    activate(gClassAct);
}

void LessonFixture::tick(double seconds)
{
    // Adding 0.5 rounds to the nearest tenth: 2.5 gives 25 steps, so Timer3 runs 12 times, the
    // off-task timer up to 5 and the episode timer twice. Counting restarts with each call, so two
    // calls of 0.5 never reach the episode timer.
    const int steps = int(seconds * 10 + 0.5);
    for (int i = 1; i <= steps; ++i) {
        advance(0.1);
        // Checked on each step because a handler may have closed the screen; the clock still moves
        // on for the remaining steps.
        if (!gClassAct)
            continue;
        if (i % 2 == 0)
            gClassAct->Timer3_Timer();
        if (i % 5 == 0 && gClassAct->offtaskTimer->isEnabled())
            gClassAct->offtaskTimer_Timer();
        if (i % 10 == 0)
            gClassAct->timerEpisode_Timer();
    }
}

// Changes the time without running a timer, and can also set it back.
void LessonFixture::at(int hour, int minute, int second)
{
    clock.set(QDateTime(clock.now().date(), QTime(hour, minute, second)));
}

void LessonFixture::describe(const QString& text)
{
    typeInto(screen().txtEpisodeName, text);
}

// Activities count from 1 and the option array from 0, so activity 3 is element 2.
void LessonFixture::choose(int activity)
{
    QRadioButton* option = (*screen().Option0)[activity - 1];
    ASSERT_TRUE(option->isVisible()) << "activity " << activity << " is not offered";
    // On the button's mark: an option is wider than its caption, and only the mark and the
    // caption take clicks.
    QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(8, option->height() / 2));
}

void LessonFixture::expectEstimate(const QString& offtask, const QString& students)
{
    // The handler runs later, when the dialog opens, so it captures both strings by value.
    prompts.modal(QStringLiteral("frmOfftask"), [offtask, students](QObject* w) {
        auto* dialog = static_cast<QWidget*>(w);
        auto* count = dialog->findChild<QLineEdit*>(QStringLiteral("Text1"));
        auto* size = dialog->findChild<QLineEdit*>(QStringLiteral("Text3"));
        ASSERT_TRUE(count && size);
        count->setFocus();
        count->selectAll();
        QTest::keyClicks(count, offtask);
        QTest::keyClick(count, Qt::Key_Return);
        if (!students.isEmpty()) {
            size->selectAll();
            QTest::keyClicks(size, students);
        }
        // The focus is looked up again for each Enter, since the first may move it to another
        // control.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
}

// Visibility and enabling are checked first because click() on a disabled button does nothing,
// silently.
void LessonFixture::press(QPushButton* button)
{
    ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString() << " is not shown";
    ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString() << " is not enabled";
    button->click();
}

void LessonFixture::mouseClick(QPushButton* button)
{
    ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString() << " is not shown";
    ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString() << " is not enabled";
    QTest::mouseClick(button, Qt::LeftButton);
}

void LessonFixture::expectSkippedEstimate()
{
    prompts.modal(QStringLiteral("frmOfftask"), [](QObject* w) {
        auto* skip = static_cast<QWidget*>(w)->findChild<QPushButton*>(QStringLiteral("Command2"));
        ASSERT_TRUE(skip);
        skip->click();
    });
}

QString LessonFixture::dataPath(const QString& relative) const
{
    return QDir::toNativeSeparators(dataFolder.filePath(relative));
}

QByteArray LessonFixture::bakBytes() const
{
    return ReadBytes(gBakFile);
}

QStringList LessonFixture::bakLines() const
{
    QString text = QString::fromLatin1(bakBytes());
    // Without this cut the final CR LF would add an empty last entry. An empty log still gives one
    // empty string.
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

QByteArray CrLf(const QStringList& lines)
{
    QByteArray out;
    for (const QString& l : lines)
        out += l.toLatin1() + "\r\n";
    return out;
}

} // namespace kavro::test
