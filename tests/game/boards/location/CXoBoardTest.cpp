/*
 * Drives location boards without a window or a real game behind them: small level files go into a
 * data folder, a board is built from them, and mouse positions, clicks and update steps are fed to
 * it. Results are read from the board's getters and from what the fake hosts record, such as story
 * calls, sounds, dialogs and draw calls. Level files have to be written before the board is built,
 * because it takes its contents from them then. Some values are shared between boards, so the
 * fixtures reset them around each test. A derived fixture adds the detector, and the tests at the
 * end check where tooltips and refusal texts are placed.
 */
#include "tests/framework/graphics/RecordingImage.h"
#include "tests/framework/widgets/TestWidgetHost.h"
#include "tests/game/boards/base/DataFolder.h"
#include "tests/game/boards/base/FakeBoardHost.h"
#include "tests/game/boards/base/FakeObjectHost.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/BoardFactory.h"
#include "game/boards/base/CFoundItemDialog.h"
#include "game/boards/base/CHelpDialog.h"
#include "game/boards/base/FlyingItemRecord.h"
#include "game/boards/base/PanelMessage.h"
#include "game/boards/location/CXoBoard.h"
#include "game/boards/location/StartHelpPanel.h"
#include "game/effects/ParticleEmitterList.h"
#include "game/services/GameGlobals.h"
#include "game/services/ScreenFader.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/ScriptCoverage.h"
#include "game/story/UserProfile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tuple>

namespace
{

using testing::Contains;
using testing::ElementsAre;
using Vorn::CXoBoard;
using VornTest::DataFolder;
using VornTest::FakeBoardHost;
using VornTest::FakeObjectHost;

// Both the path the fixture writes the level to and the default for building a board. Tests of
// level-specific scripts pass another path, since those scripts go by the level's path and not by
// its contents.
constexpr const char* kRoomLevel = "data/levels/room/room.xml";

// A location board that records the dialogs its zone scripts open.
class RecordingXoBoard : public CXoBoard
{
public:
    using CXoBoard::CXoBoard;
    // Replaces the base method without calling it, so the request is recorded and no dialog is
    // built. The path is stored bare, which is what the telescope and safe cases compare with.
    void OpenIncreaseDialog(const std::string& path) override { opened.push_back(path); }
    void OpenRepairMowerDialog(const std::string& path) override
    {
        // The prefix tells this call from OpenIncreaseDialog, which also takes a path and records
        // into the same list. The mower case therefore expects "mower
        // data/levels/level_10_lawn_mower/level_10_lawn_mower.xml".
        opened.push_back("mower " + path);
    }
    void OpenCrowBarDialog() override { opened.push_back("crow bar"); }
    // One list for all three dialog calls keeps their order and shows when a call came that should
    // not have. It starts empty with each board, so the table tests need not clear it.
    std::vector<std::string> opened;
};

// A room with 20 x 20 pictures: a lamp at (100, 100), two keys, a box that opens and holds
// the second key, a cup lying on the ground; a find list of the keys and the lamp; zones
// along the top edge of the screen.
class XoBoardTest : public ::testing::Test
{
protected:
    XoBoardTest() : data("xo_board")
    {
        // A global pointer to a member of this fixture. It is set before any board exists and
        // cleared in the destructor's body, which runs before the members are destroyed, so it
        // does not outlive the object it points to.
        Vorn::ObjectHost::SetCurrent(&objects);
        // Objects are 20 pixels square, so one placed at x = 200 covers 200 to 219; the click
        // coordinates in the tests rest on that. A picture not registered here counts as missing,
        // which the "ghost" objects of a later test rely on.
        for (const char* picture : {"images/room/lamp", "images/room/key", "images/room/key2",
                                    "images/room/box", "images/room/box_opened", "images/room/cup",
                                    "images/room/wall", "images/room/skunk_body"})
            objects.Picture(picture, 20, 20);
        WriteLevel(kRoomLevel);
        // The second key and the box lie at the same spot, and the box has the lower render queue.
        // A click at (305, 105) therefore tells whether the key is hidden: if it is, the box is
        // what gets hit.
        data.Write("data/levels/room/back.xml",
                   "<objects><Object image='images/room/wall' pos='400 400'/>"
                   "<Object image='images/room/lamp' pos='100 100'/>"
                   "<Object image='images/room/key' pos='200 100'/>"
                   "<Object image='images/room/key2' pos='300 100'/>"
                   "<Object image='images/room/box' pos='300 100' render_queue='-1'/>"
                   "<Object image='images/room/cup' pos='500 100'/>"
                   "<Object image='images/room/skunk_body' pos='600 300'/></objects>");
        // The odd spellings are deliberate input. "KEY" must match the object "key", and
        // "an_image_too" must count as a second target of the same line. The entry with text 7 has
        // no target at all, and of the two LockZoneAfterCollect entries the later one, door with
        // text 9, is the one expected to hold.
        data.Write("data/levels/room/xo.xml",
                   "<xo><Object image='KEY' text='5' an_image_too='key2'/>"
                   "<Object text='6' image='lamp'/><Object text='7'/>"
                   "<FoundItem name='torch' text='7' item_text='8' item_image='i/torch'/>"
                   "<LockZoneAfterCollect name='first' text='1'/>"
                   "<LockZoneAfterCollect name='door' text='9'/></xo>");
        data.Write("data/levels/room/boxes.xml", "<c><pair object='key2' container='box'/></c>");
        // The cup has two text ids and two pictures so that a mix-up shows: the item flying to the
        // bar must carry item_text 32 and item_image "i/cup", not text 30 or "i/cup_big".
        data.Write("data/levels/room/items.xml",
                   "<items><Item name='cup' text='30' item_text='32' item_image='i/cup' "
                   "image='i/cup_big'/>"
                   "<Item name='photo_with_scotch' text='31'/></items>");
        data.Write("data/animations/cursor/bad_clicks.anm",
                   "2\n4\n0 0 0 1 1 1\n0 -0.01 0 1.2 1.2 1\n0 0 0 1 1 1\n");
        // Rects are left, top, right, bottom. The zones stand side by side, 50 pixels wide and 50
        // high, so a click at y = 25 and x = 25, 75, 125 and so on hits the middle of exactly one.
        // For example x = 375 is "window" and x = 525 is "shut".
        data.Write("data/levels/room/zones.xml",
                   "<zones>"
                   "<zone name='door' rect='0 0 50 50' transfert_to='data/b.xml' sound='s/door'/>"
                   "<zone name='gate' rect='50 0 100 50' locked_text='3' item_name='car_mirror' "
                   "transfert_to='data/c.xml'/>"
                   "<zone name='pit' rect='100 0 150 50' item_name='scrap'/>"
                   "<zone name='telescope' rect='150 0 200 50' transfert_to='data/t.xml'/>"
                   "<zone name='to_seif' rect='200 0 250 50'/>"
                   "<zone name='to_repair_lown_mower' rect='250 0 300 50'/>"
                   "<zone name='skunk' rect='300 0 350 50' item_name='aromatizator'/>"
                   "<zone name='window' rect='350 0 400 50' item_name='stairs' "
                   "no_item_text='42'/>"
                   "<zone name='shelf' rect='400 0 450 50' item_name='spoon'/>"
                   "<zone name='blank' rect='450 0 500 50'/>"
                   "<zone name='shut' rect='500 0 550 50' transfert_to='data/s.xml' "
                   "locked_text='7'/>"
                   "</zones>");
        // Also done in the destructor. Resetting at both ends means a test neither inherits values
        // from tests outside this fixture nor leaves its own behind.
        ResetSharedValues();
    }
    ~XoBoardTest() override
    {
        ResetSharedValues();
        Vorn::ObjectHost::SetCurrent(nullptr);
    }

    // The values location boards share across boards.
    static void ResetSharedValues()
    {
        // These are globals, not board members, so they survive the board that set them. A
        // remembered level left over from one test would otherwise let the next board on that path
        // start with objects already found.
        Vorn::gInventoryScroll = 0;
        Vorn::gHudSlideOffset = 0;
        Vorn::gAutoStartLevel.clear();
        Vorn::gRememberedFindList.clear();
    }

    void WriteLevel(const std::string& path)
    {
        // Whatever the path, the level refers to the same files in data/levels/room. A test can
        // thus rewrite one of them, such as xo.xml, and have it apply to a level built under a
        // special path.
        data.Write(path, "<level background='data/levels/room/back.xml' "
                         "on_terrain_items='data/levels/room/items.xml' "
                         "xo_objects='data/levels/room/xo.xml' "
                         "transfert_zones='data/levels/room/zones.xml' "
                         "objects_in_containers='data/levels/room/boxes.xml'/>");
    }
    std::unique_ptr<RecordingXoBoard> MakeBoard(const std::string& level = kRoomLevel)
    {
        auto board = std::make_unique<RecordingXoBoard>(level, std::vector<std::string>());
        // The host gets a plain pointer while the caller owns the board. With several boards in
        // one test, the host points to the one built last.
        host.board = board.get();
        return board;
    }
    // Moves the mouse there, lets the board see it and clicks.
    void Click(CXoBoard& board, int x, int y, int kind = 1)
    {
        host.mouseX = x;
        host.mouseY = y;
        // The board learns the mouse position from the host during a step, so the step has to come
        // before the click. It also means that each Click costs one step of time, which tests that
        // count steps or compare timers must allow for.
        board.Update();
        // The kinds used in these tests are 1 for a plain click, 2 for the second press of a
        // double click and -1 for a right click.
        board.MouseDown(x, y, kind);
    }
    std::string Panel(const CXoBoard& board)
    {
        // No message gives "", so a test can compare against an empty string without a null check.
        // Wide characters are narrowed one by one, which is enough for the fake texts of the form
        // "text 42".
        const Vorn::PanelMessage* message = board.GetPanelMessage();
        return message ? std::string(message->text.begin(), message->text.end()) : "";
    }

