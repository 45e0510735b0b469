// Opening the long lesson (200 episodes of 50 questions) in the episode editor: the
// window built, the file read, both lists filled and episode 1 shown; then unloaded
// again. Run offscreen: QT_QPA_PLATFORM=offscreen build-*/bench/editor_open_bench

#include "LongLesson.h"

#include "editor/frmClassEdit.h"
#include "platform/Form.h"
#include "platform/Prompt.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace kavro;
using kavro::bench::LongLesson;

namespace {

// Opening a file of this version asks nothing; anything asked is a fault of the run.
class NoPrompts final : public PromptHandler {
public:
    MsgAnswer messageBox(const MessageBoxRequest& request) override
    {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(request.text));
        std::abort();
    }
    QString inputBox(const InputBoxRequest&) override { std::abort(); }
    FileDialogResult openFileDialog(const FileDialogRequest&) override { std::abort(); }
    void showModal(QObject*) override { std::abort(); }
    void endProgram() override { std::abort(); }
};

void BM_OpenEditor(benchmark::State& state)
{
    static LongLesson lesson;
    gEpsFileName = lesson.path;
    for (auto _ : state) {
        frmClassEdit& editor = Forms::get<frmClassEdit>();
        editor.Show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(editor.listViewEp->rowCount());
        state.PauseTiming();
        Forms::destroyAll();
        ClearCollection(*colEpisodes);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_OpenEditor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    NoPrompts prompts;
    SetPromptHandler(&prompts);
    FormTimer::setAutomatic(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\ngoal: opening the editor on the long lesson under 300 ms\n");
    benchmark::Shutdown();
    SetPromptHandler(nullptr);
    return 0;
}
