/*
 * Drives the live question form through the keyboard, sending keys to whichever widget has the
 * focus. The form is installed after the base set-up, and its hook is cleared before the base
 * tear-down. The fixture keeps no pointer to the form but looks it up among the loaded forms when
 * needed, so a test may close and reopen it.
 */
#include "LiveFormFixture.h"

#include "lesson/frmMatrices.h"
#include "platform/Form.h"
#include "record/SharedState.h"

#include <QApplication>
#include <QTest>

namespace kavro::test {

void LiveFormFixture::SetUp()
{
    LessonFixture::SetUp();
    InstallLiveQuestionForm();
}

void LiveFormFixture::TearDown()
{
    // The hook is static and would outlive this test, so it is cleared here.
    frmMatrices::showLiveQuestionForm = nullptr;
    LessonFixture::TearDown();
}

frmEnterQA& LiveFormFixture::chooseQuestions()
{
    choose(5);
    frmEnterQA* qa = Forms::loaded<frmEnterQA>();
    EXPECT_TRUE(qa);
    activate(qa);
    return *qa;
}

frmEnterQA& LiveFormFixture::startQuestions(const QString& description)
{
    startLesson();
    describe(description);
    return chooseQuestions();
}

frmEnterQA& LiveFormFixture::form()
{
    frmEnterQA* qa = Forms::loaded<frmEnterQA>();
    EXPECT_TRUE(qa);
    return *qa;
}

bool LiveFormFixture::formLoaded() const
{
    return Forms::loaded<frmEnterQA>() != nullptr;
}

void LiveFormFixture::type(const QString& text)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    QTest::keyClicks(focus, text);
}

void LiveFormFixture::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    QTest::keyClick(focus, key, modifiers);
}

void LiveFormFixture::alt(char letter)
{
    TypeAccessKey(QLatin1Char(letter));
}

int LiveFormFixture::focusedBox()
{
    QWidget* focus = QApplication::focusWidget();
    frmEnterQA& qa = form();
    if (focus == qa.txtQuestion)
        return 0;
    for (int k = 1; k <= 9; ++k)
        if (focus == qa.Text[k])
            return k;
    return -1;
}

QString LiveFormFixture::shownBoxes()
{
    QString digits;
    // isHidden tells a box's own state, whether or not its window is on screen.
    for (int k = 1; k <= 9; ++k)
        if (!form().Text[k]->isHidden())
            digits += QChar(u'0' + k);
    return digits;
}

void LiveFormFixture::enterQuestion(const QString& text, const QStringList& items)
{
    type(text);
    enter();
    // An empty item types nothing, so Enter alone closes that box; S, N, Al fills boxes 1, 2 and
    // 6.
    for (const QString& item : items) {
        type(item);
        enter();
    }
}

void LiveFormFixture::tickAll(double seconds)
{
    // Rounds to whole seconds: 2.6 gives 3 steps.
    const int steps = int(seconds + 0.5);
    for (int i = 0; i < steps; ++i) {
        tick(1);
        if (frmEnterQA* qa = Forms::loaded<frmEnterQA>())
            qa->Timer4_Timer();
    }
}

} // namespace kavro::test
