#include "BadEntries.h"
#include "QuestionEditorFixture.h"

#include <QApplication>

using namespace kavro;
using kavro::test::QuestionEditorFixture;

// The question editor's segment number box refuses a pasted entry that is not a 16-bit
// number: the box gets its last good number back and the question keeps its segment.
class QuestionEditorBadInput : public QuestionEditorFixture {};

TEST_F(QuestionEditorBadInput, TheSegmentNumberBoxRefusesWhatIsNotANumber)
{
    const QuestionRef q = addQuestion(1, QStringLiteral("Q"), "TN------", {}, 3);
    frmQA& qa = openAs(2, false);
    QLineEdit* box = qa.txtSegNum;
    ASSERT_EQ(box->text(), QStringLiteral("3"));
    for (const QString& entry : test::NotSixteenBitNumbers()) {
        if (entry.trimmed().isEmpty())
            continue; // an empty box is segment 0
        SCOPED_TRACE("<" + entry.toStdString() + ">");
        focus(box);
        box->selectAll();
        box->insert(entry);
        EXPECT_EQ(box->text(), QStringLiteral("3"));
        EXPECT_EQ(q->iSgQ(), 3);
        EXPECT_EQ(QApplication::focusWidget(), box);
    }
}
