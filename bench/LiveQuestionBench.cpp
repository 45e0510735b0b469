// The live question form with 2,000 questions already in the episode: the time from a key
// in the question box to the screen, and from Ctrl+N to the empty box ready for the next
// question (the question stored, logged and the form laid out again). Run it with the
// platform the observer has (a real display, or xvfb-run); the timers run as in the program.
//
//   live_question_bench [keys] [saves]

#include "BenchLesson.h"

#include "files/AuditLog.h"
#include "lesson/frmClassAct.h"
#include "lesson/frmInput1.h"
#include "platform/Form.h"
#include "platform/Prompt.h"
#include "questions/frmEnterQA.h"
#include "record/ActivityTable.h"
#include "record/SharedState.h"
#include "record/questionInfo.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kavro;
using kavro::bench::QuietPrompts;
using kavro::bench::StartBenchLesson;

namespace {

struct Times {
    std::vector<double> ms;
    void add(qint64 ns) { ms.push_back(double(ns) / 1e6); }
    double mean() const
    {
        double sum = 0;
        for (double m : ms)
            sum += m;
        return ms.empty() ? 0 : sum / double(ms.size());
    }
    double at(double fraction) const
    {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, size_t(fraction * double(sorted.size())))];
    }
    double max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

// Until the screen shows what the key did.
void paint(QWidget& window)
{
    window.repaint();
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int keys = argc > 1 ? std::max(1, atoi(argv[1])) : 500;
    const int saves = argc > 2 ? std::max(1, atoi(argv[2])) : 200;
    QuietPrompts prompts;
    SetPromptHandler(&prompts);
    QTemporaryDir data;
    InstallLiveQuestionForm();

    frmClassAct& screen = StartBenchLesson(data.path());
    QTest::keyClicks(screen.txtEpisodeName, QStringLiteral("Many questions"));
    screen.Option0->setValue(4, true); // Question/Answer: the live form takes over

    frmEnterQA* form = Forms::loaded<frmEnterQA>();
    if (!form || !QTest::qWaitForWindowExposed(form)) {
        std::fprintf(stderr, "the live question form was not shown\n");
        return 1;
    }
    QApplication::setActiveWindow(form);
    for (int i = 1; i <= 2000; ++i) {
        const QuestionRef q = NewQuestion();
        q->SetValue(QStringLiteral("Question number %1 of the lesson?").arg(i), QStringLiteral("T"),
                    QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("R"),
                    QStringLiteral("Ann"), QStringLiteral("N"), QString(), QStringLiteral("U"), gEpNo, gSegNo);
        gCurQuestions->add(q);
    }
    form->StartOver();
    paint(*form);

    // Keys into the question box, each painted before the next; a new question every 60.
    Times typing;
    const QString text = QStringLiteral("How many halves make a whole, and why do you think so? ");
    for (int i = 0; i < keys; ++i) {
        if (i % 60 == 59) {
            form->StartOver();
            paint(*form);
        }
        const QChar c = text[i % text.size()];
        QElapsedTimer one;
        one.start();
        QTest::keyClick(form->txtQuestion, c.toLatin1());
        paint(*form);
        typing.add(one.nsecsElapsed());
    }

    // Ctrl+N on a typed and partly coded question, to the empty question box.
    Times saving;
    for (int i = 0; i < saves; ++i) {
        form->StartOver();
        QTest::keyClicks(form->txtQuestion, QStringLiteral("Who can tell me %1?").arg(i));
        QTest::keyClick(form->txtQuestion, Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("S"));
        paint(*form);
        QElapsedTimer one;
        one.start();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        paint(*form);
        saving.add(one.nsecsElapsed());
        if (!form->txtQuestion->hasFocus() || !form->txtQuestion->toPlainText().isEmpty())
            std::fprintf(stderr, "Ctrl+N did not leave the question box empty and focused\n");
    }

    std::printf("Live question form with %d questions in the episode, on the \"%s\" platform\n",
                gCurQuestions->count() - saves, qPrintable(QGuiApplication::platformName()));
    std::printf("a key in the question box to the screen: %.3f ms on average, %.3f ms at the 99th percentile, "
                "%.3f ms at most (%d keys)\n",
                typing.mean(), typing.at(0.99), typing.max(), keys);
    std::printf("Ctrl+N to the empty question box: %.3f ms on average, %.3f ms at the 99th percentile, "
                "%.3f ms at most (%d questions)\n",
                saving.mean(), saving.at(0.99), saving.max(), saves);
    CloseAuditLog();
    Forms::destroyAll();
    return 0;
}
