#include "EndToEndFixture.h"
#include "GameDriver.h"
#include "QuickPlayer.h"
#include "game/story/LevelNames.h"

#include "framework/core/Strings.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/base/CZoomDialog.h"
#include "game/boards/base/FlyingItemRecord.h"
#include "game/boards/base/PanelMessage.h"
#include "game/boards/location/CXoBoard.h"
#include "game/boards/minigames/CLaserLockBoard.h"
#include "game/boards/minigames/CPuzzleBoard.h"
#include "game/boards/minigames/CShootingBoard.h"
#include "game/boards/minigames/CSortOfGoafBoard.h"
#include "game/boards/minigames/PhotoPuzzle.h"
#include "game/boards/minigames/PuzzlePiece.h"
#include "game/dialogs/CCpcDialog.h"
#include "game/dialogs/CInGameDialog.h"
#include "game/dialogs/NotepadButton.h"
#include "game/services/CDialog.h"
#include "game/services/GameTextFormat.h"
#include "game/services/MissMark.h"
#include "game/services/ReadingTime.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/ProfileManager.h"
#include "game/story/UserProfile.h"
#include "platform/system/TextEncoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{

using VornTest::GameDriver;
using VornTest::QuickPlayer;
using Point = QuickPlayer::Point;
using namespace Vorn::LevelNames;

constexpr const char* kFlat = Vorn::CGameApp::kFlatLevel;
constexpr const char* kLaserLockGame =
    "data/levels/level_18_laser_barrier_game/level_18_laser_barrier_game.xml";
constexpr const char* kClickPhotoPuzzle =
    "data/levels/level_8_photo_puzzle/level_8_photo_puzzle.xml";
constexpr const char* kShootingGame =
    "data/levels/level_12_shoot_to_glasses/level_12_shoot_to_glasses.xml";
constexpr const char* kSortStonesGame =
    "data/levels/level_21_sort_of_goaf/level_21_sort_of_goaf.xml";
constexpr const char* kFarmYard = "data/levels/level_6_farm_yard/level_6_farm_yard.xml";
// The hint button's place in the bottom-right corner.
constexpr Point kHintPlace{950, 745};
// The book in the bottom-left corner.
constexpr Point kBook{50, 760};

class ClickRulesTest : public VornTest::EndToEndTest
{
public:
    void StartGame()
    {
        driver.Start();
        ASSERT_TRUE(driver.WaitForLoading());
        driver.Update();
    }
    Vorn::UserProfile& Player() { return *driver.App().GetProfileManager()->GetActiveProfile(); }
    // A new player with the item in the bar (by its name and label) arrives at the level.
    void ArriveHolding(const char* level, const char* name, int label)
    {
        player.Reset();
        auto item = std::make_unique<Vorn::InventoryItemRecord>(label);
        item->name = name;
        item->text = driver.App().GetText(label);
        Player().AddItem(std::move(item), false);
        ASSERT_TRUE(player.Arrive(level));
    }
    // The flat without its start help, the drawer open (the key lies in it).
    bool ArriveAtTheFlat()
    {
        player.Reset();
        Player().SetFlag("start_help", "done");
        if (!player.Arrive(kFlat))
            return false;
        Point drawer;
        if (!Centre("drawer", drawer))
            return false;
        player.ClickAndSettle(drawer);
        return Visible("key");
    }
    bool Centre(const std::string& object, Point& at) const
    {
        const VornTest::GameProbe::BoardObject* found = driver.Probe().FindObject(object);
        if (!found || !found->visible)
            return false;
        at = {found->HitX(), found->HitY()};
        return true;
    }
    // The middle of the enabled zone of that name on the board; (-1, -1) when there is none.
    Point ZoneCentre(const std::string& name) const
    {
        Point at{-1, -1};
        for (const VornTest::GameProbe::Zone& shown : driver.Probe().Zones())
            if (shown.name == name && shown.enabled)
                at = {shown.x + shown.width / 2, shown.y + shown.height / 2};
        return at;
    }
    bool Visible(const std::string& object) const
    {
        const VornTest::GameProbe::BoardObject* found = driver.Probe().FindObject(object);
        return found && found->visible;
    }
    // -1 without it, else whether it stands open.
    int OpenOf(const std::string& object)
    {
        for (const Vorn::CDrawableObject* shown : driver.App().GetBoard()->Objects())
            if (shown->GetName() == object)
                return shown->IsOpened() ? 1 : 0;
        return -1;
    }
    bool Clicked(const std::string& target) const
    {
        for (const auto& line : driver.Probe().Location().findList)
            for (const auto& [name, clicked] : line.targets)
                if (name == target)
                    return clicked;
        return false;
    }
    bool Flying() { return driver.App().GetBoard()->Flying(); }
    // A click made in one instant, and updates after it.
    void ClickNow(Point at, int updates = 1)
    {
        for (const QuickPlayer::Event& event : QuickPlayer::Click(at))
            driver.SendPointer(event.kind, at.x, at.y);
        for (int i = 0; i < updates; ++i)
            driver.UpdateWithoutDrawing();
    }
    void Wait(int updates)
    {
        for (int i = 0; i < updates; ++i)
            driver.UpdateWithoutDrawing();
    }
    const Vorn::MissMark& BoardMark() { return driver.App().GetBoard()->GetMissMark(); }
    static bool MarkAt(const Vorn::MissMark& mark, Point at)
    {
        return mark.CrossShowing() && mark.X() == at.x && mark.Y() == at.y;
    }
    // The mini-game from a new player, its rules read and closed.
    bool OpenMiniGame(const std::string& level)
    {
        player.Reset();
        Point ok;
        return player.Arrive(level) &&
               player.UpdateUntil(
                   [&] { return driver.App().FindDialog(Vorn::CDialog::kHelpDialog); }) &&
               player.Settle() &&
               player.ButtonCentre(Vorn::CDialog::kHelpDialog, Vorn::CZoomDialog::kOkButtonId,
                                   ok) &&
               (player.ClickAndSettle(ok), !driver.App().FindDialog(Vorn::CDialog::kHelpDialog));
    }
    // The events go into SDL's queue for the game's window together, then the real main loop
    // runs that many updates.
    void ThroughTheWindow(const std::vector<QuickPlayer::Event>& events, int updates = 3)
    {
        for (const QuickPlayer::Event& event : events)
            driver.PushSdlPointer(event.kind, event.at.x, event.at.y);
        for (int i = 0; i < updates; ++i)
            driver.RunMainLoopUntilUpdate();
    }
    // The close-up the named zone opens on the level (null when none opens); before it, a right
    // click on the zone with nothing held is turned down with the red cross and opens nothing.
    const Vorn::CInGameDialog* OpenCloseUp(const std::string& level, const std::string& name)
    {
        if (!player.Arrive(level))
            return nullptr;
        const Point zone = ZoneCentre(name);
        ThroughTheWindow(RightClick(zone), 5);
        EXPECT_TRUE(MarkAt(driver.App().GetBoard()->GetMissMark(), zone))
            << "no red cross on the location";
        if (driver.App().FindDialog(Vorn::CDialog::kIncreaseDialog))
            return nullptr;
        player.ClickAndSettle(zone);
        const auto* closeUp = dynamic_cast<const Vorn::CInGameDialog*>(
            driver.App().FindDialog(Vorn::CDialog::kIncreaseDialog));
        return closeUp && closeUp->IsOpen() ? closeUp : nullptr;
    }
    // A point of the board's picture above the bar where nothing lies: no zone, no object, outside
    // the rectangle given; (-1, -1) when there is none.
    Point BarePoint(const Vorn::Rect& outside = {})
    {
        const auto* board = dynamic_cast<const Vorn::CXoBoard*>(driver.App().GetBoard());
        for (int y = 40; board && y < 600; y += 20)
            for (int x = 20; x < 1004; x += 20)
            {
                bool onZone = false;
                for (const VornTest::GameProbe::Zone& zone : driver.Probe().Zones())
                    onZone = onZone ||
                             Vorn::Rect(zone.x - 4, zone.y - 4, zone.width + 8, zone.height + 8)
                                 .Contains(x, y);
                const Vorn::CDrawableObject* object =
                    board->FindObjectAt(static_cast<float>(x), static_cast<float>(y), true);
                // The location's picture behind everything is the bare background.
                if (!onZone && !outside.Contains(x, y) &&
                    (!object || object->GetFrameWidth() >= 1024))
                    return {x, y};
            }
        return {-1, -1};
    }
    // The item of that name from the bar in the hand.
    void HoldNew(const char* name)
    {
        auto item = std::make_unique<Vorn::InventoryItemRecord>(3000);
        item->name = name;
        item->imagePath = std::string("images/interface/icons/") + name;
        Player().AddItem(std::move(item), false);
        driver.App().GetBoard()->HoldItem(Player().Items().back().get());
    }
    static std::vector<QuickPlayer::Event> RightClick(Point at)
    {
        return {{GameDriver::Pointer::Move, at},
                {GameDriver::Pointer::RightDown, at},
                {GameDriver::Pointer::RightUp, at}};
    }