    DataFolder data;
    FakeBoardHost host;
    FakeObjectHost objects;
};

TEST_F(XoBoardTest, TheBoardsSimpleEmittersAreDrawnOverItsObjects)
{
    auto board = MakeBoard();
    // The sprite is 7 by 5 while the room's objects are 20 wide, so the size of the source rect
    // alone tells in the recorded calls which of them was drawn.
    Vorn::RecordingImage sprite(7, 5), screen(1024, 768);
    auto emitter = std::make_unique<Vorn::SimpleEmitter>();
    emitter->image = &sprite;
    emitter->rate = 10;
    emitter->duration = 5;
    emitter->lifeMin = emitter->lifeMax = 5;
    emitter->SetPosition(512, 300, false);
    // Coverage rows are collected globally. Clearing them first makes the later comparison show
    // just what adding the emitter fired.
    Vorn::ScriptCoverage::Reset();
    ASSERT_TRUE(board->SimpleEmitters().Add(std::move(emitter)));
    EXPECT_EQ(Vorn::ScriptCoverage::FiredRows("effect"), std::set<std::string>{"simple emitter"});
    board->Update();
    Vorn::Graphics graphics(&screen);
    board->Draw(graphics);
    const auto isSprite = [](const auto& call) { return call.source == Vorn::Rect(0, 0, 7, 5); };
    const auto isObject = [](const auto& call) { return call.source.width == 20; };
    const auto particle = std::find_if(screen.calls.begin(), screen.calls.end(), isSprite);
    ASSERT_NE(particle, screen.calls.end()) << "the particle is drawn";
    // The search starts at the first particle drawn, so finding no object from there to the end
    // means that the objects all came earlier.
    EXPECT_EQ(std::find_if(particle, screen.calls.end(), isObject), screen.calls.end())
        << "after every object";
}

TEST_F(XoBoardTest, ReadsTheFindListRewardLockAndContainers)
{
    auto board = MakeBoard();
    const auto& list = board->FindList();
    ASSERT_EQ(list.size(), 3u);
    ASSERT_EQ(list[0].targets.size(), 2u);
    // The file says "KEY"; the target carries the lower-case name of the object.
    EXPECT_EQ(list[0].targets[0].name, "key");
    EXPECT_EQ(list[0].targets[1].name, "key2");
    EXPECT_TRUE(list[2].targets.empty());
    // The fake host answers a request for text 5 with "text 5". Expected labels, panel messages
    // and reasons throughout these tests have that form, so they show which id was asked for.
    EXPECT_EQ(list[0].label, L"text 5");
    ASSERT_EQ(board->FoundItems().size(), 1u);
    EXPECT_EQ(board->FoundItems()[0].name, "torch");
    EXPECT_EQ(board->FoundItems()[0].itemTextId, 8);
    EXPECT_EQ(board->FoundItems()[0].itemImagePath, "i/torch");
    EXPECT_EQ(board->GetLockAfterCollectZone(), "door");
    EXPECT_EQ(board->GetLockAfterCollectTextId(), 9);
    // The containers file puts this key in the box, and a box starts closed, so its contents are
    // hidden from the start.
    EXPECT_FALSE(board->FindObject("key2")->IsVisible());
    EXPECT_FALSE(board->IsInventoryMode());
}

TEST_F(XoBoardTest, AListedObjectWhosePictureIsMissingLeavesTheFindList)
{
    // "ghost" and "ghost2" are objects of the level whose pictures are missing.
    data.Write("data/levels/room/back.xml",
               "<objects><Object image='images/room/key' pos='200 100'/>"
               "<Object image='images/room/ghost' pos='300 100'/>"
               "<Object image='images/room/ghost2' pos='400 100'/></objects>");
    data.Write("data/levels/room/xo.xml",
               "<xo><Object image='key' image_2='ghost' text='5'/>"
               "<Object image='ghost2' text='6'/><Object text='7'/></xo>");
    auto board = MakeBoard();
    const auto& list = board->FindList();
    // Three lines were written and two remain. The first loses its target "ghost" but keeps "key";
    // the second asked for nothing but "ghost2" and is dropped; the third never had a target and
    // stays, so it moves up to index 1.
    ASSERT_EQ(list.size(), 2u);
    ASSERT_EQ(list[0].targets.size(), 1u);
    EXPECT_EQ(list[0].targets[0].name, "key");
    EXPECT_EQ(list[1].label, L"text 7");
    EXPECT_FALSE(board->IsInventoryMode());
}

TEST_F(XoBoardTest, ALevelWithoutFindListStartsInInventoryModeAndIsBuiltForLocations)
{
    // A reward alone does not make a find list. Without any Object entry the board has nothing to
    // search for and opens with the inventory.
    data.Write("data/levels/room/xo.xml", "<xo><FoundItem name='torch'/></xo>");
    Vorn::ScriptCoverage::Reset();
    auto board = Vorn::BoardFactory::Make(Vorn::LevelType::Xo, kRoomLevel, {});
    auto* location = dynamic_cast<CXoBoard*>(board.get());
    ASSERT_TRUE(location);
    EXPECT_TRUE(location->IsInventoryMode());
    // The cast runs while the temporary board still lives, and the result is only tested for null,
    // so no pointer to the destroyed board is kept.
    EXPECT_FALSE(dynamic_cast<CXoBoard*>(
        Vorn::BoardFactory::Make(Vorn::LevelType::Puzzle, kRoomLevel, {}).get()));
    EXPECT_EQ(Vorn::ScriptCoverage::FiredRows("board"), (std::set<std::string>{"xo", "puzzle"}));
}

TEST_F(XoBoardTest, StartScriptsRunOnTheirLevelsOnce)
{
    struct Case
    {
        const char* level;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"data/levels/level_1_flat/level_1_flat.xml",
         {"flag start_help=started", "flag have_detector=yes"}},
        {"data/levels/level_20_cow_shed/level_20_cow_shed.xml",
         {"flag to_cowhed_2_enabled=yes", "enable from_farm_yard_to_cowshed_2"}},
        {"data/levels/level_20_underground/level_20_underground.xml",
         {"flag to_cabinet_wardrobe_matches=yes", "enable to_cabinet_wardrobe_matches"}},
    };
    for (const Case& test : cases)
    {
        WriteLevel(test.level);
        host.story.log.clear();
        // Building the board is enough to run its start scripts; no step is taken and the board is
        // destroyed at once. The log is cleared just before, so it holds nothing but this
        // construction.
        MakeBoard(test.level);
        EXPECT_EQ(host.story.log, test.log) << test.level;
        host.story.log.clear();
        // The same story and profile serve both constructions. The flags set by the first are
        // still there, which is why the second must log nothing.
        MakeBoard(test.level);
        EXPECT_TRUE(host.story.log.empty()) << test.level << " ran twice";
    }
    const std::string dustHole = "data/levels/level_5_dust_hole/level_5_dust_hole.xml";
    WriteLevel(dustHole);
    // The level file lists objects to find, yet the board opens in inventory mode. Setting the
    // flag "skunk" to "no" is what lets the list show on a board built afterwards.
    EXPECT_TRUE(MakeBoard(dustHole)->IsInventoryMode());
    host.story.profile.SetFlag("skunk", "no");
    EXPECT_FALSE(MakeBoard(dustHole)->IsInventoryMode());
}

TEST_F(XoBoardTest, ProgressRememberedForTheMenuComesBackOnTheSameLevelOnly)
{
    {
        auto board = MakeBoard();
        Click(*board, 105, 105); // the lamp
        // Clicked but not yet arrived: no step has run since the click, so the lamp has only set
        // off towards its line when the level is remembered.
        ASSERT_TRUE(board->FindList()[1].targets[0].clicked);
        board->RememberLevel();
    }
    EXPECT_EQ(Vorn::gAutoStartLevel, kRoomLevel);
    auto back = MakeBoard();
    // A flight is not resumed. A target remembered as clicked comes back as arrived, so its line
    // is complete at once and the lamp stays hidden. The line with the two keys remains open.
    EXPECT_TRUE(back->FindList()[1].targets[0].arrived);
    EXPECT_TRUE(back->FindList()[1].done);
    EXPECT_FALSE(back->FindList()[0].done);
    EXPECT_FALSE(back->FindObject("lamp")->IsVisible());
    // The memory is used up by the first board on that level, so it cannot be applied a second
    // time.
    EXPECT_TRUE(Vorn::gAutoStartLevel.empty());
    EXPECT_TRUE(Vorn::gRememberedFindList.empty());

    back->RememberLevel();
    WriteLevel("data/levels/other.xml");
    MakeBoard("data/levels/other.xml");
    // Building a different level also discards the memory. Returning to the room afterwards
    // therefore starts with nothing found.
    EXPECT_TRUE(Vorn::gRememberedFindList.empty());
    EXPECT_FALSE(MakeBoard()->FindList()[1].targets[0].clicked);
}

// Lines kept at an end come back by the objects they ask for, whatever their order; a line the
// level no longer has is dropped and the labels stay the level's.
TEST_F(XoBoardTest, KeptLinesComeBackByTheirObjects)
{
    Vorn::FindListEntry lamp, gone, keys;
    // The values are the object's name, whether it was clicked and whether it arrived. The lamp
    // was clicked without arriving, so completing its line is left to the board that restores it.
    lamp.targets = {{"lamp", true, false}};
    gone.targets = {{"vase", true, true}};
    gone.done = true;
    keys.targets = {{"key", true, false}, {"key2", false, false}};
    Vorn::gAutoStartLevel = kRoomLevel;
    // The order differs from the level's, which is keys, lamp, then a line without targets.
    // Restoring by position would mark the wrong lines, for instance the keys as found because
    // "gone" comes first.
    Vorn::gRememberedFindList = {gone, lamp, keys};
    auto board = MakeBoard();
    const auto& list = board->FindList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(list[1].done);
    // The two targets of a line are restored separately: "key" was clicked and stays hidden,
    // "key2" was not, so the line is still open.
    EXPECT_TRUE(list[0].targets[0].clicked);
    EXPECT_FALSE(list[0].targets[1].clicked);
    EXPECT_FALSE(list[0].done);
    EXPECT_FALSE(board->FindObject("key")->IsVisible());
    // Built after the memory was consumed, so it shows the level's own state and gives a label to
    // compare the restored line with.
    const auto fresh = MakeBoard();
    EXPECT_FALSE(fresh->FindList()[0].targets[0].clicked);
    EXPECT_TRUE(fresh->FindObject("key")->IsVisible());
    EXPECT_EQ(list[1].label, fresh->FindList()[1].label);
}

TEST_F(XoBoardTest, AListedObjectFliesToItsLineAndCompletesItOnArrival)
{
    auto board = MakeBoard();
    Click(*board, 205, 105); // the first key
    Vorn::CDrawableObject* key = board->FindObject("key");
    EXPECT_EQ(key->GetState(), Vorn::CDrawableObject::kCollecting);
    EXPECT_THAT(host.sounds.log, ElementsAre("play sounds/game/xo_click_right"));
    // The second click of a double click finds the key flying: nothing more is collected.
    board->MouseDown(205, 105, 2);
    EXPECT_FALSE(board->FindList()[0].targets[1].clicked);
    // The lamp is asked for by the second line, so its flight ends at slot 1, counted from 0.
    EXPECT_EQ(board->GetTargetFlightEnd("lamp"), CXoBoard::GetListSlotPosition(1));
    EXPECT_EQ(CXoBoard::GetListSlotPosition(4), std::make_pair(511.0f, 713.0f));

    // The arrival is reported by hand, which spares stepping through the flight. The line asks for
    // two keys, so the first arrival alone must not complete it.
    board->OnCollectedObjectArrived("key");
    EXPECT_FALSE(board->FindList()[0].done);
    board->OnContainerOpened("box");
    ASSERT_TRUE(board->FindObject("key2")->IsVisible());
    // Returns true the first time a target is marked and false for one already clicked, as the
    // last check shows. Callers can use it to tell a new find from a repeated one.
    ASSERT_TRUE(board->SetTargetClicked("key2"));
    board->OnCollectedObjectArrived("key2");
    EXPECT_TRUE(board->FindList()[0].done);
    board->OnCollectedObjectArrived("key2"); // arrives once only
    EXPECT_FALSE(board->SetTargetClicked("key2"));
}

