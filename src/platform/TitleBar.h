#pragma once

#include <QtGlobal>

#include <optional>

class QWidget;

namespace kavro {

// The hints through which an X11 window manager learns which decorations and functions a
// window has (the _MOTIF_WM_HINTS property): its five fields, in the order it holds them.
struct MotifWmHints {
    enum : quint32 {
        HasFunctions = 1u << 0,
        HasDecorations = 1u << 1,

        ResizeFunction = 1u << 1,
        MoveFunction = 1u << 2,
        MinimiseFunction = 1u << 3,
        MaximiseFunction = 1u << 4,
        CloseFunction = 1u << 5,

        Border = 1u << 1,
        ResizeHandles = 1u << 2,
        Title = 1u << 3,
        WindowMenu = 1u << 4,
        MinimiseButton = 1u << 5,
        MaximiseButton = 1u << 6,
    };

    quint32 flags = 0;
    quint32 functions = 0;
    quint32 decorations = 0;
    qint32 inputMode = 0;
    quint32 status = 0;

    bool operator==(const MotifWmHints&) const = default;
};

// What the title bar of `window` has, as the hints say it: a border and a title; the window
// menu, the minimise and the maximise button only where its flags give them; resize
// handles only where its size is not fixed. The functions match: moving always, resizing,
// minimising, maximising and closing where the window offers them. Nothing for a window
// without a title bar (a popup, a frameless window), whose hints stay Qt's.
std::optional<MotifWmHints> MotifHintsOf(const QWidget* window);

// Holds a top-level window of the program to what its title bar offers, whatever the window
// manager draws:
// - on X11 the window's hints are the ones above, written over Qt's own (which name no
//   decorations for a title bar without buttons) each time the window is shown;
// - a minimise or maximise that the window does not offer is undone at once;
// - while a modal window waits for an answer, neither it nor any other window of the
//   program stays minimised: a window manager that minimises a dialog's whole family (or
//   the window under the dialog, and the dialog with it) would otherwise leave the program
//   waiting on a question nobody sees, or nothing in sight once it is answered.
// Every form holds itself; the prompts of the running program are held as they open.
void HoldToTitleBar(QWidget* window);

} // namespace kavro
