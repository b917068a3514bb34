/*
 * Stores one-way links between levels and searches them breadth first, so the first arrival at a
 * level is over the fewest links.
 */
#include "LevelRoutes.h"

#include <deque>

namespace VornTest
{

void LevelRoutes::Add(const std::string& from, const std::string& to, const std::string& zone)
{
    if (from != to)
        ways[from].emplace(to, zone);
}

std::string LevelRoutes::FirstZone(const std::string& from, const std::string& to) const
{
    // Breadth first from the start, each level reached keeping the zone that left the start.
    std::map<std::string, std::string> first = {{from, ""}};
    std::deque<std::string> waiting = {from};
    while (!waiting.empty())
    {
        const std::string level = waiting.front();
        waiting.pop_front();
        if (level == to)
            return first[level];
        const auto out = ways.find(level);
        if (out == ways.end())
            continue;
        // The emplace fails for a level already reached, which keeps its shorter way and ends
        // loops; the start is entered beforehand with no zone.
        for (const auto& [next, zone] : out->second)
            if (first.emplace(next, level == from ? zone : first[level]).second)
                waiting.push_back(next);
    }
    return "";
}

} // namespace VornTest
