// What a player did that the profile file does not hold, kept from one end of the game to the
// next start: the finds of a find list, a won mini-game whose done text still shows, the
// pieces put in place on the photo puzzle, the outlines filled in the suitcase, the mirrors set
// in the laser lock, the stones sorted, the tears taped and the lawn mown; and a won game whose
// done text shows leads on once, whatever the player presses meanwhile.
#include "ClickAnswer.h"
#include "EndToEndFixture.h"
#include "GameDriver.h"
#include "GameProbe.h"
#include "Scenario.h"

#include "framework/widgets/ButtonWidget.h"
#include "game/app/CGameApp.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/location/CXoBoard.h"
#include "game/boards/location/StartHelpPanel.h"
#include "game/boards/minigames/CComparePalmatogramBoard.h"
#include "game/boards/minigames/CLaserLockBoard.h"
#include "game/boards/minigames/CLownMowerBoard.h"
#include "game/boards/minigames/CSortOfGoafBoard.h"
#include "game/dialogs/CCrowBarGameDialog.h"
#include "game/frontend/CMainMenu.h"
#include "game/services/CDialog.h"
#include "game/services/GameGlobals.h"
#include "game/services/ParseXmlFile.h"
#include "game/story/KeptProgressFile.h"
#include "game/story/LevelNames.h"
#include "game/story/ProfileManager.h"
#include "game/story/UserProfile.h"
#include "platform/system/ShutdownRequest.h"
#include "platform/system/TextEncoding.h"
#include "platform/window/VirtualKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using VornTest::GameProbe;
using VornTest::Scenario;

constexpr const char* kToolCorner = "data/levels/level_8_stall/level_8_stall_cutting_pliers.xml";
constexpr const char* kLaserLock =
    "data/levels/level_18_laser_barrier_game/level_18_laser_barrier_game.xml";
constexpr const char* kShed = "data/levels/level_18_secret_shed_with_laser_barrier/"
                              "level_18_secret_shed_with_laser_barrier.xml";
constexpr const char* kKeptPhotoPuzzle =
    "data/levels/level_8_photo_puzzle/level_8_photo_puzzle.xml";
constexpr const char* kSuitcase = "data/levels/level_1_suitcase/level_1_suitcase.xml";
constexpr const char* kRoadToFarm = "data/levels/level_4_road_to_farm/level_4_road_to_farm.xml";

// The ways a game ends; each takes the end-of-session save.
enum class End
{
    WindowClosed, // Alt+F4
    Signal,       // SIGTERM
    MenuExit,     // Escape to the main menu, then its Exit button
    MenuPlay,     // no end: Escape to the main menu, then its Play button in the same run
};

class KeptProgressEndToEndTest : public VornTest::EndToEndTest
{
protected:
    ~KeptProgressEndToEndTest() override { Vorn::Platform::ShutdownRequest::Clear(); }

    // One walkthrough step, as the sample's scenario writes it.
    std::string Do(const std::string& stepXml)
    {
        const std::unique_ptr<Vorn::XmlNode> step = Vorn::ParseXmlText(stepXml);
        if (!step)
            return "the step does not parse: " + stepXml;
        return Scenario::Steps().at(step->AttributeValue("do"))(scenario, *step);
    }

    // Picked up at one point, carried to the other and put down there.
    std::string Carry(int fromX, int fromY, int toX, int toY)
    {
        return Do("<step do=\"carry\" from=\"" + std::to_string(fromX) + " " +
                  std::to_string(fromY) + "\" to=\"" + std::to_string(toX) + " " +
                  std::to_string(toY) + "\"/>");
    }

    void EndGame(End end)
    {
        ASSERT_NE(end, End::MenuPlay) << "the game goes on";
        if (end == End::MenuExit)
        {
            driver.PressKey(Vorn::Platform::VKey::Escape);
            ASSERT_EQ(Do(R"(<step do="wait_level" level="data/levels/mainmenu.xml"/>)"), "");
            ASSERT_EQ(Do("<step do=\"click_button\" id=\"" +
                         std::to_string(Vorn::CMainMenu::kExitId) + "\"/>"),
                      "");
            ASSERT_TRUE(driver.App().shuttingDown);
        }
        if (end == End::Signal)
            Vorn::Platform::ShutdownRequest::Raise();
        driver.Quit();
        Vorn::Platform::ShutdownRequest::Clear();
        // The next start is a new process: nothing remembered in memory.
        Vorn::gAutoStartLevel.clear();
        Vorn::gRememberedFindList.clear();
        Vorn::gRememberedPlaced.clear();
        Vorn::gRememberedToggled.clear();
        Vorn::gRememberedFoundBox.reset();
    }

    // Started again, the game comes to the main menu.
    void StartToTheMenu()
    {
        driver.Start();
        ASSERT_EQ(Do(R"(<step do="wait_loading"/>)"), "");
        ASSERT_EQ(Do(R"(<step do="wait_level" level="data/levels/mainmenu.xml" updates="3000"/>)"),
                  "");
    }

    // The menu's Play leads to the level.
    void PlayFromTheMenu(const std::string& level)
    {
        ASSERT_EQ(Do("<step do=\"click_button\" id=\"" + std::to_string(Vorn::CMainMenu::kPlayId) +
                     "\"/>"),
                  "");
        ASSERT_EQ(Do("<step do=\"wait_level\" level=\"" + level + "\" updates=\"100\"/>"), "");
    }

    // Started again, the player plays on from the main menu; the board is the level's.
    void PlayOnAt(const std::string& level)
    {
        StartToTheMenu();
        ASSERT_FALSE(HasFailure());
        PlayFromTheMenu(level);
    }

    // The player leaves and plays on at the level: the game ends and starts again, or the
    // menu's Play leads back into the story.
    void LeaveAndPlayOnAt(End end, const std::string& level)
    {
        if (end != End::MenuPlay)
        {
            EndGame(end);
            ASSERT_FALSE(HasFailure());
            PlayOnAt(level);
            return;
        }
        driver.PressKey(Vorn::Platform::VKey::Escape);
        ASSERT_EQ(Do(R"(<step do="wait_level" level="data/levels/mainmenu.xml"/>)"), "");
        PlayFromTheMenu(level);
    }

    // A new player, the game loaded.
    void StartNewPlayer()
    {
        driver.Start();
        ASSERT_TRUE(driver.WaitForLoading());
        driver.Update();
        ASSERT_TRUE(driver.App().GetProfileManager()->AddProfile(L"Player"));
    }

    // A new player at the start of a mini-game.
    void StartMiniGame(const std::string& level)
    {
        StartNewPlayer();
        ASSERT_FALSE(HasFailure());
        ASSERT_EQ(Do("<step do=\"change_level\" level=\"" + level + "\"/>"), "");
        ASSERT_EQ(Do(R"(<step do="close_message" updates="60"/>)"), "");
    }

    // The mini-game shown again after a start: its rules close, the step wins it and its done
    // text leads on to the next level.
    void WinsOnTo(const std::string& winStep, const std::string& next)
    {
        EXPECT_EQ(Do(R"(<step do="close_message" updates="60"/>)"), "") << "the rules";
        EXPECT_EQ(Do(winStep), "");
        EXPECT_EQ(Do(R"(<step do="close_message" updates="600"/>)"), "");
        EXPECT_EQ(Do("<step do=\"wait_level\" level=\"" + next + "\" updates=\"300\"/>"), "");
    }

