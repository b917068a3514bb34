#include "EndToEndFixture.h"
#include "GameDriver.h"
#include "QuickPlayer.h"
#include "ReviewPicture.h"

#include "framework/core/Rect.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/app/CGameApp.h"
#include "game/boards/base/PanelMessage.h"
#include "game/boards/location/CXoBoard.h"
#include "game/dialogs/CCpcDialog.h"
#include "game/dialogs/NotepadButton.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/LevelNames.h"
#include "game/story/ProfileManager.h"
#include "game/story/UserProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

using VornTest::QuickPlayer;
using namespace Vorn::LevelNames;

// Items with pictures of their own, in the order they enter the bar.
constexpr const char* kItems[] = {"silver_mirror", "copper_mirror", "steel_mirror", "scrap",
                                  "matches",       "canister",      "stairs",       "palmatogram"};

// What the HUD shows, read from the software screen.
class HudScreenTest : public VornTest::EndToEndTest
{
public:
    void StartGame()
    {
        // The software screen is chosen at the start; each case runs in a process of its own.
        setenv("VORN_E2E_SCREENSHOTS", VORN_STORY_SCREENSHOTS, 0);
        driver.Start();
        ASSERT_TRUE(driver.WaitForLoading());
        driver.Update();
    }
    Vorn::UserProfile& Player() { return *driver.App().GetProfileManager()->GetActiveProfile(); }
    // The location with the first count items in the bar, the bar raised under a pointer at the
    // screen's foot, on none of them.
    bool ArriveWithItems(const std::string& level, size_t count)
    {
        player.Reset();
        for (size_t i = 0; i < count; ++i)
        {
            auto item = std::make_unique<Vorn::InventoryItemRecord>(3000);
            item->name = kItems[i];
            item->imagePath = std::string("images/interface/icons/") + kItems[i];
            Player().AddItem(std::move(item), false);
        }
        if (!player.Arrive(level))
            return false;
        driver.MoveMouse(300, 767);
        for (int i = 0; i < 150; ++i)
            driver.Update();
        return true;
    }
    // The pixels of that part of the screen, rows from the top.
    std::vector<uint32_t> Part(const Vorn::Rect& part)
    {
        std::vector<uint32_t> screen, cut;
        int width = 0, height = 0;
        EXPECT_TRUE(driver.ScreenPixels(screen, width, height));
        for (int y = part.y; y < part.y + part.height && y < height; ++y)
            for (int x = part.x; x < part.x + part.width && x < width; ++x)
                cut.push_back(screen[static_cast<size_t>(y * width + x)]);
        return cut;
    }
    void Keep(const std::string& name)
    {
        EXPECT_EQ(VornTest::ReviewPicture::Take(driver, VORN_STORY_SCREENSHOTS, name), "");
    }

    QuickPlayer player{driver};
};

// The bar shows six items: a seventh or eighth lies in no part of the screen beside the six
// slots (under the right arrow) until the bar is scrolled, and then the first ones leave the
// left side just as cleanly.
TEST_F(HudScreenTest, OnlyTheBarsSixSlotsShowItems)
{
    StartGame();
    // Right of the sixth slot's backing, and left of the first one's, over the bar's height.
    const Vorn::Rect right(816, 600, 1024 - 816, 168);
    const Vorn::Rect left(0, 600, 209, 168);
    ASSERT_TRUE(ArriveWithItems(kStableOutside, 6));
    const std::vector<uint32_t> rightOfSix = Part(right);
    const std::vector<uint32_t> leftOfSix = Part(left);
    for (const size_t count : {7u, 8u})
    {
        SCOPED_TRACE(std::to_string(count) + " items");
        ASSERT_TRUE(ArriveWithItems(kStableOutside, count));
        EXPECT_TRUE(Part(right) == rightOfSix) << "an item lies beside the bar's six slots";
        if (count == 7)
            Keep("hud_seven_items");
        // Scrolled to its end: the last item in the sixth slot, the first ones gone.
        auto* board = dynamic_cast<Vorn::CXoBoard*>(driver.App().GetBoard());
        ASSERT_TRUE(board);
        for (size_t i = 6; i < count; ++i)
            board->ButtonReleased(Vorn::CXoBoard::kRightArrow);
        for (int i = 0; i < 60; ++i)
            driver.Update();
        const std::vector<VornTest::GameProbe::InventorySlot> slots =
            driver.Probe().InventorySlots();
        ASSERT_EQ(slots.size(), count);
        EXPECT_TRUE(slots.back().shown) << "the last item is not in the bar";
        EXPECT_TRUE(Part(left) == leftOfSix) << "an item lies left of the bar's first slot";
    }
}