    QuickPlayer player{driver};
};

// While a thing found on the flat flies to its line of the list (0.15 to 0.95 s after the
// find), a click on what its landing changes is turned down with the red cross and changes
// nothing: the drawer the key lay in, and, while the list's last find flies (its landing brings
// the reward), the TV too. A click on the next thing to find counts: a quick chain of finds.
TEST_F(ClickRulesTest, WhileAFindFliesAClickOnWhatItsLandingChangesIsTurnedDown)
{
    StartGame();
    const auto turnedDown = [&](const char* thing)
    {
        Point at;
        ASSERT_TRUE(Centre(thing, at));
        ASSERT_TRUE(Flying()) << "the find landed before the click";
        const int open = OpenOf(thing);
        ClickNow(at);
        EXPECT_EQ(OpenOf(thing), open) << thing << " opened or shut under a flight";
        EXPECT_TRUE(BoardMark().CrossShowing() && BoardMark().X() == at.x &&
                    BoardMark().Y() == at.y)
            << "no red cross on " << thing;
    };
    for (const int after : {15, 50, 95})
    {
        SCOPED_TRACE(std::to_string(after * 10) + " ms after the find");
        ASSERT_TRUE(ArriveAtTheFlat());
        Point key, ring;
        ASSERT_TRUE(Centre("key", key) && Centre("ring", ring));
        ClickNow(key, after);
        ASSERT_TRUE(Clicked("key"));
        turnedDown("drawer");
        ClickNow(ring);
        EXPECT_TRUE(Clicked("ring")) << "the second find of a quick chain was lost";

        ASSERT_TRUE(ArriveAtTheFlat());
        for (const char* thing : {"key", "sock_left", "sock_right", "ring"})
        {
            Point at;
            ASSERT_TRUE(Centre(thing, at)) << thing;
            player.ClickAndSettle(at);
        }
        Point cup;
        ASSERT_TRUE(Centre("cup", cup));
        ClickNow(cup, after);
        turnedDown("telek");
    }
}

// The same through the desktop's path: the events of the clicks go into SDL's queue for the
// game's window and the real main loop takes them (the window system, the event translator,
// the deferred queue, the pacer's updates and draws).
TEST_F(ClickRulesTest, ClicksFromTheWindowDuringAFlightKeepToTheRule)
{
    StartGame();
    ASSERT_TRUE(ArriveAtTheFlat());
    Point key, drawer, ring;
    ASSERT_TRUE(Centre("key", key) && Centre("drawer", drawer) && Centre("ring", ring));
    const auto clickThroughTheWindow = [&](Point at, int updates)
    {
        for (const QuickPlayer::Event& event : QuickPlayer::Click(at))
            driver.PushSdlPointer(event.kind, at.x, at.y);
        for (int i = 0; i < updates; ++i)
            driver.RunMainLoopUntilUpdate();
    };
    clickThroughTheWindow(key, 30);
    ASSERT_TRUE(Clicked("key")) << "the click through the window was lost";
    ASSERT_TRUE(Flying());
    clickThroughTheWindow(drawer, 2);
    EXPECT_EQ(OpenOf("drawer"), 1) << "the drawer shut under the key's flight";
    EXPECT_TRUE(BoardMark().CrossShowing() && BoardMark().X() == drawer.x &&
                BoardMark().Y() == drawer.y);
    clickThroughTheWindow(ring, 2);
    EXPECT_TRUE(Clicked("ring")) << "the second find of a quick chain was lost";
}

