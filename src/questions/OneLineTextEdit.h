#pragma once

#include <QPlainTextEdit>
#include <QString>

namespace kavro {

// Each run of CR, LF, tab (and the editors' own line and paragraph separators) becomes
// one blank, so that a text stays on one line of the files it is written to.
QString CollapseLineBreaks(const QString& text);

// A wrapping text box that holds one line of any length: text pasted or dropped into it
// loses its line breaks and tabs, and Tab moves the focus instead of going into the text.
// The form swallows the Enter key itself.
class OneLineTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit OneLineTextEdit(QWidget* parent = nullptr);

protected:
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace kavro