TEST_F(XoBoardTest, ACollectedObjectUnderTheMouseIsForgottenWhenItGoes)
{
    auto board = MakeBoard();
    board->PointerAt(105, 105);
    ASSERT_EQ(board->GetHoveredObject(), board->FindObject("lamp"));
    Click(*board, 105, 105);
    // The object is removed from the board when its flight ends. The bound of 3000 steps makes a
    // flight that never ends fail the check below instead of hanging the test.
    for (int step = 0; step < 3000 && board->FindObject("lamp"); ++step)
        board->Update();
    ASSERT_FALSE(board->FindObject("lamp"));
    EXPECT_FALSE(board->GetHoveredObject());
    // One more step after the removal: the hovered object is looked at again here, and a pointer
    // still kept to the lamp would refer to a destroyed object.
    board->Update();
}

TEST_F(XoBoardTest, ContainersShowAndHideTheirContentsButNotAClickedFirstTarget)
{
    // The elements are named "p" here and "pair" in the fixture's file, so the attributes are what
    // counts. The lamp is in "cupboard", which no object of the level is called; opening the box
    // must leave it hidden.
    data.Write("data/levels/room/boxes.xml",
               "<c><p object='key2' container='box'/><p object='key' container='box'/>"
               "<p object='lamp' container='cupboard'/></c>");
    auto board = MakeBoard();
    EXPECT_FALSE(board->FindObject("key")->IsVisible());
    // A first target that was clicked has already been collected, so opening the box must not
    // bring it back. "key" is the first target of its line and stays hidden, while "key2" is
    // shown.
    ASSERT_TRUE(board->SetTargetClicked("key"));
    board->OnContainerOpened("box");
    EXPECT_TRUE(board->FindObject("key2")->IsVisible()); // not a first target
    EXPECT_FALSE(board->FindObject("key")->IsVisible());
    EXPECT_FALSE(board->FindObject("lamp")->IsVisible());
    board->OnContainerClosed("box");
    EXPECT_FALSE(board->FindObject("key2")->IsVisible());
}

TEST_F(XoBoardTest, AListedObjectUpToTwoPixelsAwayWinsTheClick)
{
    auto board = MakeBoard();
    // The cup ends at x = 519; the wall starts at 400. Key ends at 219: 221 still finds it.
    EXPECT_EQ(board->FindObjectAt(221, 105, true), board->FindObject("key"));
    // The key covers x = 200 to 219. With the third argument true a listed object is still found
    // up to two pixels beyond that, so 221 hits and 222 misses; with false the same point at 221
    // finds nothing.
    EXPECT_EQ(board->FindObjectAt(222, 105, true), nullptr);
    EXPECT_EQ(board->FindObjectAt(221, 105, false), nullptr);
    // The key inside the box is hidden: the box (lower queue) is hit there.
    EXPECT_EQ(board->FindObjectAt(305, 105, false), board->FindObject("box"));
}

TEST_F(XoBoardTest, SixWrongClicksWithinFiveSecondsShakeTheCursor)
{
    auto board = MakeBoard();
    // Each of these calls also runs a step, so the wrong clicks lie a hundredth of a second apart,
    // far inside the five seconds.
    Click(*board, 405, 405); // the wall is on no list
    EXPECT_TRUE(board->GetMissMark().Showing()) << "each wrong click shows at once";
    EXPECT_EQ(board->GetMissMark().X(), 405);
    for (int i = 0; i < 4; ++i)
        Click(*board, 405, 405);
    EXPECT_EQ(board->WrongClickCount(), 5u);
    board->Update();
    // Five wrong clicks are not enough, even after a further step. The sixth starts the shake at
    // the next step, and the count goes back to 0 so that the next shake needs six new ones.
    EXPECT_FALSE(board->IsShaking());
    Click(*board, 405, 405);
    board->Update();
    EXPECT_TRUE(board->IsShaking());
    EXPECT_EQ(board->WrongClickCount(), 0u);
    Click(*board, 405, 405); // ignored while shaking
    // A click on a listed object is turned down as well while the cursor shakes: it neither finds
    // the lamp nor counts as wrong.
    Click(*board, 105, 105);
    EXPECT_EQ(board->WrongClickCount(), 0u);
    EXPECT_FALSE(board->FindList()[1].targets[0].clicked);

    // Older wrong clicks are forgotten.
    auto calm = MakeBoard();
    Click(*calm, 405, 405);
    // A step is a hundredth of a second, so 500 steps make up the five seconds and the 501st puts
    // the click safely beyond them.
    for (int step = 0; step < 501; ++step)
        calm->Update();
    EXPECT_EQ(calm->WrongClickCount(), 0u);
}