// The notes opened over a flight (here by the story, as a click on the book is turned down
// meanwhile) do not hold it: the last find of the list lands and its line is struck while the
// notes show; the reward comes once they close.
TEST_F(ClickRulesTest, AFlightGoesOnUnderTheNotesThatOpenOverIt)
{
    StartGame();
    ASSERT_TRUE(ArriveAtTheFlat());
    Player().SetFlag(Vorn::NotepadButton::kHaveNotepadFlag, "yes");
    driver.App().GetNotepadButton()->AddNote("", 6000);
    for (const char* thing : {"key", "sock_left", "sock_right", "ring"})
    {
        Point at;
        ASSERT_TRUE(Centre(thing, at)) << thing;
        player.ClickAndSettle(at);
        ASSERT_TRUE(Clicked(thing)) << thing;
    }
    Point cup;
    ASSERT_TRUE(Centre("cup", cup));
    ClickNow(cup, 90);
    ASSERT_TRUE(Flying());
    // A click on the book meanwhile is turned down.
    ClickNow(kBook, 20);
    EXPECT_FALSE(driver.App().FindDialog(Vorn::CDialog::kCpcDialog)) << "the notes opened";
    EXPECT_TRUE(BoardMark().CrossShowing() && BoardMark().X() == kBook.x);
    Vorn::CCpcDialog::Open(*driver.App().GetBoard());
    ASSERT_TRUE(driver.App().FindDialog(Vorn::CDialog::kCpcDialog));
    ASSERT_TRUE(driver.UpdateUntil(
        [&]
        {
            const auto list = driver.Probe().Location().findList;
            return !Flying() && !list.empty() && list.back().done;
        },
        1000))
        << "the flight stood still under the notes";
    EXPECT_TRUE(driver.App().FindDialog(Vorn::CDialog::kCpcDialog)) << "the notes closed";
    // The list's reward, the detector, comes with a message.
    EXPECT_FALSE(driver.App().FindDialog(Vorn::CDialog::kHelpDialog))
        << "the reward opened over the notes";
    driver.App().FindDialog(Vorn::CDialog::kCpcDialog)->MouseDown(5, 5, 1);
    EXPECT_TRUE(driver.UpdateUntil(
        [&] { return driver.App().FindDialog(Vorn::CDialog::kHelpDialog) != nullptr; }, 1000))
        << "no reward once the notes closed";
}

// A click on the book while a close-up is open is turned down with the red cross over the
// close-up (the notes do not open over it), where the player sees it: one mark, not one under
// the close-up.
TEST_F(ClickRulesTest, TheBookClickedUnderACloseUpIsTurnedDownOverIt)
{
    StartGame();
    player.Reset();
    Player().SetFlag(Vorn::NotepadButton::kHaveNotepadFlag, "yes");
    const Vorn::CInGameDialog* closeUp = OpenCloseUp(kStableOutside, "to_lawn_mower_tank");
    ASSERT_TRUE(closeUp);
    for (const QuickPlayer::Event& event : QuickPlayer::Click(kBook))
    {
        driver.SendPointer(event.kind, kBook.x, kBook.y);
        driver.UpdateWithoutDrawing();
    }
    Wait(30);
    EXPECT_FALSE(driver.App().FindDialog(Vorn::CDialog::kCpcDialog));
    EXPECT_FALSE(driver.App().GetNotepadButton()->ClickPending());
    const Vorn::MissMark& mark = closeUp->GetMissMark();
    EXPECT_TRUE(mark.CrossShowing() && mark.X() == kBook.x && mark.Y() == kBook.y)
        << "no red cross over the close-up";
    EXPECT_FALSE(BoardMark().Showing()) << "a mark under the close-up";
}

// The words said beside a refused click go when a box opens over them, as a close-up's own
// words go when it closes: the hint's answer where there is nothing to find, then a close-up,
// the notes or a message opened.
TEST_F(ClickRulesTest, AMissReasonGoesWhenABoxOpensOverIt)
{
    StartGame();
    const struct
    {
        const char* box;
        int id;
        Point click; // (-1, -1): opened by the story
    } boxes[] = {
        {"a close-up", Vorn::CDialog::kIncreaseDialog, {-1, 0}},
        {"the notes", Vorn::CDialog::kCpcDialog, kBook},
        {"a message", Vorn::CDialog::kHelpDialog, {-1, -1}},
    };
    for (const auto& box : boxes)
    {
        SCOPED_TRACE(box.box);
        player.Reset();
        Player().SetFlag("have_detector", "yes");
        Player().SetFlag(Vorn::NotepadButton::kHaveNotepadFlag, "yes");
        ASSERT_TRUE(player.Arrive(kStableOutside));
        ThroughTheWindow(QuickPlayer::Click(kHintPlace), 5);
        const std::wstring reason = driver.App().GetText(Vorn::CXoBoard::kNoHintText);
        ASSERT_EQ(BoardMark().Reason(), reason);
        Point at = box.click;
        if (at.x < 0 && at.y == 0)
            at = ZoneCentre("to_lawn_mower_tank");
        if (at.x >= 0)
            ThroughTheWindow(QuickPlayer::Click(at), 5);
        else
            driver.App().GetBoard()->ShowMessage(L"A message", nullptr);
        int updates = 10; // the clicks' own
        ASSERT_TRUE(player.UpdateUntil(
            [&]
            {
                ++updates;
                return driver.App().FindDialog(box.id) && !driver.Busy();
            }))
            << "the box does not open";
        // The words would still stand here, had they stayed.
        ASSERT_LT(updates * 0.01f, Vorn::ReadingTime::Of(reason));
        EXPECT_FALSE(BoardMark().Showing() && !BoardMark().Reason().empty())
            << "the reason stays under the box";
    }
}

