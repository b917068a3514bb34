#include "StoryExplorer.h"

#include "GameDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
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

// A need no task meets leaves no task ready: the order stops short.
TEST(StoryExplorerOrderTest, ANeedNoTaskMeetsLeavesTheOrderShort)
{
    const std::vector<Scenario::Task> tasks = {{"pills", {"talk"}, {0}}};
    EXPECT_TRUE(StoryExplorer::Order(tasks, 1).empty());
}

// A chapter's steps group into its tasks in walkthrough order, a run of steps outside tasks being
// one; a need of a task that comes later is reported: the walkthrough's own order would not be
// one a player may take.
TEST(StoryExplorerOrderTest, TasksGroupAChaptersStepsAndNeedEarlierOnes)
{
    const std::string folder = testing::TempDir() + "/tasks_" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/scenario.xml";
    std::ofstream(file) << "<scenario>"
                           "<step do='a' chapter='chapter_9.xml'/>"
                           "<step do='b' chapter='chapter_9.xml' task='talk' needs=''/>"
                           "<step do='c' chapter='chapter_9.xml' task='talk' needs=''/>"
                           "<step do='d' chapter='chapter_9.xml' task='mower' needs='talk key'/>"
                           "<step do='e' chapter='chapter_9.xml' task='key' needs='talk'/>"
                           "<step do='f' chapter='chapter_9.xml'/>"
                           "<step do='g' chapter='resume_chapter_9'/>"
                           "</scenario>";
    VornTest::GameDriver driver(VORN_SAMPLE_DATA, folder);
    Scenario scenario(driver, file, file);
    std::string problem;
    const std::vector<Scenario::Task> tasks = scenario.Tasks("chapter_9", problem);
    std::vector<std::string> names;
    std::vector<size_t> sizes;
    for (const Scenario::Task& task : tasks)
    {
        names.push_back(task.name);
        sizes.push_back(task.steps.size());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"", "talk", "mower", "key", ""}));
    EXPECT_EQ(sizes, (std::vector<size_t>{1, 2, 1, 1, 1}));
    EXPECT_EQ(problem, "chapter_9: the task mower needs key, which is no task before it");
    std::filesystem::remove_all(folder);
}

} // namespace
