#include "EndToEndFixture.h"
#include "Scenario.h"
#include "StoryExplorer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace
{

using VornTest::EndToEndTest;
using VornTest::Scenario;
using VornTest::StoryExplorer;

// VORN_EXPLORE_STATES, VORN_EXPLORE_MOVES and VORN_EXPLORE_TRIES bound the search (0: no bound).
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

// The states reached and judged, and each state the bound left unjudged.
void Print(const std::string& chapter, const StoryExplorer::Outcome& outcome, double seconds)
{
    std::cout << chapter << ": " << outcome.reached << " states reached, "
              << outcome.ways + outcome.deadEnds << " judged (" << outcome.ways
              << " with a way to the end shown, " << outcome.deadEnds << " dead ends), "
              << outcome.explored << " explored by " << outcome.moves << " moves and "
              << outcome.tries << " tries beside the way, " << outcome.played
              << " moves played along the walkthrough and the ways shown, " << outcome.unrestored
              << " moved on from as they came back, end " << (outcome.endReached ? "" : "not ")
              << "reached, " << seconds << " s\n";
    for (const std::string& state : outcome.cut)
        std::cout << "  cut by the bound, not judged: " << state << "\n";
}

// Each chapter explored by what the game accepts from its save.dat fixture, in one game process
// (the pictures decoded once): no move fails, the texts agree with every state reached and are
// laid out well, and from every state reached a way to the chapter's end is shown. The states
// reached and judged and the states the bound left unjudged are printed.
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
    bounds.tries = FromEnvironment("VORN_EXPLORE_TRIES", bounds.tries);
    const auto start = std::chrono::steady_clock::now();
    StoryExplorer explorer(driver, scenario, chapter, SavePath().string(),
                           Bytes(StartSave(chapter)));
    const StoryExplorer::Outcome outcome = explorer.Explore(bounds);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    Print(chapter, outcome, took.count());
    std::string problems;
    for (const std::string& problem : outcome.problems)
        problems += problem + "\n";
    EXPECT_EQ(problems, "");
    EXPECT_TRUE(outcome.endReached);
    EXPECT_GT(outcome.moves, 0u);
}

INSTANTIATE_TEST_SUITE_P(Story, StoryExplorerTest,
                         ::testing::ValuesIn(VornTest::Scenario::Chapters()),
                         [](const auto& info) { return info.param; });

// The explorer on a copy of the sample data into which a dead end is planted: a level's file
// with a line cut out of it.
class StoryExplorerDeadEndTest : public EndToEndTest
{
protected:
    StoryExplorerDeadEndTest() : EndToEndTest(Planted().string()) { driver.SetKeepPictures(true); }
    ~StoryExplorerDeadEndTest() override
    {
        std::error_code error;
        std::filesystem::remove_all(Planted(), error);
    }

    static std::filesystem::path Planted()
    {
        return std::filesystem::path(testing::TempDir()) /
               ("tavik_planted_" + std::to_string(getpid()));
    }
    // The sample data copied, the line of the file that holds the words cut out (or the words
    // replaced by others).
    static void Plant(const std::string& file, const std::string& words,
                      const std::optional<std::string>& into)
    {
        std::filesystem::remove_all(Planted());
        std::filesystem::copy(kDataFolder, Planted(), std::filesystem::copy_options::recursive);
        std::string text = Bytes(Planted() / file);
        const size_t at = text.find(words);
        ASSERT_NE(at, std::string::npos) << file << " does not hold " << words;
        const size_t start = text.rfind('\n', at) + 1; // npos + 1: the first line
        if (into)
            text.replace(at, words.size(), *into);
        else
            text.erase(start, text.find('\n', at) - start);
        std::ofstream(Planted() / file, std::ios::binary) << text;
    }
    // The chapter explored on the planted data with the bounds CI uses, printed; its problems.
    StoryExplorer::Outcome Explored(const std::string& chapter, std::string& problems)
    {
        Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
        StoryExplorer explorer(driver, scenario, chapter, SavePath().string(),
                               Bytes(StartSave(chapter)));
        const auto start = std::chrono::steady_clock::now();
        const StoryExplorer::Outcome outcome = explorer.Explore({});
        Print(chapter, outcome,
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        for (const std::string& problem : outcome.problems)
            problems += problem + "\n";
        return outcome;
    }
};

// No way to the chapter's end from the start: every state reached is a dead end, told with the
// path that led to it, and none is left unjudged. VORN_PLANT_CHAPTER, VORN_PLANT_FILE (under the
// data folder), VORN_PLANT_WORDS and VORN_PLANT_INTO (what replaces the words, instead of cutting
// their line) plant another dead end by hand.
TEST_F(StoryExplorerDeadEndTest, AWayRemovedIsReportedAsADeadEnd)
{
    const auto chosen = [](const char* name, const char* fallback)
    {
        const char* value = std::getenv(name);
        return std::string(value ? value : fallback);
    };
    const std::string chapter = chosen("VORN_PLANT_CHAPTER", "chapter_2_farm");
    ASSERT_NO_FATAL_FAILURE(Plant(
        chosen("VORN_PLANT_FILE",
               "data/levels/level_4_road_to_farm/level_4_road_to_farm_zones.xml"),
        chosen("VORN_PLANT_WORDS", "<zone name=\"go_farm_yard\""),
        std::getenv("VORN_PLANT_INTO") ? std::optional<std::string>(std::getenv("VORN_PLANT_INTO"))
                                       : std::nullopt));
    std::string problems;
    const StoryExplorer::Outcome outcome = Explored(chapter, problems);
    EXPECT_FALSE(outcome.endReached);
    EXPECT_EQ(outcome.deadEnds, outcome.reached);
    EXPECT_EQ(outcome.ways, 0u);
    EXPECT_EQ(outcome.cut, std::vector<std::string>());
    EXPECT_NE(problems.find("no way to the chapter's end"), std::string::npos) << problems;
    EXPECT_NE(problems.find("reached by: start"), std::string::npos) << problems;
}

// What the walkthrough needs taken out where the story has another way on: no state is called a
// dead end. Without the canister in the underground the lantern is never lit, and the chapter goes
// on without it, through the air trunk and the garage's scrap on the fan.
TEST_F(StoryExplorerDeadEndTest, AWayRoundWhatIsMissingIsNoDeadEnd)
{
    ASSERT_NO_FATAL_FAILURE(
        Plant("data/levels/level_20_underground/level_20_underground_on_terrain_items.xml",
              "<Item name=\"canister\"", std::nullopt));
    std::string problems;
    const StoryExplorer::Outcome outcome = Explored("chapter_7_underground", problems);
    EXPECT_TRUE(outcome.endReached);
    EXPECT_EQ(outcome.deadEnds, 0u);
    EXPECT_EQ(outcome.ways, outcome.reached);
    EXPECT_EQ(problems, "");
}

} // namespace
