// The question editor with an episode of 5,000 and one of 20,000 questions: opening it,
// moving to another question, recoding one and proofing on to the next incomplete
// question, each painted before the next. Run it with the platform the observer has (a
// real display, or xvfb-run, with QT_QPA_PLATFORM unset):
//
//   question_editor_bench [repetitions]

#include "platform/Form.h"
#include "platform/ListView.h"
#include "platform/Prompt.h"
#include "questions/QuestionEditorCaller.h"
#include "questions/frmQA.h"
#include "record/ActivityTable.h"
#include "record/SharedState.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace kavro;

namespace {

class QuietPrompts final : public PromptHandler {
public:
    MsgAnswer messageBox(const MessageBoxRequest&) override { return MsgAnswer::OK; }
    QString inputBox(const InputBoxRequest&) override { return {}; }
    FileDialogResult openFileDialog(const FileDialogRequest& r) override { return {{}, {}, r.initialFolder}; }
    void showModal(QObject*) override {}
    void endProgram() override {}
};

class BenchCaller final : public QuestionEditorCaller {
public:
    qint16 questionEditorEpisode() const override { return 1; }
    void questionEditorReturned() override {}
    void refreshEpisodeDescription() override {}
    void openFieldNotes() override {}
};

struct Timing {
    double averageMs = 0;
    double slowestMs = 0;
};

class Times {
public:
    void add(qint64 ns)
    {
        m_total += ns;
        m_slowest = std::max(m_slowest, ns);
        ++m_count;
    }
    Timing timing() const { return {double(m_total) / 1e6 / std::max(m_count, 1), double(m_slowest) / 1e6}; }

private:
    qint64 m_total = 0;
    qint64 m_slowest = 0;
    int m_count = 0;
};

// Until the window is on the screen and painted. The wait for the window system's answer
// blocks on its events, not in fixed sleeps, so the figure is what the observer waits.
// Gives the nanoseconds of that wait, which the program cannot shorten.
qint64 showAndPaint(QWidget& window)
{
    QElapsedTimer wait;
    wait.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && wait.elapsed() < 2000) {
        QTimer::singleShot(50, [] {});
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const qint64 waited = wait.nsecsElapsed();
    window.repaint();
    QCoreApplication::processEvents();
    return waited;
}

Timing measure(int times, const std::function<void(int)>& step, QWidget& window)
{
    Times steps;
    for (int i = 0; i < times; ++i) {
        QElapsedTimer one;
        one.start();
        step(i);
        window.repaint();
        QCoreApplication::processEvents();
        steps.add(one.nsecsElapsed());
    }
    return steps.timing();
}

void fillEpisode(int count)
{
    ClearCollection(*colEpisodes);
    colEpisodes->add(NewEpisode());
    colEpisodes->add(NewEpisode());
    for (int i = 1; i <= count; ++i) {
        const QuestionRef q = NewQuestion();
        // Every 50th question is left incomplete, for the proofing steps.
        const bool incomplete = i % 50 == 0;
        q->SetValue(QStringLiteral("Question number %1 about the fractions on the board").arg(i), QStringLiteral("T"),
                    QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("R"),
                    incomplete ? QString() : QStringLiteral("Ann"), QStringLiteral("N"), QString(),
                    incomplete ? QString() : QStringLiteral("U"), 1, qint16(1 + i / 100));
        colEpisodes->item(1)->questions()->add(q);
    }
}

// "&Return", with the closed window's deletion done before the next step is timed: it
// is the return's work, not the next opening's.
void returnFrom(frmQA& editor)
{
    editor.cmdReturn_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void run(int count, int repetitions)
{
    fillEpisode(count);
    BenchCaller caller;
    const int openings = 10;
    // The whole opening, and the program's own part of it: without the wait for the
    // window system to show the window.
    Times whole;
    Times own;
    double firstOpenMs = 0;
    for (int i = 0; i < openings; ++i) {
        QElapsedTimer one;
        one.start();
        OpenQuestionEditor(caller, 2, false);
        const qint64 waited = showAndPaint(Forms::get<frmQA>());
        const qint64 ns = one.nsecsElapsed();
        if (i == 0)
            firstOpenMs = double(ns) / 1e6;
        whole.add(ns);
        own.add(ns - waited);
        if (i + 1 < openings)
            returnFrom(Forms::get<frmQA>());
    }
    const Timing open = whole.timing();
    const Timing openOwn = own.timing();
    frmQA& qa = Forms::get<frmQA>();

    // Another question, chosen in the list as the observer does.
    const Timing next = measure(repetitions, [&](int i) {
        const int row = 1 + (i * 2477) % count;
        qa.lVwQ->setCurrentIndex(qa.lVwQ->indexOfRow(row));
    }, qa);
    // A code clicked: the response flips, which lays the frames out again.
    const Timing recode = measure(repetitions, [&](int i) { qa.OptResp->setValue(i % 2, true); }, qa);
    qa.OptResp->setValue(0, true);
    returnFrom(qa);

    gChkEp = 1;
    gChkQ = 1;
    OpenQuestionEditor(caller, 2, true);
    frmQA& proof = Forms::get<frmQA>();
    showAndPaint(proof);
    const Timing proofNext = measure(repetitions, [&](int) { proof.cmdNxt_Click(); }, proof);
    returnFrom(proof);

    std::printf("Question editor, one episode of %d questions, on the \"%s\" platform\n", count,
                qPrintable(QGuiApplication::platformName()));
    std::printf("open:                %8.3f ms on average, %8.3f ms at most (%d openings; the first %.3f ms)\n",
                open.averageMs, open.slowestMs, openings, firstOpenMs);
    std::printf("  without the window system's showing: %8.3f ms on average, %8.3f ms at most\n", openOwn.averageMs,
                openOwn.slowestMs);
    std::printf("next question:       %8.3f ms on average, %8.3f ms at most (%d)\n", next.averageMs, next.slowestMs,
                repetitions);
    std::printf("recode (response):   %8.3f ms on average, %8.3f ms at most (%d)\n", recode.averageMs,
                recode.slowestMs, repetitions);
    std::printf("N&ext (proof mode):  %8.3f ms on average, %8.3f ms at most (%d)\n", proofNext.averageMs,
                proofNext.slowestMs, repetitions);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    QuietPrompts prompts;
    SetPromptHandler(&prompts);
    InitDimCaptions();

    // The editor opens from a window already on the screen (the episode editor, the class
    // activity screen) with the same kinds of controls: what the program pays once, for
    // its first window and the first control of each kind, is paid before.
    QWidget opener;
    auto* controls = new QVBoxLayout(&opener);
    auto* list = new ListView(&opener);
    list->addRow({QStringLiteral("1. Episode")});
    auto* choice = new QComboBox(&opener);
    choice->addItem(QStringLiteral("1"));
    QLabel* bold = new QLabel(QStringLiteral("Question #1 of 1:"), &opener);
    QFont font = bold->font();
    font.setBold(true);
    bold->setFont(font);
    for (QWidget* control : std::initializer_list<QWidget*>{list, choice, new QPlainTextEdit(&opener), new QLineEdit(&opener),
                                                         new QRadioButton(QStringLiteral("T"), &opener), new QGroupBox(&opener),
                                                         new QPushButton(QStringLiteral("&Return"), &opener), bold})
        controls->addWidget(control);
    opener.resize(400, 300);
    opener.show();
    showAndPaint(opener);

    for (const int count : {5000, 20000})
        run(count, repetitions);
    Forms::destroyAll();
    return 0;
}
