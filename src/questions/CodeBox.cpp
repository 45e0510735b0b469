#include "CodeBox.h"

#include "platform/OneLine.h"

namespace kavro {

CodeBox::CodeBox(Kind kind, QWidget* parent)
    : QLineEdit(parent)
    , m_kind(kind)
{
    if (kind == Kind::Letter)
        setMaxLength(1);
    else
        setValidator(new OneLineValidator(this));
}

void CodeBox::focusInEvent(QFocusEvent* event)
{
    // After the box's own handling, which selects the text only for some ways in.
    QLineEdit::focusInEvent(event);
    if (m_kind == Kind::Letter) {
        selectAll();
    } else {
        deselect();
        end(false);
    }
}

} // namespace kavro
