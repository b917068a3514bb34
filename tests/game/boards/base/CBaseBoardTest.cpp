/*
 * Runs boards on small level files and checks what they read, draw and ask of the game. A test
 * writes files and profile changes first, then makes the board, whose constructor reads them
 * through the fake host; LoadLevelAudio follows where sounds matter. From there each Update is a
 * hundredth of a second of game time, in which the board looks at the mouse, focus, dialogs and
 * flags held by the host. Results are read from the board or from the logs the host keeps. The
 * fader, the auto-start level, the help panel and the current object host are process-wide, so
 * tests that touch them reset them.
 */
#include "tests/framework/graphics/RecordingImage.h"
#include "tests/game/boards/base/DataFolder.h"
#include "tests/game/boards/base/FakeBoardHost.h"
#include "tests/game/boards/base/FakeObjectHost.h"
#include "tests/platform/system/WarningCapture.h"

#include "framework/graphics/Graphics.h"
#include "game/app/BoardFactory.h"
#include "game/boards/base/BoardObjectBudget.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/base/CPlainBoard.h"
#include "game/boards/base/PanelMessage.h"
#include "game/effects/MeshAnimation.h"
#include "game/services/CDialog.h"
#include "game/services/GameGlobals.h"
#include "game/services/ScreenFader.h"
#include "game/story/LevelNames.h"
#include "platform/system/XmlTextLimits.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using Vorn::CPlainBoard;
using Vorn::LevelType;
using Vorn::PlacedObjectRecord;
using VornTest::DataFolder;
using VornTest::FakeBoardHost;

// Placed objects are matched to this path without regard to case or slash direction: the profile
// test spells it DATA\Levels\Room\Room.xml and its vase still appears.
constexpr const char* kBoardLevel = "data/levels/room/room.xml";

// A game dialog whose closing the test decides.
class StubDialog : public Vorn::CDialog
{
public:
    explicit StubDialog(int id) : CDialog(nullptr, id) {}
    bool IsClosing() override { return closing; }
    // False at first, so a dialog just added counts as open until the test sets this.
    bool closing = false;
};

// A level with two objects, four zones (two overlapping plain ones, an item zone, a
// magnifier) and a sounds file.
class BoardTest : public ::testing::Test
{
protected:
    // Writes the files but makes no board, so a test can still replace a part file, as the object
    // bound tests do with back.xml, before MakeBoard reads it.
    BoardTest() : data("base_board")
    {
        data.Write(kBoardLevel, "<level background='data/levels/room/back.xml' "
                                "transfert_zones='data/levels/room/zones.xml' "
                                "sounds='data/levels/room/sounds.xml' music='music/room.ogg' "
                                "next_level='data/levels/next.xml'/>");
        // An object is named after the last part of its picture's path in lower case:
        // images/room/Shelf is found as "shelf".
        data.Write(
            "data/levels/room/back.xml",
            "<objects><Object image='images/room/lamp' pos='100 100'/>"
            "<Object image='images/room/Shelf' pos='300 100'/><object image='x'/></objects>");
        // The points tested depend on these rectangles: (75, 75) lies in both door and door_too,
        // (120, 120) in door_too alone, and lock and look cover the same square, so that position
        // cannot decide between them. Unlike objects, a zone counts whether its element is written
        // "zone" or "Zone".
        data.Write("data/levels/room/zones.xml",
                   "<zones>"
                   "<zone name='door' rect='0 0 100 100' cursor='right' transfert_to='data/a.xml'/>"
                   "<Zone name='door_too' rect='50 50 150 150' cursor='up' locked_text='9'/>"
                   "<zone name='lock' rect='200 0 300 100' item_name='key' cursor='interaction'/>"
                   "<zone name='look' rect='200 0 300 100' cursor='magnifier'/>"
                   "</zones>");
        // The two differ in kind: the looped hum is listed by GetPlayingLevelSounds, the tick
        // played once at the start is not, though a level switch stops both.
        data.Write("data/levels/room/sounds.xml",
                   "<sounds><s path='Sounds/Room/Hum' looped='1'/>"
                   "<s path='sounds/room/tick' play_on_start='1'/></sounds>");
    }