TEST_F(XoBoardTest, TheShakingPointerIsDrawnWithPictureCursorsAndIsTheSystemsOneWithout)
{
    // The size of 64 by 64 matches no other picture in this test, so counting draw calls with a
    // source 64 wide counts the drawn pointers.
    objects.Picture("images/interface/cursors/pointer", 64, 64);
    struct Case
    {
        const char* what;
        bool custom, systemPointerOver;
        int drawn;         // pointer pictures the overlay draws
        bool systemShakes; // the system pointer is moved along the shake
    };
    const Case cases[] = {
        {"picture cursors", true, true, 1, false},
        {"the system pointer", false, true, 0, true},
        {"the system pointer off the window", false, false, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        host.customCursors = c.custom;
        host.systemCursorOver = c.systemPointerOver;
        // The host is shared by the three cases. Moves left over from one would make the next seem
        // to have moved the system pointer.
        host.systemCursorMoves.clear();
        // The board sees the mouse 5 pixels right of and below where the system puts it.
        host.systemCursorX = host.systemCursorY = 400;
        auto board = MakeBoard();
        for (int i = 0; i < 6; ++i)
            Click(*board, 405, 405);
        // The shake begins in this step. The following one moves it along its path before the
        // overlay is drawn.
        board->Update();
        ASSERT_TRUE(board->IsShaking());
        board->Update();

        Vorn::RecordingImage screen(1024, 768);
        Vorn::Graphics graphics(&screen);
        board->DrawOverlay(graphics);
        EXPECT_EQ(std::count_if(screen.calls.begin(), screen.calls.end(),
                                [](const auto& call) { return call.source.width == 64; }),
                  c.drawn);

        for (int step = 0; step < 300 && board->IsShaking(); ++step)
            board->Update();
        EXPECT_FALSE(board->IsShaking());
        // Screen y grows downwards, so the highest point is the smallest y. It starts at the
        // resting place 400 and has to reach 394 or less, which leaves a pixel for rounding.
        int highest = 400;
        for (const auto& [x, y] : host.systemCursorMoves)
        {
            EXPECT_EQ(x, 400);
            highest = std::min(highest, y);
        }
        EXPECT_EQ(!host.systemCursorMoves.empty(), c.systemShakes);
        if (c.systemShakes)
        {
            EXPECT_LE(highest, 394) << "the pointer follows the shake's 7 pixels up";
        }
    }
}

// While an item flies only a find counts: every other click waits (the application turns it
// down with the red cross).
TEST_F(XoBoardTest, OnlyAFindCountsWhileAnItemFliesAndARightClickDropsTheHeldItem)
{
    auto board = MakeBoard();
    Vorn::InventoryItemRecord item;
    board->HoldItem(&item);
    // The point (0, 0) lies inside the door zone, yet a right click only puts the item back: it
    // does not run the zone and it leaves no mark.
    board->MouseDown(0, 0, -1);
    EXPECT_FALSE(board->GetHeldItem());
    EXPECT_FALSE(board->GetMissMark().Showing()) << "putting an item back is no miss";
    board->HoldItem(&item);
    Click(*board, 405, 405);
    EXPECT_FALSE(board->GetHeldItem());
    EXPECT_TRUE(board->GetMissMark().Showing()) << "nothing there takes the item";
    EXPECT_FALSE(board->WaitsForFlightAt(405, 405)) << "nothing flies";
    // An empty record is enough, since the board only has to know that something is in flight.
    board->SetFlyingItem(std::make_unique<Vorn::FlyingItemRecord>());
    EXPECT_TRUE(board->WaitsForFlightAt(405, 405)) << "nothing to find there";
    EXPECT_FALSE(board->WaitsForFlightAt(105, 105)) << "a thing to find there";
    // A find goes through during the flight. Afterwards the same point has nothing left to find,
    // so a further click there has to wait like any other.
    board->MouseDown(105, 105, 1);
    EXPECT_TRUE(board->FindList()[1].targets[0].clicked);
    EXPECT_TRUE(board->WaitsForFlightAt(105, 105)) << "found already";
}

// The hint button's place shows it greyed where it does not work: a click there is turned down
// with the cross, which says why where there is nothing to find.
TEST_F(XoBoardTest, TheHelpCornerBesideTheInventorySaysWhyThereIsNoHint)
{
    // The corner is as large as this picture. On a screen of 1024 by 768 it starts at 1024 - 128 =
    // 896 and 768 - 108 = 660, so (900, 700) and (1023, 767) lie inside it and x = 895 is just
    // outside.
    host.images["images/interface/hud/help_button"] =
        &objects.Picture("images/interface/hud/help_button", 128, 108);
    struct Case
    {
        const char* what;
        bool inventory;
        int x, y;
        const char* held;
        bool cross;
        std::string reason;
        std::string level = kRoomLevel;
    };
    const std::string kDustHole = "data/levels/level_5_dust_hole/level_5_dust_hole.xml";
    const Case cases[] = {
        {"the corner", true, 900, 700, "", true, "text 225"},
        {"its last pixel", true, 1023, 767, "", true, "text 225"},
        {"beside it", true, 895, 700, "", true, ""},
        {"with an item held", true, 900, 700, "cup", true, "text 226"},
        {"in a search scene", false, 900, 700, "", true, ""},
        {"before the search the skunk holds up", true, 900, 700, "", true, "", kDustHole},
    };
    WriteLevel(kDustHole);
    for (const Case& test : cases)
    {
        // An empty list gives the room its inventory mode. The dust hole needs a real list,
        // because its case is about a search that exists but is still held up by the skunk.
        data.Write("data/levels/room/xo.xml", test.inventory && test.level == kRoomLevel
                                                  ? "<xo/>"
                                                  : "<xo><Object image='lamp' text='6'/></xo>");
        auto board = MakeBoard(test.level);
        ASSERT_EQ(board->IsInventoryMode(), test.inventory) << test.what;
        Vorn::InventoryItemRecord item;
        item.name = test.held;
        if (*test.held)
            board->HoldItem(&item);
        Click(*board, test.x, test.y);
        const Vorn::MissMark& miss = board->GetMissMark();
        EXPECT_EQ(miss.Showing(), test.cross) << test.what;
        // The reason is a wide string, narrowed here so that it can be compared with the table. It
        // is empty where the cross shows without words.
        EXPECT_EQ(std::string(miss.Reason().begin(), miss.Reason().end()), test.reason)
            << test.what;
        EXPECT_EQ(Panel(*board), "") << test.what << ": the cross says it, not the panel";
    }
}

TEST_F(XoBoardTest, ATerrainItemIsPickedUpAndLeavesTheLevelForGood)
{
    auto board = MakeBoard();
    host.story.log.clear();
    Click(*board, 505, 105);
    EXPECT_FALSE(board->FindObject("cup")->IsVisible());
    const Vorn::FlyingItemRecord* flight = board->GetFlyingItem();
    ASSERT_TRUE(flight);
    EXPECT_EQ(flight->item->name, "cup");
    EXPECT_EQ(flight->item->textId, 32) << "the id of the label it shows";
    EXPECT_EQ(flight->item->imagePath, "i/cup");
    EXPECT_TRUE(flight->dialogFirst);
    // The item flies to the first slot of the bar, whose top left corner is (217, 670).
    EXPECT_EQ(std::make_pair(flight->targetX, flight->targetY), std::make_pair(217.0f, 670.0f));
    // The object is deleted from the story by its picture's path, not by its short name, so it
    // stays gone when the level is built again.
    EXPECT_THAT(host.story.log, ElementsAre("delete images/room/cup"));
    // The lamp is an object of the level but no entry of items.xml, so there is nothing to pick
    // up.
    EXPECT_FALSE(board->PickUpTerrainItem("lamp"));
}

TEST_F(XoBoardTest, TheTapedPhotoFliesToTheNotepadAndOpensTheWayOn)
{
    auto board = MakeBoard();
    host.story.log.clear();
    // Called directly because the photo has no object in the background file to click on. Picking
    // up goes by the entry in items.xml.
    ASSERT_TRUE(board->PickUpTerrainItem("photo_with_scotch"));
    const Vorn::FlyingItemRecord* flight = board->GetFlyingItem();
    // Not a slot of the bar: this one item has a target of its own.
    EXPECT_EQ(std::make_pair(flight->targetX, flight->targetY), std::make_pair(0.0f, 631.0f));
    EXPECT_THAT(host.story.log,
                ElementsAre("enable to_stall_cutting_pliers", "flag photo_with_scotch=yes",
                            "enable to_dust_hole", "disable to_attic_table"));
}

TEST_F(XoBoardTest, ZoneClicksRunTheZoneScripts)
{
    struct Case
    {
        const char* what;
        int x;
        const char* held; // "" for nothing held
        const char* flag; // "name=value" set before, or ""
        std::vector<std::string> log;
        std::vector<std::string> opened;
        std::string panel;
        std::vector<std::string> sounds;
        // Empty in the cases that fire no zone-script row. The check then expects the set of fired
        // rows to be empty too, so a script that runs by mistake is noticed.
        const char* row = ""; // the zone-script row marked for the coverage report
    };
    // The cases share the zones of the fixture. For x = 75, "gate", nothing held or the wrong item
    // gives only its locked text 3. With "car_mirror" the log must show the whole script in order:
    // the mirror is placed, taken from the player, another zone is disabled, and the level is
    // switched last.
    const Case cases[] = {
        {"plain zone", 25, "", "", {"switch data/b.xml"}, {}, "", {"play s/door"}},
        // A way out leads out with an item in hand, which stays in the bar.
        {"plain zone, an item held",
         25,
         "stairs",
         "",
         {"switch data/b.xml"},
         {},
         "",
         {"play s/door"}},
        // Other plain zones pass a held item over: it goes back, and a shut place says why.
        {"zone without a target, an item held", 475, "stairs", "", {}, {}, "", {}},
        {"locked plain zone, an item held", 525, "stairs", "", {}, {}, "text 7", {}},
        {"locked, nothing held", 75, "", "", {}, {}, "text 3", {}},
        {"locked, wrong item", 75, "stairs", "", {}, {}, "text 3", {}},
        {"locked, right item",
         75,
         "car_mirror",
         "",
         {"place images/levels/level_12_bar_toilet/car_mirror", "remove car_mirror",
          "disable texas_dressup", "switch data/c.xml"},
         {},
         "",
         {},
         "locked item zone car_mirror"},
        {"item zone, nothing held",
         125,
         "",
         "",
         {},
         {},
         "text 5603",
         {},
         "without the item: scrap text 5603"},
        {"item zone, right item",
         125,
         "scrap",
         "",
         {"remove scrap", "disable to_fun_scrap", "enable to_server_room",
          "flag air_trunc_fun_broken=yes", "note 6023",
          "delete images/levels/level_21_blockage_way/big_fun"},
         {},
         "text 3700",
         {"play sounds/levels/level_21_air_trunk/fan_crash"},
         "item zone scrap"},
        {"item zone with a text of its own, nothing held", 375, "", "", {}, {}, "text 42", {}},
        {"item zone with a text of its own, wrong item", 375, "scrap", "", {}, {}, "text 42", {}},
        {"item zone without a text, nothing held", 425, "", "", {}, {}, "", {}},
        {"telescope",
         175,
         "",
         "",
         {},
         {"data/levels/level_8_telescope/level_8_telescope.xml"},
         "",
         {},
         "telescope: close-up"},
        {"telescope with its lens",
         175,
         "",
         "telescope_lens_installed=yes",
         {"switch data/t.xml"},
         {},
         "",
         {},
         "telescope: transfer"},
        {"closed safe",
         225,
         "",
         "",
         {},
         {"data/levels/level_2_hero_room_seif/level_2_hero_room_seif_closed.xml"},
         "",
         {},
         "to_seif: closed safe"},
        {"open safe",
         225,
         "",
         "seif_opened=yes",
         {},
         {"data/levels/level_2_hero_room_seif/level_2_hero_room_seif.xml"},
         "",
         {},
         "to_seif: open safe"},
        {"mower",
         275,
         "",
         "",
         {},
         {"mower data/levels/level_10_lawn_mower/level_10_lawn_mower.xml"},
         "",
         {},
         "to_repair_lown_mower"},
        // A zone that leads nowhere keeps its click from the zones under it and marks it.
        {"zone without a target", 475, "", "", {}, {}, "", {}},
    };
    for (const Case& test : cases)
    {
        // A new profile for each case, so that a flag such as "seif_opened" set by one does not
        // open the safe in the next.
        host.story.profile = Vorn::UserProfile(L"Tester", false);
        if (*test.flag)
        {
            const std::string flag = test.flag;
            // Splits at the first "=". "seif_opened=yes" becomes the flag "seif_opened" with the
            // value "yes".
            host.story.profile.SetFlag(flag.substr(0, flag.find('=')),
                                       flag.substr(flag.find('=') + 1));
        }
        auto board = MakeBoard();
        Vorn::InventoryItemRecord item;
        item.name = test.held;
        if (*test.held)
            board->HoldItem(&item);
        // Cleared after the board is built and the item is held, so the logs contain only what the
        // click itself causes.
        host.story.log.clear();
        host.sounds.log.clear();
        Vorn::ScriptCoverage::Reset();
        Click(*board, test.x, 25);
        EXPECT_EQ(host.story.log, test.log) << test.what;
        EXPECT_EQ(board->opened, test.opened) << test.what;
        EXPECT_EQ(Panel(*board), test.panel) << test.what;
        // A zone that does nothing with the click marks it, unless it says why without an item.
        const bool missed =
            (*test.held || test.panel.empty()) && test.log.empty() && test.opened.empty();
        // A click counts as missed when nothing was logged and no dialog opened, and either an
        // item was held or the panel stayed empty. At x = 375 the panel says text 42 both ways:
        // with "scrap" held the cross shows as well, with empty hands it does not.
        EXPECT_EQ(board->GetMissMark().Showing(), missed)
            << test.what << ": an item the zone does not take is marked";
        // Text 226 goes with a refused item. A zone that leads nowhere, clicked with empty hands,
        // gets the cross without a reason.
        EXPECT_EQ(board->GetMissMark().Reason(), missed && *test.held ? L"text 226" : L"")
            << test.what << ": and said to be of no use there";
        // The general click sound is taken out so that the table lists only the sounds of the
        // zones themselves.
        std::erase(host.sounds.log, "play sounds/game/game_click");
        EXPECT_EQ(host.sounds.log, test.sounds) << test.what;
        EXPECT_EQ(Vorn::ScriptCoverage::FiredRows("zone script"),
                  *test.row ? std::set<std::string>{test.row} : std::set<std::string>{})
            << test.what;
    }
}

// A refusal on the panel asks for what the player then does: used where it belongs, the
// item ends that message at once, from where the panel is, instead of leaving it up for its
// reading time. The window zone says text 42 without its ladder.
TEST_F(XoBoardTest, AnItemUsedWhereItBelongsEndsTheRefusalOnThePanel)
{
    // A step is a hundredth of a second, so the item is used 0.1 and 1.5 seconds after the
    // refusal: once while the message is still new and once when it has been up for a while.
    for (const int steps : {10, 150})
    {
        SCOPED_TRACE(steps);
        auto board = MakeBoard();
        Click(*board, 375, 25);
        ASSERT_EQ(Panel(*board), "text 42");
        for (int i = 0; i < steps; ++i)
            board->Update();
        const float shown = board->GetPanelMessage()->Shown();
        Vorn::InventoryItemRecord ladder;
        ladder.name = "stairs";
        board->HoldItem(&ladder);
        Click(*board, 375, 25);
        ASSERT_TRUE(board->GetPanelMessage());
        // Click runs a step of its own before the press, so the panel may move a little. The
        // tolerance allows for that and still catches a jump to fully shown or fully hidden.
        EXPECT_NEAR(board->GetPanelMessage()->Shown(), shown, 0.02f) << "no jump";
        // The time the message still has to run. It may be at most as long as one slide, so no
        // reading time is left.
        const float end = board->GetPanelMessage()->End() - board->GetPanelMessage()->progress;
        EXPECT_LE(end, Vorn::PanelMessage::kSlideIn) << "the refusal stays up";
    }
}

TEST_F(XoBoardTest, ACompleteListLocksItsZoneAndGrantsItsRewardOnce)
{
    // One line with one target, so a single arrival completes the list and sets off both the lock
    // and the reward.
    data.Write("data/levels/room/xo.xml",
               "<xo><Object image='lamp' text='6'/>"
               "<FoundItem name='torch' text='7' item_text='8' item_image='i/torch'/>"
               "<LockZoneAfterCollect name='door' text='9'/></xo>");
    auto board = MakeBoard();
    host.story.log.clear();
    ASSERT_TRUE(board->SetTargetClicked("lamp"));
    board->OnCollectedObjectArrived("lamp");
    // The strike-through reaches full alpha after 37 steps; the reward follows.
    for (int step = 0; step < 36; ++step)
        board->Update();
    // One step before the strike-through is full, nothing may have been granted. The next step
    // locks the zone with its text id 9 and opens the box.
    EXPECT_FALSE(host.FindDialog(Vorn::CDialog::kFoundItemDialog));
    board->Update();
    EXPECT_THAT(host.story.log, ElementsAre("lock door 9"));
    auto* dialog =
        dynamic_cast<Vorn::CFoundItemDialog*>(host.FindDialog(Vorn::CDialog::kFoundItemDialog));
    ASSERT_TRUE(dialog);
    // The reward leaves the board's list as soon as its box opens, so later steps cannot grant it
    // again.
    EXPECT_TRUE(board->FoundItems().empty());

    // The reward stays out of the bar while its box shows, and flies there once it closes.
    for (int step = 0; step < 100; ++step)
        board->Update();
    EXPECT_FALSE(host.story.profile.HasItem("torch"));
    EXPECT_FALSE(board->GetFlyingItem());
    dialog->ButtonReleased(Vorn::CZoomDialog::kOkButtonId);
    // Pressing the button and removing the dialog are two actions here, and the flight is checked
    // only after both.
    host.RemoveDialog(dialog);
    ASSERT_TRUE(board->GetFlyingItem());
    EXPECT_FALSE(host.story.profile.HasItem("torch"));
    for (int step = 0; step < 1000 && board->GetFlyingItem(); ++step)
        board->Update();
    // The log holds the lock and one "add torch", which comes at the end of the flight. Until then
    // the profile does not have the item.
    EXPECT_THAT(host.story.log, ElementsAre("lock door 9", "add torch"));
}

TEST_F(XoBoardTest, TheDetectorRewardOpensTheWayToTheSuitcase)
{
    // With no list to complete, the reward is due in the very first step.
    data.Write("data/levels/room/xo.xml", "<xo><FoundItem name='universal_detector'/></xo>");
    auto board = MakeBoard();
    host.story.log.clear();
    board->Update();
    EXPECT_THAT(host.story.log,
                ElementsAre("flag have_detector=yes", "flag special_action=need_suitcase_board"));
    EXPECT_TRUE(host.FindDialog(Vorn::CDialog::kHelpDialog));
}

TEST_F(XoBoardTest, TheArrowsScrollTheInventoryWithinItsItems)
{
    data.Write("data/levels/room/xo.xml", "<xo/>");
    auto board = MakeBoard();
    const auto scrollAfter = [&](int items, std::vector<int> presses)
    {
        // Starts each count with a fresh profile and the shared scroll at 0, then adds the items
        // and presses the buttons in order. Only the shared target is returned; the board's own
        // scroll needs steps to follow it.
        host.story.profile = Vorn::UserProfile(L"Tester", false);
        for (int i = 0; i < items; ++i)
        {
            auto item = std::make_unique<Vorn::InventoryItemRecord>();
            item->name = "item" + std::to_string(i);
            host.story.profile.AddItem(std::move(item), false);
        }
        Vorn::gInventoryScroll = 0;
        for (int id : presses)
            board->ButtonReleased(id);
        return Vorn::gInventoryScroll;
    };
    const int right = CXoBoard::kRightArrow, left = CXoBoard::kLeftArrow;
    // Scrolling right makes the value negative. Eight items stop at -2 however often the arrow is
    // pressed, and six do not scroll at all, so six fit in the bar and the limit is 6 - 8 = -2.
    EXPECT_EQ(scrollAfter(8, {right, right, right}), -2);
    EXPECT_EQ(scrollAfter(8, {right, left, left}), 0);
    EXPECT_EQ(scrollAfter(6, {right}), 0);
    // The board's own scroll follows the target by a tenth of a slot per step.
    scrollAfter(8, {right});
    for (int step = 0; step < 5; ++step)
        board->Update();
    // The target is -1 after one press, and five steps of a tenth bring the board's own scroll
    // halfway there.
    EXPECT_NEAR(board->GetInventoryScroll(), -0.5f, 1e-4);
}

TEST_F(XoBoardTest, AnInventoryItemUnderTheMouseIsHoveredAndAClickHoldsIt)
{
    data.Write("data/levels/room/xo.xml", "<xo/>");
    auto item = std::make_unique<Vorn::InventoryItemRecord>();
    item->name = "rope";
    // The profile takes over the item in the next call, so a plain pointer is kept to check its
    // fields and to compare with the held item.
    Vorn::InventoryItemRecord* rope = item.get();
    host.story.profile.AddItem(std::move(item), false);
    auto board = MakeBoard();
    ASSERT_TRUE(board->IsInventoryMode());
    host.mouseX = 250; // inside the first slot: 217 .. 302, 670 .. 755
    host.mouseY = 700;
    for (int step = 0; step < 50; ++step)
        board->Update();
    // Half a second of steps gives half the fade. The same steps bring the bar up, so the press
    // that follows lands on the slot.
    EXPECT_NEAR(rope->x, 0.5f, 1e-3); // the label fades in over a second
    board->MouseDown(250, 700, 1);
    EXPECT_EQ(board->GetHeldItem(), rope);

    // While an item is held the panel never drops away, even with the mouse far above.
    host.mouseY = 100;
    for (int step = 0; step < 300; ++step)
        board->Update();
    // The mouse has been far above the bar for 300 steps, long enough for the bar to sink. It
    // stays up because an item is held, and goes down by 92 once the item is put back.
    EXPECT_EQ(board->GetInventoryPanelDrop(), 0);
    board->MouseDown(0, 0, -1);
    for (int step = 0; step < 300; ++step)
        board->Update();
    EXPECT_EQ(board->GetInventoryPanelDrop(), 92);
}

TEST_F(XoBoardTest, InTheCowShedOnlyAClickOnThePlaceSaysTheFarmerIsEating)
{
    WriteLevel(CXoBoard::kCowShedLevel);
    data.Write("data/levels/room/xo.xml", "<xo/>");
    auto item = std::make_unique<Vorn::InventoryItemRecord>();
    item->name = "walking_stick";
    host.story.profile.AddItem(std::move(item), false);
    auto board = MakeBoard(CXoBoard::kCowShedLevel);
    host.mouseX = 250; // the first slot, once the bar has risen
    host.mouseY = 700;
    for (int step = 0; step < 50; ++step)
        board->Update();
    // Sent directly: the steps above have already shown the board the mouse. The item is taken,
    // and the level's own answer to clicks must not show.
    board->MouseDown(250, 700, 1);
    EXPECT_TRUE(board->GetHeldItem());
    EXPECT_EQ(Panel(*board), "") << "taking an item from the bar is no click on the shed";
    board->DropHeldItem();
    Click(*board, 600, 300);
    EXPECT_EQ(Panel(*board), "text 2360");
}

TEST_F(XoBoardTest, AfterAComicSceneClicksAreHeldTillTheBoardHasComeIntoView)
{
    WriteLevel(CXoBoard::kCowShedLevel);
    data.Write("data/levels/room/xo.xml", "<xo/>");
    auto board = MakeBoard(CXoBoard::kCowShedLevel);
    board->HoldClicksAfterScene();
    Click(*board, 600, 300);
    EXPECT_EQ(Panel(*board), "") << "a click meant for the scene";
    // The hold ends by itself as steps pass. The bound keeps a hold that never ends from hanging
    // the test, and the check below then fails.
    for (int step = 0; step < 1000 && board->HoldsClicks(); ++step)
        board->Update();
    EXPECT_FALSE(board->HoldsClicks());
    Click(*board, 600, 300);
    EXPECT_EQ(Panel(*board), "text 2360");
}

TEST_F(XoBoardTest, ACompleteListSlidesOverToTheInventoryOnHandOverLevels)
{
    // The hand-over goes by the level's path. This level's own contents are again the room's
    // files.
    const std::string stall = "data/levels/level_8_stall/level_8_stall.xml";
    WriteLevel(stall);
    data.Write("data/levels/room/xo.xml", "<xo><Object image='lamp'/></xo>");
    auto board = MakeBoard(stall);
    ASSERT_TRUE(board->SetTargetClicked("lamp"));
    board->OnCollectedObjectArrived("lamp");
    int steps = 0;
    while (!board->IsInventoryMode() && steps < 200)
    {
        board->Update();
        ++steps;
    }
    EXPECT_TRUE(board->IsInventoryMode());
    // The strike-through takes 37 steps and the slide down 29, so the mode changes at step 66. It
    // must not change before the list is out of sight; then the inventory slides up, and 40
    // further steps bring the offset back to 0.
    EXPECT_EQ(steps, 37 + 29); // strike-through, then the slide down
    for (int step = 0; step < 40; ++step)
        board->Update();
    EXPECT_EQ(Vorn::gHudSlideOffset, 0);
}

TEST_F(XoBoardTest, TheMenuButtonRemembersTheListAndLeavesForTheMenu)
{
    auto board = MakeBoard();
    host.story.log.clear();
    board->ButtonReleased(CXoBoard::kMenuButton);
    EXPECT_THAT(host.story.log, ElementsAre("switch data/levels/mainmenu.xml"));
    EXPECT_EQ(Vorn::gAutoStartLevel, kRoomLevel);
    // All three lines are kept, including the one without targets and those with nothing found
    // yet.
    EXPECT_EQ(Vorn::gRememberedFindList.size(), 3u);
}

TEST_F(XoBoardTest, TimedScriptsActOnceTheirFlagsAreSet)
{
    struct Case
    {
        const char* level;
        std::vector<std::pair<const char*, const char*>> flags;
        std::vector<std::string> log;
    };
    // The cases come in pairs, one that acts and one that must not. A lock colour flag set to "no"
    // does nothing, and the laser script is silent once its second flag says that it has run. The
    // laser cases use the plain room because that script is tied to no level.
    const Case cases[] = {
        {"data/levels/level_22_server_room/level_22_server_room.xml",
         {{"need_change_lock_color", "yes"}},
         {"place images/levels/level_22_server_room/lights_of_door",
          "flag need_change_lock_color=no"}},
        {"data/levels/level_22_server_room/level_22_server_room.xml",
         {{"need_change_lock_color", "no"}},
         {}},
        {kRoomLevel,
         {{"laser_rays_disabled", "yes"}},
         {"delete laser", "flag laser_rays_disabled_from_back=yes"}},
        {kRoomLevel,
         {{"laser_rays_disabled", "yes"}, {"laser_rays_disabled_from_back", "yes"}},
         {}},
    };
    // Cleared once before the loop and not in each case, so the final check sees the rows fired by
    // all of them together.
    Vorn::ScriptCoverage::Reset();
    for (const Case& test : cases)
    {
        host.story.profile = Vorn::UserProfile(L"Tester", false);
        for (const auto& [flag, value] : test.flags)
            host.story.profile.SetFlag(flag, value);
        WriteLevel(test.level);
        auto board = MakeBoard(test.level);
        host.story.log.clear();
        Vorn::ScreenFader& fader = Vorn::ScreenFader::Instance();
        // The fader is shared by the whole program. Restarting it puts the screen back to black,
        // so the first step must not run a script even though the flags are set.
        fader.Restart();
        board->Update(); // they wait while the screen fades in from black
        EXPECT_TRUE(host.story.log.empty()) << test.level;
        // Scripts are expected once the fade's alpha is below 10, so the fader alone is advanced
        // to that point, without stepping the board.
        while (fader.GetAlpha() >= 10)
            fader.Update();
        board->Update();
        // The second step shows that the script does not repeat: by its own log it has reset or
        // set the flag that it depends on.
        board->Update();
        EXPECT_EQ(host.story.log, test.log) << test.level << " " << test.flags.front().first;
    }
    EXPECT_EQ(Vorn::ScriptCoverage::FiredRows("level script"),
              (std::set<std::string>{"timed: level_22_server_room door lights",
                                     "timed: any level laser fades"}));
}

TEST_F(XoBoardTest, TheTelescopeMessageNeedsTheTextTrue)
{
    // Other flags in these tests are switched on with "yes", but this one is compared with "true".
    // With "yes" no dialog may open and, as the final log shows, no flag is written either.
    host.story.profile.SetFlag("need_telescope_message", "yes");
    auto board = MakeBoard();
    host.story.log.clear();
    board->Update();
    EXPECT_FALSE(host.FindDialog(Vorn::CDialog::kHelpDialog));
    host.story.profile.SetFlag("need_telescope_message", "true");
    board->Update();
    EXPECT_TRUE(host.FindDialog(Vorn::CDialog::kHelpDialog));
    EXPECT_THAT(host.story.log, ElementsAre("flag need_telescope_message=false"));
}

TEST_F(XoBoardTest, TheComputerCodeIsHandedOverBeforeTheNote)
{
    // Both dialogs are wanted at once. Only one step is taken, so the one found afterwards is the
    // one that goes first.
    host.story.profile.SetFlag("need_found_code_dlg", "yes");
    host.story.profile.SetFlag("need_note_dlg", "yes");
    auto board = MakeBoard();
    board->Update();
    auto* dialog =
        dynamic_cast<Vorn::CFoundItemDialog*>(host.FindDialog(Vorn::CDialog::kFoundItemDialog));
    ASSERT_TRUE(dialog && dialog->GetItem());
    EXPECT_EQ(dialog->GetItem()->name, "computer_code");
    EXPECT_EQ(dialog->GetItem()->textId, 2602);
}

TEST_F(XoBoardTest, TheHandCursorShowsOverTerrainItems)
{
    auto board = MakeBoard();
    host.mouseX = 505;
    host.mouseY = 105;
    board->Update();
    // The cursor changes in the step, not when the mouse moves. Over the cup it is 8, and over the
    // wall, which can be neither found nor picked up, it returns to 0.
    EXPECT_EQ(host.cursor, 8);
    host.mouseX = 405;
    host.mouseY = 405;
    board->Update();
    EXPECT_EQ(host.cursor, 0);
}

} // namespace

