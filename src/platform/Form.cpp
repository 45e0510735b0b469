#include "Form.h"

#include "Controls.h"
#include "KeyDelivery.h"
#include "Prompt.h"
#include "TitleBar.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QShowEvent>
#include <QTextEdit>

#include <utility>

namespace kavro {

namespace {

QSet<Form*>& allForms()
{
    static QSet<Form*> forms;
    return forms;
}

// Installed with the first window, before any form's key preview, so that a form still
// sees the key first; only keys that would be typed into a text box are dropped.
class StrayAccessKeyFilter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!IsStrayAccessKey(key->key(), key->modifiers()))
            return false;
        return qobject_cast<QLineEdit*>(watched) || qobject_cast<QTextEdit*>(watched)
            || qobject_cast<QPlainTextEdit*>(watched) || qobject_cast<QAbstractSpinBox*>(watched);
    }
};

bool g_destroying = false;

// Every form is known by a number of its own; the form that was the active window last, by
// its number (it may be gone since).
quint64 g_formsMade = 0;
quint64 g_lastActiveForm = 0;

// The forms in the order they were last active, the latest last: the form the observer was
// in last, also once it has hidden itself to make room for the window it opened; and when
// that one is gone (a dialog just answered), the one before it is where the observer is back.
std::vector<QPointer<Form>> g_activations;

Form* lastActivated()
{
    return g_activations.empty() ? nullptr : g_activations.back().data();
}

void noteActivation(Form* form)
{
    std::erase_if(g_activations, [form](const QPointer<Form>& f) { return !f || f == form; });
    g_activations.emplace_back(form);
}

// The window that is opening `window`: the active one, else the form last active.
const QWidget* openerOf(const QWidget* window)
{
    const QWidget* active = QApplication::activeWindow();
    if (active && active != window)
        return active;
    if (Form* last = lastActivated(); last && last != window && !last->isUnloaded())
        return last;
    return nullptr;
}

// The frame that the window manager puts around a window, as it is around `shown`;
// nothing before the first window is on the screen.
QMargins frameOf(const QWidget* shown)
{
    if (!shown)
        return {};
    const QRect outer = shown->frameGeometry();
    const QRect inner = shown->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// `outer` moved no further than it takes to lie wholly in `area`, the screen's available
// area. Right and bottom first: where the window is larger than the area, the left and top
// edges win.
QRect movedOnto(QRect outer, const QRect& area)
{
    if (outer.right() > area.right())
        outer.moveRight(area.right());
    if (outer.bottom() > area.bottom())
        outer.moveBottom(area.bottom());
    if (outer.left() < area.left())
        outer.moveLeft(area.left());
    if (outer.top() < area.top())
        outer.moveTop(area.top());
    return outer;
}

// Where a window opens: its outer rectangle (frame included) of `outerSize`, centred over
// the outer rectangle of the window that opened it (the middle of the area when none did).
QRect placeOver(const QRect& opener, const QSize& outerSize, const QRect& area)
{
    QRect outer(QPoint(), outerSize);
    outer.moveCenter(opener.isValid() ? opener.center() : area.center());
    return movedOnto(outer, area);
}

// Beside the window that opened it, level with its top: to its right where the screen has
// room, else to its left; where neither side has room, against the screen's edge on the
// side with more, which covers as little of the opener as a place on the screen can.
QRect placeBeside(const QRect& opener, const QSize& outerSize, const QRect& area)
{
    if (!opener.isValid())
        return placeOver(opener, outerSize, area);
    QRect outer(QPoint(), outerSize);
    outer.moveTop(opener.top());
    const int roomRight = area.right() - opener.right();
    const int roomLeft = opener.left() - area.left();
    if (roomRight >= outer.width())
        outer.moveLeft(opener.right() + 1);
    else if (roomLeft >= outer.width())
        outer.moveRight(opener.left() - 1);
    else if (roomRight >= roomLeft)
        outer.moveRight(area.right());
    else
        outer.moveLeft(area.left());
    return movedOnto(outer, area);
}

} // namespace

Form* Form::lastActive()
{
    for (auto f = g_activations.rbegin(); f != g_activations.rend(); ++f) {
        if (*f && !(*f)->isUnloaded() && (*f)->isVisible())
            return *f;
    }
    return nullptr;
}