    // The level type comes from the caller and not from the file, so one file can be opened as any
    // kind of level.
    std::unique_ptr<CPlainBoard> MakeBoard(const std::string& level = kBoardLevel,
                                           LevelType type = LevelType::Xo)
    {
        auto board = std::make_unique<CPlainBoard>(level, std::vector<std::string>(), type);
        // Set once the constructor is done, so nothing during construction finds the new board
        // here. The test keeps the board; the host just points at the one made last.
        host.board = board.get();
        return board;
    }
    const Vorn::ZoneRecord& Zone(const CPlainBoard& board, const std::string& name)
    {
        for (const auto& zone : board.Zones())
            if (zone.name == name)
                return zone;
        // Throwing makes the test that asked fail under gtest, where a reference could not stand
        // for "not found".
        throw std::runtime_error("no zone " + name);
    }

    // Declared before the host, so the folder is made first and goes last; boards are locals of
    // the test bodies and are gone before either.
    DataFolder data;
    FakeBoardHost host;
};

TEST_F(BoardTest, ConstructionRecordsTheLevelOnlyWhenAskedAndRestartsTheFade)
{
    // Steps the process-wide fader on first, so that the full alpha of 255 below shows that the
    // new board restarted it.
    Vorn::ScreenFader::Instance().Update();
    auto board = MakeBoard();
    EXPECT_EQ(host.story.profile.GetCurrentLevel(), kBoardLevel);
    EXPECT_EQ(host.saves, 1);
    EXPECT_EQ(Vorn::ScreenFader::Instance().GetAlpha(), 255);
    EXPECT_EQ(host.cursorImagesSet, std::vector<int>{0});
    EXPECT_EQ(board->GetNextLevelPath(), "data/levels/next.xml");
    ASSERT_EQ(board->Objects().size(), 2u); // "object" is not "Object"
    EXPECT_TRUE(board->FindObject("shelf"));
    EXPECT_EQ(board->Zones().size(), 4u);

    // A value that is no level's path: it must survive the menu's construction, and the count of
    // saves must stay at one.
    host.story.profile.SetCurrentLevel("elsewhere");
    auto menu = MakeBoard(kBoardLevel, LevelType::MainMenu);
    EXPECT_EQ(host.story.profile.GetCurrentLevel(), "elsewhere");
    EXPECT_EQ(host.saves, 1);

    // A level file that does not exist gives a board with nothing on it, not a failure.
    auto empty = MakeBoard("data/levels/missing.xml");
    EXPECT_TRUE(empty->Objects().empty());
    EXPECT_TRUE(empty->Zones().empty());
}

TEST_F(BoardTest, EveryLevelKindGetsABoardAndOnlyTheFrontEndLeavesTheLevelUnrecorded)
{
    // The disabled door is the probe for the whole loop: a board that applies the profile's zone
    // changes shows its first zone disabled, while the load screen, the menu and the credits leave
    // it enabled.
    host.story.profile.DisableZone("door");
    for (int kind = 0; kind <= 16; ++kind)
    {
        const auto type = static_cast<LevelType>(kind);
        // Set anew for each kind, since the board made before may have recorded its own level
        // here.
        host.story.profile.SetCurrentLevel("before");
        const auto board = Vorn::BoardFactory::Make(type, kBoardLevel, {});
        ASSERT_TRUE(board) << kind;
        EXPECT_EQ(board->GetLevelPath(), kBoardLevel);
        const bool frontEnd = type == LevelType::LoadScreen || type == LevelType::MainMenu ||
                              type == LevelType::Credits;
        EXPECT_EQ(host.story.profile.GetCurrentLevel(), frontEnd ? "before" : kBoardLevel) << kind;
        if (type == LevelType::Comics || type == LevelType::FrameComics)
        {
            EXPECT_TRUE(board->Zones().empty()) << "comics read no zones";
            // Going on here also keeps the check of the first zone below away from an empty list.
            continue;
        }
        // The packing, dressing and mini-game boards read no zones file.
        if (type == LevelType::Suitcase || type == LevelType::DressUp ||
            type == LevelType::LownMower || type == LevelType::BalanceCalculating ||
            type == LevelType::LaserLock || type == LevelType::SortOfGoaf ||
            type == LevelType::DecodingRecords || type == LevelType::GluePhoto ||
            type == LevelType::Shooting || type == LevelType::ComparePalmatogram)
            EXPECT_TRUE(board->Zones().empty()) << kind;
        else
            EXPECT_EQ(board->Zones().front().enabled, frontEnd) << kind;
    }
}