// ---------------------------------------------------------------------------
// Detector and hints

class XoDetectorTest : public XoBoardTest
{
protected:
    // Runs after the base constructor, so the level files and hosts are ready. The flag goes into
    // the profile before any board is built.
    XoDetectorTest() { host.story.profile.SetFlag("have_detector", "yes"); }
    // This offset is not among the values the base fixture resets, and only boards with a detector
    // move it. Left over, it would start the next board with the dial partly out of sight.
    ~XoDetectorTest() override { Vorn::gDialSlideOffset = 0; }

    // Steps the board until the hint reaches that phase; false when it never does.
    static bool StepUntil(CXoBoard& board, CXoBoard::HintPhase phase, int limit = 2000)
    {
        // The phase is tested before each step, so a board already there is not stepped at all.
        // With a limit of 2 at most two steps are taken, and the return value tests once more in
        // case the last step reached the phase.
        for (int i = 0; i < limit && board.GetHintPhase() != phase; ++i)
            board.Update();
        return board.GetHintPhase() == phase;
    }
};

TEST_F(XoDetectorTest, AHintTurnsTheNeedleFliesToTheLastUnfoundObjectAndBursts)
{
    using Phase = CXoBoard::HintPhase;
    auto board = MakeBoard();
    // With both keys marked, the lamp is the one object left, so the hint has just one possible
    // target.
    board->SetTargetClicked("key");
    board->SetTargetClicked("key2");
    const Vorn::FloatPoint lamp = board->FindObject("lamp")->GetAnimatedPosition();
    board->ButtonReleased(CXoBoard::kHintButton);
    EXPECT_EQ(board->GetHintPhase(), Phase::DialTurning);
    EXPECT_EQ(board->GetHintTarget().x, lamp.x);
    EXPECT_EQ(board->GetHintTarget().y, lamp.y);
    EXPECT_FLOAT_EQ(board->GetDialTarget(), board->GetDialAngleTo(lamp));
    // The recharge starts at a negative value and counts up towards 0, which is why a value below
    // 0 later means that it is still running.
    EXPECT_EQ(board->GetHintRecharge(), CXoBoard::kHintRecharge);

    host.sounds.log.clear();
    ASSERT_TRUE(StepUntil(*board, Phase::Flying));
    // The needle must stop on the target exactly, not merely close to it, before the flight
    // starts. The sound belongs to that moment.
    EXPECT_EQ(board->GetDialAngle(), board->GetDialTarget());
    EXPECT_THAT(host.sounds.log, ElementsAre("play sounds/game/start_help"));
    ASSERT_TRUE(StepUntil(*board, Phase::Burst));
    EXPECT_EQ(board->GetHintPosition().x, lamp.x);
    EXPECT_EQ(board->GetHintPosition().y, lamp.y);
    for (int step = 0; step < 200; ++step)
        board->Update();
    EXPECT_EQ(board->GetHintPhase(), Phase::Burst) << "the burst lasts two seconds";
    // The 200 steps before are the full two seconds with the burst still showing. Two more steps
    // may pass for rounding, and then the hint must be over.
    ASSERT_TRUE(StepUntil(*board, Phase::Idle, 2));
    // A target of -1 stands for none.
    EXPECT_EQ(board->GetHintTarget().x, -1);
    EXPECT_LT(board->GetHintRecharge(), 0) << "the recharge outlasts the hint";
    EXPECT_EQ(host.sounds.log.size(), 1u);
}