// The corners beside the bar show what belongs there also when it cannot be used: the notes'
// book before the notepad is found, and the hint button where there is nothing to find, greyed
// with its label; neither is a plain empty square.
TEST_F(HudScreenTest, TheCornersShowTheirButtonsGreyedWhenOutOfUse)
{
    StartGame();
    ASSERT_TRUE(ArriveWithItems(kStableOutside, 2));
    Player().SetFlag(Vorn::NotepadButton::kHaveNotepadFlag, "no_flag");
    Player().SetFlag("have_detector", "yes");
    ASSERT_TRUE(driver.Probe().Location().findList.empty());
    for (int i = 0; i < 60; ++i)
        driver.Update();
    const struct
    {
        const char* corner;
        Vorn::Rect part;
    } corners[] = {
        {"the book", Vorn::Rect(0, 768 - 60, 64, 60)},
        {"the hint button", Vorn::Rect(893, 723, 126, 45)},
    };
    for (const auto& corner : corners)
        EXPECT_EQ(VornTest::ReviewPicture::Plainness(Part(corner.part)), "") << corner.corner;
    Keep("hud_corners_out_of_use");
}

// The notes' Newer and Older buttons are greyed where no note lies that way: with one note
// both, and a click on either is turned down as on any greyed button (the red cross, the page
// and the open notes stay). A note that lands while the notes show makes Newer lead to it.
TEST_F(HudScreenTest, NotesTurnOnlyWhereANoteLies)
{
    StartGame();
    ASSERT_TRUE(ArriveWithItems(kStableOutside, 0));
    Player().SetFlag(Vorn::NotepadButton::kHaveNotepadFlag, "yes");
    Vorn::NotepadButton& notepad = *driver.App().GetNotepadButton();
    notepad.AddNote("", 6000);
    const VornTest::GameProbe& probe = driver.Probe();
    const auto button = [&](int id) { return probe.FindButton(Vorn::CDialog::kCpcDialog, id); };
    const auto notes = [&]
    { return dynamic_cast<Vorn::CCpcDialog*>(driver.App().FindDialog(Vorn::CDialog::kCpcDialog)); };
    ASSERT_TRUE(player.UpdateUntil([&] { return !driver.Busy(); }));
    driver.Click(30, 740);
    ASSERT_TRUE(player.UpdateUntil([&] { return notes() && notes()->IsOpen() && !driver.Busy(); }));
    const Vorn::ButtonWidget* newer = button(Vorn::CCpcDialog::kPreviousButtonId);
    ASSERT_NE(newer, nullptr);
    Keep("notes_one_note");
    for (const int id : {Vorn::CCpcDialog::kPreviousButtonId, Vorn::CCpcDialog::kNextButtonId})
    {
        SCOPED_TRACE(id == Vorn::CCpcDialog::kNextButtonId ? "Older" : "Newer");
        const Vorn::ButtonWidget* turn = button(id);
        ASSERT_NE(turn, nullptr);
        EXPECT_TRUE(turn->disabled);
        driver.Click(turn->x + turn->width / 2, turn->y + turn->height / 2);
        ASSERT_TRUE(notes());
        EXPECT_TRUE(notes()->IsOpen()) << "the click reached the notes behind the button";
        EXPECT_TRUE(notes()->GetMissMark().Showing()) << "no red cross";
        EXPECT_EQ(probe.NotesPage(), 0);
    }
    ASSERT_TRUE(player.UpdateUntil([&] { return !notes()->GetMissMark().Showing(); }));
    const Vorn::Rect newerBox(newer->x, newer->y, newer->width, newer->height);
    const std::vector<uint32_t> newerGreyed = Part(newerBox);
    notepad.AddNote("", 6001);
    driver.Update();
    EXPECT_FALSE(newer->disabled) << "Newer leads to the note just come";
    EXPECT_TRUE(button(Vorn::CCpcDialog::kNextButtonId)->disabled);
    EXPECT_FALSE(Part(newerBox) == newerGreyed) << "Newer still looks greyed";
}

