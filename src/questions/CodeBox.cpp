#include "CodeBox.h"

#include "OneLineTextEdit.h"

#include <QValidator>

namespace kavro {

namespace {

// A validator may rewrite what is being entered: the line box takes the text with its
// breaks collapsed, the caret kept after what was typed or pasted.
class OneLineValidator final : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override
    {
        if (CollapseLineBreaks(input) != input) {
            pos = int(CollapseLineBreaks(input.left(pos)).size());
            input = CollapseLineBreaks(input);
        }
        return Acceptable;
    }
};

} // namespace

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