// An item dropped on a place whose close-up has no use for it is turned down there with the red
// cross and its words, and opens nothing: the player stays on the location, the item back in the
// bar. One the close-up takes opens it and is used there; one it takes only later (the hand
// print before the apparatus has its lamp) also hears the close-up's refusal, what it lacks.
TEST_F(ClickRulesTest, AnItemDroppedWhereItsCloseUpHasNoUseForItOpensNothing)
{
    StartGame();
    struct Drop
    {
        const char* level;
        const char* zone;
        const char* item;
        bool taken;
        int refusal; // said on the panel (0: not looked at)
    };
    const Drop drops[] = {
        {kStableOutside, "to_lawn_mower_tank", "palmatogram", false, 0},
        {kStableOutside, "to_use_stairs", "palmatogram", false, 0},
        {kAttic, "telescope", "palmatogram", false, 0},
        {kAttic, "telescope", "telescope_lens", true, 0},
        {kAttic, "apparat", "palmatogram", false, 1204},
        {kAttic, "apparat", "bottle_of_perfume", false, 1204},
    };
    for (const Drop& drop : drops)
    {
        SCOPED_TRACE(std::string(drop.zone) + " with " + drop.item);
        player.Reset();
        auto item = std::make_unique<Vorn::InventoryItemRecord>(3000);
        item->name = drop.item;
        item->imagePath = std::string("images/interface/icons/") + drop.item;
        Player().AddItem(std::move(item), false);
        ASSERT_TRUE(player.Arrive(drop.level));
        const Point zone = ZoneCentre(drop.zone);
        driver.App().GetBoard()->HoldItem(Player().Items().back().get());
        ThroughTheWindow(QuickPlayer::Click(zone), 60);
        const Vorn::Dialog* closeUp = driver.App().FindDialog(Vorn::CDialog::kIncreaseDialog);
        EXPECT_FALSE(driver.App().GetBoard()->GetHeldItem());
        if (drop.taken)
        {
            EXPECT_TRUE(closeUp) << "the close-up does not open";
            EXPECT_FALSE(Player().HasItem(drop.item)) << "the item is not used";
            continue;
        }
        EXPECT_FALSE(closeUp) << "the close-up opens over the refusal";
        EXPECT_TRUE(MarkAt(BoardMark(), zone)) << "no red cross";
        EXPECT_EQ(BoardMark().Reason(), driver.App().GetText(Vorn::CXoBoard::kItemRefusedText));
        EXPECT_TRUE(Player().HasItem(drop.item));
        const Vorn::PanelMessage* panel = driver.App().GetBoard()->GetPanelMessage();
        if (drop.refusal)
        {
            EXPECT_EQ(panel ? Vorn::Platform::WideToUtf8(panel->text) : "",
                      Vorn::Platform::WideToUtf8(driver.App().GetText(drop.refusal)));
        }
    }
}

// The label of an item under the pointer lies above the bar, over that item, on the screen, and
// covers neither a sign on the location (the way to the farm yard on the house steps) nor the
// close button of the close-up over it (the laser box), whichever slot it belongs to.
TEST_F(ClickRulesTest, AnItemsLabelCoversNoSignNorButtonShown)
{
    StartGame();
    struct Place
    {
        const char* level;
        const char* closeUpZone; // "" for the location itself
    };
    for (const Place& place :
         {Place{kHouseSteps, ""}, Place{kSecretShedWithLaserBarrier, "to_laser_barrier"}})
    {
        SCOPED_TRACE(place.level);
        player.Reset();
        for (const char* name :
             {"silver_mirror", "copper_mirror", "steel_mirror", "scrap", "matches", "canister"})
        {
            auto item = std::make_unique<Vorn::InventoryItemRecord>(3000);
            item->name = name;
            item->text = L"the " + Vorn::WidenString(name) + L" to read";
            item->imagePath = std::string("images/interface/icons/") + name;
            Player().AddItem(std::move(item), false);
        }
        std::vector<Vorn::Rect> shown;
        if (*place.closeUpZone)
        {
            ASSERT_TRUE(OpenCloseUp(place.level, place.closeUpZone));
            const Vorn::ButtonWidget* close =
                driver.Probe().FindButton(Vorn::CDialog::kIncreaseDialog, 1);
            ASSERT_TRUE(close);
            shown.emplace_back(close->x, close->y, close->width, close->height);
        }
        else
        {
            ASSERT_TRUE(player.Arrive(place.level));
            for (const VornTest::GameProbe::BoardObject& object : driver.Probe().BoardObjects())
                if (object.visible && object.width < 1024)
                    shown.emplace_back(object.x, object.y, object.width, object.height);
        }
        // The bar rises under a pointer at the screen's bottom.
        driver.MoveMouse(300, 767);
        for (int i = 0; i < 150; ++i)
            driver.Update();
        const auto* board = dynamic_cast<const Vorn::CXoBoard*>(driver.App().GetBoard());
        ASSERT_TRUE(board);
        for (const VornTest::GameProbe::InventorySlot& slot : driver.Probe().InventorySlots())
        {
            if (!slot.shown)
                continue;
            SCOPED_TRACE(slot.name);
            // Off the items onto the bar's rim, the last label goes; then onto the item.
            driver.MoveMouse(slot.x + 43, slot.y - 10);
            ASSERT_TRUE(driver.UpdateUntil([&] { return board->ShownItemLabel().width == 0; }, 30));
            driver.MoveMouse(slot.x + 43, slot.y + 43);
            ASSERT_TRUE(driver.UpdateUntil([&] { return board->ShownItemLabel().width > 0; }, 300));
            const Vorn::Rect label = board->ShownItemLabel();
            EXPECT_TRUE(label.Intersection(Vorn::Rect(0, 0, 1024, 768)) == label) << "off screen";
            EXPECT_LE(label.y + label.height, slot.y) << "over the item";
            // Above its own item, not beside it over another.
            const int middle = label.x + label.width / 2;
            EXPECT_TRUE(middle >= slot.x && middle < slot.x + 86)
                << "its middle at " << middle << " is off its item at " << slot.x;
            for (const Vorn::Rect& thing : shown)
            {
                const Vorn::Rect both = label.Intersection(thing);
                EXPECT_FALSE(both.width > 0 && both.height > 0)
                    << "covers " << thing.x << "," << thing.y << " " << thing.width << "x"
                    << thing.height;
            }
        }
    }
}

// A click on the notes' book while the found-item box shows closes the box as its OK does, as a
// click anywhere else: the item is kept and its story goes on (the stairs lead into the stable),
// and the notes do not open over it.
TEST_F(ClickRulesTest, TheBookClickedOverAFoundItemBoxClosesItAsItsOkDoes)
{
    StartGame();
    for (const Point at : {kBook, Point{700, 100}})
    {
        SCOPED_TRACE(at.x);
        player.Reset();
        Player().SetFlag(Vorn::NotepadButton::kHaveNotepadFlag, "yes");
        ASSERT_TRUE(player.Arrive("data/levels/level_8_stall/level_8_stall.xml"));
        auto flight = std::make_unique<Vorn::FlyingItemRecord>();
        flight->item = std::make_unique<Vorn::InventoryItemRecord>(3000);
        flight->item->name = "stairs";
        flight->item->imagePath = "images/interface/icons/stairs";
        flight->x = flight->targetX = 500;
        flight->y = flight->targetY = 400;
        flight->dialogFirst = true;
        flight->dialogText = L"The stairs";
        driver.App().GetBoard()->SetFlyingItem(std::move(flight));
        ASSERT_TRUE(player.UpdateUntil(
            [&] { return driver.App().FindDialog(Vorn::CDialog::kFoundItemDialog); }));
        Wait(60); // its opening
        ThroughTheWindow(QuickPlayer::Click(at), 5);
        EXPECT_FALSE(driver.App().FindDialog(Vorn::CDialog::kCpcDialog));
        EXPECT_TRUE(
            player.UpdateUntil([&] { return driver.Probe().LevelPath() == kStableInside; }));
        EXPECT_TRUE(Player().HasItem("stairs"));
    }
}

