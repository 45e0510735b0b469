/*
 * Lets forms attach key and focus handlers to Qt controls, and builds buttons, option and check
 * arrays, timers and text helpers on the same event rules. Handlers live in a hidden child object
 * of the control whose event filter sees events before the control does. A key goes through
 * DeliverKey, which runs the key-down handlers, then the key-press handlers, and reports whether
 * the control may still have it. Focus handlers can hand the focus back with RefuseFocusLoss.
 * File-level flags carry the state of the key or refusal in progress, so the code relies on events
 * being handled one inside another on a single thread.
 */
#include "Controls.h"

#include "Form.h"
#include "KeyDelivery.h"
#include "Prompt.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <QShortcutEvent>
#include <QTextEdit>

namespace kavro {

namespace {

// One filter per control holds all its handlers.
class ControlHooks : public QObject {
public:
    // The control is the parent, so the hooks and the handlers they hold are destroyed with it.
    explicit ControlHooks(QWidget* control)
        : QObject(control)
    {
        control->installEventFilter(this);
    }

    static ControlHooks* find(QWidget* control)
    {
        // dynamic_cast is used because this class has no Q_OBJECT macro, which qobject_cast would
        // need.
        for (QObject* child : control->children()) {
            if (auto* hooks = dynamic_cast<ControlHooks*>(child))
                return hooks;
        }
        return nullptr;
    }

    static ControlHooks* of(QWidget* control)
    {
        if (ControlHooks* hooks = find(control))
            return hooks;
        return new ControlHooks(control);
    }

    // Handlers run in the order they were attached. For keys, the first one that sets the value to
    // 0 ends the run, and later ones are not called.
    QVector<KeyDownHandler> keyDown;
    QVector<KeyPressHandler> keyPress;
    QVector<FocusHandler> gotFocus;
    QVector<FocusHandler> lostFocus;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // A replayed key, or one already marked as delivered, goes straight to the control,
            // otherwise its handlers would run twice. During a replay the mark is not looked at
            // and so stays in place.
            if (detail::IsReplaying() || detail::TakeDelivered(key))
                return false;
            return detail::DeliverKey(static_cast<QWidget*>(watched), key, nullptr);
        }
        case QEvent::FocusIn: {
            if (detail::FormsBeingDestroyed() || ProgramEnded() || RefusingFocusLoss())
                break;
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            for (const auto& h : gotFocus)
                h(reason);
            break;
        }
        case QEvent::FocusOut: {
            // Windows closing as the program ends move the focus about; nothing may be
            // checked or logged then.
            if (detail::FormsBeingDestroyed() || ProgramEnded() || RefusingFocusLoss())
                break;
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // The refusing flag is already reset when the handlers return, so a change in this
            // count is what shows that one of them refused.
            const int refusals = detail::FocusRefusals();
            for (const auto& h : lostFocus)
                h(reason);
            // A handler refused the loss and the control has the focus again.
            return detail::FocusRefusals() != refusals && QApplication::focusWidget() == watched;
        }
        default:
            break;
        }
        return false;
    }
};

// Returns 0 when the key has no character for the key-press handlers, which then do not run: arrow
// keys, control characters other than the three named here, and characters from code 256 up.
int asciiOf(const QKeyEvent* key)
{
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    const QString text = key->text();
    if (text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() < 256)
        return text[0].unicode();
    return 0;
}

const QKeyEvent* g_delivered = nullptr;
bool g_replaying = false;
bool g_repeatedKey = false;

// An access key reaches its button as a shortcut event, which does not say whether the key
// was repeated; the key event before it, sent to the focused control first, does.
class KeyRepeatWatch final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
            g_repeatedKey = static_cast<QKeyEvent*>(event)->isAutoRepeat();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

bool IsRepeatedKey()
{
    return g_repeatedKey;
}

void detail::MarkDelivered(const QKeyEvent* key, QWidget* control)
{
    // Only a control with handlers has a filter that will look for the mark and clear it.
    g_delivered = ControlHooks::find(control) ? key : nullptr;
}

bool detail::TakeDelivered(const QKeyEvent* key)
{
    // The pointer is only compared, not followed. The mark is cleared even on a mismatch, because
    // a later event may be created at the same address and would be taken for the delivered one.
    const bool delivered = key == g_delivered;
    g_delivered = nullptr;
    return delivered;
}

bool detail::IsReplaying()
{
    return g_replaying;
}

