/*
 * Numbers states by key in order of first adding and walks the links between them to judge which
 * states can still come to an end. Every per-state vector shares that index, so Add grows them
 * together. Judge walks the links backward twice, from the ends and from the unexplored states,
 * and compares the two results.
 */
#include "StoryGraph.h"

#include <algorithm>
#include <cstdint>

namespace VornTest
{

size_t StoryGraph::Add(const std::string& key, bool& added)
{
    // An existing key keeps its entry, so a repeat gives the old index and the size offered is
    // dropped.
    const auto [found, isNew] = byKey.emplace(key, keys.size());
    added = isNew;
    if (isNew)
    {
        keys.push_back(key);
        next.emplace_back();
        previous.emplace_back();
        ends.push_back(false);
        explored.push_back(false);
    }
    return found->second;
}

size_t StoryGraph::Find(const std::string& key) const
{
    const auto found = byKey.find(key);
    return found == byKey.end() ? SIZE_MAX : found->second;
}

void StoryGraph::Link(size_t from, size_t to)
{
    if (std::find(next[from].begin(), next[from].end(), to) != next[from].end())
        return;
    next[from].push_back(to);
    previous[to].push_back(from);
}

std::vector<bool> StoryGraph::Reached(std::vector<size_t> from, bool forward) const
{
    // Marking a state before it is pushed keeps loops from running forever.
    std::vector<bool> reached(keys.size(), false);
    for (size_t state : from)
        reached[state] = true;
    while (!from.empty())
    {
        const size_t state = from.back();
        from.pop_back();
        for (size_t other : (forward ? next : previous)[state])
            if (!reached[other])
            {
                reached[other] = true;
                from.push_back(other);
            }
    }
    return reached;
}

std::vector<bool> StoryGraph::ReachingEnd() const
{
    std::vector<size_t> endStates;
    for (size_t state = 0; state < keys.size(); ++state)
        if (ends[state])
            endStates.push_back(state);
    return Reached(endStates, false);
}

StoryGraph::Verdict StoryGraph::Judge() const
{
    const std::vector<bool> reachEnd = ReachingEnd();
    std::vector<size_t> unexplored;
    for (size_t state = 0; state < keys.size(); ++state)
        if (!explored[state])
            unexplored.push_back(state);
    // The states from which an unexplored one can be reached.
    const std::vector<bool> open = Reached(unexplored, false);
    Verdict verdict;
    // With links 0-1 and 1-2, no end and only 2 unexplored, all three are cut; once 2 is explored,
    // all three are dead ends.
    for (size_t state = 0; state < keys.size(); ++state)
        if (!reachEnd[state])
            (open[state] ? verdict.cut : verdict.deadEnds).push_back(state);
    return verdict;
}

} // namespace VornTest
