#pragma once

#include "LessonFixture.h"

#include "questions/ClassActQuestionCaller.h"
#include "questions/QuestionEditorCaller.h"
#include "questions/frmQA.h"
#include "record/SharedState.h"

#include <QStringList>

namespace kavro::test {

// An opener of the question editor that records what the editor asks of it: the
// episode editor and the statistics screen (and the live question form) as the editor
// sees them.
class StandInCaller final : public QuestionEditorCaller {
public:
    qint16 questionEditorEpisode() const override { return episode; }
    void questionEditorReturned() override { calls << QStringLiteral("returned"); }
    void refreshEpisodeDescription() override { calls << QStringLiteral("refreshed"); }
    void openFieldNotes() override { calls << QStringLiteral("field notes"); }

    qint16 episode = 1;
    QStringList calls;
};

class QuestionEditorFixture : public LessonFixture {
protected:
    // The class activity screen's "&Review" and "Proo&f" open the editor, as at start-up.
    void SetUp() override;

    // Adds a question to an episode of colEpisodes (made when missing). `codes` holds
    // the letters of dimensions 1-5 and 7-9 in that order, "-" for not coded.
    QuestionRef addQuestion(int episode, const QString& text, const char* codes, const QString& respondent = {},
                            qint16 segment = 1);
    // Text, the eight letters ("-" for none), the respondent and the segment number,
    // separated by "/".
    static QString summary(const questionInfo& q);
    QStringList summaries(int episode) const;

    // Opens the editor as an opener after the lesson does (or the live question form,
    // with routine 1), on the given episode of the episode editor.
    frmQA& openAs(qint16 routine, bool proofing, qint16 episode = 1);
    // A lesson with its first episode described and an activity chosen, the screen's
    // buttons up to date.
    void lessonUnderWay();
    frmQA& editor();
    bool editorOpen() const;

    // The button with this access key, pressed as the observer does (a disabled one
    // does nothing).
    void accessKey(Qt::Key letter);
    void click(QWidget* control);
    void clickRow(int row);
    QStringList rows() const;
    // The dimensions whose frames are shown, as digits.
    QString shownFrames();
    // The selected button of each of the eight groups, "-" for none.
    QString selectedButtons();

    StandInCaller opener;
};

} // namespace kavro::test
