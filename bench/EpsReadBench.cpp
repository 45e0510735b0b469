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
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace kavro;
using kavro::bench::LongLesson;
using kavro::bench::kEpisodes;
using kavro::bench::kQuestionsPerEpisode;

namespace {

// Makes the next read of the file come from the disk. The sync has to come first: posix_fadvise
// drops only clean pages, so data still waiting to be written would stay in memory. Offset 0 with
// length 0 covers the file to its end.
void DropFromCache(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    ::fdatasync(file.handle());
    ::posix_fadvise(file.handle(), 0, 0, POSIX_FADV_DONTNEED);
}

LongLesson& TheLesson()
{
    // Built by the first call and kept until the program exits, so the benchmarks work on the same
    // bytes. They fetch it before their timing loop, which keeps the cost of making it out of the
    // results.
    static LongLesson lesson;
    return lesson;
}

void BM_ReadEpsFile(benchmark::State& state)
{
    LongLesson& lesson = TheLesson();
    SilentEpsReadHooks hooks;
    for (auto _ : state) {
        // obs dies at the end of the iteration, so the time covers freeing the records it alone
        // holds as well as making them. BM_RecordsOnly also frees its records inside the loop,
        // which keeps the two comparable.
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
        // Every pass has to drop the pages again, since the previous read put them back in the
        // cache. The pause keeps the sync and the drop out of the time.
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
            // Adds the comparison's 0 or 1 instead of branching on each byte. Only '\r' counts as
            // a line end, so a CR LF pair is one line: "a,b\r\n" gives one line and one comma.
            lines += *p == '\r';
            commas += *p == ',';
        }
        // Without these the compiler could see that the counts go unused and remove the whole
        // loop.
        benchmark::DoNotOptimize(lines);
        benchmark::DoNotOptimize(commas);
    }
    state.SetBytesProcessed(state.iterations() * lesson.bytes.size());
}

// The bytes walked as any reader of the layout walks them, each line found at its line
// end and each field within it at its comma, and nothing made of either (no number, no
// text, no record): the bare scan's work done with the system's fastest search, which a
// compiler cannot make faster or slower with its options.
void BM_LineAndFieldScan(benchmark::State& state)
{
    LongLesson& lesson = TheLesson();
    for (auto _ : state) {
        const char* p = lesson.bytes.constData();
        const char* const end = p + lesson.bytes.size();
        qsizetype lines = 0;
        qsizetype fields = 0;
        while (p < end) {
            const auto* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(end - p)));
            const char* const lineEnd = cr ? cr : end;
            for (const char* field = p;;) {
                // Counted before the search, so a line has one field more than it has commas:
                // "a,,b" gives 3 and an empty line gives 1. After a trailing comma field equals
                // lineEnd, memchr is given length 0 and returns null, which ends the line.
                ++fields;
                const auto* comma = static_cast<const char*>(std::memchr(field, ',', size_t(lineEnd - field)));
                if (!comma)
                    break;
                field = comma + 1;
            }
            ++lines;
            // Steps over CR LF as 2 and a lone CR as 1; the bound is tested first so that
            // lineEnd[1] is not read beyond the data. When no '\r' was found, lineEnd is end, the
            // step is 1 and p moves past end, which stops the outer loop.
            p = lineEnd + (lineEnd + 1 < end && lineEnd[1] == '\n' ? 2 : 1);
        }
        benchmark::DoNotOptimize(lines);
        benchmark::DoNotOptimize(fields);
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
            // Converted again for each record: copies of a QString share one buffer, so reusing a
            // single string would leave out the allocation per text that is part of the cost being
            // measured.
            episode->setDescript(QString::fromLatin1(question));
            for (int s = 0; s < 5; ++s) {
                SegmentRef segment = NewSegment();
                // Only the fourth of the five segments gets a text; the others take a null
                // QString, which allocates nothing.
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

// main finds these results by function name and prints them as milliseconds without converting, so
// a rename or another unit here has to be matched there.
BENCHMARK(BM_ReadEpsFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEpsFileFromDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SingleReadFromDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEpsBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SingleRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareByteScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineAndFieldScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordsOnly)->Unit(benchmark::kMillisecond);

using kavro::bench::RatioReporter;

} // namespace

int main(int argc, char** argv)
{
    // args holds the pointers that Initialize reads and rearranges, so it is kept in a variable.
    // count is a separate copy because Initialize lowers it as it takes out the flags it knows.
    std::vector<char*> args = kavro::bench::InterleavedRepetitions(argc, argv);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto reader = reporter.realTime.find("BM_ReadEpsFile");
    const auto single = reporter.realTime.find("BM_SingleRead");
    // A name filter on the command line can leave either benchmark out, so both are checked before
    // use. The rest of the summary sits inside this test and can therefore divide by
    // single->second. For example, 6 ms against 2.5 ms prints a ratio of 2.40, within the goal of
    // 3.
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
        const auto bare = reporter.realTime.find("BM_BareByteScan");
        if (bare != reporter.realTime.end() && bare->second > 0) {
            // Ends without a newline because the ratio for the bytes in memory may follow on the
            // same line; the last printf of this block closes the line in both cases.
            std::printf("against a bare scan of the same bytes for their line and field ends (%.3f ms): ReadEpsFile "
                        "ratio %.2f (goal: at most 2.5)",
                        bare->second, reader->second / bare->second);
            if (bytesOnly != reporter.realTime.end())
                std::printf(", the bytes already in memory ratio %.2f", bytesOnly->second / bare->second);
            std::printf("\n");
        }
        const auto walk = reporter.realTime.find("BM_LineAndFieldScan");
        const auto made = reporter.realTime.find("BM_RecordsOnly");
        if (walk != reporter.realTime.end() && walk->second > 0 && made != reporter.realTime.end())
            std::printf("against the same ends found line by line and field by field with memchr (%.3f ms): "
                        "ReadEpsFile ratio %.2f, the records alone ratio %.2f\n",
                        walk->second, reader->second / walk->second, made->second / walk->second);
        // The same two results looked up again, this time as numerators over the single read, so a
        // zero time needs no test here.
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