TEST_F(XoDetectorTest, NoHintStartsWithoutAnUnfoundObjectOrBesideTheSkunk)
{
    auto board = MakeBoard();
    for (const char* name : {"key", "key2", "lamp"})
        board->SetTargetClicked(name);
    host.sounds.log.clear();
    board->ButtonReleased(CXoBoard::kHintButton);
    EXPECT_EQ(board->GetHintPhase(), CXoBoard::HintPhase::Idle);
    // A refused hint costs nothing: the recharge is not started, and only the sound of the button
    // itself is heard.
    EXPECT_EQ(board->GetHintRecharge(), 0);
    EXPECT_THAT(host.sounds.log, ElementsAre("play sounds/game/button_click"));

    const std::string dustHole = "data/levels/level_5_dust_hole/level_5_dust_hole.xml";
    WriteLevel(dustHole);
    auto skunkBoard = MakeBoard(dustHole);
    skunkBoard->ButtonReleased(CXoBoard::kHintButton);
    EXPECT_EQ(skunkBoard->GetHintPhase(), CXoBoard::HintPhase::Idle);
    host.story.profile.SetFlag("skunk", "no");
    // The same board as before, so the flag is read when the button is pressed and not when the
    // board is built.
    skunkBoard->ButtonReleased(CXoBoard::kHintButton);
    EXPECT_EQ(skunkBoard->GetHintPhase(), CXoBoard::HintPhase::DialTurning);
}

TEST_F(XoDetectorTest, TheNeedlePointsAtTheMouseOnlyWithinItsArc)
{
    auto board = MakeBoard();
    // Without a dial picture the needle turns about (840, 600).
    const struct
    {
        float x, y, angle;
    } directions[] = {
        {700, 600, 0}, {840, 500, -1.5707964f}, {900, 600, 3.1415927f}, {840, 700, 1.5707964f}};
    // Left of the pivot is 0 and straight up is minus a quarter turn. The four rows agree with
    // atan2(y - 600, 840 - x); for (840, 500) that is atan2(-100, 0) = -1.5708.
    for (const auto& d : directions)
        EXPECT_NEAR(board->GetDialAngleTo({d.x, d.y}), d.angle, 1e-5) << d.x << "," << d.y;

    host.mouseX = 1000; // right of and below the dial: limited to the arc's end
    host.mouseY = 700;
    for (int step = 0; step < 300; ++step)
        board->Update();
    // The direction to (1000, 700) is atan2(100, -160), about 2.58, which lies outside the arc.
    // The needle goes to the end at -0.2 and stays there.
    EXPECT_FLOAT_EQ(board->GetDialAngle(), -0.2f);
    host.mouseX = 840; // straight above lies inside the arc: the needle stops on it exactly
    host.mouseY = 0;
    for (int step = 0; step < 500; ++step)
        board->Update();
    EXPECT_EQ(board->GetDialAngle(), board->GetDialAngleTo({840, 0}));
}

TEST_F(XoDetectorTest, TheDetectorSlidesAwayBesideTheInventory)
{
    data.Write("data/levels/room/xo.xml", "<xo/>");
    auto board = MakeBoard();
    ASSERT_TRUE(board->IsInventoryMode());
    for (int step = 0; step < 300; ++step)
        board->Update();
    EXPECT_EQ(Vorn::gDialSlideOffset, 250);
    host.story.profile.SetFlag("have_detector", "no");
    board->Update();
    // The offset has already reached its full 250. Without the detector its step no longer runs,
    // so the offset keeps its value and is not brought back to 0.
    EXPECT_EQ(Vorn::gDialSlideOffset, 250) << "no detector step without the detector";
}

TEST_F(XoDetectorTest, TheFlatsStartHelpBlocksTheBoardUntilTheFirstHint)
{
    const std::string flat = "data/levels/level_1_flat/level_1_flat.xml";
    WriteLevel(flat);
    // Replaces the "yes" that the fixture's constructor put in the profile.
    host.story.profile.SetFlag("have_detector", "no_flag");
    auto board = MakeBoard(flat);
    ASSERT_TRUE(board->GetStartHelp());
    ASSERT_EQ(board->GetStartHelp()->Phrases().size(), 1u);
    EXPECT_EQ(board->GetStartHelp()->Phrases()[0].text, L"text 6100");
    host.story.log.clear();
    Click(*board, 10, 10); // the door zone
    // While the start help is up, neither a zone nor a listed object reacts. The hint button alone
    // gets through, and the same press that closes the help also starts a hint.
    EXPECT_TRUE(host.story.log.empty());
    Click(*board, 100, 100); // the lamp
    EXPECT_FALSE(board->FindList()[1].targets[0].clicked);

    board->ButtonReleased(CXoBoard::kHintButton);
    EXPECT_FALSE(board->GetStartHelp());
    EXPECT_EQ(board->GetHintPhase(), CXoBoard::HintPhase::DialTurning);
    // A second board on the same profile: the first visit has left its mark there, so the help
    // does not come again.
    EXPECT_FALSE(MakeBoard(flat)->GetStartHelp()) << "only on the first visit";
}

TEST_F(XoDetectorTest, TheLabelAboveTheHintButtonWorksTheButton)
{
    const std::string flat = "data/levels/level_1_flat/level_1_flat.xml";
    WriteLevel(flat);
    Vorn::RecordingImage button(126, 45);
    host.images["images/interface/hud/hint_button_on"] = &button;
    VornTest::TestWidgetHost widgetHost;
    Vorn::WidgetManager manager(&widgetHost);
    auto board = MakeBoard(flat);
    manager.AddWidget(board.get());
    // The buttons are fetched after the board has been added to the widget manager, as in the
    // other tests that use them.
    Vorn::ButtonWidget* hint = board->GetHudButton(CXoBoard::kHintButton);
    ASSERT_TRUE(hint);
    ASSERT_TRUE(board->GetStartHelp());

    // Beside the label and below the base's top: still blocked by the start help.
    for (const auto& [x, y] : {std::pair{880, 700}, std::pair{950, 650}})
    {
        // Together the two points bound the label: (880, 700) is too far left and (950, 650) too
        // high, while (950, 700) works.
        Click(*board, x, y);
        EXPECT_TRUE(board->GetStartHelp()) << x << "," << y;
    }
    Click(*board, 950, 700); // the "HINT" label on the detector's base
    EXPECT_FALSE(board->GetStartHelp());
    EXPECT_EQ(board->GetHintPhase(), CXoBoard::HintPhase::DialTurning);
    EXPECT_TRUE(hint->disabled);

    board->SetTargetClicked("key");
    const float recharge = board->GetHintRecharge();
    Click(*board, 950, 700);
    // The recharge grows by 0.01 in the step inside Click and by nothing else. A click that got
    // through would have set it back to its start value.
    EXPECT_FLOAT_EQ(board->GetHintRecharge(), recharge + 0.01f)
        << "a charging button takes no click";
    // The manager holds a plain pointer, and the board, declared later, is destroyed first. It has
    // to be taken out before that.
    manager.RemoveWidget(board.get());
}

