// The live screen's cost while a lesson runs and nobody types, and the time from a key in
// the description box to the screen, with 200 episodes recorded. Run it with the platform
// the observer has (a real display, or xvfb-run); the timers run as in the program.
//
//   lesson_idle_bench [seconds]

#include "BenchLesson.h"

#include "files/AuditLog.h"
#include "lesson/frmClassAct.h"
#include "lesson/frmInput1.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Prompt.h"
#include "record/ActivityTable.h"
#include "record/SharedState.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

#include <sys/resource.h>

using namespace kavro;
using kavro::bench::QuietPrompts;
using kavro::bench::StartBenchLesson;

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 30;
    QuietPrompts prompts;
    SetPromptHandler(&prompts);
    QTemporaryDir data;

    frmClassAct& screen = StartBenchLesson(data.path());
    if (!QTest::qWaitForWindowExposed(&screen))
        std::fprintf(stderr, "the window was not shown\n");

    for (int e = 1; e < 200; ++e) {
        QTest::keyClicks(screen.txtEpisodeName, QStringLiteral("Episode %1").arg(e));
        screen.Option0->setValue(0, true);
        screen.StartNewEpi();
    }
    QTest::keyClicks(screen.txtEpisodeName, QStringLiteral("A lecture"));
    screen.Option0->setValue(3, true); // the off-task schedule runs as well

    // Idle: the three timers and the clock, nothing typed.
    QElapsedTimer wall;
    const double cpuBefore = cpuSeconds();
    wall.start();
    // exit(), not quit(): quit() would first try to close the windows, and closing the
    // class activity screen ends the class.
    QTimer::singleShot(seconds * 1000, &app, [] { QCoreApplication::exit(0); });
    app.exec();
    const double idleCpu = cpuSeconds() - cpuBefore;
    const double idleWall = double(wall.elapsed()) / 1000.0;

    // Keys into the description box, each painted before the next.
    screen.txtEpisodeName->setFocus();
    const int keys = 200;
    QElapsedTimer typing;
    qint64 slowest = 0;
    typing.start();
    for (int i = 0; i < keys; ++i) {
        QElapsedTimer one;
        one.start();
        QTest::keyClick(screen.txtEpisodeName, Qt::Key_A);
        screen.txtEpisodeName->repaint();
        QCoreApplication::processEvents();
        slowest = std::max(slowest, one.nsecsElapsed());
    }
    const double perKeyMs = double(typing.nsecsElapsed()) / 1e6 / keys;

    std::printf("Lesson of %d episodes on the \"%s\" platform\n", colEpisodes->count(),
                qPrintable(QGuiApplication::platformName()));
    std::printf("idle for %.1f s: %.2f s of processor time, %.2f %% of one core\n", idleWall, idleCpu,
                100.0 * idleCpu / idleWall);
    std::printf("a key in the description box to the screen: %.3f ms on average, %.3f ms at most (%d keys)\n",
                perKeyMs, double(slowest) / 1e6, keys);
    CloseAuditLog();
    Forms::destroyAll();
    return 0;
}
