// The two exports over many generated observations, against reading the same files'
// bytes one after the other (what `cat` of them all does), at 100 and at 1,000 files.
// Episode files hold 20 episodes each; both kinds are written by the program's own
// writers. The summary at the end gives the ratios and how the cost grows.

#include "RatioReporter.h"

#include "export/DataExport.h"
#include "files/EpsFile.h"
#include "files/EpsFileReader.h"
#include "files/SurFile.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "record/SharedState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

using namespace kavro;

namespace {

// The larger of the two sizes measured. Summary's closing line spells out 1,000 files and a linear
// growth of 10, which is kMostFiles / 100, so that text has to change along with this value.
constexpr int kMostFiles = 1000;
constexpr int kEpisodesPerFile = 20;
constexpr int kSegmentsPerEpisode = 4;
constexpr int kQuestionsPerEpisode = 12;
const qint16 kActivities[kSegmentsPerEpisode] = {5, 6, 15, 17};

QString BaseName(int i)
{
    // Spreads the index over three numbers that start at 1: 0 gives 1-1-1, 123 gives 2-3-4 and 999
    // gives 10-10-10. No two indexes share a name, and the hyphens let Observations split it
    // again.
    return QStringLiteral("%1-%2-%3").arg(1 + i / 100).arg(1 + (i / 10) % 10).arg(1 + i % 10);
}

void BuildObservation(int seed)
{
    // WriteEpsFile is passed no episodes; the lesson it writes is the one in colEpisodes, so this
    // list must be filled before that call. Starting a fresh collection keeps the previous
    // observation's episodes out.
    colEpisodes = NewCollection<EpisodeRef>();
    const char* sources[] = {"T", "S"};
    const char* levels[] = {"R", "H"};
    for (int e = 1; e <= kEpisodesPerFile; ++e) {
        EpisodeRef episode = NewEpisode();
        episode->setDescript(QStringLiteral("Episode %1: reading the story and talking about it").arg(e));
        episode->setBReview(e % 2 ? QStringLiteral("Y") : QStringLiteral("N"));
        episode->setOfftask(0.25f * float((e + seed) % 4));
        for (int s = 0; s < kSegmentsPerEpisode; ++s) {
            SegmentRef segment = NewSegment();
            // The second value varies with segment, episode and seed, from 40 + 0 + 1 + 0 = 41 up
            // to 40 + 39 + 20 + 6 = 105, so the files differ from each other but come out the same
            // in another run.
            segment->SetData(kActivities[s], float(40 + 13 * s + e + seed % 7), QStringLiteral("Group %1").arg(s), 1,
                             0, 1, 0, 2, 1, 0);
            episode->segments()->add(segment);
        }
        for (int q = 1; q <= kQuestionsPerEpisode; ++q) {
            QuestionRef question = NewQuestion();
            // The choices cycle at different paces: the source is T for questions 1 to 3, S for 4
            // to 7, T for 8 to 11 and S for 12; every third question gets A instead of N; odd
            // numbers take H and even ones R.
            question->SetValue(QStringLiteral("Why do you think the boy ran to the river, question %1?").arg(q),
                               sources[(q / 4) % 2], "Y", q % 3 ? "N" : "A", "T", levels[q % 2],
                               QStringLiteral("Student %1").arg(q), "N", "A", "U", qint16(e), qint16(1));
            episode->questions()->add(question);
        }
        colEpisodes->add(episode);
    }
}

class Answers final : public SurAnswers {
public:
    explicit Answers(int seed)
        : m_seed(seed)
    {
    }
    // Ticks one index in three, at a place shifted by list and seed: with seed 0, list 0 ticks 0,
    // 3 and 6, while list 1 ticks 2, 5 and 8.
    bool isChecked(int list, int index) const override { return (index + list + m_seed) % 3 == 0; }
    QString otherText() const override { return QStringLiteral("Peer review"); }
    // While item + seed is 0 to 3 the option is that number; at 4 it is -1, as for one sum in
    // five, and at 5 it is 5 % 4 = 1.
    int chosenOption(int item) const override { return (item + m_seed) % 5 == 4 ? -1 : (item + m_seed) % 4; }

private:
    int m_seed;
};

struct Observations {
    // Members are initialised before the constructor's body runs, so dir can be used here although
    // it is declared last. Its folder is removed with the object.
    Observations()
    {
        const std::array<float, 8> averages = {0, 0.25f, 0.1f, 0, 0.5f, 0.4166667f, 0, 1};
        // Set before any writing: the paths of the episode files are built on it, and WriteSurFile
        // is given only the three parts of the name, no folder.
        gDataPath = QDir::toNativeSeparators(dir.path());
        for (int i = 0; i < kMostFiles; ++i) {
            const QString base = BaseName(i);
            BuildObservation(i);
            WriteEpsFile("1", "2", "3", "25", "AB", "03-02-2026", "09:00:00", JoinPath(gDataPath, base + ".eps"),
                         averages);
            const QStringList parts = base.split(u'-');
            WriteSurFile(true, Answers(i), parts[0], parts[1], parts[2]);
        }
        for (const int count : {100, kMostFiles}) {
            QByteArray list;
            // A list names files without their extension, one per line, from index 0 up, so the
            // 100 files of the short list are also the first 100 of the long one.
            for (int i = 0; i < count; ++i)
                list += BaseName(i).toLatin1() + "\r\n";
            QFile f(listPath(count));
            f.open(QIODevice::WriteOnly);
            f.write(list);
        }
    }
    QString listPath(int count) const { return dir.filePath(QStringLiteral("list-%1.txt").arg(count)); }

