#pragma once

#include <Qt>

namespace kavro {

// An Alt+letter (or digit, or sign) that reaches a control was no access key at that
// moment: its command is disabled or hidden, or no command has that letter. Qt's text
// boxes would type the letter, and in a code box that silently recodes the question
// (Alt+S in the source box makes it a student's). Such keys type nothing on these forms;
// Ctrl+Alt is left alone, as some keyboards type characters with it.
inline bool IsStrayAccessKey(int keyCode, Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier) && keyCode >= Qt::Key_Space
        && keyCode <= Qt::Key_ydiaeresis;
}

} // namespace kavro
