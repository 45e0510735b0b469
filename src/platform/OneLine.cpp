/*
 * Keeps text on a single line by turning line ends and tabs into blanks. One function does the
 * replacing, and the validator and the text editor both apply it to what is typed, pasted or
 * committed by an input method. Input is repaired, not refused.
 */
#include "OneLine.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

#include <algorithm>

namespace kavro {

namespace {

bool breaksLine(QChar c)
{
    return c == u'\r' || c == u'\n' || c == u'\t' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

} // namespace

// A whole run of breaking characters becomes one blank, so "a\r\n\tb" gives "a b". Blanks already
// in the text are not merged.
QString OneLine(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool inRun = false;
    for (QChar c : text) {
        if (breaksLine(c)) {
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

QValidator::State OneLineValidator::validate(QString& input, int& pos) const
{
    // Taken before input is overwritten: the cursor belongs after the cleaned form of what stood
    // before it. In "a\r\nb" position 3 becomes 2.
    const QString before = input.left(pos);
    const QString cleaned = OneLine(input);
    if (cleaned != input) {
        pos = int(OneLine(before).size());
        input = cleaned;
    }
    return Acceptable;
}

OneLineTextEdit::OneLineTextEdit(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// Qt calls this for both paste and drop; data without text inserts nothing.
void OneLineTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText())
        insertPlainText(OneLine(source->text()));
}

namespace {

bool hasLineBreak(const QString& text)
{
    return std::any_of(text.begin(), text.end(), breaksLine);
}

} // namespace

void OneLineTextEdit::keyPressEvent(QKeyEvent* event)
{
    // Enter and Tab are keys of their own (the forms take Enter, Tab moves on), and Ctrl with
    // a letter types nothing; any other key that types a line end types a blank instead.
    const int key = event->key();
    const bool ownKey = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab;
    // Shift and the keypad flag are ignored, but Ctrl together with Alt does not count as control,
    // because AltGr may arrive that way and type a character.
    const bool control = (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::ControlModifier;
    if (!ownKey && !control && !isReadOnly() && hasLineBreak(event->text())) {
        insertPlainText(OneLine(event->text()));
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void OneLineTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (!hasLineBreak(event->commitString())) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // The replacement range refers to text already in the editor, not to the commit string, so it
    // is passed on unchanged although the string may have become shorter.
    QInputMethodEvent cleaned(event->preeditString(), event->attributes());
    cleaned.setCommitString(OneLine(event->commitString()), event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&cleaned);
}

} // namespace kavro
