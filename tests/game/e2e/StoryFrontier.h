#pragma once

#include <cstddef>
#include <set>

namespace VornTest
{

// The states reached and not yet explored, in the order the search takes them: the one done
// furthest toward the chapter's end first, among equals the one reached first (breadth first).
// A search in plain breadth-first order spends its bound on the many states near the start (the
// finds of every list in every order, what may be done ahead of the story) and may never reach
// an end that lies deep.
class StoryFrontier
{
public:
    // progress: how much of what the end asks to be done the state holds.
    void Add(size_t state, size_t progress);
    bool Empty() const { return waiting.empty(); }
    // The next state to explore, taken from the frontier.
    size_t Take();

private:
    struct Waiting
    {
        size_t progress;
        size_t order; // of adding
        size_t state;
        bool operator<(const Waiting& other) const
        {
            return progress != other.progress ? progress > other.progress : order < other.order;
        }
    };
    std::set<Waiting> waiting;
    size_t added = 0;
};

} // namespace VornTest
