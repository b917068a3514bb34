#include "EndToEndFixture.h"
#include "GameDriver.h"
#include "Scenario.h"
#include "TextLayoutCheck.h"

#include "framework/core/Strings.h"
#include "framework/graphics/D3DTester.h"
#include "framework/graphics/Image.h"
#include "framework/resources/Image.h"
#include "framework/resources/ImageLib.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/app/CGameApp.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/boards/base/CZoomDialog.h"
#include "game/boards/minigames/CMiniGameBoard.h"
#include "game/frontend/CMainMenu.h"
#include "game/services/CDialog.h"
#include "game/services/GameGlobals.h"
#include "game/services/ParseXmlFile.h"
#include "game/services/ScreenFader.h"
#include "game/story/ProfileManager.h"
#include "game/story/StoryRedirects.h"
#include "platform/system/PathResolver.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowSystem.h"
#include "tests/platform/system/EventWait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using VornTest::EndToEndTest;

// The data's refused-card list keeps OpenGL drawn in software (Mesa's renderers) off the 3-D
// path, where the software path draws the same frame for less; graphics cards stay on it.
TEST(SampleData, RefusesTheRenderersThatDrawInSoftware)
{
    const fs::path previous = fs::current_path();
    fs::current_path(VORN_SAMPLE_DATA);
    Vorn::Platform::PathResolver::Shared().Invalidate();
    Vorn::D3DTester tester(nullptr, nullptr);
    tester.driverYear = 2024;
    const std::pair<const char*, bool> renderers[] = {
        {"Mesa llvmpipe (LLVM 15.0.6, 256 bits)", false},
        {"Mesa softpipe", false},
        {"Mesa/X.org swrast", false},
        {"Mesa Software Rasterizer", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", true},
        {"AMD AMD Radeon RX 6600 (radeonsi, navy_flounder, LLVM 15.0.6, DRM 3.49)", true},
        {"NVIDIA Corporation NVIDIA GeForce RTX 3060/PCIe/SSE2", true},
    };
    for (const auto& [renderer, supported] : renderers)
        EXPECT_EQ(tester.IsCardSupported(renderer), supported) << renderer;
    fs::current_path(previous);
    Vorn::Platform::PathResolver::Shared().Invalidate();
}

TEST_F(EndToEndTest, FreshStartMakesAProfileVisitsTheFrontEndAndASecondStartContinues)
{
    // The text check reads the software screen, chosen at the start.
    setenv("VORN_E2E_SCREENSHOTS", VORN_STORY_SCREENSHOTS, 0);
    driver.SetPreload(true);
    driver.Start();
    {
        VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
        const auto layout = VornTest::WatchTextLayout(driver);
        EXPECT_EQ(scenario.Run({"chapter_0"}), "");
        EXPECT_EQ(layout->Findings(), std::vector<std::string>{});
    }
    const VornTest::GameProbe& probe = driver.Probe();
    const std::string menu = "data/levels/mainmenu.xml";
    EXPECT_EQ(probe.LevelHistory(),
              (std::vector<std::string>{"data/levels/loadscreen.xml", menu,
                                        "data/comics/title_comics/page_1.xml",
                                        "data/comics/title_comics/page_2.xml",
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
    ASSERT_TRUE(driver.WaitForLoading());
    driver.Update(); // the game notices the end of loading and goes to the main menu
    VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    ASSERT_TRUE(scenario.Manifest()) << scenario.ManifestProblem();
    // A player who has met everyone: each level is shown, not the comic of a first visit.
    ASSERT_TRUE(driver.App().GetProfileManager()->AddProfile(L"Tester"));
    for (const char* met :
         {"has_dialog_whith_farmer", "farmer_dialog_1", "dialog_with_farmet_in_cabinet",
          "dialog_with_scientist", "goaf_sorted"})
        driver.App().Story().SetFlag(met, "yes");
    int levels = 0;
    // The levels the story always replaces (the blocked way), each with where it led: they are
    // counted and shown, and must be exactly the ones the story's redirects always replace.
    std::vector<std::string> replaced;
    std::vector<std::string> alwaysReplaced;
    for (const Vorn::DataManifest::Level& level : scenario.Manifest()->levels)
    {
        ++levels;
        const std::string& path = level.path;
        const std::string shown = Vorn::LowerCaseCp1251(path);
        const std::vector<std::string> targets = Vorn::StoryRedirects::Targets(path);
        if (std::find(targets.begin(), targets.end(), shown) == targets.end())
            alwaysReplaced.push_back(path);
        driver.App().ChangeLevel(path);
        driver.Update();
        const VornTest::GameProbe& probe = driver.Probe();
        if (probe.LevelPath() != shown)
        {
            // Shown instead, it is checked as a level of the manifest on its own.
            std::cout << path << " is replaced by " << probe.LevelPath() << ", not checked\n";
            EXPECT_TRUE(scenario.ManifestLevel(probe.LevelPath())) << probe.LevelPath();
            replaced.push_back(path);
            continue;
        }
        EXPECT_EQ(probe.BoardKind(), level.type) << path;
        EXPECT_EQ(probe.Zones().size(), level.zones.size()) << path;
        for (const auto& zone : probe.Zones())
            EXPECT_TRUE(zone.target.empty() || scenario.ManifestLevel(zone.target)) << zone.target;
        for (const Vorn::DataManifest::Object& object : level.objects)
        {
            const std::string& name = object.name;
            // An outline a board fills at its start shows its item from then on.
            const std::string filled = name.substr(0, name.rfind("_contour"));
            if (!probe.FindObject(name) && filled != name && probe.FindObject(filled))
                continue;
            const auto* found = probe.FindObject(name);
            ASSERT_TRUE(found) << path << " " << name;
            EXPECT_EQ(found->x, object.x) << path << " " << name;
            EXPECT_EQ(found->y, object.y) << path << " " << name;
            // Emitter objects have no size of their own in the manifest.
            if (object.width != 0 || object.height != 0)
            {
                EXPECT_EQ(found->width, object.width) << path << " " << name;
                EXPECT_EQ(found->height, object.height) << path << " " << name;
            }
        }
    }
    std::cout << replaced.size() << " of " << levels << " levels replaced by the story\n";
    EXPECT_EQ(replaced, alwaysReplaced);
    EXPECT_GE(levels - static_cast<int>(replaced.size()), 4);
    EXPECT_EQ(driver.Probe().MissingPictures(), 0);
}

TEST_F(EndToEndTest, ChapterTwoZoneLinksLeadToRecordedLevelsAndARestartReturnsThere)
{
    driver.Start();
    ASSERT_TRUE(driver.WaitForLoading());
    driver.Update();
    ASSERT_TRUE(driver.App().GetProfileManager()->AddProfile(L"Walker"));
    // A player who has met the farmer: the farm yard is shown, not its first comic.
    driver.App().Story().SetFlag("has_dialog_whith_farmer", "yes");
    const VornTest::GameProbe& probe = driver.Probe();

    // Every zone link of the chapter's levels, each followed once within the chapter.
    const std::set<std::string> chapter = {
        "data/levels/level_4_road_to_farm/level_4_road_to_farm.xml",
        "data/levels/level_6_farm_yard/level_6_farm_yard.xml",
        "data/levels/level_7_cowshed/level_7_cowshed.xml"};
    std::vector<std::string> due{*chapter.begin()};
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
            if (chapter.count(zone.target) && seen.insert(zone.target).second)
                due.push_back(zone.target);
        }
    }
    EXPECT_EQ(seen, chapter);
    EXPECT_GE(links.size(), 6u);

    // The last level is where the player is after a restart.
    const std::string last = probe.LevelPath();
    driver.Quit();
    driver.Start();
    ASSERT_TRUE(driver.WaitForLoading());
    driver.Update();
    ASSERT_TRUE(driver.Probe().ActiveProfile());
    const std::string resumed = driver.Probe().ActiveProfile()->GetCurrentLevel();
    EXPECT_EQ(resumed, last);
    driver.App().ChangeLevel(resumed);
    driver.Update();
    EXPECT_EQ(driver.Probe().LevelPath(), last);
    EXPECT_EQ(driver.Probe().MissingPictures(), 0);
}

// The walkthroughs of the later chapters, in one game (its start-up is the slow part): each
// level loads with every picture it names, and so does every close-up open at the start. The
// game counts missing pictures from its start, so the first chapter reporting them is the one.
TEST_F(EndToEndTest, LaterChaptersLevelsAndCloseUpsLoadWithAllTheirPictures)
{
    driver.Start();
    VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    for (const char* chapter : {"levels_chapter_3", "levels_chapter_4", "levels_chapter_5",
                                "levels_chapter_6", "levels_chapter_7", "levels_chapter_8"})
        EXPECT_EQ(scenario.Run({chapter}), "") << chapter;
}

TEST_F(EndToEndTest, SkipAllLeavesTheTitleComicAndClicksPlayAComicSceneToItsEnd)
{
    driver.Start();
    ASSERT_TRUE(driver.WaitForLoading());
    driver.Update();
    ASSERT_TRUE(driver.App().GetProfileManager()->AddProfile(L"Reader"));
    VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    EXPECT_EQ(scenario.Run({"comics"}), "");
    const std::vector<std::string> history = driver.Probe().LevelHistory();
    const std::vector<std::string> skipped{"data/comics/title_comics/page_1.xml",
                                           "data/comics/title_comics/page_2.xml",
                                           "data/levels/level_1_flat/level_1_flat.xml"};
    EXPECT_NE(std::search(history.begin(), history.end(), skipped.begin(), skipped.end()),
              history.end())
        << "skip all passes the second page on its way";
    EXPECT_EQ(driver.Probe().BoardKind(), "credits");
}

TEST_F(EndToEndTest, TheFlatShowsWaterCellsAnimationsAndEveryEmitter)
{
    driver.Start();
    VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    EXPECT_EQ(scenario.Run({"chapter_1_effects"}), "");
    EXPECT_EQ(driver.Probe().Effects("flag").animationTriangles, 2);
}

TEST_F(EndToEndTest, MowerIsRepairedWithItsThreePartsFromTheInventory)
{
    SeedSave("dialogs_play");
    driver.Start();
    VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    EXPECT_EQ(scenario.Run({"mower_repair"}), "");
}

// The load screen takes no click, and the busy cursor says so; Play takes the first click
// while the main menu still fades in after it.
TEST_F(EndToEndTest, TheLoadScreenShowsTheBusyCursorAndPlayTakesAClickAsTheMenuFadesIn)
{
    driver.SetPreload(true);
    driver.Start();
    Vorn::CGameApp& app = driver.App();
    const VornTest::GameProbe& probe = driver.Probe();
    ASSERT_TRUE(app.GetProfileManager()->AddProfile(L"Tester"));
    const auto busy = [&] { return app.GetCursor() == Vorn::CGameApp::kBusyCursor; };
    const auto on = [&](const char* level)
    { return [&probe, level] { return probe.LevelPath() == level; }; };
    ASSERT_TRUE(driver.UpdateUntil(on("data/levels/loadscreen.xml"), 1000));
    driver.Update();
    EXPECT_TRUE(busy()) << "on the load screen";
    ASSERT_TRUE(driver.UpdateUntil(on("data/levels/mainmenu.xml"), 100000));
    driver.Update();
    EXPECT_FALSE(busy()) << "in the main menu";
    int x = 0, y = 0;
    ASSERT_TRUE(probe.ButtonCentre(-1, Vorn::CMainMenu::kPlayId, x, y));
    ASSERT_GT(Vorn::ScreenFader::Instance().GetAlpha(), 0) << "the menu is still fading in";
    driver.Click(x, y);
    // The comic's level may come through the loading thread: wait for it by the clock.
    EXPECT_TRUE(VornTest::WaitFor(
        on("data/comics/title_comics/page_1.xml"), [&] { driver.Update(); },
        std::chrono::milliseconds(1)));
}

// The name dialog takes no click while it zooms in or out, nor the menu under it: the busy
// cursor says so all along, and the first click on Play once it has gone starts the story.
TEST_F(EndToEndTest, TheNameDialogShowsTheBusyCursorWhileItZoomsAndPlayThenTakesAClick)
{
    driver.Start();
    ASSERT_TRUE(driver.WaitForLoading());
    Vorn::CGameApp& app = driver.App();
    const VornTest::GameProbe& probe = driver.Probe();
    const auto busy = [&] { return app.GetCursor() == Vorn::CGameApp::kBusyCursor; };
    const auto nameDialog = [&] { return app.FindDialog(Vorn::CDialog::kCreateUserDialog); };
    ASSERT_TRUE(driver.UpdateUntil([&] { return nameDialog() != nullptr; }, 100000));
    driver.Update();
    EXPECT_TRUE(busy()) << "while the dialog opens";
    ASSERT_TRUE(driver.UpdateUntil([&] { return !busy(); }, 1000)) << "once it is open";
    driver.TypeText(L"Anna");
    driver.PressKey(Vorn::Platform::VKey::Return);
    int x = 0, y = 0;
    ASSERT_TRUE(probe.ButtonCentre(-1, Vorn::CMainMenu::kPlayId, x, y));
    int updates = 0, idle = 0;
    while (nameDialog() && updates++ < 1000)
    {
        idle += !busy();
        driver.Update();
    }
    ASSERT_FALSE(nameDialog());
    EXPECT_EQ(idle, 0) << "updates of the closing without the busy cursor";
    driver.Update();
    EXPECT_FALSE(busy()) << "once it has gone";
    driver.Click(x, y);
    EXPECT_TRUE(driver.UpdateUntil(
        [&] { return probe.LevelPath() == "data/comics/title_comics/page_1.xml"; }, 1000));
}

// The found-item dialog does nothing with a click while it opens or closes, nor the location
// with one while the found item flies to the inventory: over the farmer's room's list that is
// about two seconds in all, and the busy cursor says so all along. The click after the wait is
// handled.
TEST_F(EndToEndTest, ClicksThatWaitForTheFoundItemShowTheBusyCursor)
{
    constexpr const char* kRoom = "data/levels/level_15_farmer_room/level_15_farmer_room.xml";
    constexpr const char* kAlley = "data/levels/level_13_farmer_house_holding_alley/"
                                   "level_13_farmer_house_holding_alley.xml";
    constexpr int kOk = Vorn::CZoomDialog::kOkButtonId;
    SeedSave("chapter_6_farmer_house");
    driver.Start();
    VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    ASSERT_EQ(scenario.Run({"resume_chapter_6_farmer_house"}), "");
    Vorn::CGameApp& app = driver.App();
    const VornTest::GameProbe& probe = driver.Probe();
    const auto busy = [&] { return app.GetCursor() == Vorn::CGameApp::kBusyCursor; };
    const auto dialogOpen = [&]
    {
        const auto ids = probe.OpenDialogIds();
        return std::find(ids.begin(), ids.end(), Vorn::CDialog::kFoundItemDialog) != ids.end();
    };
    app.ChangeLevel(kRoom);
    ASSERT_TRUE(driver.UpdateUntil([&] { return probe.LevelPath() == kRoom; }, 1000));
    // Once a frame has shown the room it takes clicks.
    driver.UpdateUntil([&] { return app.GetBoard()->HasBeenShown(); }, 10);
    driver.Update();
    EXPECT_FALSE(busy());
    for (const char* name : {"pillow", "alarm_clock", "slippers"})
    {
        const VornTest::GameProbe::BoardObject* object = probe.FindObject(name);
        ASSERT_TRUE(object) << name;
        driver.Click(object->HitX(), object->HitY());
    }

    // The dialog opens: a click on it does nothing yet but show the red cross where it was.
    ASSERT_TRUE(driver.UpdateUntil(dialogOpen, 1000));
    driver.Update();
    EXPECT_TRUE(busy()) << "while the dialog opens";
    auto* dialog = dynamic_cast<Vorn::CZoomDialog*>(app.FindDialog(0));
    ASSERT_TRUE(dialog);
    const int midX = dialog->x + dialog->width / 2, midY = dialog->y + dialog->height / 2;
    driver.ClickInOneInstant(midX, midY);
    EXPECT_FALSE(dialog->IsClosing());
    const Vorn::MissMark& cross = app.GetBoard()->GetMissMark();
    EXPECT_TRUE(cross.CrossShowing() && cross.X() == midX && cross.Y() == midY);
    int x = 0, y = 0;
    ASSERT_TRUE(driver.UpdateUntil([&] { return probe.ButtonCentre(0, kOk, x, y); }, 200));
    driver.Update();
    EXPECT_FALSE(busy()) << "once it is open";

    // OK: the dialog closes and the pills fly to the bar (a find would still count meanwhile:
    // the pointer stays); then the alley takes clicks again.
    driver.Click(x, y);
    int updates = 0, idle = 0;
    while (probe.LevelPath() != kAlley && updates++ < 1000)
    {
        idle += !busy() && dialogOpen();
        driver.Update();
    }
    ASSERT_EQ(probe.LevelPath(), kAlley);
    EXPECT_GT(updates, 100) << "the closing and the flight take their time";
    EXPECT_EQ(idle, 0) << "updates of the closing without the busy cursor";
    driver.UpdateUntil([&] { return app.GetBoard()->HasBeenShown(); }, 10);
    driver.Update();
    EXPECT_FALSE(busy()) << "in the alley, once shown";
    for (const VornTest::GameProbe::Zone& zone : probe.Zones())
        if (zone.name == "go_cabinet")
            driver.Click(zone.x + zone.width / 2, zone.y + zone.height / 2);
    EXPECT_TRUE(driver.UpdateUntil([&] { return probe.LevelPath() != kAlley; }, 1000))
        << "the way to the cabinet is not taken";
}

TEST_F(EndToEndTest, PocketComputerNotesOpenFromTheBookAndPageBothWays)
{
    SeedSave("dialogs_play");
    driver.Start();
    VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    EXPECT_EQ(scenario.Run({"cpc_notes"}), "");
}

TEST_F(EndToEndTest, ASecondGameInTheProcessDrawsItsOwnHelpPanel)
{
    const std::string panel = "images/interface/hud/help_panel";
    for (const wchar_t* player : {L"First", L"Second"})
    {
        driver.Start();
        ASSERT_TRUE(driver.WaitForLoading());
        driver.Update();
        ASSERT_TRUE(driver.App().GetProfileManager()->AddProfile(player));
        driver.App().ChangeLevel("data/levels/level_1_flat/level_1_flat.xml");
        driver.Update();
        ASSERT_TRUE(driver.App().GetBoard());
        driver.App().GetBoard()->ShowPanelMessage(player);
        for (int i = 0; i < 50; ++i)
            driver.Update();
        Vorn::Image* picture = driver.App().GetImage(panel, true);
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->drawnAsSource) << "the panel drawn is this game's picture";
        driver.Quit();
    }
}

TEST_F(EndToEndTest, F5OpensTheLevelPickerInDeveloperModeOnly)
{
    using namespace Vorn::Platform;
    driver.Start();
    ASSERT_TRUE(driver.WaitForLoading());
    driver.Update();
    ASSERT_TRUE(driver.App().GetProfileManager()->AddProfile(L"Developer"));
    WindowSystem& windows = driver.App().GetWindowSystem();
    WindowMessage message;
    while (windows.PeekMessage(message))
    {
    }
    const auto post = [&](uint32_t key) {
        windows.PostMessage({driver.App().mainWindow, Msg::KeyDown, key, 0});
    };
    const uint32_t f5 = VKey::F1 + 4;

    // Without developer mode the picker does not open: the Escape stays unread.
    Vorn::gDeveloperMode = false;
    post(VKey::Escape);
    driver.PressKey(f5);
    ASSERT_TRUE(windows.PeekMessage(message));
    EXPECT_EQ(message.wParam, VKey::Escape);

    // (The level switch lowers the path's letters.) "data/", then "levels/" below it (after "../"
    // and the folders before it by name), then the last level file there; the Escape at the end is
    // never read.
    const fs::path levels = fs::path(kDataFolder) / "data" / "levels";
    uint32_t downs = 1;
    std::string last;
    for (const auto& entry : fs::directory_iterator(levels.parent_path()))
        downs += entry.is_directory() && entry.path().filename() < "levels";
    for (const auto& entry : fs::directory_iterator(levels))
        if (entry.path().extension() == ".xml")
            last = std::max(last, Vorn::LowerCaseAscii(entry.path().filename().string()));
    Vorn::gDeveloperMode = true;
    post(VKey::Return);
    for (uint32_t i = 0; i < downs; ++i)
        post(VKey::Down);
    for (const uint32_t key : {VKey::Return, VKey::End, VKey::Return, VKey::Escape})
        post(key);
    driver.PressKey(f5);
    EXPECT_EQ(driver.Probe().LevelHistory().back(), "data\\levels\\" + last);
    ASSERT_TRUE(windows.PeekMessage(message));
    EXPECT_EQ(message.wParam, VKey::Escape);
    Vorn::gDeveloperMode = false;
}

// F11, with the developer keys on, writes the screen to "_screenshots", on the screen the game
// chooses (the 3-D device where it passes its test) and on the software screen.
class ScreenshotKeyTest : public EndToEndTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(ScreenshotKeyTest, F11WritesTheScreen)
{
    const bool software = GetParam();
    if (software)
        setenv("VORN_E2E_SCREENSHOTS", VORN_STORY_SCREENSHOTS, 0);
    driver.Start();
    ASSERT_TRUE(driver.WaitForLoading());
    driver.UpdateUntil([&] { return driver.Probe().BoardKind() == "main_menu"; }, 3000);
    ASSERT_TRUE(driver.App().display);
    namespace VKey = Vorn::Platform::VKey;
    driver.PressChord({VKey::Control, VKey::Menu, 'D'});
    driver.PressKey(VKey::F11);
    const fs::path shot = fs::path(home) / "share" / "Tavik" / "_screenshots" / "image1.png";
    ASSERT_TRUE(fs::exists(shot));
    const fs::path previous = fs::current_path();
    fs::current_path(shot.parent_path());
    const auto picture = ImageLib::ReadPng(shot.filename().string());
    fs::current_path(previous);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->mWidth, 1024);
    // A picture of the menu, not an empty frame.
    const uint32_t* bits = picture->GetBits();
    EXPECT_NE(std::adjacent_find(bits, bits + picture->PixelCount(), std::not_equal_to<>()),
              bits + picture->PixelCount());
}

