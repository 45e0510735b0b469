/*
 * Keeps a plain text box to one line by rewriting pasted or dropped text before Qt inserts it;
 * typed characters do not pass through here.
 */
#include "OneLineTextEdit.h"

#include <QMimeData>

namespace kavro {

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == u'\t' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

} // namespace

QString CollapseLineBreaks(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool inRun = false;
    for (QChar c : text) {
        if (isLineBreak(c)) {
            // The first break of a run adds the blank and the rest add nothing: "a\r\n\tb" becomes
            // "a b". Blanks already in the text are kept.
            if (!inRun)
                out += u' ';
            inRun = true;
        } else {
            out += c;
            inRun = false;
        }
    }
    return out;
}

OneLineTextEdit::OneLineTextEdit(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void OneLineTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData oneLine;
    oneLine.setText(CollapseLineBreaks(source->text()));
    QPlainTextEdit::insertFromMimeData(&oneLine);
}

} // namespace kavro