// Returns true when the key is used up and must not reach the control. The form, if given, sees
// each stage before the control's handlers. In frmOfftask, Down in Text1 sets the code to 0 and
// ends here, while Enter keeps its code after moving the focus, goes on as character 13 and is
// swallowed by Text1's key-press handler, not Text3's.
bool detail::DeliverKey(QWidget* control, QKeyEvent* key, Form* preview)
{
    // Tab moves the focus before any handler sees it, as on the original.
    if (g_replaying || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        return false;
    ControlHooks* hooks = ControlHooks::find(control);
    if (!preview && !hooks)
        return false;
    // The previewing form's filter may see the key before the watch does.
    const QScopedValueRollback<bool> repeated(g_repeatedKey, key->isAutoRepeat());

    // Only 0 has an effect on the key itself. Another value is seen by the handlers that follow,
    // but the character below is still taken from the original event.
    int code = key->key();
    if (preview) {
        preview->Form_KeyDown(code, key->modifiers());
        if (code == 0)
            return true;
    }
    if (hooks) {
        for (const auto& h : hooks->keyDown) {
            h(code, key->modifiers());
            if (code == 0)
                return true;
        }
    }
    const int ascii = asciiOf(key);
    if (ascii == 0)
        return false;
    // Handlers share this value, so each sees the change made by the one before. If 'a' (97) ends
    // as 65, the control receives "A" in place of the original key.
    int changed = ascii;
    if (preview) {
        preview->Form_KeyPress(changed);
        if (changed == 0)
            return true;
    }
    if (hooks) {
        for (const auto& h : hooks->keyPress) {
            h(changed);
            if (changed == 0)
                return true;
        }
    }
    if (changed == ascii)
        return false;
    // A handler asked for another character: deliver that one instead.
    QKeyEvent replacement(QEvent::KeyPress, key->key(), key->modifiers(), QString(QChar(changed)));
    // sendEvent returns after the control has handled the replacement, so the flag covers that
    // event and the filters let it pass without running the handlers again.
    g_replaying = true;
    QCoreApplication::sendEvent(control, &replacement);
    g_replaying = false;
    return true;
}

void OnKeyDown(QWidget* control, KeyDownHandler handler)
{
    ControlHooks::of(control)->keyDown.append(std::move(handler));
}

void OnKeyPress(QWidget* control, KeyPressHandler handler)
{
    ControlHooks::of(control)->keyPress.append(std::move(handler));
}

void OnGotFocus(QWidget* control, std::function<void()> handler)
{
    // Wrapped to ignore the reason, so both kinds of handler share one list and keep their order.
    OnGotFocus(control, FocusHandler([h = std::move(handler)](Qt::FocusReason) { h(); }));
}

void OnGotFocus(QWidget* control, FocusHandler handler)
{
    ControlHooks::of(control)->gotFocus.append(std::move(handler));
}

void OnLostFocus(QWidget* control, std::function<void()> handler)
{
    OnLostFocus(control, FocusHandler([h = std::move(handler)](Qt::FocusReason) { h(); }));
}

void OnLostFocus(QWidget* control, FocusHandler handler)
{
    ControlHooks::of(control)->lostFocus.append(std::move(handler));
}

bool IsWindowChange(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

namespace {
bool g_refusing = false;
// Only grows; callers compare two readings.
int g_refusals = 0;
} // namespace

int detail::FocusRefusals()
{
    return g_refusals;
}

bool RefuseFocusLoss(QWidget* control)
{
    // Counted before the focus moves, so the focus-out filter that called the handler notices the
    // refusal even if the control fails to get the focus back.
    ++g_refusals;
    // The earlier value is restored rather than false, so a nested refusal does not end the outer
    // one too soon.
    const bool outer = g_refusing;
    g_refusing = true;
    control->setFocus(Qt::OtherFocusReason);
    g_refusing = outer;
    return control->hasFocus();
}

bool RefusingFocusLoss()
{
    return g_refusing;
}

bool IsStrayAccessKey(int keyCode, Qt::KeyboardModifiers modifiers)
{
    // The range holds the Latin-1 character keys. Function and arrow keys have far higher codes,
    // so Alt+F4 or Alt+Left is not taken for a stray letter.
    return (modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier) && keyCode >= Qt::Key_Space
        && keyCode <= Qt::Key_ydiaeresis;
}

void SendTab(bool backward)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    QKeyEvent press(QEvent::KeyPress, backward ? Qt::Key_Backtab : Qt::Key_Tab,
                    backward ? Qt::ShiftModifier : Qt::NoModifier);
    // Sent, not posted: the focus has moved on return, unless a lost-focus handler refused, so two
    // calls go two steps. DeliverKey ignores Tab, so a key-down handler can call this without
    // being entered again.
    QCoreApplication::sendEvent(focus, &press);
}

EntryValidator::EntryValidator(std::function<bool(const QString&)> accepts, QObject* parent)
    : QValidator(parent)
    , m_accepts(std::move(accepts))
{
}

QValidator::State EntryValidator::validate(QString& input, int& pos) const
{
    // Invalid makes a line edit reject the change, where Intermediate would let it in. The test
    // must therefore accept half-typed texts: one demanding at least 10 would refuse the first
    // digit of 12.
    Q_UNUSED(pos)
    return m_accepts(input) ? Acceptable : Invalid;
}

CommandButton::CommandButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
{
    // In a dialog, an auto-default button would be clicked by Enter pressed in a text box.
    setAutoDefault(false);
    detail::InstallApplicationFilterOnce<KeyRepeatWatch>();
}

bool CommandButton::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
        // A repeat is consumed without a click. With Qt::TabFocus, as in frmOfftask, the fresh
        // press clicks but leaves the focus where it was, so the box's lost-focus check does not
        // run first.
        if (IsRepeatedKey())
            return true;
        // At once, not after the pressed look Qt shows first: the original acts on the key.
        if (focusPolicy() & Qt::ClickFocus)
            setFocus(Qt::ShortcutFocusReason);
        // The control left may have hidden or disabled the button, as it could before a click.
        if (isVisible() && isEnabled())
            click();
        return true;
    }
    return QPushButton::event(event);
}