INSTANTIATE_TEST_SUITE_P(DrawingPaths, ScreenshotKeyTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Software" : "Chosen"; });

// Each mini-game board of the sample, won once by play and once by its skip button after two
// minutes on the virtual clock.
class MiniGameEndToEndTest : public EndToEndTest, public ::testing::WithParamInterface<const char*>
{
protected:
    // The game started and loaded, with a new player.
    void StartWithNewPlayer()
    {
        driver.Start();
        ASSERT_TRUE(driver.WaitForLoading());
        driver.Update();
        ASSERT_TRUE(driver.App().GetProfileManager()->AddProfile(L"Player"));
    }
};

TEST_P(MiniGameEndToEndTest, IsWonByPlayAndBySkipping)
{
    ASSERT_NO_FATAL_FAILURE(StartWithNewPlayer());
    VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    EXPECT_EQ(scenario.Run({std::string(GetParam()) + "_play"}), "");
    EXPECT_EQ(scenario.Run({std::string(GetParam()) + "_skip"}), "");
}

// Once a game is won its skip button leads nowhere: it goes grey, also when it had unlocked
// before the win, and stays so while the done text shows; a click on it is turned down with the
// bare red cross, not the "Charging" of its first two minutes.
TEST_P(MiniGameEndToEndTest, TheSkipButtonGoesGreyOnceWon)
{
    ASSERT_NO_FATAL_FAILURE(StartWithNewPlayer());
    VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    const std::vector<const Vorn::XmlNode*> steps =
        scenario.StepsOf(std::string(GetParam()) + "_play");
    const auto kind = [](const Vorn::XmlNode* step) { return step->AttributeValue("do"); };
    // Up to the rules closed, the game under way.
    auto step = steps.begin();
    for (bool rulesClosed = false; !rulesClosed && step != steps.end(); ++step)
    {
        ASSERT_EQ(scenario.RunStep(**step), "");
        rulesClosed = kind(*step) == "close_message";
    }
    const auto board = [&] { return dynamic_cast<Vorn::CMiniGameBoard*>(driver.App().GetBoard()); };
    ASSERT_NE(board(), nullptr);
    const std::string level = driver.Probe().LevelPath();
    const Vorn::ButtonWidget* skip = board()->Frame().SkipButton();
    ASSERT_NE(skip, nullptr);
    for (int i = 0; i < 13000 && skip->disabled; ++i)
        driver.UpdateWithoutDrawing();
    ASSERT_FALSE(skip->disabled) << "the skip button unlocks";

    // The steps that win, up to the done text.
    for (; step != steps.end() && kind(*step) != "close_message" &&
           kind(*step).rfind("wait_", 0) != 0;
         ++step)
        ASSERT_EQ(scenario.RunStep(**step), "");
    // Won: the win sequence's clock runs (a mower or a beam may still be on its way).
    ASSERT_TRUE(
        driver.UpdateUntil([&] { return board() && board()->Frame().completionTimer > 0; }, 1000));
    ASSERT_EQ(driver.Probe().LevelPath(), level) << "the game is left at once";
    EXPECT_TRUE(skip->disabled) << "won, the skip button is still on";
    ASSERT_TRUE(driver.Probe().OpenDialogIds().empty()) << "the done text shows at once";
    const int x = skip->x + skip->width / 2, y = skip->y + skip->height / 2;
    driver.Click(x, y);
    ASSERT_EQ(driver.Probe().LevelPath(), level) << "the click on the skip button left the game";
    const Vorn::MissMark& miss = board()->GetMissMark();
    EXPECT_TRUE(miss.CrossShowing() && miss.X() == x && miss.Y() == y) << "no cross on the skip";
    EXPECT_EQ(miss.Reason(), L"");

    ASSERT_TRUE(driver.UpdateUntil([&] { return !driver.Probe().OpenDialogIds().empty(); }, 1000))
        << "the done text";
    ASSERT_EQ(driver.Probe().LevelPath(), level);
    EXPECT_TRUE(skip->disabled) << "the skip button is on behind the done text";
}

INSTANTIATE_TEST_SUITE_P(Boards, MiniGameEndToEndTest,
                         ::testing::Values("suitcase", "mexican_dress_up", "texas_dress_up",
                                           "photo_puzzle", "sort_stones", "decode_records",
                                           "glue_photo", "shooting", "compare_palmatogram"));
INSTANTIATE_TEST_SUITE_P(MowerBalanceLaser, MiniGameEndToEndTest,
                         ::testing::Values("lawn_mower", "balance", "laser_lock"));

} // namespace
