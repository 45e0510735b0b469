// Reading a long lesson (200 episodes of 5 segments and 50 questions, about 1.1 MB) back
// with ReadEpsFile, against reading the same bytes with one QFile call. The summary at the
// end puts them side by side.

#include "RatioReporter.h"

#include "LongLesson.h"

#include "files/EpsFileReader.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

using namespace kavro;
using kavro::bench::LongLesson;
using kavro::bench::kEpisodes;
using kavro::bench::kQuestionsPerEpisode;

namespace {

void DropFromCache(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    ::fdatasync(file.handle());
    ::posix_fadvise(file.handle(), 0, 0, POSIX_FADV_DONTNEED);
}

LongLesson& TheLesson()
{
    static LongLesson lesson;
    return lesson;
}

void BM_ReadEpsFile(benchmark::State& state)
{
    LongLesson& lesson = TheLesson();
    SilentEpsReadHooks hooks;
    for (auto _ : state) {
        EpsObservation obs = ReadEpsFile(lesson.path, hooks);
        benchmark::DoNotOptimize(obs.episodes->count());
    }
    state.SetBytesProcessed(state.iterations() * lesson.bytes.size());
}

// The reading without the disk.
void BM_ReadEpsBytes(benchmark::State& state)
{
    LongLesson& lesson = TheLesson();
    SilentEpsReadHooks hooks;
    for (auto _ : state) {
        EpsObservation obs = ReadEpsBytes(lesson.bytes, hooks);
        benchmark::DoNotOptimize(obs.episodes->count());
    }
    state.SetBytesProcessed(state.iterations() * lesson.bytes.size());
}

void BM_SingleRead(benchmark::State& state)
{
    LongLesson& lesson = TheLesson();
    for (auto _ : state) {
        QFile file(lesson.path);
        file.open(QIODevice::ReadOnly);
        QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * lesson.bytes.size());
}

// The same read with the file's pages first dropped from the system's cache, so that the
// bytes come from the disk itself.
void BM_SingleReadFromDisk(benchmark::State& state)
{
    LongLesson& lesson = TheLesson();
    for (auto _ : state) {
        state.PauseTiming();
        DropFromCache(lesson.path);
        state.ResumeTiming();
        QFile file(lesson.path);
        file.open(QIODevice::ReadOnly);
        QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * lesson.bytes.size());
}

void BM_ReadEpsFileFromDisk(benchmark::State& state)
{
    LongLesson& lesson = TheLesson();
    SilentEpsReadHooks hooks;
    for (auto _ : state) {
        state.PauseTiming();
        DropFromCache(lesson.path);
        state.ResumeTiming();
        EpsObservation obs = ReadEpsFile(lesson.path, hooks);
        benchmark::DoNotOptimize(obs.episodes->count());
    }
    state.SetBytesProcessed(state.iterations() * lesson.bytes.size());
}

// Floors for any reader of this file. The bare scan finds every line end and every comma
// and does nothing with them; the records alone make as many episodes, segments and
// questions with texts of the file's lengths as the file holds, and free them again,
// without reading anything.
void BM_BareByteScan(benchmark::State& state)
{
    LongLesson& lesson = TheLesson();
    for (auto _ : state) {
        const char* p = lesson.bytes.constData();
        const char* const end = p + lesson.bytes.size();
        qsizetype lines = 0;
        qsizetype commas = 0;
        for (; p < end; ++p) {
            lines += *p == '\r';
            commas += *p == ',';
        }
        benchmark::DoNotOptimize(lines);
        benchmark::DoNotOptimize(commas);
    }
    state.SetBytesProcessed(state.iterations() * lesson.bytes.size());
}

void BM_RecordsOnly(benchmark::State& state)
{
    const QByteArray question("What happens next in the story, do you think? (12)");
    const QByteArray about("Pages 12 to 14");
    for (auto _ : state) {
        EpisodeListRef episodes = NewCollection<EpisodeRef>();
        for (int e = 0; e < kEpisodes; ++e) {
            EpisodeRef episode = NewEpisode();
            episode->setDescript(QString::fromLatin1(question));
            for (int s = 0; s < 5; ++s) {
                SegmentRef segment = NewSegment();
                segment->setAboutdata(s == 3 ? QString::fromLatin1(about) : QString());
                episode->segments()->add(segment);
            }
            for (int q = 0; q < kQuestionsPerEpisode; ++q) {
                QuestionRef record = std::make_shared<questionInfo>();
                record->setQuestion(QString::fromLatin1(question));
                episode->questions()->add(std::move(record));
            }
            episodes->add(std::move(episode));
        }
        benchmark::DoNotOptimize(episodes->count());
    }
}

BENCHMARK(BM_ReadEpsFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEpsFileFromDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SingleReadFromDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEpsBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SingleRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareByteScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordsOnly)->Unit(benchmark::kMillisecond);

using kavro::bench::RatioReporter;

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto reader = reporter.realTime.find("BM_ReadEpsFile");
    const auto single = reporter.realTime.find("BM_SingleRead");
    if (reader != reporter.realTime.end() && single != reporter.realTime.end() && single->second > 0) {
        std::printf("\nEpisode file of %d episodes (%lld bytes): ReadEpsFile %.3f ms, one plain read %.3f ms, "
                    "ratio %.2f (goal: at most 3)\n",
                    kEpisodes, static_cast<long long>(TheLesson().bytes.size()), reader->second, single->second,
                    reader->second / single->second);
        const auto readerCold = reporter.realTime.find("BM_ReadEpsFileFromDisk");
        const auto singleCold = reporter.realTime.find("BM_SingleReadFromDisk");
        if (readerCold != reporter.realTime.end() && singleCold != reporter.realTime.end() && singleCold->second > 0)
            std::printf("with the file dropped from the cache first: ReadEpsFile %.3f ms, one plain read %.3f ms, "
                        "ratio %.2f\n",
                        readerCold->second, singleCold->second, readerCold->second / singleCold->second);
        const auto bytesOnly = reporter.realTime.find("BM_ReadEpsBytes");
        if (bytesOnly != reporter.realTime.end())
            std::printf("reading the bytes already in memory: %.3f ms\n", bytesOnly->second);
        const auto scan = reporter.realTime.find("BM_BareByteScan");
        const auto records = reporter.realTime.find("BM_RecordsOnly");
        if (scan != reporter.realTime.end() && records != reporter.realTime.end())
            std::printf("floors: a bare scan of the bytes %.3f ms (ratio %.2f), making and freeing the records alone "
                        "%.3f ms (ratio %.2f)\n",
                        scan->second, scan->second / single->second, records->second, records->second / single->second);
    }
    benchmark::Shutdown();
    return 0;
}
