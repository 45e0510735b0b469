#pragma once

#include "KavroTest.h"
#include "Windows.h"

#include "lesson/frmClassAct.h"
#include "lesson/frmInput1.h"

#include <QByteArray>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>

namespace kavro::test {

// A live lesson driven through its windows: the data folder is a temporary folder, the
// clock is the test clock, and the timers tick only when tick() says so.
class LessonFixture : public KavroTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts the identification into the class identification form, then runs its timer,
    // which offers Start once the five are there.
    static void fillIdentification(frmInput1& input, const QString& initials = QStringLiteral("AB"),
                                   const QString& school = QStringLiteral("7"),
                                   const QString& classNum = QStringLiteral("2"),
                                   const QString& observation = QStringLiteral("3"),
                                   const QString& students = QStringLiteral("25"));
    // Types the identification into the class identification form and presses Start.
    void startLesson(const QString& initials = QStringLiteral("AB"), const QString& school = QStringLiteral("7"),
                     const QString& classNum = QStringLiteral("2"), const QString& observation = QStringLiteral("3"),
                     const QString& students = QStringLiteral("25"));

    frmClassAct& screen() { return *gClassAct; }

    // Moves the clock on in steps of 100 ms, running each timer of the class activity
    // screen at its own interval, as the event loop would.
    void tick(double seconds);
    // Sets the clock to a time of day of the test's day.
    void at(int hour, int minute, int second = 0);

    // Keys into the focused control, as the observer types them.
    void typeInto(QWidget* control, const QString& text);
    void key(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void focus(QWidget* control);
    void activate(QWidget* window);

    // The first description of the lesson, typed into the description box.
    void describe(const QString& text);
    void choose(int activity); // clicks the activity's option
    // Clicks a button, which must be offered.
    void press(QPushButton* button);
    // Clicks a button, which must be offered, with the mouse.
    void mouseClick(QPushButton* button);
    // Scripts the off-task estimate dialog: the count typed, Enter, the corrected class
    // size typed when one is given, then Enter twice.
    void expectEstimate(const QString& offtask, const QString& students = QString());
    void expectSkippedEstimate();

    QString dataPath(const QString& relative) const;
    // The audit log as written so far, split at CR LF.
    QStringList bakLines() const;
    QByteArray bakBytes() const;

    QTemporaryDir dataFolder;
};

// The lines joined with CR LF, each ended by one.
QByteArray CrLf(const QStringList& lines);

} // namespace kavro::test