TEST_F(BoardTest, ProfileChangesApplyInOrderAndObjectsMatchTheirLevel)
{
    Vorn::UserProfile& profile = host.story.profile;
    // Disabled and then enabled, the door must end up enabled: the changes are replayed in the
    // order they were made.
    profile.DisableZone("door");
    profile.EnableZone("door");
    profile.DisableZone("door_too");
    profile.UnlockZone("door_too");
    profile.LockZone("look", 6, L"no looking");
    // The last number is the render queue the object gets on the board, here 3.
    profile.AddAddedObject({"DATA\\Levels\\Room\\Room.xml", "images/room/vase", 10, 20, 3});
    profile.AddAddedObject({"data/levels/other.xml", "images/room/cup", 0, 0, 1});
    profile.AddDeletedObject({"data/levels/room/room.xml", "images/room/Lamp", 0, 0, 254});
    profile.AddDeletedObject({"data/levels/room/room.xml", "images/room/shelf", 0, 0, 254});

    auto board = MakeBoard();
    EXPECT_TRUE(Zone(*board, "door").enabled);
    EXPECT_FALSE(Zone(*board, "door_too").enabled);
    EXPECT_FALSE(Zone(*board, "door_too").locked);
    // The zone's locked_text='9' is a text number, which the fake host answers with "text 9".
    // Unlocking the zone leaves that text in place.
    EXPECT_EQ(Zone(*board, "door_too").lockedText, L"text 9");
    EXPECT_TRUE(Zone(*board, "look").locked);
    EXPECT_EQ(Zone(*board, "look").lockedText, L"no looking");

    const Vorn::CDrawableObject* vase = board->FindObject("vase");
    ASSERT_TRUE(vase);
    EXPECT_EQ(vase->GetRenderQueue(), 3);
    EXPECT_FALSE(board->FindObject("cup"));
    EXPECT_TRUE(board->FindObject("lamp")->IsVisible()); // "Lamp" names no object
    // A deleted object of the level is hidden, not removed: FindObject still returns it.
    EXPECT_FALSE(board->FindObject("shelf")->IsVisible());
}

TEST_F(BoardTest, TheZoneUnderTheMouseFollowsThePrecedenceRules)
{
    auto board = MakeBoard();
    Vorn::InventoryItemRecord key;
    // The name is what ties the held item to a zone: it equals the item_name of the zone "lock".
    key.name = "key";
    struct Case
    {
        int x, y;
        bool holding;
        const char* zone; // null: none
        // The cursor number the board hands to the host: 5 for a zone marked right, 2 for up, 6
        // for the magnifier, 7 for interaction and 0 when there is no zone.
        int cursor;
    } cases[] = {
        {75, 75, false, "door", 5}, // two plain zones: the first in file order
        {120, 120, false, "door_too", 2},
        {250, 50, false, "look", 6},  // the item zone is overtaken by a later plain zone
        {250, 50, true, "look", 7},   // with an item: the item zone's cursor, the magnifier
        {75, 75, true, "door", 5},    // with an item a way out still leads out
        {120, 120, true, nullptr, 0}, // a plain zone that leads nowhere ignores a held item
        {500, 500, false, nullptr, 0},
    };
    for (const Case& c : cases)
    {
        host.mouseX = c.x;
        host.mouseY = c.y;
        board->HoldItem(c.holding ? &key : nullptr);
        // The zone and the cursor are worked out in here, so the mouse and the held item must be
        // set before it. One board serves all the cases, which also shows that nothing of the case
        // before lingers.
        board->Update();
        const Vorn::ZoneRecord* under = board->GetZoneUnderCursor();
        EXPECT_EQ(under ? under->name : "", c.zone ? c.zone : "") << c.x << "," << c.y;
        EXPECT_EQ(host.cursor, c.cursor) << c.x << "," << c.y;
    }

    // Disabled zones and an open close-up do not count.
    host.story.DisableZone("door");
    // Zones take the disabled list when the board is made; this brings in a change made since
    // then.
    board->ApplyDisabledZones();
    host.mouseX = host.mouseY = 75;
    board->HoldItem(nullptr);
    board->Update();
    // The same point gave "door" in the first case above; with that zone disabled the next one in
    // file order takes its place.
    EXPECT_EQ(board->GetZoneUnderCursor()->name, "door_too");
    host.AddDialog(Vorn::CDialog::kIncreaseDialog, new StubDialog(3));
    board->Update();
    EXPECT_FALSE(board->GetZoneUnderCursor());
}

