#include "ClickAnswer.h"
#include "EndToEndFixture.h"
#include "GameDriver.h"
#include "QuickPlayer.h"

#include "framework/graphics/DrawObserver.h"
#include "framework/widgets/Dialog.h"
#include "game/app/CGameApp.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/boards/base/ZoneRecord.h"
#include "game/frontend/CMainMenu.h"
#include "game/services/CDialog.h"
#include "game/services/MissMark.h"
#include "game/services/ScreenFader.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/LevelNames.h"
#include "game/story/ProfileManager.h"
#include "game/story/UserProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace
{

using VornTest::ClickAnswer;
using VornTest::GameDriver;
using VornTest::QuickPlayer;
using Point = QuickPlayer::Point;
using namespace Vorn::LevelNames;

// Updates after the click before its answer is read: the red cross still shows.
constexpr int kAnswerUpdates = 5;

// Records the texts a frame draws.
class TextRecorder : public Vorn::DrawObserver
{
public:
    TextRecorder() { Install(this); }
    ~TextRecorder() override { Install(nullptr); }
    TextRecorder(const TextRecorder&) = delete;
    TextRecorder& operator=(const TextRecorder&) = delete;

    void FrameBegins(Vorn::Image&) override
    {
        texts.clear();
        rows.clear();
    }
    void LayerBegins(bool) override {}
    void LayerEnds() override {}
    void TextDrawing(const Vorn::Graphics&, const std::wstring&, int32_t, int32_t) override {}
    void TextDrawn(const Vorn::Graphics&, const std::wstring& text, int32_t, int32_t y) override
    {
        texts.insert(text);
        rows[text] = y;
    }
    void FrameEnds(Vorn::Image&) override {}

    std::set<std::wstring> texts;
    std::map<std::wstring, int> rows; // the baseline each text was last drawn at
};

class BusyScreenTest : public VornTest::EndToEndTest
{
public:
    void StartGame()
    {
        driver.Start();
        ASSERT_TRUE(driver.WaitForLoading());
        driver.Update();
    }
    bool ZoneCentre(const std::string& name, Point& centre) const
    {
        for (const VornTest::GameProbe::Zone& zone : driver.Probe().Zones())
            if (zone.name == name)
            {
                centre = {zone.x + zone.width / 2, zone.y + zone.height / 2};
                return true;
            }
        return false;
    }
    // A careful click there, with nothing waited for after it.
    void ClickThere(Point at)
    {
        for (const QuickPlayer::Event& event : QuickPlayer::Click(at))
        {
            driver.SendPointer(event.kind, event.at.x, event.at.y);
            driver.UpdateWithoutDrawing();
        }
    }
    // A point of a zone of the board that the open dialog of that id does not cover.
    bool ZoneBeside(int dialog, Point& beside)
    {
        const Vorn::Widget* shown = driver.App().FindDialog(dialog);
        if (!shown)
            return false;
        const Vorn::Rect covered(shown->x, shown->y, shown->width, shown->height);
        for (const VornTest::GameProbe::Zone& zone : driver.Probe().Zones())
        {
            const Point centre{zone.x + zone.width / 2, zone.y + zone.height / 2};
            if (zone.enabled && !covered.Contains(centre.x, centre.y))
            {
                beside = centre;
                return true;
            }
        }
        return false;
    }

    // The pointer's events sent so far handled, with no update after them.
    void PumpPointer()
    {
        while (driver.App().PumpDeferredMessage())
        {
        }
    }
    // The texts of the whole screen drawn now.
    std::set<std::wstring> DrawnTexts(const TextRecorder& recorder)
    {
        driver.App().GetWidgetManager()->MarkAllDirty();
        driver.App().forceDraw = true;
        driver.App().Draw();
        return recorder.texts;
    }

    // The top of the first item's slot in the bar; -1 without one.
    int FirstSlotTop() const
    {
        const auto slots = driver.Probe().InventorySlots();
        return slots.empty() ? -1 : slots.front().y;
    }

    GameDriver& Driver() { return driver; }
    QuickPlayer player{driver};
};

// A moment the game is busy at, and the point a click is made at then.
using Busy = std::function<bool(BusyScreenTest&, Point&)>;

struct BusyCase
{
    const char* moment;
    Busy bringUp;
    bool cursorShows = true; // false: the wait is over by the next update
};

bool CloseUpOpening(BusyScreenTest& t, Point& at)
{
    Point zone;
    if (!t.player.Arrive(kStableOutside) || !t.ZoneCentre("to_lawn_mower_tank", zone))
        return false;
    t.ClickThere(zone);
    return t.Driver().App().FindDialog(Vorn::CDialog::kIncreaseDialog) &&
           t.ZoneBeside(Vorn::CDialog::kIncreaseDialog, at);
}

bool CloseUpClosing(BusyScreenTest& t, Point& at)
{
    const int id = Vorn::CDialog::kIncreaseDialog;
    Point zone, close;
    if (!t.player.Arrive(kStableOutside) || !t.ZoneCentre("to_lawn_mower_tank", zone))
        return false;
    t.player.ClickAndSettle(zone);
    if (!t.player.ButtonCentre(id, 1, close) || !t.ZoneBeside(id, at))
        return false;
    t.ClickThere(close);
    return t.Driver().Probe().CloseUp(id).closing;
}

bool FoundItemDialogOpening(BusyScreenTest& t, Point& at)
{
    if (!t.player.Arrive(kCowshed) || !t.ZoneCentre("go_farm_yard", at))
        return false;
    t.Driver().App().GetBoard()->OpenFoundItemDialog(
        t.Driver().App().GetImage("images/interface/icons/note_big"), L"A note.");
    return true;
}

bool MessageClosing(BusyScreenTest& t, Point& at)
{
    Point ok;
    if (!t.player.Arrive(kCowshed) || !t.ZoneCentre("go_farm_yard", at))
        return false;
    t.Driver().App().GetBoard()->ShowMessage(L"A message.", nullptr);
    if (!t.player.Settle() || !t.player.ButtonCentre(Vorn::CDialog::kHelpDialog, 1, ok))
        return false;
    t.ClickThere(ok);
    return t.Driver().App().FindDialog(Vorn::CDialog::kHelpDialog) != nullptr;
}

bool OptionsOpening(BusyScreenTest& t, Point& at)
{
    if (!t.player.Arrive(kMainMenu) || !t.player.ButtonCentre(-1, Vorn::CMainMenu::kPlayId, at))
        return false;
    t.Driver().App().OpenOptionsDialog();
    return true;
}

bool ItemFlying(BusyScreenTest& t, Point& at)
{
    const VornTest::GameProbe::BoardObject* screwdriver = nullptr;
    if (!t.player.Arrive(kStableInside) || !t.ZoneCentre("go_stable_outside", at) ||
        !(screwdriver = t.Driver().Probe().FindObject("screwdriver")))
        return false;
    t.ClickThere({screwdriver->HitX(), screwdriver->HitY()});
    return t.Driver().Probe().Location().itemFlying;
}

bool ArrivalAfterAComic(BusyScreenTest& t, Point& at)
{
    if (!t.player.Arrive(kWayToFarmComic))
        return false;
    t.Driver().App().ChangeLevel(kFarmYard);
    t.Driver().UpdateWithoutDrawing();
    return t.Driver().Probe().LevelPath() == kFarmYard && t.ZoneCentre("go_stable", at);
}

bool BoardJustCome(BusyScreenTest& t, Point& at)
{
    // A click on a way: the next board comes at once, and the second click of the pair, in
    // the same instant, is made before the player could see it.
    if (!t.player.Arrive(kFarmYard) || !t.ZoneCentre("go_stable", at))
        return false;
    for (const QuickPlayer::Event& event : QuickPlayer::Click(at))
        t.Driver().SendPointer(event.kind, at.x, at.y);
    return true;
}

const BusyCase kBusyCases[] = {
    {"a close-up opens", CloseUpOpening},
    {"a close-up closes", CloseUpClosing},
    {"a found-item dialog opens", FoundItemDialogOpening},
    {"a message closes", MessageClosing},
    {"the options open over the main menu", OptionsOpening},
    {"a found item flies to the bar", ItemFlying},
    {"a location comes into view after a comic", ArrivalAfterAComic},
    {"a board has just come", BoardJustCome, false},
};

// While a screen opens, closes or flies an item, a click made in one instant is turned down
// where it was made: the red cross there and the busy cursor, and nothing else, neither on the
// busy screen nor on the one behind it.
TEST_F(BusyScreenTest, AClickWhileAScreenIsBusyIsTurnedDownWhereItWasMade)
{
    StartGame();
    for (const BusyCase& busy : kBusyCases)
    {
        SCOPED_TRACE(busy.moment);
        Point at;
        // The same moment twice: once left alone, once with the click.
        player.Reset();
        ASSERT_TRUE(busy.bringUp(*this, at)) << busy.moment << " does not come";
        for (int i = 0; i <= kAnswerUpdates; ++i)
            driver.UpdateWithoutDrawing();
        const ClickAnswer alone = ClickAnswer::Of(driver);
        player.Reset();
        ASSERT_TRUE(busy.bringUp(*this, at));
        for (const QuickPlayer::Event& event : QuickPlayer::Click(at))
            driver.SendPointer(event.kind, at.x, at.y);
        driver.UpdateWithoutDrawing();
        if (busy.cursorShows)
        {
            EXPECT_EQ(driver.App().GetCursor(), Vorn::CGameApp::kBusyCursor) << busy.moment;
        }
        for (int i = 0; i < kAnswerUpdates; ++i)
            driver.UpdateWithoutDrawing();
        const Vorn::MissMark& cross = driver.App().GetBoard()->GetMissMark();
        EXPECT_TRUE(cross.CrossShowing() && cross.X() == at.x && cross.Y() == at.y)
            << busy.moment << ": no red cross at " << at.x << "," << at.y;
        // Apart from the cross, the click changed nothing.
        std::vector<std::string> clicked = ClickAnswer::Of(driver).Facts();
        std::vector<std::string> left = alone.Facts();
        const auto isBoardCross = [](const std::string& fact)
        { return fact.rfind("the board shows", 0) == 0; };
        std::erase_if(clicked, isBoardCross);
        std::erase_if(left, isBoardCross);
        EXPECT_EQ(clicked, left) << busy.moment;
    }
}

// The arrival after a comic holds clicks while the location fades in, and not longer: the busy
// cursor shows all along, and clicks are taken once the fade is over at the latest.
TEST_F(BusyScreenTest, ClicksHeldOnArrivalLastNoLongerThanTheFadeAndShowTheBusyCursor)
{
    StartGame();
    Vorn::CGameApp& app = driver.App();
    player.Reset();
    ASSERT_TRUE(player.Arrive(kWayToFarmComic));
    app.ChangeLevel(kFarmYard);
    driver.UpdateWithoutDrawing();
    ASSERT_TRUE(app.ClicksWait()) << "the arrival after a comic holds clicks";
    int held = 0, idle = 0;
    while (app.ClicksWait() && held < 1000)
    {
        ++held;
        idle += app.GetCursor() != Vorn::CGameApp::kBusyCursor;
        driver.UpdateWithoutDrawing();
    }
    EXPECT_EQ(idle, 0) << "updates of the hold without the busy cursor";
    EXPECT_GT(Vorn::ScreenFader::Instance().GetAlpha(), 0) << "the hold outlasted the fade";
}

// What lies under the pointer follows every move, also between two updates: after a move from
// one zone onto another, the next frame shows no tooltip of the zone left, and a click then
// acts on the zone the pointer is on.
TEST_F(BusyScreenTest, HoverAndTooltipFollowAMoveMadeBetweenTwoUpdates)
{
    StartGame();
    player.Reset();
    ASSERT_TRUE(player.Arrive(kFarmYard));
    Point stable, cowshed;
    ASSERT_TRUE(ZoneCentre("go_stable", stable) && ZoneCentre("sign_cowshed_shut", cowshed));
    // The zones that answer there, by the board's own rule.
    const std::vector<Vorn::ZoneRecord>& zones = driver.App().GetBoard()->Zones();
    const auto answering = [&](Point at)
    { return Vorn::CBaseBoard::PickZone(zones, at.x, at.y, false, [](int) {}); };
    const Vorn::ZoneRecord* left = answering(stable);
    const Vorn::ZoneRecord* entered = answering(cowshed);
    ASSERT_TRUE(left && entered);
    const std::wstring stableText = left->text, cowshedText = entered->text;
    const std::string enteredName = entered->name;
    ASSERT_FALSE(stableText.empty() || cowshedText.empty() || stableText == cowshedText);
    Vorn::CGameApp& app = driver.App();
    TextRecorder recorder;
    const auto drawn = [&] { return DrawnTexts(recorder); };

    driver.MoveMouse(stable.x, stable.y);
    for (int i = 0; i < 40; ++i)
        driver.UpdateWithoutDrawing();
    EXPECT_EQ(drawn().count(stableText), 1u) << "the tooltip of the zone under the pointer";

    driver.SendPointer(GameDriver::Pointer::Move, cowshed.x, cowshed.y);
    PumpPointer();
    const Vorn::ZoneRecord* under = app.GetBoard()->GetZoneUnderCursor();
    EXPECT_TRUE(under && under->name == enteredName) << "the zone under the pointer";
    EXPECT_EQ(drawn().count(stableText), 0u) << "the tooltip of the zone the pointer has left";
    for (int i = 0; i < 40; ++i)
        driver.UpdateWithoutDrawing();
    EXPECT_EQ(drawn().count(cowshedText), 1u);
}

// The top of the bar's slots raised, hidden below the screen's edge, and on its way up.
constexpr int kRaisedSlotTop = 670, kHiddenSlotTop = 762, kRisingSlotTop = 720;
// How far above the top of its slot an item's label has its baseline.
constexpr int kLabelAboveSlot = 30;

// What comes before the pointer goes onto an item of the bar, and how it then leaves the item
// or a screen comes over the board, with the item's label lit.
using ItemMoment = std::function<bool(BusyScreenTest&, Point place)>;

bool Nothing(BusyScreenTest&, Point)
{
    return true;
}

bool PointerMovesOnto(BusyScreenTest& t, Point at)
{
    t.Driver().SendPointer(GameDriver::Pointer::Move, at.x, at.y);
    t.PumpPointer();
    return true;
}

bool CloseUpOpensInOneInstant(BusyScreenTest& t, Point place)
{
    for (const QuickPlayer::Event& event : QuickPlayer::Click(place))
        t.Driver().SendPointer(event.kind, event.at.x, event.at.y);
    t.Driver().UpdateWithoutDrawing();
    return t.Driver().App().FindDialog(Vorn::CDialog::kIncreaseDialog) != nullptr;
}

bool CloseUpOpen(BusyScreenTest& t, Point place)
{
    t.player.ClickAndSettle(place);
    return t.Driver().App().FindDialog(Vorn::CDialog::kIncreaseDialog) != nullptr;
}

bool PointerMovesOntoTheCloseButton(BusyScreenTest& t, Point)
{
    Point close;
    return t.player.ButtonCentre(Vorn::CDialog::kIncreaseDialog, 1, close) &&
           PointerMovesOnto(t, close);
}

bool MessageShowsAndThePointerMovesOntoIt(BusyScreenTest& t, Point)
{
    Point ok;
    t.Driver().App().GetBoard()->ShowMessage(L"A message.", nullptr);
    return t.player.Settle() && t.player.ButtonCentre(Vorn::CDialog::kHelpDialog, 1, ok) &&
           PointerMovesOnto(t, ok);
}

bool BarHides(BusyScreenTest& t, Point place)
{
    PointerMovesOnto(t, place);
    return t.player.UpdateUntil([&] { return t.FirstSlotTop() >= kHiddenSlotTop; });
}

bool LocationWithAListComes(BusyScreenTest& t, Point)
{
    return t.player.Arrive(kCowshed) && !t.Driver().Probe().Location().inventoryMode;
}

const struct
{
    const char* moment;
    ItemMoment before, leave;
} kItemLeft[] = {
    {"the pointer moves onto the place", Nothing, PointerMovesOnto},
    {"a close-up opens from the place in one instant", Nothing, CloseUpOpensInOneInstant},
    {"the pointer moves onto an open close-up's Close button", CloseUpOpen,
     PointerMovesOntoTheCloseButton},
    {"a message shows and the pointer moves onto it", Nothing,
     MessageShowsAndThePointerMovesOntoIt},
    {"the bar hides", Nothing, BarHides},
    {"a location with a list to find comes", Nothing, LocationWithAListComes},
};

// An item's label in the bar shows only while the pointer is on the item: not once it has left,
// also while the label would fade or the board waits under a screen, nor on another location.
TEST_F(BusyScreenTest, AnItemsLabelShowsOnlyWhileThePointerIsOnTheItem)
{
    StartGame();
    TextRecorder recorder;
    for (const auto& c : kItemLeft)
    {
        SCOPED_TRACE(c.moment);
        player.Reset();
        Vorn::UserProfile& profile = *driver.App().GetProfileManager()->GetActiveProfile();
        auto tank = std::make_unique<Vorn::InventoryItemRecord>(3046);
        tank->name = "lawn_mower_tank";
        tank->imagePath = "images/interface/icons/lawn_mower_tank";
        profile.AddItem(std::move(tank), false);
        Point place;
        ASSERT_TRUE(player.Arrive(kStableOutside) && ZoneCentre("to_lawn_mower_tank", place));
        ASSERT_TRUE(c.before(*this, place));
        const std::wstring label = profile.Items().front()->text;
        ASSERT_FALSE(label.empty());
        // From the place onto the item at the screen's foot, there as the bar rises.
        driver.SendPointer(GameDriver::Pointer::Move, place.x, place.y);
        ASSERT_TRUE(player.UpdateUntil([&] { return FirstSlotTop() >= kHiddenSlotTop; }));
        const VornTest::GameProbe::InventorySlot slot = driver.Probe().InventorySlots().front();
        driver.SendPointer(GameDriver::Pointer::Move, slot.x + 40, kHiddenSlotTop - 2);
        ASSERT_TRUE(player.UpdateUntil([&] { return FirstSlotTop() <= kRisingSlotTop; }));
        ASSERT_EQ(DrawnTexts(recorder).count(label), 1u) << "the label of the rising item";
        EXPECT_EQ(recorder.rows[label], FirstSlotTop() - kLabelAboveSlot) << "above its item";
        // On the item of the raised bar till its label is lit.
        ASSERT_TRUE(player.UpdateUntil([&] { return FirstSlotTop() == kRaisedSlotTop; }));
        driver.SendPointer(GameDriver::Pointer::Move, slot.x + 40, kRaisedSlotTop + 40);
        for (int i = 0; i < 40; ++i)
            driver.UpdateWithoutDrawing();
        ASSERT_EQ(DrawnTexts(recorder).count(label), 1u)
            << "the label of the item under the pointer";

        ASSERT_TRUE(c.leave(*this, place));
        EXPECT_EQ(DrawnTexts(recorder).count(label), 0u);
    }
}

} // namespace
