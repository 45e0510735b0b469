#pragma once

#include <QApplication>
#include <QPointer>

class QKeyEvent;
class QWidget;

namespace kavro {

class Form;

namespace detail {

// Runs a key through the handlers in the original's order: the previewing form's KeyDown,
// the control's KeyDown, the form's KeyPress, the control's KeyPress. Returns true when a
// handler swallowed the key (or replaced its character, delivering the new one itself).
bool DeliverKey(QWidget* control, QKeyEvent* key, Form* preview);

// A previewing form delivers a key before the control's own filter sees it; the mark
// keeps that filter from running the control's handlers a second time.
void MarkDelivered(const QKeyEvent* key, QWidget* control);
bool TakeDelivered(const QKeyEvent* key);
bool IsReplaying();

// While Forms::destroyAll() tears the windows down, focus changes run no handlers.
bool FormsBeingDestroyed();

// How many times a lost-focus handler has refused to let its control go; a focus-out
// notice after which the count moved was refused.
int FocusRefusals();

// One filter of the kind for the whole application, installed by the first control or
// window that needs it (none before the application exists).
template <typename Filter>
void InstallApplicationFilterOnce()
{
    static QPointer<Filter> filter;
    if (filter || !qApp)
        return;
    filter = new Filter;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

} // namespace detail
} // namespace kavro