TEST_F(BoardTest, TheDimmerRisesUnderOpenDialogsAndFallsWhenTheyClose)
{
    auto board = MakeBoard();
    auto* dialog = new StubDialog(Vorn::CDialog::kHelpDialog);
    host.AddDialog(Vorn::CDialog::kHelpDialog, dialog);
    // The dimmer rises by three an update: 46 updates make 138, and the 47th would make 141 but is
    // held at 140.
    for (int i = 0; i < 46; ++i)
        board->Update();
    EXPECT_LT(board->GetDimmerAlpha(), 140);
    board->Update();
    EXPECT_EQ(board->GetDimmerAlpha(), 140);
    dialog->closing = true;
    board->Update();
    // The dialog is still with the host, but since it is closing it no longer counts, and the same
    // update already takes three off.
    EXPECT_EQ(board->GetDimmerAlpha(), 137);

    // The close-up dialog does not dim.
    host.dialogs.clear();
    host.AddDialog(Vorn::CDialog::kIncreaseDialog, new StubDialog(3));
    // The 137 left are gone after 46 updates; had the close-up counted as an open dialog, the
    // dimmer would be back at 140 instead.
    for (int i = 0; i < 60; ++i)
        board->Update();
    EXPECT_EQ(board->GetDimmerAlpha(), 0);
}

TEST_F(BoardTest, WithoutFocusOrWhilePausedTheBoardHoldsStill)
{
    auto board = MakeBoard();
    board->ShowPanelMessage(L"hello");
    host.focus = false;
    board->Update();
    EXPECT_EQ(board->GetPanelMessage()->progress, 0);
    host.focus = true;
    board->SetPaused(true);
    board->Update();
    EXPECT_EQ(board->GetPanelMessage()->progress, 0);
    board->SetPaused(false);
    board->Update();
    // One step of a hundredth, not three: the updates without focus and while paused are dropped,
    // not made up later.
    EXPECT_FLOAT_EQ(board->GetPanelMessage()->progress, 0.01f);
}

// Updates until the panel message is gone (at most a minute of game time).
int UpdatesUntilNoMessage(CPlainBoard& board)
{
    int updates = 0;
    // The bound turns a message that never leaves into a result of 6000, which the callers' limits
    // reject, instead of a test that hangs.
    while (board.GetPanelMessage() && updates < 6000)
    {
        board.Update();
        ++updates;
    }
    return updates;
}

