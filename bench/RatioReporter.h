#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace kavro::bench {

// The console report, keeping each benchmark's real time per iteration so that main()
// can print the ratios a goal is stated in. With --benchmark_repetitions the fastest
// repetition is kept: on a machine that others use too, the one least disturbed.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const auto [kept, first] = realTime.try_emplace(run.benchmark_name(), run.GetAdjustedRealTime());
            if (!first && run.GetAdjustedRealTime() < kept->second)
                kept->second = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> realTime;
};

// The command line, with five repetitions of every benchmark run in a random order among
// the others unless it asks for repetitions itself: a ratio of two benchmarks then
// compares their best times over the same stretch of the machine's other work, not one
// quiet moment with one busy one.
inline std::vector<char*> InterleavedRepetitions(int argc, char** argv)
{
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0)
            return args;
    }
    args.push_back(repetitions);
    args.push_back(interleaving);
    return args;
}

} // namespace kavro::bench