Form::Form(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_number(++g_formsMade)
{
    detail::InstallApplicationFilterOnce<StrayAccessKeyFilter>();
    // The window manager may offer buttons that the window has not (openbox draws its own
    // whatever the hints say): what they do is undone at once.
    HoldToTitleBar(this);
    allForms().insert(this);
}

Form::~Form()
{
    // The controls' handlers belong to the derived form, which is gone by now: a control
    // that loses the focus as it is destroyed must not reach them.
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus)) {
        const bool outer = g_destroying;
        g_destroying = true;
        focus->clearFocus();
        g_destroying = outer;
    }
    allForms().remove(this);
    if (m_keyPreview && qApp)
        qApp->removeEventFilter(this);
}

void Form::Show()
{
    show();
    raise();
    activateWindow();
}

void Form::ShowModal()
{
    // Minimised, a modal window would leave the program waiting on a window nobody sees.
    if (windowFlags() & Qt::WindowMinMaxButtonsHint)
        setWindowFlags(windowFlags() & ~Qt::WindowMinMaxButtonsHint);
    kavro::ShowModal(this);
}

void Form::Hide()
{
    hide();
}

bool Form::unload()
{
    if (m_unloaded)
        return true;
    if (m_inUnload)
        return false;
    bool cancel = false;
    m_inUnload = true;
    Form_Unload(cancel);
    m_inUnload = false;
    if (cancel)
        return false;
    finishUnload();
    return true;
}

void Form::finishUnload()
{
    m_unloaded = true;
    hide();
    deleteLater();
}

void Form::setKeyPreview(bool on)
{
    if (on == m_keyPreview)
        return;
    m_keyPreview = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void Form::closeEvent(QCloseEvent* event)
{
    // The close box asks the form, like the original's unload event; a refused close
    // keeps the window.
    event->ignore();
    if (!m_unloaded)
        unload();
}

void Form::showEvent(QShowEvent* event)
{
    // Before the window is on the screen: placed now, the window manager takes the place.
    if (!event->spontaneous() && !m_placed) {
        m_placed = true;
        if (!testAttribute(Qt::WA_Moved)) {
            const QWidget* opener = openerOf(this);
            const QScreen* screen = opener ? opener->screen() : QGuiApplication::primaryScreen();
            if (screen) {
                const QMargins frame = frameOf(opener);
                const auto place = m_placement == Placement::BesideOpener ? placeBeside : placeOver;
                const QRect outer = place(opener ? opener->frameGeometry() : QRect(), size().grownBy(frame),
                                          screen->availableGeometry());
                // The place of the client area, which is what a window not yet on the
                // screen can be given. Its size is not the program's choice any more than
                // before: a window that follows its layout goes on doing so.
                const bool sized = testAttribute(Qt::WA_Resized);
                setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), size()));
                setAttribute(Qt::WA_Resized, sized);
            }
        }
    }
    QWidget::showEvent(event);
}

void Form::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous()) {
        m_shownSinceActive = true;
        emit hidden();
    }
}

void Form::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        noteActivation(this);
        // Only the forms count: another program, a message box or a popup in between leaves
        // the last active form as it was.
        const bool shown = std::exchange(m_shownSinceActive, false);
        const bool fromAnotherForm = g_lastActiveForm != 0 && g_lastActiveForm != m_number;
        g_lastActiveForm = m_number;
        if (shown || fromAnotherForm)
            Form_Activate();
    }
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !m_keyPreview)
        return QWidget::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only the first delivery of a key: Qt hands an unused key on to the parents as well.
    if (!widget || widget->window() != this || (QApplication::focusWidget() && widget != QApplication::focusWidget()))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (detail::IsReplaying())
        return false;
    if (detail::DeliverKey(widget, key, this))
        return true;
    detail::MarkDelivered(key, widget);
    return false;
}

std::unordered_map<std::type_index, QPointer<Form>>& Forms::instances()
{
    static std::unordered_map<std::type_index, QPointer<Form>> map;
    return map;
}

bool detail::FormsBeingDestroyed()
{
    return g_destroying;
}

void Forms::destroyAll()
{
    g_destroying = true;
    instances().clear();
    const auto forms = allForms();
    for (Form* f : forms) {
        f->m_unloaded = true;
        delete f;
    }
    allForms().clear();
    g_destroying = false;
}

} // namespace kavro
