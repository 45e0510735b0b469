#pragma once

#include <QLineEdit>

namespace kavro {

// A code box of the live question form. A one-letter box selects its letter when it gets
// the focus, however it gets it, so that a typed letter replaces the one shown; the
// free-text box puts the caret after its text instead and keeps to one line: each run of
// line breaks and tabs typed or pasted into it becomes one blank.
class CodeBox : public QLineEdit {
    Q_OBJECT

public:
    enum class Kind { Letter, FreeText };
    CodeBox(Kind kind, QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    Kind m_kind;
};

} // namespace kavro
