#include "TitleBar.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <QtGui/qtguiglobal.h>

#if defined(KAVRO_HAVE_XCB) && QT_CONFIG(xcb)
#define KAVRO_WRITES_X11_HINTS 1
#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace kavro {

namespace {

bool hasTitleBar(Qt::WindowFlags flags)
{
    switch (flags & Qt::WindowType_Mask) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool:
        break;
    default:
        return false;
    }
    if (flags & (Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint))
        return false;
    // A customised title bar without its title has none at all.
    return !(flags & Qt::CustomizeWindowHint) || (flags & Qt::WindowTitleHint);
}

Qt::WindowStates refusedStates(const QWidget* window)
{
    Qt::WindowStates refused;
    if (!(window->windowFlags() & Qt::WindowMinimizeButtonHint))
        refused |= Qt::WindowMinimized;
    if (!(window->windowFlags() & Qt::WindowMaximizeButtonHint))
        refused |= Qt::WindowMaximized;
    return refused;
}

void bringBack(QWidget* window)
{
    if (!window->isVisible())
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

// The state the window manager gave `window` is taken back where the program does not
// offer it.
void keepOfferedState(QWidget* window)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (window->isMinimized() && modal && modal != window && modal->isVisible()) {
        // Minimised while a question or a dialog waits (and the question with it, as some
        // window managers do): the question must stay in sight, and so must what it is
        // about, whether or not the window manager knows the two belong together (the
        // program's own dialogs have no owner window, and a question asked between two
        // windows may have none).
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        bringBack(modal);
        return;
    }
    const Qt::WindowStates refused = window->windowState() & refusedStates(window);
    if (!refused)
        return;
    window->setWindowState(window->windowState() & ~refused);
    bringBack(window);
}

#ifdef KAVRO_WRITES_X11_HINTS
xcb_atom_t motifHintsAtom(xcb_connection_t* connection)
{
    static xcb_atom_t atom = XCB_ATOM_NONE;
    if (atom == XCB_ATOM_NONE) {
        static const char name[] = "_MOTIF_WM_HINTS";
        const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, sizeof name - 1, name);
        if (xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr)) {
            atom = reply->atom;
            std::free(reply);
        }
    }
    return atom;
}

void writeHints(QWidget* window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const std::optional<MotifWmHints> hints = MotifHintsOf(window);
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!hints || !connection)
        return;
    const xcb_atom_t atom = motifHintsAtom(connection);
    if (atom == XCB_ATOM_NONE)
        return;
    const quint32 fields[5] = {hints->flags, hints->functions, hints->decorations, quint32(hints->inputMode),
                               hints->status};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom, atom, 32, 5, fields);
    xcb_flush(connection);
}
#else
void writeHints(QWidget*) {}
#endif

class TitleBarKeeper final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow())
            return false;
        switch (event->type()) {
        case QEvent::Show:
            // Qt has written its own hints by now (as the window was made, or its flags
            // changed); the window manager reads these as it maps the window.
            if (!event->spontaneous())
                writeHints(window);
            break;
        case QEvent::WindowStateChange:
            keepOfferedState(window);
            break;
        default:
            break;
        }
        return false;
    }
};

TitleBarKeeper* keeper()
{
    static QPointer<TitleBarKeeper> keeper;
    if (!keeper) {
        keeper = new TitleBarKeeper;
        keeper->setParent(qApp);
    }
    return keeper;
}

} // namespace

std::optional<MotifWmHints> MotifHintsOf(const QWidget* window)
{
    const Qt::WindowFlags f = window->windowFlags();
    if (!hasTitleBar(f))
        return std::nullopt;
    const bool resizable =
        !(f & Qt::MSWindowsFixedSizeDialogHint) && window->minimumSize() != window->maximumSize();
    MotifWmHints hints;
    hints.flags = MotifWmHints::HasFunctions | MotifWmHints::HasDecorations;
    hints.functions = MotifWmHints::MoveFunction;
    hints.decorations = MotifWmHints::Border | MotifWmHints::Title;
    if (resizable) {
        hints.functions |= MotifWmHints::ResizeFunction;
        hints.decorations |= MotifWmHints::ResizeHandles;
    }
    if (f & Qt::WindowSystemMenuHint)
        hints.decorations |= MotifWmHints::WindowMenu;
    if (f & Qt::WindowMinimizeButtonHint) {
        hints.functions |= MotifWmHints::MinimiseFunction;
        hints.decorations |= MotifWmHints::MinimiseButton;
    }
    if (f & Qt::WindowMaximizeButtonHint) {
        hints.functions |= MotifWmHints::MaximiseFunction;
        hints.decorations |= MotifWmHints::MaximiseButton;
    }
    if (f & Qt::WindowCloseButtonHint)
        hints.functions |= MotifWmHints::CloseFunction;
    return hints;
}

void HoldToTitleBar(QWidget* window)
{
    window->installEventFilter(keeper());
}

} // namespace kavro
