#include "GameDriver.h"
#include "Scenario.h"

#include "game/app/CGameApp.h"
#include "game/app/ParseXmlFile.h"
#include "game/app/ProfileManager.h"
#include "game/app/UserProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// The generated sample data of the build tree (paths given by the build).
class EndToEndTest : public ::testing::Test
{
protected:
    EndToEndTest()
        : home((fs::path(testing::TempDir()) / ("tavik_e2e_" + std::to_string(getpid()))).string()),
          driver(kDataFolder, home)
    {
    }
    ~EndToEndTest() override
    {
        std::error_code error;
        fs::remove_all(home, error);
    }

    static int PicturesUnder(const fs::path& folder)
    {
        int count = 0;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
        {
            const std::string name = entry.path().filename().string();
            count +=
                name.find(".png") != std::string::npos || name.find(".jpg") != std::string::npos;
        }
        return count;
    }

    // A player, so that the story changes of a board are kept.
    void StartWithPlayer()
    {
        driver.Start();
        ASSERT_TRUE(driver.WaitForLoading(60));
        driver.Update();
        ASSERT_TRUE(driver.App().GetProfileManager()->AddProfile(L"Player"));
    }
    // The mini-game of the level won by its skip button once it unlocks: its rules closed,
    // the wait on the clock, the skip button, the given number of texts closed, then the
    // next level.
    static std::string SkipSteps(const std::string& level, int skipButton, int texts,
                                 const std::string& next)
    {
        std::string steps = "<steps><step do='change_level' level='" + level +
                            "'/><step do='close_message'/><step do='advance' count='12000'/>"
                            "<step do='click_button' id='" +
                            std::to_string(skipButton) + "'/>";
        for (int i = 0; i < texts; ++i)
            steps += "<step do='close_message' updates='400'/>";
        return steps + "<step do='wait_level' level='" + next + "' updates='400'/></steps>";
    }
    bool PlacedOn(const std::string& level, const std::string& image) const
    {
        const Vorn::UserProfile* profile = driver.Probe().ActiveProfile();
        if (!profile)
            return false;
        const auto& added = profile->AddedObjects();
        return std::any_of(added.begin(), added.end(),
                           [&](const auto& record)
                           { return record.level == level && record.image == image; });
    }

    static constexpr const char* kDataFolder = VORN_SAMPLE_DATA;
    std::string home;
    VornTest::GameDriver driver;
};

