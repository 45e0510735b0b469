/*
 * Sends key events to Qt widgets and measures their captions, with gtest checks on the conditions
 * each step relies on. Keys go by QApplication's active window and focus widget, so a window has
 * to be made active with ActivateWindow before keys are typed into it. PressAccessKey takes the
 * letter from AccessKeyOf, rules out other controls that claim it, then hands it to TypeAccessKey.
 * ClippedCaptions needs a visible window but not an active one.
 */
#include "Windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace kavro::test {

void ActivateWindow(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << window->objectName().toStdString();
}

QChar AccessKeyOf(const QString& caption)
{
    // Stepping by two passes over a "&&" pair as a whole. In "Save && &Exit" the search stops at
    // 5, sees the pair, resumes at 7, finds the "&" at 8 and returns "E". A lone "&" at the very
    // end has no letter after it and ends the loop.
    for (qsizetype at = caption.indexOf(u'&'); at >= 0 && at + 1 < caption.size(); at = caption.indexOf(u'&', at + 2)) {
        if (caption[at + 1] != u'&')
            return caption[at + 1].toUpper();
    }
    return {};
}

void TypeAccessKey(QChar letter)
{
    QWidget* active = QApplication::activeWindow();
    ASSERT_TRUE(active) << "no active window to take the key";
    QWidget* focused = QApplication::focusWidget();
    // The focus widget counts only if it lies in the active window; otherwise the window itself
    // takes the key.
    QWidget* target = focused && focused->window() == active ? focused : active;
    QTest::keyClick(target, Qt::Key(letter.toUpper().unicode()), Qt::AltModifier);
}

void HoldKey(Qt::Key key, Qt::KeyboardModifiers modifiers, int repeats)
{
    const char ascii = QTest::keyToAscii(key);
    const QString text = ascii ? QString(QChar::fromLatin1(ascii)) : QString();
    // Looked up afresh for each event, because a key may move the focus or close the window.
    auto target = [] {
        QWidget* focused = QApplication::focusWidget();
        return focused ? focused : QApplication::activeWindow();
    };
    ASSERT_TRUE(target()) << "no window to take the key";
    QTest::simulateEvent(target(), true, key, modifiers, text, false);
    // With `repeats` 2 the events are press, two auto-repeat presses, release. The loop stops
    // early once no window is left to take a key.
    for (int i = 0; i < repeats && target(); ++i)
        QTest::simulateEvent(target(), true, key, modifiers, text, true);
    if (target())
        QTest::simulateEvent(target(), false, key, modifiers, text, false);
}

void TypeCharacters(QWidget* control, const QString& text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A failed ASSERT returns from this function before the key is sent, but the calling test runs on.
void PressAccessKey(QPushButton* button)
{
    const std::string name = button->objectName().toStdString();
    ASSERT_TRUE(button->isVisible()) << name << " is not shown";
    ASSERT_TRUE(button->isEnabled()) << name << " is not enabled";
    const QChar letter = AccessKeyOf(button->text());
    // Has to precede the search for shared keys: a null letter would equal that of every caption
    // without an access key.
    ASSERT_FALSE(letter.isNull()) << name << " (" << button->text().toStdString() << ") has no access key";
    ASSERT_EQ(QApplication::activeWindow(), button->window())
        << name << ": its window is not the active one, so it takes no keys";
    // Hidden and disabled controls take no access keys, so they share none.
    auto shares = [&](const QWidget* other, const QString& caption) {
        return other != button && other->window() == button->window() && other->isVisible() && other->isEnabled() &&
               AccessKeyOf(caption) == letter;
    };
    for (const QAbstractButton* other : button->window()->findChildren<QAbstractButton*>())
        ASSERT_FALSE(shares(other, other->text()))
            << name << " shares its access key with " << other->objectName().toStdString();
    // A label claims an access key only through its buddy, so one without a buddy is no rival.
    for (const QLabel* label : button->window()->findChildren<QLabel*>())
        ASSERT_FALSE(label->buddy() && shares(label, label->text()))
            << name << " shares its access key with the label " << label->objectName().toStdString();
    TypeAccessKey(letter);
}

namespace {

// The second test leaves out controls of child dialogs, which findChildren also returns.
bool Shown(const QWidget* w, const QWidget* window)
{
    return w->isVisibleTo(window) && w->window() == window;
}

// The caption as drawn: without the "&" of its access key.
QString Drawn(QString caption)
{
    // The pairs are set aside first, so that removing single "&"s leaves them alone: "A && &B"
    // ends as "A & B".
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(u'&');
    caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return caption;
}

} // namespace

QStringList ClippedCaptions(const QWidget* window)
{
    QStringList clipped;
    // An entry instead of an empty list, which would read as "all captions fit".
    if (!window->isVisible())
        return {window->objectName() + QStringLiteral(" is not shown, so not laid out")};
    // Layouts settle when the event loop runs, a nested one after its parent's.
    for (int depth = 0; depth < 8; ++depth)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const auto note = [&clipped](const QWidget* w, const QString& text) {
        clipped << w->objectName() + QStringLiteral(": \"") + text + u'"';
    };
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        const QString text = label->text();
        // The markup of rich text would be measured as if it were drawn, so such labels are left
        // out.
        if (!Shown(label, window) || text.isEmpty() || Qt::mightBeRichText(text))
            continue;
        const QRect room = label->contentsRect();
        // A wrapped label can outgrow only its height at the width it has; an unwrapped one is
        // checked for width alone.
        const bool fits = label->wordWrap()
                              ? label->heightForWidth(label->width()) <= label->height()
                              : label->fontMetrics().horizontalAdvance(Drawn(text)) <= room.width();
        if (!fits)
            note(label, text);
    }
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!Shown(button, window) || button->text().isEmpty())
            continue;
        int needed = 0;
        if (qobject_cast<const QPushButton*>(button)) {
            // The caption between the button's frame and margins; a push button's size hint
            // asks for more than that, a least width for the look of a row of buttons.
            const QStyle* style = button->style();
            // A caption of 60 pixels with a margin of 6 and a frame of 2 needs 60 + 6 + 2 * 2 =
            // 70; a button 70 wide passes, one of 69 is noted.
            needed = button->fontMetrics().horizontalAdvance(Drawn(button->text())) +
                     style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                     2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        } else {
            // An option or a check box measures its mark, spacing and caption.
            needed = button->sizeHint().width();
        }
        if (needed > button->width())
            note(button, button->text());
    }
    return clipped;
}

} // namespace kavro::test