// A right click puts back what is held; with nothing held it is turned down with the red cross
// and moves nothing: on the laser lock, on a parked mirror and on one placed in the grid.
TEST_F(ClickRulesTest, ARightClickPutsBackTheHeldMirrorOrIsTurnedDown)
{
    StartGame();
    ASSERT_TRUE(OpenMiniGame(kLaserLockGame));
    const auto* board = dynamic_cast<const Vorn::CLaserLockBoard*>(driver.App().GetBoard());
    ASSERT_TRUE(board && !board->Mirrors().empty());
    const Vorn::CDrawableObject& mirror = *board->Mirrors().front();
    const auto where = [&]
    {
        return Point{static_cast<int>(std::lround(mirror.GetPosition().x)),
                     static_cast<int>(std::lround(mirror.GetPosition().y))};
    };
    const auto freeCell =
        std::find_if(board->Cells().begin(), board->Cells().end(),
                     [&](const Vorn::LaserCell& cell)
                     { return cell.column >= 0 && Vorn::CLaserLockBoard::IsPlace(cell); });
    ASSERT_NE(freeCell, board->Cells().end());
    const Point cell{static_cast<int>(freeCell->x), static_cast<int>(freeCell->y)};
    for (const bool placed : {false, true})
    {
        SCOPED_TRACE(placed ? "a placed mirror" : "a parked mirror");
        if (placed)
        {
            ThroughTheWindow(QuickPlayer::Click(where()));
            ThroughTheWindow(QuickPlayer::Click(cell));
            ASSERT_TRUE(where() == cell && !board->HeldMirror());
        }
        const Point at = where();
        ThroughTheWindow(RightClick(at));
        EXPECT_TRUE(MarkAt(BoardMark(), at)) << "no red cross";
        EXPECT_TRUE(where() == at) << "the mirror moved";
        EXPECT_FALSE(board->HeldMirror());
    }
    // Held and carried off, the right click puts it back into its cell.
    ThroughTheWindow(QuickPlayer::Click(cell));
    ASSERT_EQ(board->HeldMirror(), &mirror);
    const Point away{500, 300};
    ThroughTheWindow({{GameDriver::Pointer::Move, away}});
    ThroughTheWindow(RightClick(away));
    EXPECT_FALSE(board->HeldMirror()) << "the mirror stays on the pointer";
    EXPECT_TRUE(where() == cell);
}

// Stones dragged as a player drags them (pressed, carried, released) stay on their own outlines
// one after another. A stone put down anywhere else goes back to its place in the heap, with
// the red cross and the words saying why: another stone's outline, its own outline not dealt
// yet, or no outline at all.
TEST_F(ClickRulesTest, DraggedStonesStayOnTheirOutlinesAndOthersGoBackSayingWhy)
{
    StartGame();
    ASSERT_TRUE(OpenMiniGame(kSortStonesGame));
    const auto* board = dynamic_cast<const Vorn::CSortOfGoafBoard*>(driver.App().GetBoard());
    ASSERT_TRUE(board);
    const auto at = [&](const std::string& name)
    {
        const VornTest::GameProbe::BoardObject* object = driver.Probe().FindObject(name);
        return object ? Point{object->HitX(), object->HitY()} : Point{-1, -1};
    };
    const auto drag = [&](Point from, Point to)
    {
        ThroughTheWindow(
            {{GameDriver::Pointer::Move, from}, {GameDriver::Pointer::LeftDown, from}});
        ThroughTheWindow({{GameDriver::Pointer::Move, {(from.x + to.x) / 2, (from.y + to.y) / 2}}});
        ThroughTheWindow({{GameDriver::Pointer::Move, to}, {GameDriver::Pointer::LeftUp, to}});
    };
    const auto onPanel = [&](const std::string& outline)
    {
        const std::vector<std::string>& panel = board->PanelContours();
        return std::find(panel.begin(), panel.end(), outline) != panel.end();
    };
    for (const char* stone : {"stone_1", "stone_2"})
    {
        SCOPED_TRACE(stone);
        drag(at(stone), at(std::string(stone) + "_contour"));
        EXPECT_FALSE(board->HeldStone()) << "the stone stays on the pointer";
        EXPECT_FALSE(onPanel(std::string(stone) + "_contour")) << "the stone is not sorted";
    }
    struct Refusal
    {
        const char* stone;
        const char* onto; // an outline, or null for a point on no outline
        int text;
    };
    const Refusal refusals[] = {
        {"stone_3", "stone_4_contour", Vorn::CSortOfGoafBoard::kOtherOutlineText},
        {"stone_5", "stone_3_contour", Vorn::CSortOfGoafBoard::kNotDealtText},
        {"stone_4", nullptr, Vorn::CSortOfGoafBoard::kOffOutlineText},
    };
    for (const Refusal& refusal : refusals)
    {
        SCOPED_TRACE(refusal.stone);
        const Point heap = at(refusal.stone);
        const Point to = refusal.onto ? at(refusal.onto) : Point{500, 330};
        drag(heap, to);
        EXPECT_FALSE(board->HeldStone());
        const Point back = at(refusal.stone);
        EXPECT_TRUE(back.x == heap.x && back.y == heap.y) << "the stone is not back in the heap";
        EXPECT_TRUE(MarkAt(BoardMark(), to)) << "no red cross";
        EXPECT_EQ(BoardMark().Reason(), driver.App().GetText(refusal.text));
    }
    EXPECT_EQ(board->PanelContours(),
              (std::vector<std::string>{"stone_3_contour", "stone_4_contour"}));
}