TEST_F(EndToEndTest, FreshStartMakesAProfileVisitsTheFrontEndAndASecondStartContinues)
{
    driver.Start();
    {
        VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
        EXPECT_EQ(scenario.Run({"chapter_0"}), "");
    }
    const VornTest::GameProbe& probe = driver.Probe();
    const std::string menu = "data/levels/mainmenu.xml";
    EXPECT_EQ(probe.LevelHistory(),
              (std::vector<std::string>{"data/levels/loadscreen.xml", menu,
                                        "data/comics/title_comics/page_1.xml",
                                        "data/levels/level_1_flat/level_1_flat.xml", menu,
                                        "data/levels/credits.xml", menu}));
    EXPECT_EQ(probe.LoadedPictures(), PicturesUnder(fs::path(kDataFolder) / "images"));
    EXPECT_EQ(driver.App().GetText(-1), L"Tavik");
    EXPECT_TRUE(driver.App().simpleFont);
    EXPECT_EQ(driver.App().GetMusicTracks().CurrentId(), 0);

    driver.Quit();
    const fs::path save = fs::path(home) / "share" / "Tavik" / "save.dat";
    ASSERT_TRUE(fs::exists(save));
    for (const auto& entry : fs::directory_iterator(save.parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
            << entry.path() << " left behind";

    driver.Start();
    VornTest::Scenario again(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    EXPECT_EQ(again.Run({"restart"}), "");
    driver.Quit();
}

TEST_F(EndToEndTest, EveryGeneratedLevelShowsItsObjectsWhereTheManifestSays)
{
    driver.Start();
    ASSERT_TRUE(driver.WaitForLoading(60));
    driver.Update(); // the game notices the end of loading and goes to the main menu
    VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    ASSERT_TRUE(scenario.Manifest());
    // A player who has met the farmer: the farm yard is shown, not its first comic.
    ASSERT_TRUE(driver.App().GetProfileManager()->AddProfile(L"Tester"));
    driver.App().Story().SetFlag("has_dialog_whith_farmer", "yes");
    int levels = 0;
    for (const Vorn::XmlNode* level : scenario.Manifest()->children)
    {
        if (level->name != "level")
            continue;
        ++levels;
        const std::string path = level->AttributeValue("path");
        driver.App().ChangeLevel(path);
        driver.Update();
        const VornTest::GameProbe& probe = driver.Probe();
        EXPECT_EQ(probe.BoardKind(), level->AttributeValue("type")) << path;
        size_t zones = 0;
        for (const Vorn::XmlNode* entry : level->children)
            zones += entry->name == "zone";
        EXPECT_EQ(probe.Zones().size(), zones) << path;
        for (const auto& zone : probe.Zones())
            EXPECT_TRUE(zone.target.empty() || scenario.ManifestLevel(zone.target)) << zone.target;
        for (const Vorn::XmlNode* object : level->children)
        {
            if (object->name != "object")
                continue;
            const auto* found = probe.FindObject(object->AttributeValue("name"));
            ASSERT_TRUE(found) << path << " " << object->AttributeValue("name");
            // Emitter objects have no size of their own in the manifest.
            std::string expected = object->AttributeValue("rect");
            std::string rect = std::to_string(found->x) + " " + std::to_string(found->y);
            if (expected.size() < 4 || expected.substr(expected.size() - 4) != " 0 0")
                rect += " " + std::to_string(found->width) + " " + std::to_string(found->height);
            else
                expected.resize(expected.size() - 4);
            EXPECT_EQ(rect, expected) << path;
        }
    }
    EXPECT_GE(levels, 4);
    EXPECT_EQ(driver.Probe().MissingPictures(), 0);
}

TEST_F(EndToEndTest, ChapterOneZoneLinksLeadToRecordedLevelsAndARestartReturnsThere)
{
    driver.Start();
    ASSERT_TRUE(driver.WaitForLoading(60));
    driver.Update();
    ASSERT_TRUE(driver.App().GetProfileManager()->AddProfile(L"Walker"));
    const VornTest::GameProbe& probe = driver.Probe();

    // Every zone link reachable from the flat, each followed once.
    std::vector<std::string> due{"data/levels/level_1_flat/level_1_flat.xml"};
    std::set<std::string> seen(due.begin(), due.end());
    std::vector<std::pair<std::string, std::string>> links;
    while (!due.empty())
    {
        const std::string level = due.back();
        due.pop_back();
        driver.App().ChangeLevel(level);
        driver.Update();
        ASSERT_EQ(probe.LevelPath(), level);
        EXPECT_EQ(probe.ActiveProfile()->GetCurrentLevel(), level);
        for (const auto& zone : probe.Zones())
        {
            if (zone.target.empty())
                continue;
            links.emplace_back(level, zone.target);
            if (seen.insert(zone.target).second)
                due.push_back(zone.target);
        }
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_GE(links.size(), 6u);

    // The last level is where the player is after a restart.
    const std::string last = probe.LevelPath();
    driver.Quit();
    driver.Start();
    ASSERT_TRUE(driver.WaitForLoading(60));
    driver.Update();
    ASSERT_TRUE(driver.Probe().ActiveProfile());
    const std::string resumed = driver.Probe().ActiveProfile()->GetCurrentLevel();
    EXPECT_EQ(resumed, last);
    driver.App().ChangeLevel(resumed);
    driver.Update();
    EXPECT_EQ(driver.Probe().LevelPath(), last);
    EXPECT_EQ(driver.Probe().MissingPictures(), 0);
}

TEST_F(EndToEndTest, TheFlatShowsWaterCellsAnimationsAndEveryEmitter)
{
    driver.Start();
    VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    EXPECT_EQ(scenario.Run({"chapter_1"}), "");
    EXPECT_EQ(driver.Probe().Effects("flag").animationTriangles, 2);
}

TEST_F(EndToEndTest, TheGluePhotoIsWonByTapingEachTearAndByItsSkipButton)
{
    StartWithPlayer();
    const std::string table = "data/levels/level_8_attic_table/level_8_attic_table.xml";
    const std::string taped = "images/levels/level_8_attic_table/photo_with_scotch";
    VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    EXPECT_EQ(scenario.Run({"chapter_3_glue_photo"}), "");
    EXPECT_TRUE(PlacedOn(table, taped));

    ASSERT_TRUE(driver.App().GetProfileManager()->AddProfile(L"Skipper"));
    EXPECT_EQ(scenario.RunSteps(
                  SkipSteps("data/levels/level_8_photo_glue/level_8_photo_glue.xml", 3, 0, table)),
              "");
    EXPECT_TRUE(PlacedOn(table, taped));
}

TEST_F(EndToEndTest, TheShootingMatchIsWonByShootingEmptyGlassesAndByItsSkipButton)
{
    StartWithPlayer();
    const std::string scene = "data/comics/level_12_bar_table_and_farmer_dialog_3/"
                              "level_12_bar_table_and_farmer_dialog_3.xml";
    VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    EXPECT_EQ(scenario.Run({"chapter_5_shooting"}), "");
    EXPECT_EQ(
        scenario.RunSteps(SkipSteps(
            "data/levels/level_12_shoot_to_glasses/level_12_shoot_to_glasses.xml", 2, 1, scene)),
        "");
}

TEST_F(EndToEndTest, TheHandprintsAreComparedByFindingEveryDifferenceAndByTheSkipButton)
{
    StartWithPlayer();
    const std::string compare = "data/levels/level_8_attic_compare_palmatogram/"
                                "level_8_attic_compare_palmatogram_bottle_of_perfume.xml";
    const std::string attic = "data/levels/level_8_attic/level_8_attic.xml";
    VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    EXPECT_EQ(scenario.Run({"chapter_4_compare_palmatogram"}), "");
    const Vorn::UserProfile* profile = driver.Probe().ActiveProfile();
    ASSERT_TRUE(profile);
    const auto& enabled = profile->EnabledZones();
    EXPECT_NE(std::find(enabled.begin(), enabled.end(), "to_garage_inside"), enabled.end());
    EXPECT_EQ(scenario.RunSteps(SkipSteps(compare, 1, 2, attic)), "");
}

} // namespace