// What a player clicks on a location as it shows: its zones, the things on its find list, the
// containers they lie in and the items lying about. Each with its box on the screen.
std::vector<std::pair<std::string, Vorn::Rect>> ClickableThings(const VornTest::GameProbe& probe)
{
    std::vector<std::pair<std::string, Vorn::Rect>> things;
    for (const VornTest::GameProbe::Zone& zone : probe.Zones())
        things.emplace_back("zone " + zone.name,
                            Vorn::Rect(zone.x, zone.y, zone.width, zone.height));
    std::vector<std::string> objects = probe.Location().terrainItems;
    for (const VornTest::GameProbe::FindLine& line : probe.Location().findList)
        for (const auto& [name, clicked] : line.targets)
        {
            objects.push_back(name);
            objects.push_back(probe.ContainerOf(name));
        }
    for (const std::string& name : objects)
        if (const VornTest::GameProbe::BoardObject* object = probe.FindObject(name))
            things.emplace_back("object " + name,
                                Vorn::Rect(object->x, object->y, object->width, object->height));
    return things;
}

// The message bar at the top of a location covers nothing a player clicks there: on every
// location, no zone, thing to find, container or item lying about lies under the bar as it
// shows in full.
TEST_F(HudScreenTest, TheMessageBarCoversNothingToClick)
{
    StartGame();
    int locations = 0;
    for (const std::string& level : QuickPlayer::Locations())
    {
        // A location the story shows another one for is judged as it comes.
        Vorn::CXoBoard* board = player.ShowLocation(level);
        ++locations;
        ASSERT_NE(board, nullptr) << level << " shows no location";
        const std::string shown = driver.Probe().LevelPath();
        board->ShowPanelMessage(L"A message");
        ASSERT_TRUE(player.UpdateUntil([&] { return board->GetPanelMessage()->Shown() >= 1.0f; }));
        const Vorn::Rect bar = board->PanelBox();
        ASSERT_GT(bar.width * bar.height, 0) << shown;
        for (const auto& [name, box] : ClickableThings(driver.Probe()))
        {
            const Vorn::Rect covered = box.Intersection(bar);
            EXPECT_FALSE(covered.width > 0 && covered.height > 0)
                << shown << ": the bar covers " << name << " at " << box.x << "," << box.y << " "
                << box.width << "x" << box.height;
        }
    }
    EXPECT_GT(locations, 0);
}

} // namespace

// The hint's burst marks the object it points at without hiding it: all through the burst much
// of the middle of that object stays as it was drawn before (sparks cross it now and then).
TEST_F(HudScreenTest, TheHintsBurstLeavesWhatItMarksInSight)
{
    StartGame();
    ASSERT_TRUE(ArriveWithItems(kFlat, 0));
    Player().SetFlag("have_detector", "yes");
    const VornTest::GameProbe& probe = driver.Probe();
    int x = 0, y = 0;
    ASSERT_TRUE(driver.UpdateUntil([&] { return probe.ButtonCentre(-1, 1, x, y); }, 3000));
    driver.MoveMouse(x, y);
    for (int i = 0; i < 60; ++i)
        driver.Update();
    const Vorn::Rect screen(0, 0, 1024, 768);
    const std::vector<uint32_t> before = Part(screen);
    driver.Click(x, y);
    constexpr int kBurst = 3;
    ASSERT_TRUE(driver.UpdateUntil([&] { return probe.Location().hintPhase == kBurst; }, 3000));
    auto* board = dynamic_cast<Vorn::CXoBoard*>(driver.App().GetBoard());
    ASSERT_TRUE(board);
    const auto target = board->GetHintTarget();
    // The middle of the object: 21 x 21 pixels round the point the hint flew to.
    const int left = static_cast<int>(target.x) - 10, top = static_cast<int>(target.y) - 10;
    // The fewest of those pixels seen in one frame of the burst.
    constexpr int kPixels = 21 * 21;
    int frames = 0, fewest = kPixels;
    while (probe.Location().hintPhase == kBurst && frames < 3000)
    {
        const std::vector<uint32_t> now = Part(screen);
        int seen = 0;
        for (int row = top; row < top + 21; ++row)
            for (int column = left; column < left + 21; ++column)
            {
                const size_t at = static_cast<size_t>(row * 1024 + column);
                seen += now[at] == before[at];
            }
        fewest = std::min(fewest, seen);
        if (++frames == 30)
            Keep("hud_hint_burst");
        driver.Update();
    }
    ASSERT_GT(frames, 0);
    EXPECT_GT(fewest * 8, kPixels)
        << "the burst hides the object at " << target.x << " " << target.y;
}