// The silver mirror taken from the bar over the laser box never stays on the pointer: a right
// click puts it back, and a left click off the box's frames, in the close-up or beside it, is
// turned down with the red cross and puts it back too. A right click with nothing held is
// turned down with the red cross, over the close-up and on the location.
TEST_F(ClickRulesTest, InACloseUpARightClickPutsTheHeldItemBack)
{
    StartGame();
    player.Reset();
    auto mirror = std::make_unique<Vorn::InventoryItemRecord>(3334);
    mirror->name = "silver_mirror";
    mirror->imagePath = "images/interface/icons/silver_mirror";
    Player().AddItem(std::move(mirror), false);
    const Vorn::CInGameDialog* closeUp =
        OpenCloseUp(kSecretShedWithLaserBarrier, "to_laser_barrier");
    ASSERT_TRUE(closeUp);
    Vorn::CBaseBoard& board = *driver.App().GetBoard();
    const VornTest::GameProbe::CloseUpView view =
        driver.Probe().CloseUp(Vorn::CDialog::kIncreaseDialog);
    // Inside the form, on none of the box's frames.
    const Point inside{view.x + view.width / 2, view.y + view.height / 2};
    // Beside the close-up, on the location under it: its cross is drawn over the close-up.
    const Point beside{view.x > 40 ? view.x - 20 : view.x + view.width + 20, view.y + 20};
    struct Put
    {
        const char* what;
        std::vector<QuickPlayer::Event> events;
        Point at;
        bool crossed;
    };
    for (const Put& put :
         {Put{"a right click", RightClick(inside), inside, false},
          Put{"a left click off the frames", QuickPlayer::Click(inside), inside, true},
          Put{"a left click beside the close-up", QuickPlayer::Click(beside), beside, true}})
    {
        SCOPED_TRACE(put.what);
        board.HoldItem(Player().Items().back().get());
        ThroughTheWindow(put.events, 5);
        EXPECT_FALSE(board.GetHeldItem()) << "the mirror stays on the pointer";
        EXPECT_TRUE(Player().HasItem("silver_mirror"));
        EXPECT_EQ(MarkAt(closeUp->GetMissMark(), put.at), put.crossed);
    }
    const Point corner{view.x + 20, view.y + 20};
    ThroughTheWindow(RightClick(corner), 5);
    EXPECT_TRUE(MarkAt(closeUp->GetMissMark(), corner)) << "no red cross";
}

// The photo puzzle through the window: a piece taken off its centre lies where the pointer
// carries it, also for a tap with no move before it, and counts on its place;
// one put down off its place where it would cover the rules button or leave the screen goes
// back to where it was taken; a right click after a refused drop still answers.
TEST_F(ClickRulesTest, APhotoPieceLiesWhereThePointerCarriesItAndNeverOverTheButtons)
{
    StartGame();
    ASSERT_TRUE(OpenMiniGame(kClickPhotoPuzzle));
    auto* board = dynamic_cast<Vorn::CPuzzleBoard*>(driver.App().GetBoard());
    ASSERT_TRUE(board);
    const Vorn::PhotoPuzzle& puzzle = board->Puzzle();
    // The topmost loose piece and a point on it a quarter in from its top-left corner.
    const auto takeTopmost = [&](Point& grab) -> const Vorn::PuzzlePiece*
    {
        for (auto it = puzzle.Pieces().rbegin(); it != puzzle.Pieces().rend(); ++it)
        {
            const Vorn::PuzzlePiece& piece = **it;
            const Vorn::Rect box = piece.Box();
            grab = {box.x + box.width / 4, box.y + box.height / 4};
            if (!piece.placed &&
                piece.HitTest(static_cast<float>(grab.x), static_cast<float>(grab.y)))
            {
                ThroughTheWindow(QuickPlayer::Click(grab));
                return puzzle.Held() == &piece ? &piece : nullptr;
            }
        }
        return nullptr;
    };
    // Where the pointer puts the piece taken at grab with its top-left corner at (x, y).
    const auto pointerFor = [](const Vorn::PuzzlePiece& piece, Point grab, int x, int y) {
        return Point{x + grab.x - static_cast<int>(piece.x),
                     y + grab.y - static_cast<int>(piece.y)};
    };

    for (const bool tap : {false, true})
    {
        SCOPED_TRACE(tap ? "a tap there with no move before it" : "moved there, then clicked");
        Point grab;
        const Vorn::PuzzlePiece* piece = takeTopmost(grab);
        ASSERT_TRUE(piece);
        const Point place = pointerFor(*piece, grab, static_cast<int>(piece->rightX),
                                       static_cast<int>(piece->rightY));
        if (tap)
            ThroughTheWindow(
                {{GameDriver::Pointer::LeftDown, place}, {GameDriver::Pointer::LeftUp, place}});
        else
            ThroughTheWindow({{GameDriver::Pointer::Move, {(grab.x + place.x) / 2, place.y}},
                              {GameDriver::Pointer::Move, place},
                              {GameDriver::Pointer::LeftDown, place},
                              {GameDriver::Pointer::LeftUp, place}});
        EXPECT_TRUE(piece->placed) << "a piece put down on its place was refused";
        EXPECT_FALSE(puzzle.Held());
    }

    const Vorn::ButtonWidget& hint = *board->Frame().HintButton();
    // The pointer just left of the rules button or of the screen's right edge: the piece,
    // taken a quarter in from its left, would lie over them.
    struct Off
    {
        const char* what;
        Point at;
    };
    for (const Off off : {Off{"over the rules button", {hint.x - 4, hint.y + 4}},
                          Off{"off the screen's right edge", {1020, 300}}})
    {
        SCOPED_TRACE(off.what);
        Point grab;
        const Vorn::PuzzlePiece* piece = takeTopmost(grab);
        ASSERT_TRUE(piece);
        const Vorn::Rect from{static_cast<int>(piece->x), static_cast<int>(piece->y), 0, 0};
        const Point at = off.at;
        ASSERT_EQ(driver.App().GetWidgetManager()->GetWidgetAt(at.x, at.y), board)
            << "the click must reach the board";
        ThroughTheWindow(QuickPlayer::Click(at));
        EXPECT_FALSE(puzzle.Held());
        EXPECT_TRUE(MarkAt(BoardMark(), at)) << "no red cross for the refused drop";
        EXPECT_EQ(static_cast<int>(piece->x), from.x) << "the piece lies where it was put down";
        EXPECT_EQ(static_cast<int>(piece->y), from.y);
    }

    // A refused drop, then a right click elsewhere on nothing: the red cross moves there.
    Point grab;
    ASSERT_TRUE(takeTopmost(grab));
    const Point away{grab.x + 3, grab.y + 3};
    ThroughTheWindow(QuickPlayer::Click(away));
    ASSERT_TRUE(MarkAt(BoardMark(), away));
    const auto onAPiece = [&](Point at)
    {
        return std::any_of(
            puzzle.Pieces().begin(), puzzle.Pieces().end(),
            [&](const auto& piece)
            { return piece->HitTest(static_cast<float>(at.x), static_cast<float>(at.y)); });
    };
    Point empty{8, 8};
    while (onAPiece(empty) && empty.y < 700)
        empty.y += 16;
    ASSERT_FALSE(onAPiece(empty));
    ThroughTheWindow(RightClick(empty));
    EXPECT_TRUE(MarkAt(BoardMark(), empty)) << "the right click got no answer";
}