TEST_F(BoardTest, ANewPanelMessageTakesOverAndStaysItsWholeTime)
{
    // Replaced while fully in view, while sliding in and while sliding out: the new text is
    // on screen at once, as far in as the panel was, and stays its whole time from there.
    const struct
    {
        // A short message slides in for 100 updates, stays 500 and slides out for 100. So 300
        // falls in full view, 50 half way in, and 650 half way out.
        int updatesBefore;
        float shownAtOnce;
    } cases[] = {{300, 1.0f}, {50, 0.5f}, {650, 0.5f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.updatesBefore);
        auto board = MakeBoard();
        board->ShowPanelMessage(L"first");
        for (int i = 0; i < c.updatesBefore; ++i)
            board->Update();
        board->ShowPanelMessage(L"second");
        // Read with no update in between, so the new text and the place of the panel come from
        // ShowPanelMessage itself.
        const Vorn::PanelMessage* message = board->GetPanelMessage();
        EXPECT_EQ(message->text, L"second");
        EXPECT_NEAR(message->Shown(), c.shownAtOnce, 0.02f);
        // Fully in view for five seconds, then a second to slide out.
        const int fromSlideIn = static_cast<int>((1.0f - c.shownAtOnce) * 100);
        // Replaced in full view, the message lasts 600 more updates; replaced half in or half out,
        // it first slides the remaining half in, which adds 50 and makes 650.
        EXPECT_NEAR(UpdatesUntilNoMessage(*board), fromSlideIn + 600, 3);
    }
}

// The panel is opaque: drawn at a fraction of a pixel the screen's filtered copy lets a trace
// of what lies under it (the level's title) show through its text.
TEST_F(BoardTest, ThePanelIsDrawnAtWholePixelsWhileItSlidesAndStays)
{
    Vorn::RecordingImage panel(1024, 70);
    host.images["images/interface/hud/help_panel"] = &panel;
    // The panel's picture is kept for all boards, not by each one. One found by an earlier test
    // must be dropped, or this board would not draw the picture set above.
    Vorn::CBaseBoard::ForgetHelpPanel();
    auto board = MakeBoard();
    board->ShowPanelMessage(L"hello");
    // The counts add up on one board: the panel is looked at after 33, 100 and 400 updates, so
    // once while sliding in and twice in full view.
    for (const int updates : {33, 67, 300})
    {
        for (int i = 0; i < updates; ++i)
            board->Update();
        Vorn::RecordingImage screen(1024, 768);
        Vorn::Graphics graphics(&screen);
        board->DrawPanelMessage(graphics);
        ASSERT_FALSE(screen.calls.empty());
        EXPECT_EQ(screen.calls.front().name, "at") << updates;
        // Above the screen's top the part out of view is cut off the source.
        const Vorn::RecordingImage::Call& call = screen.calls.front();
        // The difference is the row of the panel's top, however much is cut off. After 33 updates
        // about 0.33 of the 70 rows show: 23.1 - 70 rounds to -47, so the panel's row 47 lands on
        // the screen's row 0.
        EXPECT_EQ(call.dest.y - call.source.y,
                  static_cast<int>(std::lround(70 * board->GetPanelMessage()->Shown() - 70)));
    }
    // The kept picture is a local of this test, so it must be forgotten before a later board can
    // draw it.
    Vorn::CBaseBoard::ForgetHelpPanel();
}

TEST_F(BoardTest, ALongPanelMessageStaysLongerToBeRead)
{
    auto board = MakeBoard();
    const std::wstring longText(150, L'a'); // ten seconds of reading
    board->ShowPanelMessage(longText);
    const int updates = UpdatesUntilNoMessage(*board);
    // A short message is gone after about 700 updates. Ten seconds in view make 1000 updates, and
    // the two slides bring that to about 1200.
    EXPECT_GT(updates, 1100);
    EXPECT_LT(updates, 1500);
}

