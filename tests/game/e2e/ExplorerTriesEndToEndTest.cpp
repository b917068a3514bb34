#include "EndToEndFixture.h"
#include "ExplorerMoves.h"
#include "Scenario.h"
#include "StoryExplorer.h"

#include "framework/core/Strings.h"
#include "game/app/CGameApp.h"
#include "game/services/GameTexts.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/LevelNames.h"
#include "game/story/ProfileManager.h"
#include "game/story/UserProfile.h"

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

// An item offered through a way is used, not lost, when the story takes it on the level the way
// leads to: the pills held as the farmer's cabinet is entered go to the farmer.
TEST_F(ExplorerTriesEndToEndTest, AnItemTakenOnTheLevelAWayLeadsToIsNotLost)
{
    constexpr const char* kFarmerChapter = "chapter_6_farmer_house";
    SeedSave(kFarmerChapter);
    driver.Start();
    Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    ASSERT_EQ(scenario.Run({std::string("resume_") + kFarmerChapter}), "");
    Vorn::UserProfile& player = *driver.App().GetProfileManager()->GetActiveProfile();
    player.SetFlag("dialog_with_farmet_in_cabinet", "yes");
    auto pills = std::make_unique<Vorn::InventoryItemRecord>();
    pills->name = "drugs";
    player.AddItem(std::move(pills), false);
    driver.App().ChangeLevel(Vorn::LevelNames::kHoldingAlley);
    ASSERT_TRUE(driver.UpdateUntil(
        [&]
        {
            return Vorn::LowerCaseCp1251(driver.Probe().LevelPath()) ==
                       Vorn::LevelNames::kHoldingAlley &&
                   !driver.Busy();
        },
        3000));
    const std::vector<VornTest::GameProbe::Zone> zones = driver.Probe().Zones();
    const auto way = std::find_if(zones.begin(), zones.end(),
                                  [](const VornTest::GameProbe::Zone& zone)
                                  { return zone.name == "go_cabinet" && zone.enabled; });
    ASSERT_NE(way, zones.end());
    Vorn::XmlNode offer("step");
    offer.AddAttribute("do", "offer_item");
    offer.AddAttribute("item", "drugs");
    offer.AddAttribute("at", std::to_string(way->x + way->width / 2) + " " +
                                 std::to_string(way->y + way->height / 2));
    EXPECT_EQ(scenario.RunStep(offer), "");
    EXPECT_EQ(Vorn::LowerCaseCp1251(driver.Probe().LevelPath()), Vorn::LevelNames::kCabinetComic3);
}

} // namespace
