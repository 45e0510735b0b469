#pragma once

#include <QCheckBox>
#include <QObject>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QValidator>
#include <QVector>

#include <functional>

class QTextEdit;

class QPlainTextEdit;
class QTextDocument;

namespace kavro {

// The event handlers of a control, in the original's terms: KeyDown sees the key code
// and may set it to 0 to keep the key from the control; KeyPress sees the character
// (Enter is 13) and may set it to 0 to swallow it or change it to another character.
using KeyDownHandler = std::function<void(int& keyCode, Qt::KeyboardModifiers modifiers)>;
using KeyPressHandler = std::function<void(int& keyAscii)>;
void OnKeyDown(QWidget* control, KeyDownHandler handler);
void OnKeyPress(QWidget* control, KeyPressHandler handler);
// Focus handlers that need to know why the focus moves take the reason.
using FocusHandler = std::function<void(Qt::FocusReason reason)>;
void OnGotFocus(QWidget* control, std::function<void()> handler);
void OnGotFocus(QWidget* control, FocusHandler handler);
void OnLostFocus(QWidget* control, std::function<void()> handler);
void OnLostFocus(QWidget* control, FocusHandler handler);

// The focus went to or came back from another window (a message box, a dialog, another
// program) or a popup: the control was not left within its window, and an entry in it
// is checked only when it is.
bool IsWindowChange(Qt::FocusReason reason);

// A lost-focus handler that refuses to let its control go gives the focus back with this.
// While the focus goes back no focus handler runs: the control that was taking the focus
// would lose it again at once, and when its own check refused it too, two refusing boxes
// would hand the focus to each other without end. The rest of the refused control's
// focus-out notice is kept from it, so it keeps its caret and selection. Returns whether
// the control has the focus again.
bool RefuseFocusLoss(QWidget* control);
// True while RefuseFocusLoss gives the focus back.
bool RefusingFocusLoss();

// An Alt+letter (or digit, or sign) that reaches a control was no access key at that
// moment: its command is disabled or hidden, or no command has that letter. Qt's text
// boxes would type the letter, which the original platform never did: in a code box that
// silently recodes a question, in a description it adds a letter nobody typed. Every
// window's text boxes therefore take no such key (a form's own key handling still sees it
// first). Ctrl+Alt is left alone, as some keyboards type characters with it.
bool IsStrayAccessKey(int keyCode, Qt::KeyboardModifiers modifiers);

// The key being handled is one the keyboard sends again and again while it is held down
// (auto-repeat), not a fresh press. A command that stores something acts on a fresh press
// only: a held-down key must not store a run of questions or press a button again and
// again. Command buttons (their Enter and their access key) and the key handlers of the
// forms and controls all go by this.
bool IsRepeatedKey();

// A simulated Tab (or Shift+Tab) key press at the control that has the focus: the focus
// moves along the tab order.
void SendTab(bool backward = false);

// The text of a multi-line box as it stands, line ends as "\n". Unlike
// QTextEdit::toPlainText it keeps no-break spaces: a box that stores its whole text at
// every keystroke would otherwise change those the text was filled with.
QString BoxText(const QTextEdit& box);
QString BoxText(const QPlainTextEdit& box);

// What a text box takes of what is typed, pasted or dropped into it: an entry that would
// leave a text the test refuses is refused, and the box keeps its text, selection and caret
// as they were before it, so that the next key acts on what the observer saw. A text that
// the program puts into the box is not checked.
class EntryValidator : public QValidator {
    Q_OBJECT
public:
    EntryValidator(std::function<bool(const QString& text)> accepts, QObject* parent);
    State validate(QString& input, int& pos) const override;

private:
    std::function<bool(const QString&)> m_accepts;
};

// A command button: Enter or Space on the focused button presses it, as on the original.
// Its access key presses it as a click does: the button takes the focus first (when a
// click would give it the focus), so the control that had it is left, and its checks and
// logs run, before the button acts. A key held down presses it once.
class CommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit CommandButton(const QString& caption, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// A control array of option buttons. Exactly one or none is selected; selecting one,
// by the user or by code, raises the array's click with its index. clear() selects none
// and raises nothing.
class OptionArray : public QObject {
    Q_OBJECT
public:
    explicit OptionArray(QObject* parent = nullptr);
    QRadioButton* add(QRadioButton* button);
    int count() const { return int(m_buttons.size()); }
    QRadioButton* operator[](int index) const { return m_buttons[index]; }
    bool value(int index) const;
    void setValue(int index, bool on);
    int selected() const; // -1 when none
    void clear();
    void setEnabled(bool on);
    std::function<void(int index)> onClick;

private:
    void buttonToggled(int index, bool on);
    QVector<QRadioButton*> m_buttons;
};

// A control array of check boxes; a change of any box, by the user or by code, raises
// the array's click with its index.
class CheckArray : public QObject {
    Q_OBJECT
public:
    explicit CheckArray(QObject* parent = nullptr);
    QCheckBox* add(QCheckBox* box);
    int count() const { return int(m_boxes.size()); }
    QCheckBox* operator[](int index) const { return m_boxes[index]; }
    // Not unchecked: a grayed box counts as checked.
    bool isChecked(int index) const { return m_boxes[index]->checkState() != Qt::Unchecked; }
    std::function<void(int index)> onClick;

private:
    QVector<QCheckBox*> m_boxes;
};

// A form's timer control: an interval and an enabled state, ticking the handler. Tests
// switch automatic ticking off and call the handlers themselves after moving the clock.
class FormTimer : public QObject {
    Q_OBJECT
public:
    FormTimer(QObject* parent, int intervalMs, std::function<void()> onTick);
    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    void setInterval(int ms);
    int interval() const { return m_timer.interval(); }

    static void setAutomatic(bool on);
    static bool automatic();

private:
    void sync();
    QTimer m_timer;
    bool m_enabled = false;
    std::function<void()> m_onTick;
};

} // namespace kavro