TEST_F(BoardTest, LevelSoundsSurviveASwitchOnlyWhenBothLevelsPlayThem)
{
    auto board = MakeBoard();
    // Music and sounds do not start with the constructor; they wait for this call.
    board->LoadLevelAudio();
    EXPECT_EQ(host.music, "music/room.ogg");
    // Sound names are kept in lower case with backslashes, whatever the file or the caller writes,
    // so that the lists of two levels can be compared.
    EXPECT_EQ(board->GetPlayingLevelSounds(), std::vector<std::string>{"sounds\\room\\hum"});

    board->StartLevelSound("Sounds/Room/Snore");
    EXPECT_EQ(host.sounds.log.back(), "loop sounds\\room\\snore");
    board->StopLevelSound("sounds/room/snore");
    EXPECT_EQ(host.sounds.log.back(), "stop sounds\\room\\snore");
    EXPECT_EQ(board->GetPlayingLevelSounds().size(), 1u);

    host.sounds.log.clear();
    // Stands for a switch to a level that plays the hum too: the hum goes on without a break and
    // the tick is stopped.
    board->StopSoundsNotIn({"sounds\\room\\hum"});
    EXPECT_EQ(host.sounds.log, std::vector<std::string>{"stop sounds\\room\\tick"});
    host.sounds.log.clear();
    board->StopSoundsNotIn({});
    // The tick is stopped a second time: stopping it above did not take it off the board's own
    // list.
    EXPECT_EQ(host.sounds.log,
              (std::vector<std::string>{"stop sounds\\room\\hum", "stop sounds\\room\\tick"}));
}

TEST_F(BoardTest, TheStorySilencesLevelSounds)
{
    const std::string shed =
        "data/levels/level_19_secret_shed_inside/level_19_secret_shed_inside.xml";
    data.Write(shed, "<level sounds='shed_sounds.xml'/>");
    // Both loops are in the level's one file, so it is the board that leaves one out, by the
    // story's flag: the chewing plays until taurus_sleep is set, the snoring from then on.
    data.Write("shed_sounds.xml",
               "<s><a path='sounds/levels/level_7_cowshed/chaw' looped='1'/>"
               "<b path='sounds/levels/level_19_secret_shed_inside/cow_snoring' looped='1'/></s>");
    for (const bool asleep : {false, true})
    {
        if (asleep)
            host.story.profile.SetFlag("taurus_sleep", "yes");
        auto board = MakeBoard(shed);
        board->LoadLevelAudio();
        const std::string left = asleep ? "sounds\\levels\\level_19_secret_shed_inside\\cow_snoring"
                                        : "sounds\\levels\\level_7_cowshed\\chaw";
        EXPECT_EQ(board->GetPlayingLevelSounds(), std::vector<std::string>{left});
    }
}

TEST_F(BoardTest, EscapeLeavesForTheMainMenuExceptOnTheLoadScreen)
{
    auto loading = MakeBoard("data/levels/loadscreen.xml", LevelType::LoadScreen);
    loading->KeyDown(27);
    EXPECT_TRUE(host.story.log.empty());

    // This value outlives the board and the test, so it is emptied before the check and again at
    // the end.
    Vorn::gAutoStartLevel.clear();
    auto board = MakeBoard();
    board->KeyDown(13);
    EXPECT_TRUE(host.story.log.empty());
    board->KeyDown(27);
    // Escape does two things: it remembers the level being left, and it asks for the switch to the
    // menu.
    EXPECT_EQ(Vorn::gAutoStartLevel, kBoardLevel);
    EXPECT_EQ(host.story.log, std::vector<std::string>{"switch data/levels/mainmenu.xml"});
    Vorn::gAutoStartLevel.clear();
}

TEST_F(BoardTest, SpecialActionsSwitchOnceAndResetTheFlag)
{
    auto board = MakeBoard();
    host.story.profile.SetFlag("special_action", "need_suitcase_board");
    board->Update();
    // The first update puts the flag back to "empty" before it asks for the switch. This second
    // one finds no request, so the log holds one pair; with the flag still set it would switch
    // again.
    board->Update();
    EXPECT_EQ(host.story.log, (std::vector<std::string>{
                                  "flag special_action=empty",
                                  "switch data/levels/level_1_suitcase/level_1_suitcase.xml"}));
}