// A place turned down while the item it needs lies in the bar names that item, not where it is
// found: an item zone, the skunk, and the close-ups of the telescope and the back door.
TEST_F(ClickRulesTest, ARefusalWhileTheItemItNeedsIsInTheBarNamesTheItem)
{
    StartGame();
    const struct
    {
        const char* level;
        const char* zone;
        const char* item;
        int label;
    } cases[] = {
        {kStableOutside, "to_use_stairs", "stairs", 3012},
        {kDustHole, "to_use_aromatizator", "aromatizator", 1113},
        {kAttic, "telescope", "telescope_lens", 3208},
        {kHoldingAlley, "to_back_entrance", "back_entrance_key", 3425},
    };
    Vorn::CGameApp& app = driver.App();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.level) + " " + c.zone);
        ASSERT_NO_FATAL_FAILURE(ArriveHolding(c.level, c.item, c.label));
        const Point zone = ZoneCentre(c.zone);
        ASSERT_GE(zone.x, 0) << "no such zone on";
        player.ClickAndSettle(zone);
        if (app.FindDialog(Vorn::CDialog::kIncreaseDialog))
        {
            const VornTest::GameProbe::CloseUpView view =
                driver.Probe().CloseUp(Vorn::CDialog::kIncreaseDialog);
            player.ClickAndSettle({view.x + view.width / 2, view.y + view.height / 2});
        }
        const Vorn::PanelMessage* panel = app.GetBoard()->GetPanelMessage();
        ASSERT_TRUE(panel) << "nothing said";
        EXPECT_EQ(Vorn::Platform::WideToUtf8(panel->text),
                  Vorn::Platform::WideToUtf8(Vorn::FormatTextWithString(
                      app.GetText(Vorn::CBaseBoard::kItemInBarFitsText), app.GetText(c.label))));
    }
}

// A thing that does not take the item in the bar never says the bar holds what it needs (the
// item used there does nothing): a shut place opened by an item used elsewhere gives its locked
// text, and a find-list thing behind the skunk the skunk's text.
TEST_F(ClickRulesTest, AThingThatDoesNotTakeTheItemInTheBarNeverSaysTheBarHoldsIt)
{
    StartGame();
    const struct
    {
        const char* level;
        const char* zone;   // or empty for the object
        const char* object; // a find-list thing
        const char* item;
        int label, text;
    } cases[] = {
        {kStableOutside, "window_to_attic", "", "stairs", 3012, 3003},
        {kGarageOutside, "lamp_shelf_shut", "", "cutting_pliers", 3017, 3237},
        {kSecretShedInside, "to_underground", "", "thin_whisky_bottle", 3329, 3605},
        {kLaboratory, "to_combain_empty", "", "feed", 3817, 3891},
        {"data/levels/level_22_room_with_converter/level_22_room_with_converter.xml",
         "converter_shut", "", "ventilation_part", 3810, 3851},
        {kDustHole, "", "wheel_1", "aromatizator", 1113, 400},
    };
    Vorn::CGameApp& app = driver.App();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.level) + " " + c.zone + c.object);
        ASSERT_NO_FATAL_FAILURE(ArriveHolding(c.level, c.item, c.label));
        Point at = ZoneCentre(c.zone);
        if (!*c.zone)
        {
            ASSERT_TRUE(Centre(c.object, at)) << "no such object on";
        }
        ASSERT_GE(at.x, 0) << "no such zone on";
        player.ClickAndSettle(at);
        const Vorn::PanelMessage* panel = app.GetBoard()->GetPanelMessage();
        ASSERT_TRUE(panel) << "nothing said";
        EXPECT_EQ(Vorn::Platform::WideToUtf8(panel->text),
                  Vorn::Platform::WideToUtf8(app.GetText(c.text)));
    }
}

// A held item turned down where the thing takes another item lying in the bar gets one answer,
// beside its red cross: the item does nothing here, and the bar holds what the thing needs. On
// a locked zone, on a zone that takes an item, and in an open close-up.
TEST_F(ClickRulesTest, AWrongItemWhileTheBarHoldsTheRightOneGetsOneAnswer)
{
    StartGame();
    const struct
    {
        const char* level;
        const char* zone;
        bool inCloseUp; // used in the close-up the zone opens
        const char* needed;
        int label;
        const char* held;
    } cases[] = {
        {kBarToilet, "texas_dressup", false, "car_mirror", 3304, "silver_mirror"},
        {kStableOutside, "to_use_stairs", false, "stairs", 3012, "palmatogram"},
        {kAttic, "telescope", true, "telescope_lens", 3208, "palmatogram"},
    };
    Vorn::CGameApp& app = driver.App();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.zone) + " with " + c.held);
        ASSERT_NO_FATAL_FAILURE(ArriveHolding(c.level, c.needed, c.label));
        Point at = ZoneCentre(c.zone);
        ASSERT_GE(at.x, 0) << "no such zone";
        if (c.inCloseUp)
        {
            player.ClickAndSettle(at);
            ASSERT_TRUE(app.FindDialog(Vorn::CDialog::kIncreaseDialog));
            const VornTest::GameProbe::CloseUpView view =
                driver.Probe().CloseUp(Vorn::CDialog::kIncreaseDialog);
            at = {view.x + view.width / 2, view.y + view.height / 2};
        }
        HoldNew(c.held);
        ThroughTheWindow(QuickPlayer::Click(at), 10);
        EXPECT_TRUE(Player().HasItem(c.held));
        std::vector<std::string> said;
        for (const VornTest::GameProbe::ShownText& shown : driver.Probe().ShownTexts())
            if (shown.message && !shown.text.empty())
                said.push_back(shown.source + ": " + Vorn::Platform::WideToUtf8(shown.text));
        const std::wstring answer =
            app.GetText(Vorn::CXoBoard::kItemRefusedText) + L" " +
            Vorn::FormatTextWithString(app.GetText(Vorn::CBaseBoard::kItemInBarFitsText),
                                       app.GetText(c.label));
        ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
        EXPECT_EQ(said.front().substr(said.front().find(": ") + 2),
                  Vorn::Platform::WideToUtf8(answer));
        EXPECT_NE(said.front().find("miss mark"), std::string::npos) << "said off the red cross";
    }
}

