// The long lesson (200 episodes of 5 segments and 50 questions) written with WriteEpsFile,
// against writing the same bytes with one QFile write, and with one write through the
// atomic save the writer uses (temporary file, flushed and synced to the disk, renamed
// over the old file). The summary at the end puts them side by side.

#include "LongLesson.h"
#include "RatioReporter.h"

#include "files/EpsFile.h"
#include "platform/FileError.h"
#include "platform/TextFile.h"
#include "record/SharedState.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace kavro;

namespace {

const std::array<float, 8>& kAverages = kavro::bench::kLongLessonAverages;
using kavro::bench::kEpisodes;

// The lesson kept in colEpisodes, written again by every iteration.
kavro::bench::LongLesson& TheLesson()
{
    static kavro::bench::LongLesson lesson(true);
    return lesson;
}

void BM_WriteEpsFile(benchmark::State& state)
{
    kavro::bench::LongLesson& lesson = TheLesson();
    for (auto _ : state)
        WriteEpsFile("12", "3", "4", "25", "AB", "03-02-2026", "09:00:00", lesson.path, kAverages);
    state.SetBytesProcessed(state.iterations() * lesson.bytes.size());
}

// Everything but the disk: the save fails at once on a folder that does not exist, after
// the lines are built and encoded.
void BM_WriteEpsFileWithoutDisk(benchmark::State& state)
{
    kavro::bench::LongLesson& lesson = TheLesson();
    const QString path = lesson.dir.filePath(QStringLiteral("no such folder/lesson.eps"));
    for (auto _ : state) {
        try {
            WriteEpsFile("12", "3", "4", "25", "AB", "03-02-2026", "09:00:00", path, kAverages);
        } catch (const FileError&) {
        }
    }
    state.SetBytesProcessed(state.iterations() * lesson.bytes.size());
}

void BM_SingleWrite(benchmark::State& state)
{
    kavro::bench::LongLesson& lesson = TheLesson();
    const QString path = lesson.dir.filePath(QStringLiteral("plain.eps"));
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        benchmark::DoNotOptimize(f.write(lesson.bytes));
        f.close();
    }
    state.SetBytesProcessed(state.iterations() * lesson.bytes.size());
}

void BM_AtomicSaveOnly(benchmark::State& state)
{
    kavro::bench::LongLesson& lesson = TheLesson();
    const QString path = lesson.dir.filePath(QStringLiteral("saved.eps"));
    // The writer's own save, given the finished bytes.
    TextFileWriter file;
    file.writeEncoded(lesson.bytes);
    for (auto _ : state)
        file.save(path);
    state.SetBytesProcessed(state.iterations() * lesson.bytes.size());
}

// The two parts of the writer one after the other in each iteration, as the writer has
// them: building the bytes (the save failing at once, as above), then one synced atomic
// save of the finished bytes. Its time carries the same disk as the writer's.
void BM_BuildThenAtomicSave(benchmark::State& state)
{
    kavro::bench::LongLesson& lesson = TheLesson();
    const QString nowhere = lesson.dir.filePath(QStringLiteral("no such folder/lesson.eps"));
    const QString path = lesson.dir.filePath(QStringLiteral("saved.eps"));
    TextFileWriter file;
    file.writeEncoded(lesson.bytes);
    for (auto _ : state) {
        try {
            WriteEpsFile("12", "3", "4", "25", "AB", "03-02-2026", "09:00:00", nowhere, kAverages);
        } catch (const FileError&) {
        }
        file.save(path);
    }
    state.SetBytesProcessed(state.iterations() * lesson.bytes.size());
}

BENCHMARK(BM_WriteEpsFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildThenAtomicSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteEpsFileWithoutDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SingleWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtomicSaveOnly)->Unit(benchmark::kMillisecond);

using kavro::bench::RatioReporter;

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args = kavro::bench::InterleavedRepetitions(argc, argv);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto writer = reporter.realTime.find("BM_WriteEpsFile");
    const auto single = reporter.realTime.find("BM_SingleWrite");
    const auto atomic = reporter.realTime.find("BM_AtomicSaveOnly");
    if (writer != reporter.realTime.end() && single != reporter.realTime.end() && single->second > 0) {
        std::printf("\nEpisode file of %d episodes (%lld bytes): WriteEpsFile %.2f ms, one plain write %.2f ms, "
                    "ratio %.2f (goal: at most 3)\n",
                    kEpisodes, static_cast<long long>(TheLesson().bytes.size()), writer->second, single->second,
                    writer->second / single->second);
        if (atomic != reporter.realTime.end() && atomic->second > 0)
            std::printf("one write of the same bytes through the atomic, synced save: %.2f ms, ratio %.2f\n",
                        atomic->second, writer->second / atomic->second);
        const auto noDisk = reporter.realTime.find("BM_WriteEpsFileWithoutDisk");
        if (noDisk != reporter.realTime.end())
            std::printf("building the file's bytes without the disk: %.2f ms\n", noDisk->second);
        if (noDisk != reporter.realTime.end() && atomic != reporter.realTime.end()
            && noDisk->second + atomic->second > 0)
            std::printf("WriteEpsFile against building the bytes and one synced atomic save of them (%.2f ms): "
                        "ratio %.2f (goal: at most 1.1)\n",
                        noDisk->second + atomic->second, writer->second / (noDisk->second + atomic->second));
        const auto both = reporter.realTime.find("BM_BuildThenAtomicSave");
        if (both != reporter.realTime.end() && both->second > 0)
            std::printf("the two one after the other in each iteration: %.2f ms, ratio %.2f\n", both->second,
                        writer->second / both->second);
    }
    benchmark::Shutdown();
    return 0;
}