// The load screen, the menu and the credits leave a request for the player's next board.
TEST_F(BoardTest, SpecialActionsWaitOnTheFrontEnd)
{
    for (const char* level : {Vorn::CBaseBoard::kLoadScreenLevel, Vorn::CBaseBoard::kMainMenuLevel,
                              Vorn::LevelNames::kCredits})
    {
        // Made with the default level type, so it is by its path that the board knows it belongs
        // to the front end.
        auto board = MakeBoard(level);
        // Emptied after construction, so that the log compared below holds just what the update
        // asks for.
        host.story.log.clear();
        host.story.profile.SetFlag("special_action", "need_suitcase_board");
        board->Update();
        EXPECT_EQ(host.story.log, std::vector<std::string>{}) << level;
        EXPECT_EQ(host.story.profile.GetFlag("special_action"), "need_suitcase_board") << level;
    }
}

// Records the queues it is asked to draw in, and the hook's queues after it.
class QueueRecorder : public Vorn::CDrawableObject
{
public:
    explicit QueueRecorder(std::vector<int>& log) : log(log) {}
    void Draw(Vorn::Graphics&, int renderQueue) override { log.push_back(renderQueue); }
    // Belongs to the test, which reads it once the drawing is done.
    std::vector<int>& log;
};

TEST_F(BoardTest, DrawingWalksQueuesFromMinus255To254InListOrder)
{
    // With no level file the board starts empty, and the two recorders are its only objects.
    auto board = MakeBoard("data/levels/missing.xml");
    std::vector<int> first, second;
    board->AddObject(new QueueRecorder(first));
    board->AddObject(new QueueRecorder(second));
    Vorn::Graphics graphics;
    board->Draw(graphics);
    // From -255 through 254 there are 510 queues. An object is asked to draw in each of them, not
    // just in its own, and must itself pick the one it belongs to.
    ASSERT_EQ(first.size(), 510u);
    EXPECT_EQ(first.front(), -255);
    EXPECT_EQ(first.back(), 254);
    EXPECT_EQ(first, second);
}

TEST_F(BoardTest, ObjectsInTheDoneStateLeaveTheBoard)
{
    auto board = MakeBoard();
    board->FindObject("lamp")->StartCollect(0, 0);
    // Looks the lamp up anew on each pass, as the board drops it when its collecting is done. The
    // bound ends the loop if that never happens, and the check below then fails.
    for (int i = 0; i < 1000 && board->FindObject("lamp"); ++i)
        board->Update();
    EXPECT_FALSE(board->FindObject("lamp"));
    EXPECT_TRUE(board->FindObject("shelf"));
}

// A part file of that many elements.
std::string Elements(size_t count, const std::string& element = "<Object/>")
{
    // The root element is not part of the count: a file of kMost - 6 objects fits exactly beside
    // four zones and two sounds.
    std::string text = "<list>";
    for (size_t i = 0; i < count; ++i)
        text += element;
    return text + "</list>";
}

TEST_F(BoardTest, ABoardsFilesMakeAtMostTheObjectBoundTogetherAndAFilePastItIsRefused)
{
    constexpr size_t kMost = Vorn::BoardObjectBudget::kMaxObjects;
    // The level has 4 zones and 2 sounds (one looping) besides its background.
    struct Case
    {
        // How many elements are written; the next line holds how many objects, zones and looping
        // sounds are expected to come of them.
        size_t background;
        size_t objects, zones, loopingSounds;
        const char* refusal;
    };
    // The files are counted in the order background, zones, sounds. 994 + 4 + 2 is exactly 1000
    // and fits. 995 + 4 leaves room for one, so both sounds are refused, not just the second. A
    // background of 1001 is refused whole and uses up nothing, so the zones and sounds after it
    // are read.
    const Case cases[] = {
        {kMost - 6, kMost - 6, 4, 1, nullptr},
        {kMost - 5, kMost - 5, 4, 0,
         "data/levels/room/sounds.xml: 2 elements would give the board more than 1000 objects; "
         "the file is not read"},
        {kMost + 1, 0, 4, 1,
         "data/levels/room/back.xml: 1001 elements would give the board more than 1000 "
         "objects; the file is not read"},
    };
    for (const Case& c : cases)
    {
        data.Write("data/levels/room/back.xml", Elements(c.background));
        // In place before the board is made, since the background is read, and may be refused,
        // during construction.
        WarningCapture warnings;
        auto board = MakeBoard();
        board->LoadLevelAudio();
        EXPECT_EQ(board->Objects().size(), c.objects) << c.background;
        EXPECT_EQ(board->Zones().size(), c.zones) << c.background;
        EXPECT_EQ(board->GetPlayingLevelSounds().size(), c.loopingSounds) << c.background;
        EXPECT_EQ(warnings.lines,
                  c.refusal ? std::vector<std::string>{c.refusal} : std::vector<std::string>{})
            << c.background;
    }
}

