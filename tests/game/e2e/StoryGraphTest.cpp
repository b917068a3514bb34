/*
 * Checks the graph on small hand-made stories: the verdict for each state, the walks along and
 * against the links, and the merging of equal keys. The graphs are built by adding states in
 * order, so that a state's number in a table is also its index in the graph. Links, end marks and
 * explored marks can be set only after that, as they index by state.
 */
#include "StoryGraph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using VornTest::StoryGraph;

struct GraphCase
{
    const char* what;
    std::vector<std::pair<int, int>> links;
    std::vector<int> ends;
    std::vector<int> explored;
    // Both lists are compared in order, so they must be written ascending, as Judge fills them.
    std::vector<size_t> deadEnds;
    std::vector<size_t> cut;
};

// States 0..4, linked as given: a state that reaches an end is neither; one that cannot is a
// dead end when every state it reaches was explored, else cut off by the bound.
TEST(StoryGraphTest, JudgesTheWayToTheEndFromEveryState)
{
    // The two loop cases share their links and differ only in state 2: while it is unexplored, 1
    // and 2 are cut, since 1 leads to 2; once explored, both are dead ends. State 0 is in neither
    // list, because it gets to 4 through 3.
    const std::vector<GraphCase> cases = {
        {"a chain to the end", {{0, 1}, {1, 2}, {2, 3}, {3, 4}}, {4}, {0, 1, 2, 3, 4}, {}, {}},
        {"a branch that ends nowhere",
         {{0, 1}, {0, 2}, {2, 3}, {1, 4}},
         {4},
         {0, 1, 2, 3, 4},
         {2, 3},
         {}},
        {"a loop with no way out",
         {{0, 1}, {1, 2}, {2, 1}, {0, 3}, {3, 4}},
         {4},
         {0, 1, 2, 3, 4},
         {1, 2},
         {}},
        {"the way out not explored yet",
         {{0, 1}, {1, 2}, {2, 1}, {0, 3}, {3, 4}},
         {4},
         {0, 1, 3, 4},
         {},
         {1, 2}},
        {"no end reached: all cut",
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}},
         {},
         {0, 1, 2, 3},
         {},
         {0, 1, 2, 3, 4}},
        {"a way back to an explored state",
         {{0, 1}, {1, 0}, {1, 2}, {2, 3}, {3, 4}},
         {},
         {0, 1, 2, 3, 4},
         {0, 1, 2, 3, 4},
         {}},
    };
    for (const GraphCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        StoryGraph graph;
        bool added = false;
        for (int state = 0; state < 5; ++state)
            EXPECT_EQ(graph.Add("state " + std::to_string(state), added), size_t(state));
        // The flag holds the answer of the last Add only, here that of state 4.
        EXPECT_TRUE(added);
        for (const auto& [from, to] : c.links)
            graph.Link(size_t(from), size_t(to));
        for (int state : c.ends)
            graph.MarkEnd(size_t(state));
        for (int state : c.explored)
            graph.MarkExplored(size_t(state));
        const StoryGraph::Verdict verdict = graph.Judge();
        EXPECT_EQ(verdict.deadEnds, c.deadEnds);
        EXPECT_EQ(verdict.cut, c.cut);
    }
}

// A branch that ends nowhere: 0 leads to 1 and 2, 1 to the end 4, 2 on to 3, 3 back to 2.
TEST(StoryGraphTest, FollowsTheLinksFromAStateAndToTheEnd)
{
    StoryGraph graph;
    bool added = false;
    for (int state = 0; state < 5; ++state)
        graph.Add("state " + std::to_string(state), added);
    for (const auto& [from, to] :
         std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {2, 3}, {3, 2}, {1, 4}})
        graph.Link(size_t(from), size_t(to));
    graph.MarkEnd(4);
    EXPECT_EQ(graph.ReachingEnd(), (std::vector<bool>{true, true, false, false, true}));
    // Each row lists the start itself as reached: 4 has no links onward, yet its own entry is
    // true. From 2 the loop with 3 comes back without ever touching 0, 1 or 4.
    const std::vector<std::pair<size_t, std::vector<bool>>> from = {
        {0, {true, true, true, true, true}},
        {2, {false, false, true, true, false}},
        {4, {false, false, false, false, true}},
    };
    for (const auto& [state, reached] : from)
        EXPECT_EQ(graph.From(state), reached) << "from state " << state;
}

// A key seen before is the same state.
TEST(StoryGraphTest, EqualKeysAreOneState)
{
    StoryGraph graph;
    bool added = false;
    EXPECT_EQ(graph.Add("farm yard, payment", added), 0u);
    EXPECT_TRUE(added);
    EXPECT_EQ(graph.Add("cowshed, payment", added), 1u);
    // Another key was added in between, so the match is with any earlier key, not just the latest.
    EXPECT_EQ(graph.Add("farm yard, payment", added), 0u);
    EXPECT_FALSE(added);
    EXPECT_EQ(graph.Size(), 2u);
}

} // namespace
