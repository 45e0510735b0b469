#pragma once

#include "LessonFixture.h"

#include "questions/frmEnterQA.h"

#include <QString>

namespace kavro::test {

// A live lesson in which the observer records questions on the live question form.
class LiveFormFixture : public LessonFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A lesson started, described, and Question/Answer chosen; the form is active.
    frmEnterQA& startQuestions(const QString& description = QStringLiteral("Questions"));
    // Chooses Question/Answer on the class activity screen and takes the form it opens.
    frmEnterQA& chooseQuestions();
    frmEnterQA& form();
    bool formLoaded() const;

    // Keys into whatever has the focus, as the observer types.
    void type(const QString& text);
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void enter() { press(Qt::Key_Return); }
    void ctrlN() { press(Qt::Key_N, Qt::ControlModifier); }
    // An access key (Alt and the letter).
    void alt(char letter);
    using LessonFixture::press;

    // 0 for the question box, 1 to 9 for a code box, -1 for anything else.
    int focusedBox();
    // The visible code boxes, as digits.
    QString shownBoxes();
    // One whole question typed in order: the text, Enter, then each letter (or name)
    // followed by Enter, an empty item just Enter.
    void enterQuestion(const QString& text, const QStringList& items);

    // The class activity screen's timers and the form's own, as the event loop runs them.
    void tickAll(double seconds);

    // The audit log's bytes from `from` on.
    QByteArray bakSince(qsizetype from) const { return bakBytes().mid(from); }
};

} // namespace kavro::test