TEST_F(BoardTest, ManyObjectsOnOneLargePictureShareItsHitMaskAndTheirAnimation)
{
    VornTest::FakeObjectHost pictures;
    // The left half is opaque and the right half transparent, so the hit tests below can tell a
    // mask made from the picture from a plain rectangle.
    pictures.Picture("images/backdrop", 1024, 768, [](int x, int) { return x < 512 ? 255u : 0u; });
    // Must come before the board is made, as its objects take their pictures from the current
    // host.
    Vorn::ObjectHost::SetCurrent(&pictures);
    // Two key frames of two triangles.
    std::string sway = "1\n10\n0 0\n0 0\n2\n";
    for (int line = 0; line < 3 * 2 * 3; ++line)
        sway += "0 0\n";
    data.Write("data/animations/sway.anm", sway);
    data.Write("data/levels/room/back.xml", Elements(Vorn::BoardObjectBudget::kMaxObjects - 6,
                                                     "<Object image='images/backdrop' pos='0 0' "
                                                     "animation='data/animations/sway.anm'/>"));
    auto board = MakeBoard();
    ASSERT_EQ(board->Objects().size(), Vorn::BoardObjectBudget::kMaxObjects - 6);
    const Vorn::CDrawableObject& first = *board->Objects().front();
    ASSERT_TRUE(first.HasMeshAnimation());
    EXPECT_EQ(first.GetMeshAnimation()->GetTriangleCount(), 2);
    for (const Vorn::CDrawableObject* object : board->Objects())
    {
        // With a mask of its own, each of the 994 objects would hold 1024 x 768 = 786432 pixels
        // again. ASSERT stops at the first object that differs instead of reporting hundreds.
        ASSERT_EQ(object->GetHitMask(), first.GetHitMask());
        ASSERT_EQ(object->GetMeshAnimation()->GetData(), first.GetMeshAnimation()->GetData());
    }
    // Asks the last object made, which shows that a shared mask answers as well as the first
    // one's: x = 100 is in the opaque half, x = 900 is not.
    EXPECT_TRUE(board->Objects().back()->HitTest(100, 700));
    EXPECT_FALSE(board->Objects().back()->HitTest(900, 700));
    // The board goes while the host its objects were made with is still current; the pointer is
    // then cleared before the host, a local, is gone.
    board.reset();
    Vorn::ObjectHost::SetCurrent(nullptr);
}

TEST_F(BoardTest, SixteenMebibytesOfEmptyObjectsAreRefusedBeforeTheyAreParsed)
{
    std::string text = "<list>";
    // The 16 bytes kept free are one more "<Object/>" (9) and the closing "</list>" (7). The file
    // therefore stays below the size limit, and it is the count that refuses it.
    while (text.size() + 16 < Vorn::Platform::XmlTextLimits::kMaxSize)
        text += "<Object/>";
    data.Write("data/levels/room/back.xml", text + "</list>");
    WarningCapture warnings;
    auto board = MakeBoard();
    EXPECT_TRUE(board->Objects().empty());
    // At 9 bytes each the file holds about 1.86 million elements, far past the 262144 allowed, and
    // the whole file gives a single line.
    EXPECT_EQ(warnings.lines,
              std::vector<std::string>{"data/levels/room/back.xml: more than 262144 elements, "
                                       "texts and other parts; the file is not read"});
}

} // namespace
