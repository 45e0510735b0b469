#include "OneLine.h"

#include <QMimeData>

namespace kavro {

namespace {

bool breaksLine(QChar c)
{
    return c == u'\r' || c == u'\n' || c == u'\t' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

} // namespace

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

void OneLineTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText())
        insertPlainText(OneLine(source->text()));
}

} // namespace kavro
