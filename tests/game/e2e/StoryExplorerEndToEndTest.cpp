#include "EndToEndFixture.h"
#include "Scenario.h"
#include "StoryExplorer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace
{

using VornTest::EndToEndTest;
using VornTest::Scenario;
using VornTest::StoryExplorer;

// VORN_EXPLORE_STATES and VORN_EXPLORE_MOVES bound the search (0: no bound).
size_t FromEnvironment(const char* name, size_t fallback)
{
    const char* value = std::getenv(name);
    return value ? static_cast<size_t>(std::strtoul(value, nullptr, 10)) : fallback;
}

std::string Bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each chapter explored by what the game accepts from its save.dat fixture, in one game process
// (the pictures decoded once): no move fails, the texts agree with every state reached and are
// laid out well, and from every state reached the chapter's end stays reachable. The states and
// moves explored and the states the bound cut off are printed.
class StoryExplorerTest : public EndToEndTest, public ::testing::WithParamInterface<std::string>
{
protected:
    StoryExplorerTest() { driver.SetKeepPictures(true); }
};

TEST_P(StoryExplorerTest, EveryStateReachedKeepsTheWayToItsEnd)
{
    // The layout check reads the software screen, chosen at the start.
    setenv("VORN_E2E_SCREENSHOTS", VORN_STORY_SCREENSHOTS, 0);
    const std::string chapter = GetParam();
    Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    ASSERT_TRUE(scenario.Has("resume_" + chapter)) << chapter << " has no play";
    StoryExplorer::Bounds bounds;
    bounds.states = FromEnvironment("VORN_EXPLORE_STATES", bounds.states);
    bounds.moves = FromEnvironment("VORN_EXPLORE_MOVES", bounds.moves);
    const auto start = std::chrono::steady_clock::now();
    StoryExplorer explorer(driver, scenario, chapter, SavePath().string(),
                           Bytes(StartSave(chapter)));
    const StoryExplorer::Outcome outcome = explorer.Explore(bounds);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::cout << chapter << ": " << outcome.reached << " states reached, " << outcome.explored
              << " explored, " << outcome.moves << " moves, " << outcome.cut
              << " states cut by the bound (" << outcome.unrestored
              << " of them not restored), end " << (outcome.endReached ? "" : "not ") << "reached, "
              << took.count() << " s\n";
    std::string problems;
    for (const std::string& problem : outcome.problems)
        problems += problem + "\n";
    EXPECT_EQ(problems, "");
    EXPECT_GT(outcome.moves, 0u);
}

INSTANTIATE_TEST_SUITE_P(Story, StoryExplorerTest,
                         ::testing::ValuesIn(VornTest::Scenario::Chapters()),
                         [](const auto& info) { return info.param; });

} // namespace
