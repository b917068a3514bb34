#include "EndToEndFixture.h"
#include "ExplorerMoves.h"
#include "Scenario.h"
#include "StoryExplorer.h"

#include "framework/core/Strings.h"
#include "game/app/CGameApp.h"
#include "game/services/GameTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

using VornTest::EndToEndTest;
using VornTest::Scenario;
using VornTest::StoryExplorer;

constexpr const char* kChapter = "chapter_2_farm";
constexpr int kNoHintText = 225;

std::string SaveBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ExplorerTriesEndToEndTest : public EndToEndTest
{
protected:
    ExplorerTriesEndToEndTest() { driver.SetKeepPictures(true); }
};

// A fault planted in the words the game answers a try with, beside the story's way, is found by
// the explorer: on the road as chapter 2 starts, with nothing to find there, the hint corner's
// words name the crow bar, which is in the bar, as missing.
TEST_F(ExplorerTriesEndToEndTest, AFaultInTheAnswerToATryBesideTheWayIsFound)
{
    // The layout check reads the software screen, chosen at the start.
    setenv("VORN_E2E_SCREENSHOTS", VORN_STORY_SCREENSHOTS, 0);
    Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    StoryExplorer explorer(driver, scenario, kChapter, SavePath().string(),
                           SaveBytes(StartSave(kChapter)));
    explorer.OnStart(
        [&]
        {
            const_cast<Vorn::GameTexts&>(driver.App().GetTexts())
                .Parse(std::to_wstring(kNoHintText) +
                       L" No hint here. Crow bar missing (shelf, at home).\n");
        });
    StoryExplorer::Bounds bounds;
    bounds.states = 1;
    bounds.moves = 1;
    bounds.tries = 2;
    const StoryExplorer::Outcome outcome = explorer.Explore(bounds);
    std::string problems;
    for (const std::string& problem : outcome.problems)
        problems += problem + "\n";
    EXPECT_NE(problems.find("names the crow bar, in the bar, as missing or elsewhere"),
              std::string::npos)
        << problems;
    EXPECT_NE(problems.find("the hint corner with nothing to find"), std::string::npos) << problems;
}

// A held item is offered on the things of a location only while the bar shows the items, and a
// find while another flies is tried only while it shows the find list: the cowshed's list, and
// the dust hole's hidden while the skunk guards it.
TEST_F(ExplorerTriesEndToEndTest, TheTriesKeepToWhatTheBarShows)
{
    SeedSave(kChapter);
    driver.Start();
    Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    ASSERT_EQ(scenario.Run({std::string("resume_") + kChapter}), "");
    ASSERT_FALSE(driver.Probe().Inventory().empty());
    const struct
    {
        const char* level;
        bool offered;
        bool findInFlight;
    } cases[] = {
        {"data/levels/level_4_road_to_farm/level_4_road_to_farm.xml", true, false},
        {"data/levels/level_7_cowshed/level_7_cowshed.xml", false, true},
        {"data/levels/level_5_dust_hole/level_5_dust_hole.xml", true, false},
    };
    const auto any = [](const std::vector<VornTest::ExplorerMove>& moves, const std::string& part)
    {
        return std::any_of(moves.begin(), moves.end(),
                           [&](const VornTest::ExplorerMove& move)
                           { return move.label.find(part) != std::string::npos; });
    };
    for (const auto& place : cases)
    {
        driver.App().ChangeLevel(place.level);
        ASSERT_TRUE(driver.UpdateUntil(
            [&] { return Vorn::LowerCaseCp1251(driver.Probe().LevelPath()) == place.level; }, 3000))
            << place.level;
        VornTest::ExplorerMoves tries(scenario.StepsOf(""));
        const std::vector<VornTest::ExplorerMove> moves =
            tries.OnLocation(driver.Probe(), driver.Probe().Inventory());
        EXPECT_EQ(any(moves, "offer "), place.offered) << place.level;
        EXPECT_EQ(any(moves, " flies"), place.findInFlight) << place.level;
    }
}

} // namespace
