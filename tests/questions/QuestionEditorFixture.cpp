/*
 * Supplies the steps the question editor tests are written in: filling colEpisodes, opening the
 * editor, working its controls by mouse and key, and reading back both the stored questions and
 * what is shown. Questions go in through addQuestion before openAs brings up the editor. The codes
 * are read back as the same eight letters that addQuestion takes, so input, stored state and
 * selected buttons can be compared as plain strings. Controls are looked up in the currently
 * loaded editor, so one must be open.
 */
#include "QuestionEditorFixture.h"

#include "Windows.h"

#include "platform/Form.h"

#include <QApplication>
#include <QList>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace kavro::test {

void QuestionEditorFixture::SetUp()
{
    LessonFixture::SetUp();
    InstallClassActQuestionEditor();
}

QuestionRef QuestionEditorFixture::addQuestion(int episode, const QString& text, const char* codes,
                                               const QString& respondent, qint16 segment)
{
    // Missing episodes are added up to the wanted number, so asking for episode 2 when there are
    // none makes two.
    while (colEpisodes->count() < episode)
        colEpisodes->add(NewEpisode());
    const QString c = QString::fromLatin1(codes);
    auto letter = [&c](int i) { return c.mid(i, 1) == u"-" ? QString() : c.mid(i, 1); };
    const QuestionRef q = NewQuestion();
    // The respondent stands between the fifth and sixth letters, because dimension 6 has no
    // letter; letter(5) is therefore dimension 7.
    q->SetValue(text, letter(0), letter(1), letter(2), letter(3), letter(4), respondent, letter(5), letter(6),
                letter(7), qint16(episode), segment);
    colEpisodes->item(episode)->questions()->add(q);
    return q;
}

QString QuestionEditorFixture::summary(const questionInfo& q)
{
    QString letters;
    for (const QString& l : {q.strSrc(), q.strRspns(), q.strAuth(), q.strUptake(), q.strCogLev(), q.strPFMany(),
                             q.strTResp(), q.strElab()})
        letters += l.isEmpty() ? QStringLiteral("-") : l;
    return q.question() + u'/' + letters + u'/' + q.respondName() + u'/' + QString::number(q.iSgQ());
}

QStringList QuestionEditorFixture::summaries(int episode) const
{
    QStringList out;
    for (const QuestionRef& q : *colEpisodes->item(episode)->questions())
        out << summary(*q);
    return out;
}

frmQA& QuestionEditorFixture::openAs(qint16 routine, bool proofing, qint16 episode)
{
    // The opener hands out the episode through questionEditorEpisode, so this must be set before
    // the editor opens.
    opener.episode = episode;
    OpenQuestionEditor(opener, routine, proofing);
    activate(&editor());
    return editor();
}

void QuestionEditorFixture::lessonUnderWay()
{
    startLesson();
    describe(QStringLiteral("Fractions"));
    choose(1);
    screen().Timer3_Timer();
}

frmQA& QuestionEditorFixture::editor()
{
    frmQA* form = Forms::loaded<frmQA>();
    if (!form) {
        ADD_FAILURE() << "the question editor is not open";
        // There is no form to return a reference to, so an exception ends the test body instead.
        throw std::runtime_error("no question editor");
    }
    return *form;
}

bool QuestionEditorFixture::editorOpen() const
{
    return Forms::loaded<frmQA>() != nullptr;
}

void QuestionEditorFixture::accessKey(Qt::Key letter)
{
    const QChar key(letter);
    const QList<QPushButton*> buttons = editor().findChildren<QPushButton*>();
    const auto b = std::find_if(buttons.begin(), buttons.end(), [key](const QPushButton* button) {
        return button->isVisible() && AccessKeyOf(button->text()) == key;
    });
    ASSERT_TRUE(b != buttons.end()) << "no button with the access key " << QString(key).toStdString();
    if ((*b)->isEnabled())
        PressAccessKey(*b);
    else
        TypeAccessKey(key); // as the observer may: nothing happens
}

void QuestionEditorFixture::click(QWidget* control)
{
    ASSERT_TRUE(control->isVisible()) << control->objectName().toStdString() << " is not shown";
    ASSERT_TRUE(control->isEnabled()) << control->objectName().toStdString() << " is not enabled";
    // A radio button reacts on its circle and text, not across its full width, so the click lands
    // near the left edge instead of the middle.
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(6, control->height() / 2));
}

void QuestionEditorFixture::clickRow(int row)
{
    QuestionListView* list = editor().lVwQ;
    const QModelIndex item = list->indexOfRow(row);
    ASSERT_TRUE(item.isValid()) << "no row " << row;
    // Scrolling comes first because visualRect depends on the scroll position.
    list->scrollTo(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(item).center());
}

QStringList QuestionEditorFixture::rows() const
{
    QStringList out;
    const QuestionListView* list = Forms::loaded<frmQA>()->lVwQ;
    for (int i = 1; i <= list->rowCount(); ++i)
        out << list->indexOfRow(i).data().toString(); // what the row shows
    return out;
}

QString QuestionEditorFixture::shownFrames()
{
    QString digits;
    for (int d = 1; d <= 9; ++d)
        if (!editor().frameOf(d)->isHidden())
            digits += QChar(u'0' + d);
    return digits;
}

QString QuestionEditorFixture::selectedButtons()
{
    QString out;
    for (int d = 1; d <= 9; ++d) {
        // A dimension without buttons is skipped, not written as a dash, so the string lines up
        // with the eight code letters.
        if (const OptionArray* options = editor().optionsOf(d)) {
            const int i = options->selected();
            out += i < 0 ? QStringLiteral("-") : (*options)[i]->text();
        }
    }
    return out;
}

} // namespace kavro::test
