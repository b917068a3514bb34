#pragma once

// A console reporter that keeps the rate of every run and, once all have run, prints
// tables of ratios between pairs of benchmarks: the median of each one's repetitions
// (run with --benchmark_repetitions=N, best with --benchmark_enable_random_interleaving
// so that both sides of a ratio meet the same load on a shared machine).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::Bench
{

class RatioTable : public benchmark::ConsoleReporter
{
public:
    // A line of a table: our benchmark and the one it is measured against.
    struct Line
    {
        std::string label;
        std::string ours;
        std::string reference;
    };

    // counter names the rate to compare: "items_per_second" or a user counter.
    explicit RatioTable(std::string counter) : counter(std::move(counter)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            const auto found = run.counters.find(counter);
            if (run.run_type != Run::RT_Iteration || run.error_occurred ||
                found == run.counters.end())
                continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            rates[name].push_back(found->second.value);
        }
    }

    // The median rate of a benchmark's runs, 0 when it did not run.
    double Median(const std::string& name) const
    {
        const auto found = rates.find(name);
        if (found == rates.end() || found->second.empty())
            return 0;
        std::vector<double> sorted = found->second;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }

    // Rates divided by scale (1e6 for millions), and ours over the reference's; lines
    // with a side that did not run are left out.
    void Print(const char* title, const char* oursHeading, const char* referenceHeading,
               const std::vector<Line>& lines, double scale = 1e6) const
    {
        std::printf("\n%s\n%-28s %14s %14s %8s\n", title, "", oursHeading, referenceHeading,
                    "ratio");
        for (const Line& line : lines)
        {
            const double ours = Median(line.ours), reference = Median(line.reference);
            if (ours <= 0 || reference <= 0)
                continue;
            std::printf("%-28s %14.1f %14.1f %8.2f\n", line.label.c_str(), ours / scale,
                        reference / scale, ours / reference);
        }
    }

private:
    std::string counter;
    std::map<std::string, std::vector<double>> rates;
};

} // namespace Vorn::Bench
