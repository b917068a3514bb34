#include "StoryFrontier.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{

using VornTest::StoryFrontier;

struct FrontierCase
{
    const char* what;
    std::vector<std::pair<size_t, size_t>> added; // state, progress
    std::vector<size_t> taken;
};

// The state done furthest toward the end is explored first; among equals the one reached first,
// so with no progress at all the search is breadth first.
TEST(StoryFrontierTest, TakesTheStateFurthestTowardTheEndFirst)
{
    const std::vector<FrontierCase> cases = {
        {"no progress: breadth first", {{0, 0}, {1, 0}, {2, 0}}, {0, 1, 2}},
        {"the furthest first", {{0, 1}, {1, 3}, {2, 2}}, {1, 2, 0}},
        {"equals in the order reached", {{4, 2}, {1, 5}, {3, 2}, {0, 2}}, {1, 4, 3, 0}},
    };
    for (const FrontierCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        StoryFrontier frontier;
        for (const auto& [state, progress] : c.added)
            frontier.Add(state, progress);
        std::vector<size_t> taken;
        while (!frontier.Empty())
            taken.push_back(frontier.Take());
        EXPECT_EQ(taken, c.taken);
    }
}

} // namespace
