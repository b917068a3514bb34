#include "StoryExplorer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace
{

using VornTest::Scenario;
using VornTest::StoryExplorer;

// Steps outside tasks, two tasks free of each other, one that needs the first, steps outside
// tasks again.
const std::vector<Scenario::Task> kTasks = {
    {"", {}, {0}}, {"talk", {}, {1}}, {"pills", {"talk"}, {2}}, {"account", {}, {3}}, {"", {}, {4}},
};

size_t Place(const std::vector<size_t>& order, size_t task)
{
    return static_cast<size_t>(std::find(order.begin(), order.end(), task) - order.begin());
}

// Each seed's order takes every task once, after the tasks it needs, between the runs of steps
// outside tasks; a seed gives its order again, and seeds tell apart every order there is.
TEST(StoryExplorerOrderTest, OrdersKeepEveryNeedAndCoverTheChoices)
{
    std::set<std::vector<size_t>> orders;
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        const std::vector<size_t> order = StoryExplorer::Order(kTasks, seed);
        ASSERT_EQ(order.size(), kTasks.size());
        EXPECT_EQ(order.front(), 0u);
        EXPECT_EQ(order.back(), 4u);
        EXPECT_LT(Place(order, 1), Place(order, 2));
        EXPECT_EQ(StoryExplorer::Order(kTasks, seed), order);
        orders.insert(order);
    }
    // talk pills account, talk account pills, account talk pills.
    EXPECT_EQ(orders.size(), 3u);
}

// A need no task meets leaves the order short, and playing it says so before any step.
TEST(StoryExplorerOrderTest, AnOrderCutShortByANeedNoTaskMeetsFails)
{
    const std::vector<Scenario::Task> tasks = {{"pills", {"talk"}, {0}}};
    EXPECT_TRUE(StoryExplorer::Order(tasks, 1).empty());
    EXPECT_EQ(StoryExplorer::Names(kTasks, {0, 3, 1}), "- account talk");
}

} // namespace
