#pragma once

#include <QChar>
#include <QFlags>
#include <Qt>
#include <QString>
#include <QStringList>

class QPushButton;
class QWidget;

namespace kavro::test {

// Shows a window and makes it the active one, so that keys and focus work offscreen as
// on a desktop.
void ActivateWindow(QWidget* window);

// The letter after the "&" of a caption ("&&" is a plain "&"), upper case; a null
// character when the caption has none.
QChar AccessKeyOf(const QString& caption);

// Alt and the letter, typed into the control of the active window that has the focus
// (the window itself when none has), as the observer presses an access key.
void TypeAccessKey(QChar letter);

// A key held down as a person holds it: a fresh press into the control that has the focus,
// then `repeats` presses marked as the keyboard's auto-repeat, each into the control that
// has the focus by then, then the release.
void HoldKey(Qt::Key key, Qt::KeyboardModifiers modifiers, int repeats);

// Types each character of the text as a key press of its own into the control, also
// characters that no key names (a line or paragraph separator from an input method).
void TypeCharacters(QWidget* control, const QString& text);

// Presses a button, which must be shown and enabled in the active window, by its access
// key. A key that another button of the window shares moves the focus between them
// instead of pressing one, so such a button is a failure here: press it some other way.
void PressAccessKey(QPushButton* button);

} // namespace kavro::test

namespace kavro::test {

// Every shown caption of the window (labels, buttons, options, check boxes) in full:
// neither cut off at its control's edge nor wrapped past its control's height. The names
// of the controls whose text does not fit, with their texts; empty when all fit.
QStringList ClippedCaptions(const QWidget* window);

} // namespace kavro::test
