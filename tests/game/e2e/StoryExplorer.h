#pragma once

#include "Scenario.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace VornTest
{

// Plays a chapter's tasks in an order a player may take: at each point a random pick, by the
// seed, among the tasks ready then (Scenario::Task). The same seed gives the same order.
class StoryExplorer
{
public:
    // The order the seed picks, as indexes into the tasks.
    static std::vector<size_t> Order(const std::vector<Scenario::Task>& tasks, uint32_t seed);
    // The order's task names, unnamed runs of steps as "-".
    static std::string Names(const std::vector<Scenario::Task>& tasks,
                             const std::vector<size_t>& order);

    // Plays the order; after each task the check tells the problems found since the last one.
    // The problems, each with the task it came after, and the failure of a step that ended the
    // play; "" when every task passed without one.
    static std::string Play(Scenario& scenario, const std::vector<Scenario::Task>& tasks,
                            const std::vector<size_t>& order,
                            const std::function<std::vector<std::string>()>& check);
};

} // namespace VornTest
