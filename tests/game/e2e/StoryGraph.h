#pragma once

#include <map>
#include <string>
#include <vector>

namespace VornTest
{

// The states of a story reached by play and the moves between them. A state is known by its
// key (equal keys are one state); it is explored once every move from it was tried. From each
// state the end must stay reachable: a state from which no path leads to an end state is a dead
// end when every state it reaches was explored, else it is cut off by the search's bound.
class StoryGraph
{
public:
    // The state of that key, added when new; new: whether it was.
    size_t Add(const std::string& key, bool& added);
    // The state of that key, SIZE_MAX when there is none.
    size_t Find(const std::string& key) const;
    size_t Size() const { return keys.size(); }
    const std::string& Key(size_t state) const { return keys[state]; }
    void Link(size_t from, size_t to);
    void MarkEnd(size_t state) { ends[state] = true; }
    bool IsEnd(size_t state) const { return ends[state]; }
    const std::vector<size_t>& Next(size_t state) const { return next[state]; }
    void MarkExplored(size_t state) { explored[state] = true; }
    bool Explored(size_t state) const { return explored[state]; }

    struct Verdict
    {
        std::vector<size_t> deadEnds;
        std::vector<size_t> cut;
    };
    Verdict Judge() const;
    // Whether a path leads from each state to an end state.
    std::vector<bool> ReachingEnd() const;
    // Whether a path from the state leads to each state (itself included).
    std::vector<bool> From(size_t state) const { return Reached({state}, true); }

private:
    // The states the given ones reach, themselves included, along the links or against them.
    std::vector<bool> Reached(std::vector<size_t> from, bool forward) const;

    std::map<std::string, size_t> byKey;
    std::vector<std::string> keys;
    std::vector<std::vector<size_t>> next;
    std::vector<std::vector<size_t>> previous;
    std::vector<bool> ends;
    std::vector<bool> explored;
};

} // namespace VornTest
