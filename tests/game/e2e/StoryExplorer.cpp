#include "StoryExplorer.h"

#include <algorithm>
#include <random>
#include <set>

namespace VornTest
{

namespace
{

bool Ready(const std::vector<Scenario::Task>& tasks, size_t candidate,
           const std::vector<bool>& done, const std::set<std::string>& doneNames)
{
    const Scenario::Task& task = tasks[candidate];
    for (size_t before = 0; before < candidate; ++before)
        if (!done[before] && (task.name.empty() || tasks[before].name.empty()))
            return false;
    return std::all_of(task.needs.begin(), task.needs.end(),
                       [&](const std::string& need) { return doneNames.count(need) != 0; });
}

} // namespace

std::vector<size_t> StoryExplorer::Order(const std::vector<Scenario::Task>& tasks, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<bool> done(tasks.size(), false);
    std::set<std::string> doneNames;
    std::vector<size_t> order;
    while (order.size() < tasks.size())
    {
        std::vector<size_t> ready;
        for (size_t i = 0; i < tasks.size(); ++i)
            if (!done[i] && Ready(tasks, i, done, doneNames))
                ready.push_back(i);
        if (ready.empty())
            break; // a need no task meets: Scenario::Tasks reports it
        const size_t pick = ready[random() % ready.size()];
        done[pick] = true;
        doneNames.insert(tasks[pick].name);
        order.push_back(pick);
    }
    return order;
}

std::string StoryExplorer::Names(const std::vector<Scenario::Task>& tasks,
                                 const std::vector<size_t>& order)
{
    std::string names;
    for (size_t index : order)
        names += (names.empty() ? "" : " ") + (tasks[index].name.empty() ? "-" : tasks[index].name);
    return names;
}

std::string StoryExplorer::Play(Scenario& scenario, const std::vector<Scenario::Task>& tasks,
                                const std::vector<size_t>& order,
                                const std::function<std::vector<std::string>()>& check)
{
    if (order.size() != tasks.size())
        return "only " + std::to_string(order.size()) + " of " + std::to_string(tasks.size()) +
               " tasks can be taken: " + Names(tasks, order);
    std::string problems;
    for (size_t index : order)
    {
        const std::string after = "task " + (tasks[index].name.empty() ? "-" : tasks[index].name);
        if (std::string failure = scenario.RunTask(tasks[index]); !failure.empty())
            return problems + after + ": " + failure;
        for (const std::string& problem : check())
            problems += "after " + after + ": " + problem + "\n";
    }
    return problems;
}

} // namespace VornTest
