#pragma once

// A console reporter that keeps the counters of every run (and its real time per iteration as
// "real_time", in the run's unit) and, once all have run, prints measures beside their goals:
// the median of each one's repetitions (run with --benchmark_repetitions=N). Goals are
// printed, never checked.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::Bench
{

class GoalTable : public benchmark::ConsoleReporter
{
public:
    // The measure from the medians (a function of Median calls), the goal it is held to
    // (value <= goal) and the unit printed after both.
    struct Line
    {
        std::string label;
        std::function<double()> value;
        double goal;
        std::string unit;
    };

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            auto& values = measures[run.run_name.function_name];
            values["real_time"].push_back(run.GetAdjustedRealTime());
            for (const auto& [name, counter] : run.counters)
                values[name].push_back(counter.value);
        }
    }

    // The median of a counter over a benchmark's runs, -1 when it did not run.
    double Median(const std::string& benchmark, const std::string& counter) const
    {
        const auto found = measures.find(benchmark);
        if (found == measures.end())
            return -1;
        const auto values = found->second.find(counter);
        if (values == found->second.end() || values->second.empty())
            return -1;
        std::vector<double> sorted = values->second;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }

    void Print(const char* title, const std::vector<Line>& lines) const
    {
        std::printf("\n%s\n%-44s %12s %12s  %s\n", title, "measure (median)", "now", "goal", "");
        for (const Line& line : lines)
        {
            const double value = line.value();
            if (value < 0)
            {
                std::printf("%-44s %12s\n", line.label.c_str(), "not run");
                continue;
            }
            std::printf("%-44s %12.2f %12.2f  %s %s\n", line.label.c_str(), value, line.goal,
                        line.unit.c_str(), value <= line.goal ? "met" : "NOT MET");
        }
    }

private:
    std::map<std::string, std::map<std::string, std::vector<double>>> measures;
};

} // namespace Vorn::Bench
