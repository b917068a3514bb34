#include "EndToEndFixture.h"
#include "GameDriver.h"
#include "QuickPlayer.h"
#include "game/story/LevelNames.h"

#include "game/app/CGameApp.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/base/CZoomDialog.h"
#include "game/boards/location/CXoBoard.h"
#include "game/boards/minigames/CLaserLockBoard.h"
#include "game/dialogs/CCpcDialog.h"
#include "game/dialogs/CInGameDialog.h"
#include "game/dialogs/NotepadButton.h"
#include "game/services/CDialog.h"
#include "game/services/MissMark.h"
#include "game/story/ProfileManager.h"
#include "game/story/UserProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

using VornTest::GameDriver;
using VornTest::QuickPlayer;
using Point = QuickPlayer::Point;
using namespace Vorn::LevelNames;

constexpr const char* kFlat = Vorn::CGameApp::kFlatLevel;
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
    Point zone;
    ASSERT_TRUE(player.Arrive(kStableOutside));
    for (const VornTest::GameProbe::Zone& shown : driver.Probe().Zones())
        if (shown.name == "to_lawn_mower_tank")
            zone = {shown.x + shown.width / 2, shown.y + shown.height / 2};
    player.ClickAndSettle(zone);
    const auto* closeUp = dynamic_cast<const Vorn::CInGameDialog*>(
        driver.App().FindDialog(Vorn::CDialog::kIncreaseDialog));
    ASSERT_TRUE(closeUp && closeUp->IsOpen());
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

// A right click puts back what is held; with nothing held (here on a mirror of the laser lock)
// it is turned down with the red cross and moves nothing.
TEST_F(ClickRulesTest, ARightClickWithNothingHeldIsTurnedDown)
{
    StartGame();
    player.Reset();
    ASSERT_TRUE(
        player.Arrive("data/levels/level_18_laser_barrier_game/level_18_laser_barrier_game.xml"));
    Point ok;
    ASSERT_TRUE(
        player.UpdateUntil([&] { return driver.App().FindDialog(Vorn::CDialog::kHelpDialog); }));
    ASSERT_TRUE(player.Settle() && player.ButtonCentre(Vorn::CDialog::kHelpDialog,
                                                       Vorn::CZoomDialog::kOkButtonId, ok));
    player.ClickAndSettle(ok);
    const auto* board = dynamic_cast<const Vorn::CLaserLockBoard*>(driver.App().GetBoard());
    ASSERT_TRUE(board && !board->Mirrors().empty());
    const Vorn::FloatPoint before = board->Mirrors().front()->GetPosition();
    const Point at{static_cast<int>(std::lround(before.x)),
                   static_cast<int>(std::lround(before.y))};
    driver.SendPointer(GameDriver::Pointer::Move, at.x, at.y);
    driver.SendPointer(GameDriver::Pointer::RightDown, at.x, at.y);
    driver.SendPointer(GameDriver::Pointer::RightUp, at.x, at.y);
    Wait(3);
    EXPECT_TRUE(BoardMark().CrossShowing() && BoardMark().X() == at.x && BoardMark().Y() == at.y)
        << "no red cross";
    const Vorn::FloatPoint after = board->Mirrors().front()->GetPosition();
    EXPECT_TRUE(after.x == before.x && after.y == before.y) << "the mirror moved";
}

} // namespace