TEST(StartHelpPanelTest, TheArrowRunsTwentyFramesAtTwentyFivePerSecond)
{
    FakeBoardHost host;
    Vorn::StartHelpPanel panel(host);
    for (int step = 0; step < 79; ++step)
        panel.Update();
    // Twenty-five frames a second at a hundred steps a second make a quarter frame a step: 79
    // steps give 19.75, and the 80th would reach 20 and wraps to 0.
    EXPECT_NEAR(panel.GetFrame(), 19.75f, 1e-3);
    panel.Update();
    EXPECT_EQ(panel.GetFrame(), 0) << "back to the first frame after the twentieth";
}

TEST(StartHelpPanelTest, ItsPhraseShowsAtOnceAndIsDrawnAsAComicLineUnderTheArrow)
{
    FakeBoardHost host;
    // Each picture has a width of its own, so the list of source widths alone shows which were
    // drawn and in what order.
    Vorn::RecordingImage back(100, 100), hero(90, 90), panel(1024, 160), arrow(60, 40);
    host.images = {{Vorn::ComicsPhrase::kIconBackImage, &back},
                   {"images/interface/comics_icons/hero", &hero},
                   {Vorn::ComicsPhrase::kPanelImage, &panel},
                   {"images/interface/arrow/arrow_0001", &arrow}};
    Vorn::StartHelpPanel help(host);
    help.Update();
    ASSERT_EQ(help.Phrases().size(), 1u);
    EXPECT_EQ(help.Phrases()[0].alpha, 255);
    // A single step of 0.01 leads to -1.49, so the phrase starts at -1.5. It is fully opaque
    // already, without fading in.
    EXPECT_FLOAT_EQ(help.Phrases()[0].progress, -1.49f);

    Vorn::RecordingImage screen(1024, 768);
    Vorn::Graphics graphics(&screen);
    help.Draw(graphics);
    std::vector<int> widths, tops;
    for (const auto& call : screen.calls)
    {
        widths.push_back(call.source.width);
        tops.push_back(call.dest.y);
    }
    EXPECT_EQ(widths, (std::vector<int>{100, 90, 1024, 60})) << "back, hero, panel, arrow";
    // Below the level's title at the top, above the hint button it points at.
    EXPECT_EQ(tops, (std::vector<int>{435, 435, 420, 675}));

    // Fifty seconds of steps, to show that the phrase has no end of its own.
    for (int step = 0; step < 5000; ++step)
        help.Update();
    EXPECT_EQ(help.Phrases()[0].alpha, 255) << "the one phrase stays";
}

TEST_F(XoDetectorTest, TheHintButtonRechargesForFortyFiveSecondsAfterAHint)
{
    VornTest::TestWidgetHost widgetHost;
    Vorn::WidgetManager manager(&widgetHost);
    auto board = MakeBoard();
    manager.AddWidget(board.get());
    Vorn::ButtonWidget* hint = board->GetHudButton(CXoBoard::kHintButton);
    ASSERT_TRUE(hint);
    board->Update();
    EXPECT_FALSE(hint->disabled);
    EXPECT_EQ(hint->x, 893);
    EXPECT_EQ(hint->y, 723);

    board->ButtonReleased(CXoBoard::kHintButton);
    EXPECT_TRUE(hint->disabled);
    // 4490 steps are 44.9 seconds, so the button is still off; 20 more pass the 45 second mark.
    // The ten steps on either side keep rounding in the summed time from deciding the test.
    for (int step = 0; step < 4490; ++step)
        board->Update();
    EXPECT_TRUE(hint->disabled);
    for (int step = 0; step < 20; ++step)
        board->Update();
    EXPECT_FALSE(hint->disabled);

    board->ButtonReleased(CXoBoard::kHintButton);
    auto next = MakeBoard();
    next->Update();
    // The first board has just begun a new recharge. The next one starts from 0, and its single
    // step adds 0.01.
    EXPECT_EQ(next->GetHintRecharge(), 0.01f) << "the recharge belongs to the board";
    manager.RemoveWidget(board.get());
}