    // Two icons of the tray board put onto their outlines stay there after the end; the rest
    // then wins the board, which leads on to the next level.
    void FillTwoOutlinesAndWinAfter(End end, const std::string& level, const std::string& next)
    {
        StartMiniGame(level);
        ASSERT_FALSE(HasFailure());
        const size_t atStart = TrayIcons().size();
        for (int i = 0; i < 2; ++i)
        {
            const GameProbe::TrayIcon icon = driver.Probe().TrayIcons().front();
            const GameProbe::BoardObject* outline = driver.Probe().FindObject(
                icon.name.substr(0, icon.name.find("_icon")) + "_contour");
            ASSERT_NE(outline, nullptr) << icon.name;
            ASSERT_EQ(Carry(icon.x, icon.y, outline->HitX(), outline->HitY()), "");
        }
        const std::vector<std::string> left = TrayIcons();
        ASSERT_EQ(left.size(), atStart - 2);
        EndGame(end);
        ASSERT_FALSE(HasFailure());

        PlayOnAt(level);
        ASSERT_FALSE(HasFailure());
        EXPECT_EQ(TrayIcons(), left);
        WinsOnTo(R"(<step do="fill_tray"/>)", next);
    }

    // The find list as "name=clicked" words.
    std::set<std::string> Finds() const
    {
        std::set<std::string> finds;
        for (const GameProbe::FindLine& line : driver.Probe().Location().findList)
            for (const auto& [name, clicked] : line.targets)
                finds.insert(name + "=" + (clicked ? "1" : "0"));
        return finds;
    }

    std::vector<std::string> TrayIcons() const
    {
        std::vector<std::string> names;
        for (const GameProbe::TrayIcon& icon : driver.Probe().TrayIcons())
            names.push_back(icon.name);
        return names;
    }

    std::set<std::pair<int, int>> PlacedPieces() const
    {
        std::set<std::pair<int, int>> placed;
        for (const GameProbe::PuzzlePiece& piece : driver.Probe().PuzzlePieces())
            if (piece.placed)
                placed.emplace(piece.rightX, piece.rightY);
        return placed;
    }

    const Vorn::UserProfile& Player()
    {
        return *driver.App().GetProfileManager()->GetActiveProfile();
    }

    fs::path SaveFolder() const { return fs::path(home) / "share" / "Tavik"; }

    Scenario scenario{driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST};
};

class EndsTest : public KeptProgressEndToEndTest, public ::testing::WithParamInterface<End>
{
};

std::string EndName(const ::testing::TestParamInfo<End>& info)
{
    static const char* const kNames[] = {"WindowClosed", "Signal", "MenuExit", "MenuPlay"};
    return kNames[static_cast<int>(info.param)];
}

