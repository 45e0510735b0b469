#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QValidator>

namespace kavro {

// Texts that are stored as one line of a file (questions, respondents, descriptions):
// each run of line ends and tabs becomes one blank.
QString OneLine(const QString& text);

// Keeps a one-line text box on one line whatever is typed or pasted into it.
class OneLineValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// A text box of several rows that wraps a one-line text: line ends and tabs typed
// (a line or paragraph separator from the keyboard or an input method), pasted or dropped
// become blanks, and Tab moves on to the next control. A text that the program puts in
// stays as it is.
class OneLineTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit OneLineTextEdit(QWidget* parent = nullptr);

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
};

} // namespace kavro
