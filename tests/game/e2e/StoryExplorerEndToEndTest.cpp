#include "EndToEndFixture.h"
#include "Scenario.h"
#include "StoryExplorer.h"
#include "TextLayoutCheck.h"
#include "TextStatesWatched.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace
{

using VornTest::EndToEndTest;
using VornTest::Scenario;
using VornTest::StoryExplorer;

// VORN_STORY_SEED: the first order's seed; VORN_STORY_ORDERS: how many distinct orders are
// played.
uint32_t FromEnvironment(const char* name, uint32_t fallback)
{
    const char* value = std::getenv(name);
    return value ? static_cast<uint32_t>(std::strtoul(value, nullptr, 10)) : fallback;
}

constexpr uint32_t kOrders = 20;
// Seeds tried for each order wanted: a chapter with fewer orders than asked plays them all.
constexpr uint32_t kSeedsPerOrder = 50;
// A frame every two seconds of game time: the orders are about the story's state, which the
// checks read from the game after every step; the chapter plays draw every frame.
constexpr int kUpdatesPerDraw = 200;

// Each chapter from its save.dat fixture, its tasks in orders a player may take, picked by
// seeds: every order reaches the chapter's end state (the walkthrough's last check), and after
// every task the story's texts agree with its state (TextStatesWatched) and no text drawn
// so far is hidden, clipped or overprinted (TextLayoutCheck, on the frames drawn). A seed that
// gives the order of an earlier one is passed over, and seeds are tried until the orders asked for
// are played. A failing order prints the command that replays it.
class StoryExplorerTest : public EndToEndTest, public ::testing::WithParamInterface<std::string>
{
protected:
    // Every order starts a new game: the pictures are decoded once for all of them.
    StoryExplorerTest() { driver.SetKeepPictures(true); }

    std::string PlayOrder(Scenario& scenario, const std::vector<Scenario::Task>& tasks,
                          const std::vector<size_t>& order)
    {
        const std::string chapter = GetParam();
        driver.Quit();
        SeedSave(chapter);
        driver.Start();
        driver.SetUpdatesPerDraw(kUpdatesPerDraw);
        const auto layout = VornTest::WatchTextLayout(driver);
        if (std::string resumed = scenario.Run({"resume_" + chapter}); !resumed.empty())
            return resumed;
        const VornTest::TextStatesWatched texts(driver, scenario, false,
                                                VornTest::TextStatesWatched::Looks::AfterEachStep);
        std::set<std::string> told;
        const auto news = [&told](const std::vector<std::string>& problems)
        {
            std::vector<std::string> found;
            for (const std::string& problem : problems)
                if (told.insert(problem).second)
                    found.push_back(problem);
            return found;
        };
        return StoryExplorer::Play(scenario, tasks, order,
                                   [&]
                                   {
                                       std::vector<std::string> found = news(texts.Problems());
                                       for (std::string& problem : news(layout->Problems()))
                                           found.push_back(std::move(problem));
                                       return found;
                                   });
    }
};

TEST_P(StoryExplorerTest, EveryOrderOfItsTasksReachesItsEndState)
{
    const std::string chapter = GetParam();
    Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    if (!scenario.Has("resume_" + chapter))
        GTEST_SKIP() << chapter << " has no play yet";
    std::string problem;
    const std::vector<Scenario::Task> tasks = scenario.Tasks(chapter, problem);
    ASSERT_EQ(problem, "");
    const uint32_t first = FromEnvironment("VORN_STORY_SEED", 1);
    const uint32_t count = FromEnvironment("VORN_STORY_ORDERS", kOrders);
    std::set<std::vector<size_t>> played;
    for (uint32_t seed = first; played.size() < count && seed - first < count * kSeedsPerOrder;
         ++seed)
    {
        const std::vector<size_t> order = StoryExplorer::Order(tasks, seed);
        if (!played.insert(order).second)
            continue;
        const std::string failure = PlayOrder(scenario, tasks, order);
        EXPECT_EQ(failure, "") << "order " << StoryExplorer::Names(tasks, order)
                               << "\nreplay: VORN_STORY_SEED=" << seed
                               << " VORN_STORY_ORDERS=1 build/tests/game/e2e/game_e2e_tests "
                                  "--gtest_filter='*StoryExplorerTest*"
                               << chapter << "'";
    }
    std::cout << chapter << ": " << played.size() << " orders of " << tasks.size()
              << " tasks played\n";
}

INSTANTIATE_TEST_SUITE_P(Story, StoryExplorerTest,
                         ::testing::ValuesIn(VornTest::Scenario::Chapters()),
                         [](const auto& info) { return info.param; });

} // namespace