// The hammer and the rope of the tool corner, found before an end, stay found: the list
// shows them struck, they cannot be clicked again, and the oil can completes the list.
TEST_P(EndsTest, FindsOnAListAreNotFoundTwice)
{
    SeedSave("chapter_3_stable");
    driver.Start();
    ASSERT_EQ(scenario.Run({"resume_chapter_3_stable"}), "");
    ASSERT_EQ(Do(std::string("<step do=\"change_level\" level=\"") + kToolCorner + "\"/>"), "");
    ASSERT_EQ(Do(R"(<step do="collect" object="hammer"/>)"), "");
    ASSERT_EQ(Do(R"(<step do="collect" object="rope"/>)"), "");
    const std::set<std::string> found = {"hammer=1", "rope=1", "oil_can=0"};
    ASSERT_EQ(Finds(), found);
    EndGame(GetParam());
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(fs::exists(SaveFolder() / Vorn::KeptProgressFile::kFileName));
    // Starts that end at the menu keep them too.
    for (End again : {End::WindowClosed, End::Signal})
    {
        StartToTheMenu();
        ASSERT_FALSE(HasFailure());
        EndGame(again);
        ASSERT_FALSE(HasFailure());
    }

    PlayOnAt(kToolCorner);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(Finds(), found);
    for (const char* name : {"hammer", "rope"})
    {
        const GameProbe::BoardObject* object = driver.Probe().FindObject(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_FALSE(object->visible) << name;
    }
    EXPECT_EQ(Do(R"(<step do="collect" object="hammer"/>)"), "hammer is found already");
    EXPECT_EQ(Do(R"(<step do="collect"/>)"), "");
    EXPECT_EQ(Do(R"(<step do="close_dialog" id="0"/>)"), "") << "the list's reward";
    EXPECT_EQ(
        Do(R"(<step do="wait_level" level="data/levels/level_8_stable_inside/level_8_stable_inside.xml" updates="1000"/>)"),
        "");
    EXPECT_TRUE(Player().HasItem("cutting_pliers"));
}

// Pieces put in place on the photo puzzle stay in place; the puzzle is then won as usual.
TEST_P(EndsTest, PiecesPlacedOnThePhotoPuzzleStay)
{
    StartMiniGame(kKeptPhotoPuzzle);
    ASSERT_FALSE(HasFailure());
    const std::vector<GameProbe::PuzzlePiece> pieces = driver.Probe().PuzzlePieces();
    ASSERT_GE(pieces.size(), 3u);
    for (size_t i = 0; i < 2; ++i)
    {
        const GameProbe::PuzzlePiece& piece = pieces[i];
        const int grabX = piece.x + piece.width / 2, grabY = piece.y + piece.height / 2;
        ASSERT_EQ(
            Carry(grabX, grabY, grabX + piece.rightX - piece.x, grabY + piece.rightY - piece.y),
            "");
    }
    const std::set<std::pair<int, int>> placed = PlacedPieces();
    ASSERT_EQ(placed.size(), 2u);
    EndGame(GetParam());
    ASSERT_FALSE(HasFailure());

    PlayOnAt(kKeptPhotoPuzzle);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(PlacedPieces(), placed);
    WinsOnTo(R"(<step do="solve_puzzle"/>)",
             "data/levels/level_8_attic_table/level_8_attic_table.xml");
}

// Icons put onto their outlines in the suitcase stay there; the rest then wins the board.
TEST_P(EndsTest, OutlinesFilledInTheSuitcaseStayFilled)
{
    FillTwoOutlinesAndWinAfter(
        GetParam(), kSuitcase,
        "data/levels/level_2_hero_room_stickers/level_2_hero_room_stickers.xml");
}

// The flat's start help, left unread by an end, leaves no box on the main menu of the next
// start and shows again when the player plays on in the flat.
TEST_P(EndsTest, AnUnreadStartHelpShowsAgainInItsLevelAndNeverOnTheMenu)
{
    SeedSave("chapter_1_flat");
    StartToTheMenu();
    ASSERT_FALSE(HasFailure());
    PlayFromTheMenu(Vorn::LevelNames::kFlat);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(driver.Probe().Location().startHelp);
    EndGame(GetParam());
    ASSERT_FALSE(HasFailure());
    StartToTheMenu();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(driver.Probe().OpenDialogIds(), std::vector<int>{});
    for (const GameProbe::ShownText& shown : driver.Probe().ShownTexts())
        ADD_FAILURE() << shown.source << " on the main menu";
    PlayFromTheMenu(Vorn::LevelNames::kFlat);
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(driver.Probe().Location().startHelp) << "the unread help is lost";
}

// The hint button ready at an end is ready when the player plays on: its charge does not start
// again from empty.
TEST_P(EndsTest, AReadyHintIsReadyWhenThePlayerPlaysOn)
{
    SeedSave("chapter_3_stable");
    driver.Start();
    ASSERT_EQ(scenario.Run({"resume_chapter_3_stable"}), "");
    ASSERT_EQ(Do(std::string("<step do=\"change_level\" level=\"") + kToolCorner + "\"/>"), "");
    const auto hintReady = [&]
    {
        const auto* board = dynamic_cast<const Vorn::CXoBoard*>(driver.App().GetBoard());
        const Vorn::ButtonWidget* hint =
            board ? board->GetHudButton(Vorn::CXoBoard::kHintButton) : nullptr;
        return hint && hint->visible && !hint->disabled;
    };
    ASSERT_TRUE(driver.UpdateUntil(hintReady, 100));
    LeaveAndPlayOnAt(GetParam(), kToolCorner);
    ASSERT_FALSE(HasFailure());
    for (int i = 0; i < 100; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_TRUE(driver.Probe().LevelPath().find("stall") != std::string::npos);
        const auto* board = dynamic_cast<const Vorn::CXoBoard*>(driver.App().GetBoard());
        ASSERT_TRUE(board);
        ASSERT_GT(board->GetHintRecharge(), Vorn::CXoBoard::kHintRecharge / 2)
            << "the charge starts from empty";
        driver.Update();
    }
    EXPECT_TRUE(hintReady());
}

INSTANTIATE_TEST_SUITE_P(Ends, EndsTest,
                         ::testing::Values(End::WindowClosed, End::Signal, End::MenuExit), EndName);

using LeavesTest = EndsTest;

// The flat's list found but for the key, the player leaves while the key flies to its line:
// the main menu then shows alone, greeting the player, and its Play leads to the suitcase,
// whose rules show there.
TEST_P(LeavesTest, TheMenuShowsAloneAfterAListsLastFind)
{
    SeedSave("chapter_1_flat");
    driver.Start();
    ASSERT_EQ(scenario.Run({"resume_chapter_1_flat"}), "");
    ASSERT_EQ(Do(R"(<step do="hint"/>)"), "") << "the start help closes";
    for (const char* name : {"sock_left", "sock_right", "ring", "cup", "key"})
        ASSERT_EQ(Do(std::string("<step do=\"collect\" object=\"") + name + "\"/>"), "");
    const std::vector<GameProbe::FindLine> lines = driver.Probe().Location().findList;
    ASSERT_FALSE(std::all_of(lines.begin(), lines.end(), [](const auto& l) { return l.done; }))
        << "the key still flies";
    const std::string greeting = "Hello, " + Vorn::Platform::WideToUtf8(Player().GetName()) + "!";
    if (GetParam() == End::MenuPlay)
    {
        driver.PressKey(Vorn::Platform::VKey::Escape);
        ASSERT_EQ(Do(R"(<step do="wait_level" level="data/levels/mainmenu.xml"/>)"), "");
    }
    else
    {
        EndGame(GetParam());
        ASSERT_FALSE(HasFailure());
        StartToTheMenu();
        ASSERT_FALSE(HasFailure());
    }
    EXPECT_FALSE(driver.UpdateUntil([&] { return !driver.Probe().OpenDialogIds().empty(); }, 200))
        << "a box over the menu";
    EXPECT_EQ(Do("<step do=\"expect_greeting\" text=\"" + greeting + "\"/>"), "");
    PlayFromTheMenu(kSuitcase);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(Do(R"(<step do="close_message" updates="100"/>)"), "") << "the rules";
}

// Every thing on the flat that opens and shuts (the drawer, the TV) changed by the player stays
// as it was left, however the player leaves: drawn so again (its picture, the key lying in the
// open drawer) and in the same state.
TEST_P(LeavesTest, WhatThePlayerOpenedOrShutStaysSo)
{
    SeedSave("chapter_1_flat");
    StartToTheMenu();
    ASSERT_FALSE(HasFailure());
    // Without the start help, which turns other clicks down.
    driver.App().GetProfileManager()->GetActiveProfile()->SetFlag(Vorn::StartHelpPanel::kFlag,
                                                                  "done");
    PlayFromTheMenu(Vorn::LevelNames::kFlat);
    ASSERT_FALSE(HasFailure());
    const auto settle = [&]
    {
        ASSERT_TRUE(driver.UpdateUntil([&] { return !driver.Busy(); }, 3000));
        driver.MoveMouse(1, 1);
        for (int i = 0; i < 120; ++i)
            driver.Update();
    };
    settle();
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(driver.Probe().Location().startHelp);
    std::map<std::string, bool> opened;
    for (const Vorn::CDrawableObject* thing : driver.App().GetBoard()->Objects())
        if (thing->HasOpenedImage())
            opened[thing->GetName()] = !thing->IsOpened();
    ASSERT_EQ(opened.size(), 2u) << "the drawer and the TV";
    for (const auto& [name, open] : opened)
    {
        const GameProbe::BoardObject* thing = driver.Probe().FindObject(name);
        ASSERT_NE(thing, nullptr) << name;
        driver.Click(thing->HitX(), thing->HitY());
        settle();
        ASSERT_FALSE(HasFailure());
    }
    // Each thing as it is drawn: its state and the picture it shows (its opened one or not),
    // and the key lying in the open drawer.
    const auto states = [&]
    {
        std::map<std::string, bool> now;
        for (const Vorn::CDrawableObject* thing : driver.App().GetBoard()->Objects())
            if (thing->HasOpenedImage())
            {
                const bool drawnOpen = thing->GetCurrentImage() != thing->GetImage();
                EXPECT_EQ(drawnOpen, thing->IsOpened()) << thing->GetName() << " drawn otherwise";
                now[thing->GetName()] = thing->IsOpened();
            }
        const GameProbe::BoardObject* key = driver.Probe().FindObject("key");
        now["key shows"] = key && key->visible;
        return now;
    };
    opened["key shows"] = true;
    ASSERT_EQ(states(), opened);
    LeaveAndPlayOnAt(GetParam(), Vorn::LevelNames::kFlat);
    ASSERT_FALSE(HasFailure());
    settle();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(states(), opened);
}

INSTANTIATE_TEST_SUITE_P(Leaves, LeavesTest,
                         ::testing::Values(End::WindowClosed, End::Signal, End::MenuExit,
                                           End::MenuPlay),
                         EndName);

class WonEndsTest : public KeptProgressEndToEndTest, public ::testing::WithParamInterface<End>
{
};

// The laser lock opened, the game ends 3.5 s later while its done text shows: the next start
// finds the lock open, its note written and the player in the shed beyond it.
TEST_P(WonEndsTest, ALaserLockOpenedStaysOpen)
{
    StartMiniGame(kLaserLock);
    ASSERT_FALSE(HasFailure());
    for (const char* carry : {R"(from="965 150" to="471 395")", R"(from="965 250" to="471 721")",
                              R"(from="965 350" to="280 558")", R"(from="965 450" to="853 395")"})
        ASSERT_EQ(Do(std::string("<step do=\"carry\" ") + carry + "/>"), "");
    const auto doneTextShows = [&]
    {
        const std::vector<int> ids = driver.Probe().OpenDialogIds();
        return std::find(ids.begin(), ids.end(), Vorn::CDialog::kHelpDialog) != ids.end();
    };
    ASSERT_TRUE(driver.UpdateUntil(doneTextShows, 1000));
    for (int i = 0; i < 350; ++i)
        driver.Update();
    ASSERT_TRUE(doneTextShows());
    ASSERT_EQ(Player().GetFlag("laser_rays_disabled"), Vorn::UserProfile::kNoFlag);
    EndGame(GetParam());
    ASSERT_FALSE(HasFailure());

    PlayOnAt(kShed);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(Player().GetFlag("laser_rays_disabled"), "yes");
    const auto& notes = Player().GetCpcNotes();
    EXPECT_TRUE(std::any_of(notes.begin(), notes.end(),
                            [](const Vorn::CpcNoteRecord& note)
                            { return note.noteId == Vorn::CLaserLockBoard::kNote; }));
}

// The letter box forced, the game ends while the crow-bar game's done message shows: the next
// start finds the box open, its payment in it and the crow bar spent.
TEST_P(WonEndsTest, ALetterBoxForcedStaysOpen)
{
    SeedSave("chapter_2_farm");
    driver.Start();
    ASSERT_EQ(scenario.Run({"resume_chapter_2_farm"}), "");
    ASSERT_EQ(Do(R"(<step do="use_item" item="crow_bar" zone="start_crow_bar_game"/>)"), "");
    ASSERT_EQ(Do(R"(<step do="crow_bar_game" until="won"/>)"), "");
    ASSERT_EQ(Player().GetFlag("letter_box_broken"), Vorn::UserProfile::kNoFlag);
    EndGame(GetParam());
    ASSERT_FALSE(HasFailure());

    PlayOnAt(kRoadToFarm);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(Player().GetFlag("letter_box_broken"), "yes");
    EXPECT_FALSE(Player().HasItem("crow_bar"));
    ASSERT_EQ(Do(R"(<step do="click_zone" name="start_crow_bar_game"/>)"), "");
    EXPECT_TRUE(driver.UpdateUntil(
        [&]
        {
            return driver.Probe().CloseUp(Vorn::CDialog::kCrowBarGameDialog).state ==
                   Vorn::CCrowBarGameDialog::kOpen;
        },
        300))
        << "the box shows open";
}

INSTANTIATE_TEST_SUITE_P(Ends, WonEndsTest, ::testing::Values(End::WindowClosed, End::Signal),
                         EndName);

// The game ends with two of the letter box's three points scored in its crow-bar game: the game
// opened again goes on from them, one strike more forces the box. (Escape goes to the game.)
using UnderWayEndsTest = WonEndsTest;

TEST_P(UnderWayEndsTest, ACrowBarGameGoesOnFromItsPoints)
{
    SeedSave("chapter_2_farm");
    driver.Start();
    ASSERT_EQ(scenario.Run({"resume_chapter_2_farm"}), "");
    const auto game = [&] { return driver.Probe().CloseUp(Vorn::CDialog::kCrowBarGameDialog); };
    ASSERT_EQ(Do(R"(<step do="use_item" item="crow_bar" zone="start_crow_bar_game"/>)"), "");
    ASSERT_EQ(Do(R"(<step do="crow_bar_game" points="2"/>)"), "");
    ASSERT_EQ(game().pointsNeeded, 3);
    EndGame(GetParam());
    ASSERT_FALSE(HasFailure());
    PlayOnAt(kRoadToFarm);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(Do(R"(<step do="use_item" item="crow_bar" zone="start_crow_bar_game"/>)"), "");
    ASSERT_TRUE(driver.UpdateUntil([&] { return game().open; }, 100));
    EXPECT_EQ(game().points, 2);
    EXPECT_EQ(Do(R"(<step do="crow_bar_game"/>)"), "");
    EXPECT_EQ(Player().GetFlag("letter_box_broken"), "yes");
}

// The game ends at once after the third smudge is found on the hand prints, its ring still
// fading in (it lies under the rules shown at the next start): that start counts three found
// and rings all three once the rules are closed, each clicked again a miss.
TEST_P(UnderWayEndsTest, SmudgesFoundAsTheGameEndsComeBackRinged)
{
    constexpr const char* kPrints = "data/levels/level_8_attic_compare_palmatogram/"
                                    "level_8_attic_compare_palmatogram_bottle_of_perfume.xml";
    const std::set<std::string> found = {"selection_1", "selection_2", "selection_4"};
    StartMiniGame(kPrints);
    ASSERT_FALSE(HasFailure());
    for (const std::string& name : found)
        ASSERT_EQ(Do("<step do=\"click\" object=\"" + name + "\"/>"), "") << name;
    EndGame(GetParam());
    ASSERT_FALSE(HasFailure());
    PlayOnAt(kPrints);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(Do(R"(<step do="close_message" updates="60"/>)"), "") << "the rules";
    for (int i = 0; i < 100; ++i)
        driver.Update();
    const auto* board =
        dynamic_cast<const Vorn::CComparePalmatogramBoard*>(driver.App().GetBoard());
    ASSERT_NE(board, nullptr);
    std::set<std::string> counted, ringed;
    for (const Vorn::CDrawableObject* object : board->Objects())
    {
        const std::string& name = object->GetName();
        if (name.find(Vorn::CComparePalmatogramBoard::kDifferenceMark) == std::string::npos)
            continue;
        if (!board->Differences().count(name))
            counted.insert(name);
        if (object->IsVisible() && object->GetAlpha() == 1)
            ringed.insert(name);
    }
    EXPECT_EQ(counted, found);
    EXPECT_EQ(ringed, found);
    for (const std::string& name : found)
    {
        const GameProbe::BoardObject* ring = driver.Probe().FindObject(name);
        ASSERT_NE(ring, nullptr) << name;
        driver.Click(ring->HitX(), ring->HitY());
        driver.Update();
        EXPECT_EQ(board->Differences().size(), 2u) << name << " counted twice";
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, UnderWayEndsTest, ::testing::Values(End::WindowClosed, End::Signal),
                         EndName);

// The desk's stickers found, the player leaves while the sticker with the code is on its way:
// the last sticker still flies to its place, its line is still being struck through, its box
// shows, or it flies to the bar. Played on, the story goes on where it went with the sticker
// given: in the room with the safe, its box shown unless it had been closed, the sticker in the
// bar once, and it opens the safe.
enum class Giving
{
    Landing,
    Striking,
    BoxShows,
    Flying,
};

class RewardEndTest : public KeptProgressEndToEndTest,
                      public ::testing::WithParamInterface<std::tuple<End, Giving>>
{
};

std::string GivingName(const ::testing::TestParamInfo<std::tuple<End, Giving>>& info)
{
    static const char* const kGivings[] = {"Landing", "Striking", "BoxShows", "Flying"};
    return EndName({std::get<0>(info.param), info.index}) +
           kGivings[static_cast<int>(std::get<1>(info.param))];
}

TEST_P(RewardEndTest, AListsRewardBeingGivenIsGivenOnce)
{
    const auto [end, giving] = GetParam();
    SeedSave("chapter_1_flat");
    driver.Start();
    ASSERT_EQ(scenario.Run({"resume_chapter_1_flat"}), "");
    ASSERT_EQ(Do(std::string("<step do=\"change_level\" level=\"") +
                 Vorn::LevelNames::kHeroRoomStickers + "\"/>"),
              "");
    ASSERT_EQ(Do(R"(<step do="close_dialog" id="1"/>)"), "") << "the desk's intro";
    if (giving == Giving::Landing)
    {
        const std::vector<GameProbe::FindLine> lines = driver.Probe().Location().findList;
        for (const GameProbe::FindLine& line : lines)
            for (const auto& target : line.targets)
                ASSERT_EQ(Do("<step do=\"collect\" object=\"" + target.first + "\"/>"), "");
        ASSERT_FALSE(driver.Probe().Location().findList.front().done) << "still flying";
    }
    else
        ASSERT_EQ(Do(R"(<step do="collect"/>)"), "");
    const auto boxShows = [&]
    {
        const std::vector<int> ids = driver.Probe().OpenDialogIds();
        return std::find(ids.begin(), ids.end(), Vorn::CDialog::kFoundItemDialog) != ids.end();
    };
    if (giving == Giving::Landing || giving == Giving::Striking)
        ASSERT_FALSE(boxShows());
    else
        ASSERT_TRUE(driver.UpdateUntil(boxShows, 1000));
    if (giving == Giving::Flying)
    {
        ASSERT_EQ(Do(R"(<step do="close_dialog" id="0"/>)"), "");
        ASSERT_TRUE(driver.Probe().Location().itemFlying);
    }
    LeaveAndPlayOnAt(end, Vorn::LevelNames::kHeroRoomWithSeif);
    ASSERT_FALSE(HasFailure());
    // A box the player had not closed shows once more; one closed does not.
    if (giving == Giving::Flying)
    {
        EXPECT_FALSE(driver.UpdateUntil(boxShows, 100)) << "the box shows again";
    }
    else
    {
        ASSERT_TRUE(driver.UpdateUntil(boxShows, 300)) << "the box the end cut";
        ASSERT_EQ(Do(R"(<step do="close_dialog" id="0"/>)"), "");
    }
    const std::vector<std::string> items = driver.Probe().Inventory();
    EXPECT_EQ(std::count(items.begin(), items.end(), "sticker_with_code"), 1);
    EXPECT_EQ(Do(R"(<step do="click_zone" name="to_seif"/>)"), "");
    EXPECT_EQ(Do(R"(<step do="use_item" item="sticker_with_code" closeup="1"/>)"), "");
    EXPECT_EQ(Player().GetFlag("seif_opened"), "yes");
}

INSTANTIATE_TEST_SUITE_P(Ends, RewardEndTest,
                         ::testing::Combine(::testing::Values(End::WindowClosed, End::Signal),
                                            ::testing::Values(Giving::Landing, Giving::Striking,
                                                              Giving::BoxShows, Giving::Flying)),
                         GivingName);
// Escape does nothing while the box shows: it has the keys.
INSTANTIATE_TEST_SUITE_P(Menu, RewardEndTest,
                         ::testing::Combine(::testing::Values(End::MenuPlay),
                                            ::testing::Values(Giving::Landing, Giving::Striking,
                                                              Giving::Flying)),
                         GivingName);

// The game ends while the player is given a found item: it (or the list's last find) still
// flies, so that its box has yet to show, or its box shows. Played on, the item is there once
// and that box shows once, with its text, wherever the player goes on; the start after that
// shows it no more.
enum class Cut
{
    Flying,
    BoxShows,
};

struct UnreadBoxCase
{
    const char* name;
    const char* chapter;            // the chapter's save resumed; null: a new player
    std::vector<std::string> steps; // from there to the find
    Cut cut;
    End end;
    const char* item;  // the item given; null when it joins no bar
    int textId;        // the box's text
    const char* level; // where the player plays on
};

void PrintTo(const UnreadBoxCase& given, std::ostream* out)
{
    *out << given.name;
}

class UnreadBoxEndTest : public KeptProgressEndToEndTest,
                         public ::testing::WithParamInterface<UnreadBoxCase>
{
protected:
    bool BoxShows() const
    {
        const std::vector<int> ids = driver.Probe().OpenDialogIds();
        return std::find(ids.begin(), ids.end(), Vorn::CDialog::kFoundItemDialog) != ids.end();
    }

    std::vector<std::wstring> BoxTexts() const
    {
        std::vector<std::wstring> texts;
        for (const GameProbe::ShownText& shown : driver.Probe().ShownTexts())
            if (shown.source == "dialog " + std::to_string(Vorn::CDialog::kFoundItemDialog))
                texts.push_back(shown.text);
        return texts;
    }

    // What is given is on its way: the item flies, or the list's last find to its line.
    bool OnItsWay() const
    {
        const GameProbe::LocationView view = driver.Probe().Location();
        const auto found = [](const GameProbe::FindLine& line)
        {
            return std::all_of(line.targets.begin(), line.targets.end(),
                               [](const auto& target) { return target.second; });
        };
        const auto& list = view.findList;
        return view.itemFlying ||
               (!list.empty() && std::all_of(list.begin(), list.end(), found) &&
                std::any_of(list.begin(), list.end(),
                            [](const GameProbe::FindLine& line) { return !line.done; }));
    }
};

TEST_P(UnreadBoxEndTest, TheBoxShowsOnceAtTheNextStart)
{
    const UnreadBoxCase& given = GetParam();
    if (given.chapter)
    {
        SeedSave(given.chapter);
        driver.Start();
        ASSERT_EQ(scenario.Run({std::string("resume_") + given.chapter}), "");
    }
    else
        StartNewPlayer();
    ASSERT_FALSE(HasFailure());
    for (const std::string& step : given.steps)
        ASSERT_EQ(Do(step), "") << step;
    if (given.cut == Cut::Flying)
    {
        ASSERT_TRUE(driver.UpdateUntil([&] { return OnItsWay(); }, 1000));
        ASSERT_FALSE(BoxShows());
    }
    else
        ASSERT_TRUE(driver.UpdateUntil([&] { return BoxShows(); }, 1000));
    const std::wstring text = driver.App().GetText(given.textId);
    ASSERT_FALSE(text.empty());

    LeaveAndPlayOnAt(given.end, given.level);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(driver.UpdateUntil([&] { return BoxShows(); }, 300)) << "the box the end cut";
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{text});
    ASSERT_EQ(Do(R"(<step do="close_dialog" id="0"/>)"), "");
    EXPECT_FALSE(driver.UpdateUntil([&] { return BoxShows(); }, 300)) << "shown twice";
    if (given.item)
    {
        const std::vector<std::string> items = driver.Probe().Inventory();
        EXPECT_EQ(std::count(items.begin(), items.end(), given.item), 1);
    }

    EndGame(End::WindowClosed);
    ASSERT_FALSE(HasFailure());
    StartToTheMenu();
    ASSERT_FALSE(HasFailure());
    PlayFromTheMenu(Player().GetCurrentLevel());
    ASSERT_FALSE(HasFailure());
    EXPECT_FALSE(driver.UpdateUntil([&] { return BoxShows(); }, 300)) << "shown again";
}

const std::vector<std::string> kCupboardFinds = {
    std::string("<step do=\"change_level\" level=\"") + Vorn::LevelNames::kCupboardOnSteps + "\"/>",
    R"(<step do="collect" object="jar"/>)", R"(<step do="collect" object="candle"/>)",
    R"(<step do="collect" object="glove"/>)"};
const std::vector<std::string> kShelfFinds = {
    std::string("<step do=\"change_level\" level=\"") + Vorn::LevelNames::kHeroRoomCrowBar + "\"/>",
    R"(<step do="collect" object="hammer"/>)", R"(<step do="collect" object="book"/>)",
    R"(<step do="collect" object="lamp"/>)"};
// The torn photo taped: the attic table hands over the taped photo once it has faded in.
const std::vector<std::string> kPhotoTaped = {
    R"(<step do="change_level" level="data/levels/level_8_photo_glue/level_8_photo_glue.xml"/>)",
    R"(<step do="close_message" updates="60"/>)",
    R"(<step do="drag" from="116 488" to="450 723" steps="20"/>)",
    R"(<step do="drag" from="880 256" to="116 317" steps="30"/>)",
    R"(<step do="drag" from="507 720" to="877 530" steps="20"/>)",
    R"(<step do="close_message" updates="300"/>)",
    std::string("<step do=\"wait_level\" level=\"") + Vorn::LevelNames::kAtticTable +
        "\" updates=\"300\"/>"};

// The stickers found, the safe opened with the code and the notepad taken out of it.
const std::vector<std::string> kNotepadTaken = {
    std::string("<step do=\"change_level\" level=\"") + Vorn::LevelNames::kHeroRoomStickers +
        "\"/>",
    R"(<step do="close_dialog" id="1"/>)",
    R"(<step do="collect"/>)",
    R"(<step do="close_dialog" id="0"/>)",
    std::string("<step do=\"wait_level\" level=\"") + Vorn::LevelNames::kHeroRoomWithSeif +
        "\" updates=\"1000\"/>",
    R"(<step do="click_zone" name="to_seif"/>)",
    R"(<step do="expect_dialog" id="3" updates="100"/>)",
    R"(<step do="use_item" item="sticker_with_code" closeup="1"/>)",
    R"(<step do="close_dialog" id="3"/>)",
    R"(<step do="click_zone" name="to_seif"/>)",
    R"(<step do="expect_dialog" id="3" updates="100"/>)",
    R"(<step do="take_closeup_item"/>)"};

INSTANTIATE_TEST_SUITE_P(
    Givings, UnreadBoxEndTest,
    ::testing::Values(
        UnreadBoxCase{"ScotchTapeFlying", "chapter_3_stable", kCupboardFinds, Cut::Flying,
                      End::Signal, "scotch_tape", 3040, Vorn::LevelNames::kHouseSteps},
        UnreadBoxCase{"ScotchTapeBoxShows", "chapter_3_stable", kCupboardFinds, Cut::BoxShows,
                      End::WindowClosed, "scotch_tape", 3040, Vorn::LevelNames::kHouseSteps},
        // The menu's Play in the same run shows it too.
        UnreadBoxCase{"ScotchTapeFlyingMenuPlay", "chapter_3_stable", kCupboardFinds, Cut::Flying,
                      End::MenuPlay, "scotch_tape", 3040, Vorn::LevelNames::kHouseSteps},
        UnreadBoxCase{"CrowBarFlying", "chapter_1_flat", kShelfFinds, Cut::Flying,
                      End::WindowClosed, "crow_bar", 1043, Vorn::LevelNames::kWayToFarmComic},
        UnreadBoxCase{"CrowBarBoxShows", "chapter_1_flat", kShelfFinds, Cut::BoxShows, End::Signal,
                      "crow_bar", 1043, Vorn::LevelNames::kWayToFarmComic},
        UnreadBoxCase{"TapedPhotoFlying", nullptr, kPhotoTaped, Cut::Flying, End::MenuExit, nullptr,
                      3033, Vorn::LevelNames::kAtticTable},
        UnreadBoxCase{"TapedPhotoBoxShows", nullptr, kPhotoTaped, Cut::BoxShows, End::WindowClosed,
                      nullptr, 3033, Vorn::LevelNames::kAtticTable},
        UnreadBoxCase{"NotepadBoxShows", "chapter_1_flat", kNotepadTaken, Cut::BoxShows,
                      End::WindowClosed, nullptr, 1031, Vorn::LevelNames::kHeroRoomWithSeif}),
    [](const ::testing::TestParamInfo<UnreadBoxCase>& info) { return info.param.name; });

// A way the player leaves a board: a step of the board, or an end or the menu's Play.
struct Leave
{
    const char* name;
    End end;          // how the game ends, or the menu is played on from
    std::string step; // else this step leaves the board
};

std::string LeaveName(const ::testing::TestParamInfo<Leave>& info)
{
    return info.param.name;
}

void PrintTo(const Leave& leave, std::ostream* out)
{
    *out << leave.name;
}

class LeaveTest : public KeptProgressEndToEndTest, public ::testing::WithParamInterface<Leave>
{
protected:
    // The player leaves the level the way of the test and is back at it.
    void LeaveAndComeBack(const std::string& level)
    {
        const Leave& leave = GetParam();
        if (leave.step.empty())
        {
            LeaveAndPlayOnAt(leave.end, level);
            return;
        }
        ASSERT_EQ(Do(leave.step), "");
        ASSERT_NE(driver.Probe().LevelPath(), level);
        ASSERT_EQ(Do("<step do=\"change_level\" level=\"" + level + "\"/>"), "");
    }

    int Notes(int id)
    {
        const auto& notes = Player().GetCpcNotes();
        return static_cast<int>(std::count_if(notes.begin(), notes.end(),
                                              [&](const Vorn::CpcNoteRecord& note)
                                              { return note.noteId == id; }));
    }

    bool Shows(const std::string& object) const
    {
        const GameProbe::BoardObject* found = driver.Probe().FindObject(object);
        return found && found->visible;
    }
};

// The torn photo taped, the attic table takes the taped photo once the screen has faded in.
// A player who leaves the table while it fades has the photo all the same, once: its flag and
// note are there, and the table holds it no more.
using TapedPhotoLeaveTest = LeaveTest;

TEST_P(TapedPhotoLeaveTest, ThePhotoIsTakenOnce)
{
    StartMiniGame("data/levels/level_8_photo_glue/level_8_photo_glue.xml");
    ASSERT_FALSE(HasFailure());
    for (const char* drag :
         {R"(from="116 488" to="450 723" steps="20")", R"(from="880 256" to="116 317" steps="30")",
          R"(from="507 720" to="877 530" steps="20")"})
        ASSERT_EQ(Do(std::string("<step do=\"drag\" ") + drag + "/>"), "");
    ASSERT_EQ(Do(R"(<step do="close_message" updates="300"/>)"), "");
    ASSERT_EQ(Do(std::string("<step do=\"wait_level\" level=\"") + Vorn::LevelNames::kAtticTable +
                 "\" updates=\"300\"/>"),
              "");
    ASSERT_FALSE(driver.Probe().FadedIn());
    ASSERT_EQ(Player().GetFlag("photo_with_scotch"), Vorn::UserProfile::kNoFlag);
    LeaveAndComeBack(Vorn::LevelNames::kAtticTable);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(Player().GetFlag("photo_with_scotch"), "yes");
    EXPECT_EQ(Notes(6006), 1);
    EXPECT_FALSE(Shows("photo_with_scotch"));
    ASSERT_TRUE(driver.UpdateUntil([&] { return driver.Probe().FadedIn(); }, 300));
    for (int i = 0; i < 100; ++i)
        driver.Update();
    EXPECT_FALSE(driver.Probe().Location().itemFlying) << "taken again";
    EXPECT_EQ(Notes(6006), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Leaves, TapedPhotoLeaveTest,
    ::testing::Values(Leave{"Way", End::WindowClosed, R"(<step do="click_zone" name="go_attic"/>)"},
                      Leave{"MenuButton", End::WindowClosed,
                            "<step do=\"click_button\" id=\"" +
                                std::to_string(Vorn::CXoBoard::kMenuButton) + "\"/>"},
                      Leave{"MenuPlay", End::MenuPlay, ""},
                      Leave{"WindowClosed", End::WindowClosed, ""},
                      Leave{"Signal", End::Signal, ""}),
    LeaveName);

// The feed put into the combine, its note tells of the corn cocktail the blender makes of it
// two seconds later. A player who leaves before finds the cocktail there on coming back.
using BlenderLeaveTest = LeaveTest;

TEST_P(BlenderLeaveTest, TheGruelIsThereOnComingBack)
{
    SeedSave("chapter_8_laboratory");
    driver.Start();
    ASSERT_EQ(scenario.Run({"resume_chapter_8_laboratory"}), "");
    for (
        const char* step :
        {R"(<step do="change_level" level="data/levels/level_22_warehouse_with_corn/level_22_warehouse_with_corn.xml"/>)",
         R"(<step do="collect"/>)", R"(<step do="close_dialog" id="0"/>)",
         R"(<step do="wait_level" level="data/levels/level_22_laboratory/level_22_laboratory.xml" updates="1000"/>)",
         R"(<step do="click_zone" name="to_combain_empty"/>)",
         R"(<step do="expect_dialog" id="3" updates="100"/>)", R"(<step do="updates" count="60"/>)",
         R"(<step do="use_item" item="feed" closeup="1"/>)",
         R"(<step do="expect_dialog" id="3" open="0" updates="200"/>)"})
        ASSERT_EQ(Do(step), "") << step;
    ASSERT_TRUE(Shows("blender_with_seeds"));
    LeaveAndComeBack(Vorn::LevelNames::kLaboratory);
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(Shows("blender_with_gruel"));
    EXPECT_FALSE(Shows("blender_with_seeds"));
}

INSTANTIATE_TEST_SUITE_P(
    Leaves, BlenderLeaveTest,
    ::testing::Values(Leave{"Way", End::WindowClosed,
                            R"(<step do="click_zone" name="go_server_room"/>)"},
                      Leave{"Signal", End::Signal, ""}),
    LeaveName);

// The dressing boards keep their worn pieces as the suitcase keeps its packed ones.
class DressUpEndTest : public KeptProgressEndToEndTest,
                       public ::testing::WithParamInterface<std::pair<const char*, const char*>>
{
};

TEST_P(DressUpEndTest, WornPiecesStayOn)
{
    FillTwoOutlinesAndWinAfter(End::WindowClosed, GetParam().first, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, DressUpEndTest,
    ::testing::Values(std::pair{"data/levels/level_3_mexican_dress_up/level_3_mexican_dress_up.xml",
                                "data/levels/level_4_road_to_farm/level_4_road_to_farm.xml"},
                      std::pair{"data/levels/level_12_texas_dress_up/level_12_texas_dress_up.xml",
                                "data/levels/level_12_bar_toilet/level_12_bar_toilet.xml"}));

// A mini-game whose pieces put in place are kept: the steps that put some in place, the end
// the game then takes, the steps that win it from there and the level it leads on to.
struct PlacedCase
{
    const char* name;
    const char* level;
    std::vector<std::string> place;
    End end;
    std::vector<std::string> win;
    const char* next;
};

class PlacedEndTest : public KeptProgressEndToEndTest,
                      public ::testing::WithParamInterface<PlacedCase>
{
protected:
    // What shows the pieces: the mirrors, the outlines still to fill and the board's objects;
    // on the lawn the mower's cell and fuel, the cells mown and the canisters left.
    std::vector<std::string> Pieces()
    {
        std::vector<std::string> pieces;
        const VornTest::ClickAnswer answer = VornTest::ClickAnswer::Of(driver);
        for (const std::string& fact : answer.Facts())
            for (const std::string_view kind :
                 {"mirror ", "outline to fill ", "object ", "tray icon ", "puzzle piece for "})
                if (fact.rfind(kind, 0) == 0)
                    pieces.push_back(fact);
        if (const auto* lawn = dynamic_cast<const Vorn::CLownMowerBoard*>(driver.App().GetBoard()))
            for (int x = 0; x < Vorn::CLownMowerBoard::kColumns; ++x)
                for (int y = 0; y < Vorn::CLownMowerBoard::kRows; ++y)
                {
                    const Vorn::MowerCell& cell = *lawn->Cell(x, y);
                    const std::string at = std::to_string(x) + " " + std::to_string(y);
                    if (lawn->MowerX() == x && lawn->MowerY() == y)
                        pieces.push_back("mower at " + at + " fuel " +
                                         std::to_string(lawn->Fuel()));
                    if (cell.mown)
                        pieces.push_back("mown " + at);
                    if (cell.fuel != 0)
                        pieces.push_back("canister " + at);
                }
        return pieces;
    }
};

TEST_P(PlacedEndTest, PiecesPutInPlaceStay)
{
    const PlacedCase& kept = GetParam();
    StartMiniGame(kept.level);
    ASSERT_FALSE(HasFailure());
    const std::vector<std::string> atStart = Pieces();
    for (const std::string& step : kept.place)
        ASSERT_EQ(Do(step), "") << step;
    // Fades and flights come to their end.
    for (int i = 0; i < 100; ++i)
        driver.Update();
    const std::vector<std::string> placed = Pieces();
    ASSERT_NE(placed, atStart) << "nothing was put in place";
    LeaveAndPlayOnAt(kept.end, kept.level);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(Pieces(), placed);
    EXPECT_EQ(Do(R"(<step do="close_message" updates="60"/>)"), "") << "the rules";
    for (const std::string& step : kept.win)
        EXPECT_EQ(Do(step), "") << step;
    EXPECT_EQ(Do(R"(<step do="close_message" updates="600"/>)"), "");
    EXPECT_EQ(
        Do(std::string("<step do=\"wait_level\" level=\"") + kept.next + "\" updates=\"300\"/>"),
        "");
}

// The same pieces put in place, the game ends at once with their fades and flights under way:
// the next start shows them as a game left to settle shows them.
using PlacedUnderWayEndTest = PlacedEndTest;

TEST_P(PlacedUnderWayEndTest, PiecesPutInPlaceAsTheGameEndsStay)
{
    const PlacedCase& kept = GetParam();
    const auto place = [&]
    {
        StartMiniGame(kept.level);
        ASSERT_FALSE(HasFailure());
        for (const std::string& step : kept.place)
            ASSERT_EQ(Do(step), "") << step;
    };
    const auto settle = [&]
    {
        for (int i = 0; i < 100; ++i)
            driver.Update();
    };
    place();
    ASSERT_FALSE(HasFailure());
    settle();
    const std::vector<std::string> settled = Pieces();
    EndGame(End::WindowClosed);
    ASSERT_FALSE(HasFailure());
    // A new player's first start again.
    fs::remove_all(home);
    place();
    ASSERT_FALSE(HasFailure());
    LeaveAndPlayOnAt(kept.end, kept.level);
    ASSERT_FALSE(HasFailure());
    settle();
    EXPECT_EQ(Pieces(), settled);
}

std::vector<PlacedCase> PlacedCases()
{
    return {
        PlacedCase{"LaserLock",
                   kLaserLock,
                   {R"(<step do="carry" from="965 150" to="471 395"/>)",
                    R"(<step do="carry" from="965 250" to="471 721"/>)"},
                   End::Signal,
                   {R"(<step do="carry" from="965 350" to="280 558"/>)",
                    R"(<step do="carry" from="965 450" to="853 395"/>)"},
                   kShed},
        PlacedCase{"SortStones",
                   "data/levels/level_21_sort_of_goaf/level_21_sort_of_goaf.xml",
                   {R"(<step do="sort_stones" count="5"/>)"},
                   End::MenuExit,
                   {R"(<step do="sort_stones"/>)"},
                   "data/levels/level_21_blockage_way/level_21_unblocked_way.xml"},
        PlacedCase{"GluePhoto",
                   "data/levels/level_8_photo_glue/level_8_photo_glue.xml",
                   {R"(<step do="drag" from="116 488" to="450 723" steps="20"/>)",
                    R"(<step do="drag" from="880 256" to="116 317" steps="30"/>)"},
                   End::WindowClosed,
                   {R"(<step do="drag" from="507 720" to="877 530" steps="20"/>)"},
                   "data/levels/level_8_attic_table/level_8_attic_table.xml"},
        // The smudges found on the hand prints, left for the menu and played on.
        PlacedCase{"ComparePrints",
                   "data/levels/level_8_attic_compare_palmatogram/"
                   "level_8_attic_compare_palmatogram_bottle_of_perfume.xml",
                   {R"(<step do="click" object="selection_1"/>)",
                    R"(<step do="click" object="selection_2"/>)"},
                   End::MenuPlay,
                   {R"(<step do="click" object="selection_3"/>)",
                    R"(<step do="click" at="925 455"/>)", R"(<step do="click" at="785 585"/>)",
                    R"(<step do="close_message" updates="200"/>)"},
                   "data/levels/level_8_attic/level_8_attic.xml"},
        // Two drives: right to the canister, right to the corner; then down, twice.
        PlacedCase{"LawnMower",
                   "data/levels/level_10_lawn_mower_in_action/"
                   "level_10_lawn_mower_in_action.xml",
                   {R"(<step do="click_button" id="5"/>)", R"(<step do="updates" count="120"/>)",
                    R"(<step do="click_button" id="5"/>)", R"(<step do="updates" count="120"/>)"},
                   End::Signal,
                   {R"(<step do="click_button" id="3"/>)", R"(<step do="updates" count="120"/>)",
                    R"(<step do="click_button" id="3"/>)"},
                   "data/levels/level_10_house_steps/level_10_house_steps.xml"}};
}

std::string PlacedCaseName(const ::testing::TestParamInfo<PlacedCase>& info)
{
    return info.param.name;
}

// Every mini-game that keeps what was put in place, left as a player leaves a game for a
// moment: Escape, then the menu's Play.
std::vector<PlacedCase> PlacedCasesLeftForTheMenu()
{
    std::vector<PlacedCase> cases = PlacedCases();
    cases.push_back({"Suitcase",
                     kSuitcase,
                     {R"(<step do="fill_tray" count="2"/>)"},
                     End::MenuPlay,
                     {R"(<step do="fill_tray"/>)"},
                     "data/levels/level_2_hero_room_stickers/level_2_hero_room_stickers.xml"});
    cases.push_back({"MexicanDressUp",
                     "data/levels/level_3_mexican_dress_up/level_3_mexican_dress_up.xml",
                     {R"(<step do="fill_tray" count="2"/>)"},
                     End::MenuPlay,
                     {R"(<step do="fill_tray"/>)"},
                     kRoadToFarm});
    cases.push_back({"PhotoPuzzle",
                     kKeptPhotoPuzzle,
                     {R"(<step do="solve_puzzle" count="2"/>)"},
                     End::MenuPlay,
                     {R"(<step do="solve_puzzle"/>)"},
                     "data/levels/level_8_attic_table/level_8_attic_table.xml"});
    for (PlacedCase& kept : cases)
        kept.end = End::MenuPlay;
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Boards, PlacedEndTest, ::testing::ValuesIn(PlacedCases()), PlacedCaseName);
INSTANTIATE_TEST_SUITE_P(EscapePlay, PlacedEndTest,
                         ::testing::ValuesIn(PlacedCasesLeftForTheMenu()), PlacedCaseName);
INSTANTIATE_TEST_SUITE_P(Boards, PlacedUnderWayEndTest, ::testing::ValuesIn(PlacedCases()),
                         PlacedCaseName);

// A game won and its done text showing, the player presses Escape and the game's menu button:
// the text keeps the keys, and the click beside it closes it, so nothing leaves. Closed, the
// text leads on where the win leads, the win counted once: the menu's Play then goes on from
// there, not back into the game.
struct DoneTextCase
{
    const char* name;
    const char* walkthrough; // a new player plays the game it starts; else it resumes a chapter
    std::vector<std::string> win;  // with a chapter resumed: the steps that win its game
    int menuButton;                // the board's button to the main menu, 0 when none
    std::vector<std::string> then; // with a chapter resumed: the steps after the text shows
    const char* flag;              // set as the win counts; null when the game sets none
};

void PrintTo(const DoneTextCase& game, std::ostream* out)
{
    *out << game.name;
}

class DoneTextLeaveTest : public KeptProgressEndToEndTest,
                          public ::testing::WithParamInterface<DoneTextCase>
{
protected:
    // The walkthrough's steps: those after its rules up to the done text win the game (put
    // into win); those after close the text and lead on (put into then).
    void SplitWalkthrough(std::string& level, std::vector<const Vorn::XmlNode*>& win,
                          std::vector<const Vorn::XmlNode*>& then) const
    {
        bool rulesClosed = false, textShows = false;
        for (const Vorn::XmlNode* step : scenario.StepsOf(GetParam().walkthrough))
        {
            const std::string kind = step->AttributeValue("do");
            if (kind == "change_level")
                level = step->AttributeValue("level");
            if (kind.rfind("expect_", 0) == 0 || kind == "wait_loading" || kind == "change_level")
                continue;
            if (!rulesClosed)
            {
                rulesClosed = kind == "close_message";
                continue;
            }
            textShows = textShows || kind == "close_message" || kind.rfind("wait_", 0) == 0;
            (textShows ? then : win).push_back(step);
        }
    }

    bool TextShows() const
    {
        const std::vector<int> ids = driver.Probe().OpenDialogIds();
        return std::find(ids.begin(), ids.end(), Vorn::CDialog::kHelpDialog) != ids.end();
    }

    // The win counted: its flag set, and a mini-game is the player's level no more.
    void ExpectWinCounted(const std::string& level)
    {
        const DoneTextCase& game = GetParam();
        if (game.flag)
        {
            EXPECT_EQ(Player().GetFlag(game.flag), "yes");
        }
        if (game.win.empty())
        {
            EXPECT_NE(Player().GetCurrentLevel(), level);
        }
    }
};

TEST_P(DoneTextLeaveTest, TheWinLeadsOnOnce)
{
    const DoneTextCase& game = GetParam();
    std::string level;
    std::vector<const Vorn::XmlNode*> win, then;
    std::vector<std::unique_ptr<Vorn::XmlNode>> own;
    if (game.win.empty())
    {
        SplitWalkthrough(level, win, then);
        ASSERT_FALSE(win.empty());
        StartMiniGame(level);
    }
    else
    {
        SeedSave(game.walkthrough);
        driver.Start();
        ASSERT_EQ(scenario.Run({std::string("resume_") + game.walkthrough}), "");
        level = driver.Probe().LevelPath();
        for (const auto* steps : {&game.win, &game.then})
            for (const std::string& xml : *steps)
            {
                own.push_back(Vorn::ParseXmlText(xml));
                ASSERT_NE(own.back(), nullptr) << xml;
                (steps == &game.win ? win : then).push_back(own.back().get());
            }
    }
    ASSERT_FALSE(HasFailure());
    for (const Vorn::XmlNode* step : win)
        ASSERT_EQ(scenario.RunStep(*step), "");
    ASSERT_TRUE(driver.UpdateUntil([&] { return TextShows(); }, 1000)) << "the done text";
    const std::string shown = driver.Probe().LevelPath();
    if (game.flag)
    {
        ASSERT_EQ(Player().GetFlag(game.flag), Vorn::UserProfile::kNoFlag);
    }

    driver.PressKey(Vorn::Platform::VKey::Escape);
    EXPECT_EQ(driver.Probe().LevelPath(), shown);
    EXPECT_TRUE(TextShows()) << "Escape closed the text";
    bool closedByClick = false;
    if (game.menuButton)
    {
        closedByClick = true;
        // The click lands beside the text, which closes as by its OK button.
        ASSERT_EQ(Do("<step do=\"click_button\" id=\"" + std::to_string(game.menuButton) + "\"/>"),
                  "");
        EXPECT_TRUE(driver.UpdateUntil([&] { return !TextShows(); }, 300));
        EXPECT_EQ(driver.Probe().LevelPath(), shown);
    }

    for (const Vorn::XmlNode* step : then)
    {
        const std::string kind = step->AttributeValue("do");
        if (closedByClick && (kind == "close_message" || kind == "close_dialog"))
        {
            closedByClick = false;
            continue;
        }
        ASSERT_EQ(scenario.RunStep(*step), "");
    }
    ExpectWinCounted(level);
    LeaveAndPlayOnAt(End::MenuPlay, Player().GetCurrentLevel());
    ExpectWinCounted(level);
}

INSTANTIATE_TEST_SUITE_P(
    Games, DoneTextLeaveTest,
    ::testing::Values(
        DoneTextCase{"MexicanDressUp", "mexican_dress_up_play", {}, 0, {}, nullptr},
        DoneTextCase{"TexanDressUp", "texas_dress_up_play", {}, 0, {}, nullptr},
        DoneTextCase{"Suitcase", "suitcase_play", {}, 0, {}, nullptr},
        DoneTextCase{"PhotoPuzzle", "photo_puzzle_play", {}, 0, {}, nullptr},
        DoneTextCase{"GluePhoto", "glue_photo_play", {}, 0, {}, nullptr},
        DoneTextCase{"CompareHandprints", "compare_palmatogram_play", {}, 0, {}, nullptr},
        DoneTextCase{"Shooting", "shooting_play", {}, 0, {}, nullptr},
        DoneTextCase{"Balance", "balance_play", {}, 0, {}, nullptr},
        DoneTextCase{"LawnMower", "lawn_mower_play", {}, 0, {}, "need_note_dlg"},
        DoneTextCase{"LaserLock", "laser_lock_play", {}, 0, {}, "laser_rays_disabled"},
        DoneTextCase{"SortStones",
                     "sort_stones_play",
                     {},
                     Vorn::CSortOfGoafBoard::kMenuButton,
                     {},
                     "goaf_sorted"},
        DoneTextCase{"DecodeRecords", "decode_records_play", {}, 0, {}, "need_found_code_dlg"},
        DoneTextCase{"CrowBar",
                     "chapter_2_farm",
                     {R"(<step do="use_item" item="crow_bar" zone="start_crow_bar_game"/>)",
                      R"(<step do="crow_bar_game" until="won"/>)"},
                     Vorn::CXoBoard::kMenuButton,
                     {R"(<step do="close_dialog" id="1"/>)", R"(<step do="updates" count="5"/>)",
                      R"(<step do="click_button" dialog="2" id="1"/>)",
                      R"(<step do="expect_dialog" id="2" open="0" updates="300"/>)"},
                     "letter_box_broken"}),
    [](const ::testing::TestParamInfo<DoneTextCase>& info) { return info.param.name; });

} // namespace