TEST_F(XoDetectorTest, BesideTheInventoryTheDetectorStaysBehindTheBarAndItsButtonIsHidden)
{
    // The widths 57 and 61 belong to the dial and to its base alone, so the draw calls can be told
    // apart by them. The bar and the help corner are needed for the height at which the detector
    // is cut off.
    for (const auto& [path, width, height] :
         {std::tuple{"images/interface/hud/hint", 57, 43},
          {"images/interface/hud/osnovanie", 61, 19},
          {"images/interface/hud/central_panel_1_backgr", 780, 98},
          {"images/interface/hud/help_button", 128, 108}})
        host.images[path] = &objects.Picture(path, width, height);
    const std::string dustHole = "data/levels/level_5_dust_hole/level_5_dust_hole.xml";
    WriteLevel(dustHole);
    struct Case
    {
        const char* what;
        std::string level;
        const char* list; // the find list file
        bool inventory;
        bool hintButton;
    };
    const Case cases[] = {
        {"find list", kRoomLevel, "<xo><Object image='lamp' text='6'/></xo>", false, true},
        {"inventory", kRoomLevel, "<xo/>", true, false},
        // The skunk keeps the list for later: the hint button stays, to be turned down.
        {"inventory before a list", dustHole, "<xo><Object image='lamp' text='6'/></xo>", true,
         true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        data.Write("data/levels/room/xo.xml", test.list);
        VornTest::TestWidgetHost widgetHost;
        Vorn::WidgetManager manager(&widgetHost);
        auto board = MakeBoard(test.level);
        manager.AddWidget(board.get());
        ASSERT_EQ(board->IsInventoryMode(), test.inventory);
        // A box opened on arrival pauses the board before its first step.
        ASSERT_TRUE(board->GetHudButton(CXoBoard::kHintButton));
        EXPECT_EQ(board->GetHudButton(CXoBoard::kHintButton)->visible, test.hintButton)
            << "on arrival";
        board->Update();
        // The slide stopped half-way, as under a box that pauses the board.
        Vorn::gDialSlideOffset = 100;
        Vorn::RecordingImage screen(1024, 768);
        Vorn::Graphics graphics(&screen);
        board->Draw(graphics);
        board->DrawOverlay(graphics);
        const int barTop = board->InventoryHudTop();
        // The help picture is 108 high, so its top is at 768 - 108 = 660. The bar with its 98
        // would start at 670. The higher of the two decides.
        EXPECT_EQ(barTop, 660) << "the help corner is higher than the bar";
        const int bottom = test.inventory ? barTop : 768;
        int dials = 0, bases = 0;
        for (const auto& call : screen.calls)
            if (call.source.width == 57)
            {
                ++dials;
                // The dial is still drawn beside the inventory but clipped at the bar's top, 660.
                // With a find list the clip reaches the foot of the screen, 768.
                EXPECT_EQ(call.clip.y + call.clip.height, bottom) << "the dial";
            }
            else if (call.source.width == 61)
            {
                ++bases;
                EXPECT_LE(call.dest.y + call.dest.height, bottom) << "the base";
            }
        EXPECT_EQ(dials, 1);
        // The base stands at the bar's height or lower: beside the inventory all of it is behind.
        EXPECT_EQ(bases, test.inventory ? 0 : 1);
        const Vorn::ButtonWidget* hint = board->GetHudButton(CXoBoard::kHintButton);
        ASSERT_TRUE(hint);
        EXPECT_EQ(hint->visible, test.hintButton);
        manager.RemoveWidget(board.get());
    }
}

// A held item's picture, drawn centred on the mouse, would hide the tooltip of the zone under
// it: the tooltip's text and backing (10 wider on each side) move to its side of the picture.
TEST(XoBoardTooltip, KeepsClearOfTheHeldItem)
{
    struct Case
    {
        const char* what;
        int x, textWidth, mouseX, heldWidth, expected;
    };
    // The picture is centred on the mouse. At mouse 300 and width 60 it ends at 330, and the
    // backing's 10 pixels put the text at 340. On the left side with width 100 the picture starts
    // at 250, so a text 80 wide goes to 250 - 10 - 80 = 160. A tooltip already clear of the
    // picture keeps its place.
    const Case cases[] = {
        {"at the mouse: right of the picture", 300, 80, 300, 60, 340},
        {"right of the pointer, under the picture", 345, 80, 300, 100, 360},
        {"right of the pointer, clear of the picture", 400, 80, 300, 100, 400},
        {"left of the pointer, under the picture", 205, 80, 300, 100, 160},
        {"left of the pointer, clear of the picture", 100, 80, 300, 100, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CXoBoard::TooltipBesideHeldItem(c.x, c.textWidth, c.mouseX, c.heldWidth),
                  c.expected)
            << c.what;
}

// A tooltip near an edge of the screen is moved in so that it reads whole, its backing clear of
// the edge.
TEST(XoBoardTooltip, LiesOnTheScreen)
{
    // A text of 80 has a backing of 100 and a margin of 4, so the furthest start is 1024 - 4 - 90
    // = 930 and the nearest is 14. Where both limits cannot hold, as with a width of 1100, the
    // left one wins.
    const struct
    {
        const char* what;
        int x, textWidth, expected;
    } cases[] = {
        {"inside", 300, 80, 300},
        {"past the right edge", 990, 80, 1024 - 4 - 90},
        {"at the right edge", 1024 - 90, 80, 1024 - 4 - 90},
        {"past the left edge", -40, 80, 4 + 10},
        {"wider than the screen keeps its start", 0, 1100, 4 + 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CXoBoard::TooltipInsideScreen(c.x, c.textWidth), c.expected) << c.what;
}

// A zone's tooltip stays beside the mouse where its backing covers no picture; else it goes
// beside the zone, clear of the cursor: below it (under the tooltip's place, then from the zone's
// left, then to its right edge), right of it, left of it, below the mouse, above the zone, above
// the mouse; a free place near the mouse (not above it, where the title is) before one far from
// it, and always between the bars at the screen's top and foot; back beside the mouse when
// nothing is free.
TEST(XoBoardTooltip, KeepsClearOfThePicturesShownAndNearTheMouse)
{
    using Vorn::Rect;
    // The mouse at 420 320 and the text 100 wide starting there, its backing 120 by 28 from 10
    // left and 19 above the baseline. A large zone from 300 to 500 across and 300 to 400 down,
    // whose places below and beside lie out of reach; a small one from 380 to 480 and 300 to 340.
    const Rect large(300, 300, 200, 100), small(380, 300, 100, 40), tall(380, 300, 60, 200);
    // Places are given as the text's start and baseline. A gap of 32 keeps clear of the cursor,
    // and the baseline lies 19 below the backing's top. Below the small zone that makes 340 + 32 +
    // 19 = 391; above it the backing's height of 28 comes off as well, giving 259.
    const int belowSmall = 340 + 32 + 19, aboveZone = 300 - 32 - 28 + 19,
              belowLarge = 400 + 32 + 19, rightOfTall = 440 + 32 + 10;
    // Lies across the places above the zones and above the mouse, so the cases that include it
    // cannot fall back on those.
    const Rect overTheZones(0, 200, 1024, 90);
    // In the second small case the backing below the zone would cover x 410 to 530 and y 372 to
    // 400, which meets the picture at (505, 380). Starting from the zone's left it covers 380 to
    // 500 and fits. In the last two cases the backing beside the mouse covers y 301 to 329, which
    // sticks out of a room ending at 325 or one beginning at 310.
    const struct
    {
        const char* what;
        Rect zone;
        int heldWidth;
        std::vector<Rect> things;
        Rect room;
        std::pair<int, int> expected;
    } cases[] = {
        {"nothing under it: at the mouse", large, 0, {}, {}, {420, 320}},
        {"a picture away from it", large, 0, {Rect(600, 300, 50, 50)}, {}, {420, 320}},
        {"on a picture: below a small zone", small, 0, {small}, {}, {420, belowSmall}},
        {"below it taken: from the zone's left",
         small,
         0,
         {small, Rect(505, 380, 20, 10)},
         {},
         {390, belowSmall}},
        {"right of a zone beside the mouse", tall, 0, {tall, overTheZones}, {}, {rightOfTall, 320}},
        {"nothing near but above: below a large zone, farther",
         large,
         0,
         {large},
         {},
         {420, belowLarge}},
        {"a held item pushes the zone's sides away: below it from its left, farther",
         small,
         300,
         {small, Rect(400, 372, 20, 10)},
         {},
         {420 - 150 - 110, belowSmall}},
        {"nothing free near the mouse: below the zone, farther",
         large,
         0,
         {large, overTheZones},
         {},
         {420, belowLarge}},
        {"nothing free at all: at the mouse",
         large,
         0,
         {large, overTheZones, Rect(0, 290, 1024, 478)},
         {},
         {420, 320}},
        {"no room on the screen: at the mouse",
         Rect(100, 20, 200, 720),
         0,
         {Rect(0, 20, 1024, 720)},
         {},
         {420, 320}},
        {"the bar at the foot: above the zone",
         small,
         0,
         {},
         Rect(0, 0, 1024, 325),
         {420, aboveZone}},
        {"the message bar at the top: below the zone",
         small,
         0,
         {},
         Rect(0, 310, 1024, 458),
         {420, belowSmall}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CXoBoard::ZoneTooltipPlace(
                      {c.zone, 420, 320, 420, 0, 100, 28, c.heldWidth, c.room}, c.things),
                  c.expected)
            << c.what;
}

// A tooltip keeps clear of the pictures shown, where they are drawn: the second key, kept in
// its box at the same place, is not shown.
TEST_F(XoBoardTest, TooltipsKeepClearOfThePicturesWhereTheyAreDrawn)
{
    auto board = MakeBoard();
    const std::vector<Vorn::Rect> things = board->TooltipObstacles();
    for (const auto& [x, y] :
         {std::pair{100, 100}, {200, 100}, {300, 100}, {500, 100}, {400, 400}, {600, 300}})
        EXPECT_EQ(std::count(things.begin(), things.end(), Vorn::Rect(x, y, 20, 20)), 1)
            << x << " " << y;
    // The background file has seven objects. The second key is hidden in its box, so six remain,
    // and the rect at (300, 100) is counted once, for the box.
    EXPECT_EQ(things.size(), 6u);
}

// The words of a turned-down click keep the tooltips' rule: they stay beside the point where
// they cover nothing, else they move clear of the pictures shown and of the boxes given (the
// form of a close-up open beside the point).
TEST_F(XoBoardTest, TheReasonOfAMissKeepsClearOfThePicturesAsATooltipDoes)
{
    using Vorn::Rect;
    auto board = MakeBoard();
    const std::vector<Rect> pictures = board->TooltipObstacles();
    const struct
    {
        const char* what;
        int x, y;
        std::vector<Rect> clearOf;
        bool stays;
    } cases[] = {
        {"in the open", 800, 600, {}, true},
        {"beside a picture it would cover", 385, 385, {}, false},
        {"on a picture the words beside the point clear", 505, 105, {}, true},
        {"beside a form", 800, 600, {Rect(780, 600, 200, 100)}, false},
    };
    for (const auto& c : cases)
    {
        // The place beside the point is 18 right and 22 below it. For (385, 385) the box starts at
        // (403, 407) and would cover part of the wall at (400, 400); for (505, 105) it starts at
        // (523, 127), past the cup's edge at 520.
        const Rect beside(c.x + 18, c.y + 22, 120, 30);
        const Rect placed = board->PlaceMissReason(beside, c.x, c.y, c.clearOf);
        EXPECT_EQ(placed == beside, c.stays) << c.what;
        EXPECT_EQ(placed.width, 120) << c.what;
        EXPECT_EQ(placed.height, 30) << c.what;
        // A rect that equals its own intersection with the screen lies completely inside it.
        EXPECT_EQ(placed.Intersection(Rect(0, 0, 1024, 768)), placed) << c.what;
        // The boxes passed in count as obstacles in the same way as the pictures, so the placed
        // text is checked against both.
        std::vector<Rect> things = pictures;
        things.insert(things.end(), c.clearOf.begin(), c.clearOf.end());
        for (const Rect& thing : things)
        {
            const Rect both = placed.Intersection(thing);
            EXPECT_FALSE(both.width > 0 && both.height > 0)
                << c.what << ": over " << thing.x << " " << thing.y;
        }
    }
}

// By the bar the words of a turned-down click keep clear of its buttons and keep a margin
// inside the screen.
TEST_F(XoBoardTest, TheReasonOfAMissKeepsClearOfTheBarsButtonsAndInsideTheScreen)
{
    using Vorn::Rect;
    Vorn::RecordingImage arrow(34, 59);
    Vorn::RecordingImage hintButton(126, 45);
    host.images["images/interface/hud/button_right"] = &arrow;
    host.images["images/interface/hud/button_left"] = &arrow;
    host.images["images/interface/hud/hint_button_on"] = &hintButton;
    VornTest::TestWidgetHost widgetHost;
    Vorn::WidgetManager manager(&widgetHost);
    auto board = MakeBoard();
    manager.AddWidget(board.get());
    std::vector<Rect> buttons;
    for (int id : {CXoBoard::kHintButton, CXoBoard::kRightArrow, CXoBoard::kLeftArrow})
    {
        const Vorn::ButtonWidget* button = board->GetHudButton(id);
        ASSERT_TRUE(button);
        // Taken from the live buttons and not written as numbers, so the check follows the layout
        // if the buttons are moved.
        buttons.emplace_back(button->x, button->y, button->width, button->height);
    }
    // A margin of 4 on all sides. The second case ends at 724 + 300 = 1024, on the screen but
    // inside the margin, so it has to be moved.
    const Rect inside(4, 4, 1024 - 8, 768 - 8);
    // A long reason left of a click on the hint's place, over the right arrow; one that would
    // touch the screen's right edge.
    const struct
    {
        const char* what;
        int x, y;
        Rect box;
    } cases[] = {
        {"over the right arrow", 1000, 740, Rect(380, 700, 600, 30)},
        {"at the right edge", 700, 300, Rect(724, 270, 300, 30)},
    };
    for (const auto& c : cases)
    {
        const Rect placed = board->PlaceMissReason(c.box, c.x, c.y, {});
        EXPECT_EQ(placed.Intersection(inside), placed) << c.what;
        for (const Rect& button : buttons)
        {
            const Rect both = placed.Intersection(button);
            EXPECT_FALSE(both.width > 0 && both.height > 0)
                << c.what << ": over the button at " << button.x << " " << button.y;
        }
    }
    manager.RemoveWidget(board.get());
}

// An item held on a way is used at the level it leads to, on the close-up there that takes it,
// as a click with it on that close-up's zone would use it.
TEST_F(XoBoardTest, AnItemHeldOnAWayIsUsedWhereItLeadsOnTheCloseUpThatTakesIt)
{
    constexpr const char* kTable = "data/b.xml";
    constexpr const char* kComputer =
        "data/levels/level_22_criminals_table_computer/level_22_criminals_table_computer.xml";
    constexpr const char* kHall = "data/a.xml";
    // The hall has zones and nothing else: no background, objects or find list. A way to the table
    // is all that the test needs from it.
    data.Write(kHall, "<level transfert_zones='data/levels/room/hall_zones.xml'/>");
    data.Write("data/levels/room/hall_zones.xml",
               "<zones><zone name='to_table' rect='0 0 50 50' transfert_to='data/b.xml' "
               "cursor='magnifier'/></zones>");
    data.Write(kTable, "<level transfert_zones='data/levels/room/table_zones.xml'/>");
    data.Write("data/levels/room/table_zones.xml",
               "<zones><zone name='to_criminals_computer' rect='380 180 640 380'/></zones>");
    struct Case
    {
        const char* what;
        const char* held;
        const char* arrival;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"the code the computer takes", "computer_code", kTable, {kComputer}},
        {"an item no close-up there takes", "cup", kTable, {}},
        {"nothing held", "", kTable, {}},
        {"another level reached first", "computer_code", kRoomLevel, {}},
    };
    for (const Case& test : cases)
    {
        host.story.profile = Vorn::UserProfile(L"Tester", false);
        for (const char* name : {"computer_code", "cup"})
        {
            auto item = std::make_unique<Vorn::InventoryItemRecord>();
            item->name = name;
            host.story.profile.AddItem(std::move(item), false);
        }
        auto board = MakeBoard(kHall);
        // The held item has to be the one owned by the profile, so it is looked up there by name.
        // An empty name means that nothing is held.
        if (*test.held)
            for (const auto& item : host.story.GetItems())
                if (item->name == test.held)
                    board->HoldItem(item.get());
        host.story.log.clear();
        Click(*board, 25, 25); // the way to the table
        // The fake host only logs the switch and loads nothing. The test builds the level of
        // arrival itself, which also lets one case arrive somewhere other than the table.
        ASSERT_THAT(host.story.log, Contains("switch data/b.xml")) << test.what;
        auto arrived = MakeBoard(test.arrival);
        // It waits while the screen fades in.
        Vorn::ScreenFader& fader = Vorn::ScreenFader::Instance();
        fader.Restart();
        // Even with an item waiting to be used, nothing may open while the screen is still black.
        arrived->Update();
        EXPECT_TRUE(arrived->opened.empty()) << test.what;
        while (fader.GetAlpha() >= 10)
            fader.Update();
        for (int i = 0; i < 3; ++i)
            arrived->Update();
        EXPECT_EQ(arrived->opened, test.opened) << test.what;
        const Vorn::InventoryItemRecord* held = arrived->GetHeldItem();
        // The item is in hand again only where a close-up took it. In the other cases the player
        // arrives with empty hands.
        EXPECT_EQ(held ? held->name : "", test.opened.empty() ? "" : test.held) << test.what;
        // A second visit to the table must open nothing. That covers an item already used as well
        // as one whose way led to another level first: it is forgotten there and not kept for a
        // later visit.
        auto again = MakeBoard(kTable);
        for (int i = 0; i < 3; ++i)
            again->Update();
        EXPECT_TRUE(again->opened.empty()) << test.what << ": used once";
    }
}
