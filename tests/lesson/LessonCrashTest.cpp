#include "LessonFixture.h"

#include "files/AuditLog.h"
#include "lesson/dlgFieldNote.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QDirIterator>
#include <QPlainTextEdit>

#include <functional>
#include <vector>

#include <signal.h>

using namespace kavro;
using kavro::test::LessonFixture;

// A lesson whose process is killed: whatever the observer did up to the kill is in the
// audit log on the disk, line by line.
class LessonCrash : public LessonFixture {
protected:
    struct Action {
        const char* name;
        std::function<void(LessonCrash&)> run;
    };

    // Answers Yes to the button's question, then gives the estimate when one is asked.
    void confirmAndPress(const char* question, QPushButton* button, const QString& estimate = QString())
    {
        screen().Timer3_Timer();
        prompts.message(QString::fromLatin1(question), MsgAnswer::Yes, MsgButtons::YesNo, MsgAnswer::Yes);
        if (!estimate.isEmpty())
            expectEstimate(estimate);
        press(button);
    }

    // The lesson, one observer action after the other; every action writes to the log.
    std::vector<Action> lesson()
    {
        return {
            {"start", [](LessonCrash& t) { t.startLesson(); }},
            {"first description and activity",
             [](LessonCrash& t) {
                 t.tick(5);
                 t.describe(QStringLiteral("Warm up"));
                 t.choose(1);
             }},
            {"new segment",
             [](LessonCrash& t) {
                 t.tick(100);
                 t.confirmAndPress("Start New Segment?", t.screen().cmdStartNewSg);
                 t.choose(8);
             }},
            {"estimate",
             [](LessonCrash& t) {
                 t.tick(90);
                 t.confirmAndPress("Start New Segment?", t.screen().cmdStartNewSg, QStringLiteral("4"));
                 t.choose(6);
             }},
            {"field note",
             [](LessonCrash& t) {
                 t.tick(20);
                 t.prompts.modal(QStringLiteral("dlgFieldNote"), [](QObject* w) {
                     auto* note = static_cast<dlgFieldNote*>(w);
                     note->Text1->setPlainText(QStringLiteral("The door was open"));
                     note->OKButton->click();
                 });
                 t.press(t.screen().cmdFieldNote);
             }},
            {"new episode",
             [](LessonCrash& t) {
                 t.tick(40);
                 t.confirmAndPress("Start New Episode?", t.screen().cmdStartNewEp);
                 t.describe(QStringLiteral("Reading"));
                 t.choose(2);
             }},
        };
    }

    // The log files under the data folder, whatever their names.
    QStringList logsOnDisk() const
    {
        QStringList logs;
        QDirIterator it(dataFolder.path(), {QStringLiteral("*.bak")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            logs << it.next();
        return logs;
    }

    static QStringList linesOf(const QByteArray& bytes)
    {
        QStringList lines;
        TextFileReader in(bytes);
        while (!in.atEnd())
            lines << in.readLine();
        return lines;
    }
};

TEST_F(LessonCrash, TheLogHoldsEveryLineUpToTheKilledAction)
{
    const std::vector<Action> actions = lesson();
    // The process dies with the log open, right after the action: no end of class, no
    // destructor, no buffer left to flush.
    std::vector<QStringList> afterKill;
    for (std::size_t last = 0; last < actions.size(); ++last) {
        EXPECT_EXIT(
            {
                for (std::size_t k = 0; k <= last; ++k)
                    actions[k].run(*this);
                ::raise(SIGKILL);
            },
            ::testing::KilledBySignal(SIGKILL), "")
            << "killed after " << actions[last].name;
        const QStringList logs = logsOnDisk();
        ASSERT_EQ(logs.size(), 1) << actions[last].name;
        afterKill.push_back(linesOf(kavro::test::ReadBytes(logs.first())));
        QFile::remove(logs.first());
    }

    // The same lesson without a kill, noting how far the log had come after each action.
    std::vector<qsizetype> linesAfter;
    for (const Action& action : actions) {
        action.run(*this);
        linesAfter.push_back(linesOf(bakBytes()).size());
    }
    const QStringList whole = linesOf(bakBytes());
    for (std::size_t k = 0; k < actions.size(); ++k) {
        SCOPED_TRACE(actions[k].name);
        EXPECT_GT(linesAfter[k], k == 0 ? 0 : linesAfter[k - 1]) << "the action must write to the log";
        EXPECT_EQ(afterKill[k], whole.mid(0, linesAfter[k]));
    }
}