void CommandButton::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        // Repeats are accepted too, otherwise a held Enter would travel on to the parent widget.
        event->accept();
        if (!event->isAutoRepeat())
            click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

OptionArray::OptionArray(QObject* parent)
    : QObject(parent)
{
}

QRadioButton* OptionArray::add(QRadioButton* button)
{
    // The handlers capture this index, so it must stay the button's position: buttons are only
    // appended.
    const int index = int(m_buttons.size());
    m_buttons.append(button);
    // Exclusivity belongs to the array, not to the parent widget, so an array may be laid
    // out across several containers and can be left with nothing selected.
    button->setAutoExclusive(false);
    connect(button, &QRadioButton::toggled, this, [this, index](bool on) { buttonToggled(index, on); });
    // Without auto-exclusivity, clicking the selected button switches it off, and this handler
    // puts it back. Signals are blocked so that this does not raise onClick again.
    connect(button, &QRadioButton::clicked, this, [this, button](bool checked) {
        // A click on the selected button leaves it selected. A button that the click's own
        // handler deselected again, by selecting another, stays so: one is selected.
        if (!checked && selected() < 0) {
            const QSignalBlocker block(button);
            button->setChecked(true);
        }
    });
    return button;
}

bool OptionArray::value(int index) const
{
    return m_buttons[index]->isChecked();
}

void OptionArray::setValue(int index, bool on)
{
    // Raises onClick only when the button goes from off to on; setting a selected button again
    // raises nothing.
    m_buttons[index]->setChecked(on);
}

int OptionArray::selected() const
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i]->isChecked())
            return i;
    }
    return -1;
}

void OptionArray::clear()
{
    for (QRadioButton* b : m_buttons) {
        const QSignalBlocker block(b);
        b->setChecked(false);
    }
}

void OptionArray::setEnabled(bool on)
{
    for (QRadioButton* b : m_buttons)
        b->setEnabled(on);
}

void OptionArray::buttonToggled(int index, bool on)
{
    if (!on)
        return;
    // The others go off before onClick runs, so selected() already gives the new index there. The
    // handler may select another button: if onClick(0) selects 2, onClick(2) runs inside it and 2
    // stays selected.
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (i != index && m_buttons[i]->isChecked()) {
            const QSignalBlocker block(m_buttons[i]);
            m_buttons[i]->setChecked(false);
        }
    }
    if (onClick)
        onClick(index);
}

CheckArray::CheckArray(QObject* parent)
    : QObject(parent)
{
}

QCheckBox* CheckArray::add(QCheckBox* box)
{
    const int index = int(m_boxes.size());
    m_boxes.append(box);
    // stateChanged also reports a step between checked and grayed, which toggled would miss.
    connect(box, &QCheckBox::stateChanged, this, [this, index](int) {
        if (onClick)
            onClick(index);
    });
    return box;
}

namespace {
bool g_automaticTimers = true;
}

FormTimer::FormTimer(QObject* parent, int intervalMs, std::function<void()> onTick)
    : QObject(parent)
    , m_onTick(std::move(onTick))
{
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_onTick)
            m_onTick();
    });
}

void FormTimer::setEnabled(bool on)
{
    m_enabled = on;
    sync();
}

void FormTimer::setInterval(int ms)
{
    m_timer.setInterval(ms);
    sync();
}

void FormTimer::sync()
{
    // An interval of 0 keeps the timer stopped, since a QTimer would then fire on every pass of
    // the event loop. The enabled state is kept, so a later positive interval starts it. A running
    // timer is not started again, which would reset its countdown.
    if (m_enabled && g_automaticTimers && m_timer.interval() > 0) {
        if (!m_timer.isActive())
            m_timer.start();
    } else {
        m_timer.stop();
    }
}

void FormTimer::setAutomatic(bool on)
{
    // Timers read this flag in sync(), so one already running follows it at its next setEnabled or
    // setInterval.
    g_automaticTimers = on;
}

bool FormTimer::automatic()
{
    return g_automaticTimers;
}

namespace {

QString documentText(const QTextDocument& document)
{
    QString text = document.toRawText();
    // Each separator is replaced by exactly one character, so length and positions stay those of
    // the raw text.
    for (QChar& c : text) {
        switch (c.unicode()) {
        case 0xfdd0: // the beginning and end of a frame
        case 0xfdd1:
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            c = u'\n';
            break;
        default:
            break;
        }
    }
    return text;
}

} // namespace

QString BoxText(const QTextEdit& box)
{
    return documentText(*box.document());
}

QString BoxText(const QPlainTextEdit& box)
{
    return documentText(*box.document());
}

} // namespace kavro