    QTemporaryDir dir;
};

Observations& TheObservations()
{
    static Observations observations;
    return observations;
}

void ReadAll(benchmark::State& state, const char* extension)
{
    const Observations& o = TheObservations();
    const int count = int(state.range(0));
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (int i = 0; i < count; ++i) {
            QFile f(o.dir.filePath(BaseName(i) + QLatin1String(extension)));
            f.open(QIODevice::ReadOnly);
            bytes += f.readAll().size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

template <ExportResult (*run)(const QString&, const QString&, const ExportProgress&)>
void Export(benchmark::State& state)
{
    const Observations& o = TheObservations();
    const QString list = o.listPath(int(state.range(0)));
    const QString folder = QDir::toNativeSeparators(o.dir.path());
    for (auto _ : state) {
        const ExportResult result = run(list, folder, {});
        // A failed export marks the run as an error with its message, so a quick failure can't
        // pass for a fast time.
        if (!result.written)
            state.SkipWithError(result.message.toStdString().c_str());
    }
}

// The export's own atomic, synced save of the finished table, alone: a cost paid once per
// export whatever the number of files.
void SaveOnly(benchmark::State& state, const QString& table)
{
    const Observations& o = TheObservations();
    // The table must already be there, which is why both callers run its export first. It is read
    // and handed to the writer before the loop, leaving only the save timed, and the save goes to
    // another name so that the table itself stays as exported.
    QFile f(o.dir.filePath(table));
    f.open(QIODevice::ReadOnly);
    TextFileWriter writer;
    writer.writeEncoded(f.readAll());
    f.close();
    const QString path = o.dir.filePath(QStringLiteral("copy-") + table);
    for (auto _ : state)
        writer.save(path);
    state.SetBytesProcessed(state.iterations() * writer.bytes().size());
}

void BM_SaveSurTable(benchmark::State& state)
{
    // One untimed export makes the table for this very count. BM_SurDataExport is registered
    // earlier and ends with 1,000 files, so without this the 100-file case would save the larger
    // table.
    RunSurDataExport(TheObservations().listPath(int(state.range(0))), QDir::toNativeSeparators(TheObservations().dir.path()));
    SaveOnly(state, kSurDataFileName);
}

void BM_SaveEpsTable(benchmark::State& state)
{
    RunEpsDataExport(TheObservations().listPath(int(state.range(0))), QDir::toNativeSeparators(TheObservations().dir.path()));
    SaveOnly(state, kEpsDataFileName);
}

// The episode-file reader alone over the same files: what the export costs beyond it.
void BM_EpsReaderOnly(benchmark::State& state)
{
    const Observations& o = TheObservations();
    const int count = int(state.range(0));
    SilentEpsReadHooks hooks;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            benchmark::DoNotOptimize(ReadEpsFile(o.dir.filePath(BaseName(i) + QLatin1String(".eps")), hooks));
    }
}

// The same reader as the export calls it: the questions counted, not kept as records.
void BM_EpsReaderCounting(benchmark::State& state)
{
    const Observations& o = TheObservations();
    const int count = int(state.range(0));
    SilentEpsReadHooks hooks;
    EpsReadOptions options;
    options.questionRecords = false;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            benchmark::DoNotOptimize(
                ReadEpsFile(o.dir.filePath(BaseName(i) + QLatin1String(".eps")), hooks, options));
    }
}

void BM_ReadEpsBytes(benchmark::State& state)
{
    ReadAll(state, ".eps");
}
void BM_ReadSurBytes(benchmark::State& state)
{
    ReadAll(state, ".sur");
}

// Name replaces the template's own spelling, and Arg adds the count after a slash, giving
// BM_EpsDataExport/100: the form of key that main and Summary look up.
BENCHMARK(Export<RunEpsDataExport>)->Name("BM_EpsDataExport")->Arg(100)->Arg(kMostFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEpsBytes)->Arg(100)->Arg(kMostFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveEpsTable)->Arg(100)->Arg(kMostFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EpsReaderOnly)->Arg(100)->Arg(kMostFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EpsReaderCounting)->Arg(100)->Arg(kMostFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(Export<RunSurDataExport>)->Name("BM_SurDataExport")->Arg(100)->Arg(kMostFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSurBytes)->Arg(100)->Arg(kMostFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveSurTable)->Arg(100)->Arg(kMostFiles)->Unit(benchmark::kMillisecond);

using kavro::bench::RatioReporter;

void Summary(const RatioReporter& reporter, const char* what, const std::string& exportName,
             const std::string& readName, const std::string& saveName)
{
    double at[2] = {0, 0};
    int column = 0;
    for (const int count : {100, kMostFiles}) {
        const auto exported = reporter.realTime.find(exportName + "/" + std::to_string(count));
        const auto read = reporter.realTime.find(readName + "/" + std::to_string(count));
        // Returning at the first missing result also skips the growth line, which needs the times
        // of both counts. The save result is optional, and its absence drops only its own line.
        if (exported == reporter.realTime.end() || read == reporter.realTime.end() || read->second <= 0)
            return;
        std::printf("%s, %d files: export %.2f ms, reading the bytes %.2f ms, ratio %.2f (goal: at most 3)\n", what,
                    count, exported->second, read->second, exported->second / read->second);
        const auto saved = reporter.realTime.find(saveName + "/" + std::to_string(count));
        if (saved != reporter.realTime.end())
            std::printf("    of which the synced save of the table %.2f ms; without it %.2f ms, ratio %.2f\n",
                        saved->second, exported->second - saved->second,
                        (exported->second - saved->second) / read->second);
        at[column++] = exported->second;
    }
    // The totals include the synced save, a cost per export rather than per file, so growth can
    // come out under 10: a save of 20 ms plus 1 ms a file gives 120 and 1,020 ms, printed as 8.50.
    std::printf("%s: 1,000 files cost %.2f times 100 files (linear: 10)\n", what, at[1] / at[0]);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Writes the files before the first benchmark starts, so none of them carries that work; later
    // calls return the same object.
    TheObservations();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    Summary(reporter, "EPSDATA", "BM_EpsDataExport", "BM_ReadEpsBytes", "BM_SaveEpsTable");
    for (const int count : {100, kMostFiles}) {
        const auto exported = reporter.realTime.find("BM_EpsDataExport/" + std::to_string(count));
        const auto reader = reporter.realTime.find("BM_EpsReaderOnly/" + std::to_string(count));
        const auto counting = reporter.realTime.find("BM_EpsReaderCounting/" + std::to_string(count));
        if (exported != reporter.realTime.end() && reader != reporter.realTime.end() && reader->second > 0)
            std::printf("EPSDATA, %d files: the episode-file reader alone %.2f ms, the export %.2f times that\n",
                        count, reader->second, exported->second / reader->second);
        if (exported != reporter.realTime.end() && counting != reporter.realTime.end() && counting->second > 0)
            std::printf("EPSDATA, %d files: the reader as the export calls it (questions counted, no records) "
                        "%.2f ms, the export %.2f times that\n",
                        count, counting->second, exported->second / counting->second);
    }
    Summary(reporter, "SURDATA", "BM_SurDataExport", "BM_ReadSurBytes", "BM_SaveSurTable");
    benchmark::Shutdown();
    return 0;
}