// A left click that takes nothing is turned down with the red cross where it was made, as a
// right click there is: on the bare background of a location, beside an open close-up (its
// cross drawn over the close-up), on the notes' book before the notepad is found and on the
// hint button's place where there is nothing to find (which says why).
TEST_F(ClickRulesTest, ALeftClickThatTakesNothingIsTurnedDown)
{
    StartGame();
    struct Case
    {
        const char* what;
        const char* closeUpZone; // "" for the location itself
        Point at;                // (-1, -1): a bare point of the location
        int reason;              // the text said beside the cross, -1 for none
    };
    const Case cases[] = {
        {"the bare background", "", {-1, -1}, -1},
        {"beside an open close-up", "to_lawn_mower_tank", {-1, -1}, -1},
        {"the book before the notepad", "", kBook, -1},
        {"the hint button's place with nothing to find", "", kHintPlace,
         Vorn::CXoBoard::kNoHintText},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        player.Reset();
        Player().SetFlag("have_detector", "yes");
        Player().SetFlag(Vorn::NotepadButton::kHaveNotepadFlag, "no_flag");
        Point at = c.at;
        const Vorn::MissMark* mark = nullptr;
        if (*c.closeUpZone)
        {
            const Vorn::CInGameDialog* closeUp = OpenCloseUp(kStableOutside, c.closeUpZone);
            ASSERT_TRUE(closeUp);
            const VornTest::GameProbe::CloseUpView view =
                driver.Probe().CloseUp(Vorn::CDialog::kIncreaseDialog);
            at = BarePoint(Vorn::Rect(view.x, view.y, view.width, view.height));
            mark = &closeUp->GetMissMark();
        }
        else
        {
            ASSERT_TRUE(player.Arrive(kStableOutside));
            ASSERT_TRUE(driver.Probe().Location().findList.empty());
            if (at.x < 0)
                at = BarePoint();
            mark = &BoardMark();
        }
        ASSERT_GE(at.x, 0) << "no bare point";
        ThroughTheWindow(QuickPlayer::Click(at), 5);
        EXPECT_TRUE(MarkAt(*mark, at)) << "no red cross";
        EXPECT_EQ(mark->Reason(), c.reason < 0 ? L"" : driver.App().GetText(c.reason));
        EXPECT_FALSE(driver.App().FindDialog(Vorn::CDialog::kCpcDialog)) << "the notes opened";
        EXPECT_EQ(driver.Probe().LevelPath(), Vorn::LowerCaseCp1251(kStableOutside));
    }
}

// An item held is never left in the hand by a refusal: a place that turns it down puts it back
// in the bar with the red cross, a locked one that wants another item too. A way out leads out
// also with an item in the hand, which stays in the bar.
TEST_F(ClickRulesTest, ARefusedItemGoesBackToTheBarAndAWayOutLeadsOut)
{
    StartGame();
    struct Case
    {
        const char* what;
        const char* refusing; // the place clicked first with the item, "" for none
    };
    const Case cases[] = {
        {"after a locked place refused the item", "texas_dressup"},
        {"with the item in the hand", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        player.Reset();
        ASSERT_TRUE(player.Arrive(kBarToilet));
        HoldNew("palmatogram");
        if (*c.refusing)
        {
            const Point place = ZoneCentre(c.refusing);
            ASSERT_GE(place.x, 0);
            ThroughTheWindow(QuickPlayer::Click(place), 5);
            EXPECT_TRUE(MarkAt(BoardMark(), place)) << "no red cross";
            EXPECT_FALSE(driver.App().GetBoard()->GetHeldItem()) << "the item stays in the hand";
        }
        const Point way = ZoneCentre("go_farm_yard");
        ASSERT_GE(way.x, 0);
        ThroughTheWindow(QuickPlayer::Click(way), 5);
        EXPECT_TRUE(player.UpdateUntil(
            [&] { return driver.Probe().LevelPath() == Vorn::LowerCaseCp1251(kFarmYard); }))
            << "the way out did not lead out";
        EXPECT_TRUE(Player().HasItem("palmatogram"));
    }
}

// A click that closes a message closes only the message: the rules of the shooting match,
// closed with a click in their box or beside it, fire no shot on the board behind.
TEST_F(ClickRulesTest, AClickThatClosesTheRulesReachesNothingBehindThem)
{
    StartGame();
    for (const bool inTheBox : {true, false})
    {
        SCOPED_TRACE(inTheBox ? "in the box" : "beside the box");
        player.Reset();
        ASSERT_TRUE(player.Arrive(kShootingGame));
        ASSERT_TRUE(player.UpdateUntil(
            [&] { return driver.App().FindDialog(Vorn::CDialog::kHelpDialog) != nullptr; }));
        ASSERT_TRUE(player.Settle());
        const Vorn::Dialog* rules = driver.App().FindDialog(Vorn::CDialog::kHelpDialog);
        ASSERT_TRUE(rules);
        const Point at = inTheBox ? Point{rules->x + rules->width / 2, rules->y + 30}
                                  : Point{rules->x / 2, rules->y + rules->height + 40};
        ThroughTheWindow(QuickPlayer::Click(at), 5);
        ASSERT_TRUE(player.UpdateUntil(
            [&] { return driver.App().FindDialog(Vorn::CDialog::kHelpDialog) == nullptr; }))
            << "the rules stay";
        Wait(100);
        const auto* board = dynamic_cast<const Vorn::CShootingBoard*>(driver.App().GetBoard());
        ASSERT_TRUE(board);
        EXPECT_EQ(board->Cartridges(), Vorn::CShootingBoard::kClipSize) << "a shot was fired";
        EXPECT_EQ(board->Misses(), 0);
    }
}

// A quick hand that clicks on from the scene before the match fires no shot before the match's
// rules have shown: each click is turned down with the red cross, and no glass comes while the
// rules are up.
TEST_F(ClickRulesTest, NoShotIsFiredBeforeTheRulesOfTheMatch)
{
    StartGame();
    player.Reset();
    ASSERT_TRUE(player.Arrive(kShootingGame));
    const auto board = [&]
    { return dynamic_cast<const Vorn::CShootingBoard*>(driver.App().GetBoard()); };
    const auto rulesUp = [&]
    { return driver.App().FindDialog(Vorn::CDialog::kHelpDialog) != nullptr; };
    const Point at{512, 420};
    for (int click = 0; click < 100 && !rulesUp(); ++click)
    {
        ThroughTheWindow(QuickPlayer::Click(at), 3);
        ASSERT_TRUE(board());
        if (!rulesUp())
        {
            EXPECT_TRUE(MarkAt(BoardMark(), at)) << "click " << click << " was not turned down";
        }
    }
    ASSERT_TRUE(rulesUp());
    EXPECT_EQ(board()->Cartridges(), Vorn::CShootingBoard::kClipSize) << "a shot was fired";
    Wait(600);
    EXPECT_TRUE(board()->Glasses().empty()) << "glasses came while the rules were up";
}

} // namespace
