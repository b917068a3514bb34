/*
 * Checks what happens to a found item between leaving its place and reaching the inventory. A test
 * hands the board a flying item, calls Update until it lands, and compares the story's log with
 * the exact list of effects expected for that item's name. Items marked dialogFirst land in two
 * stages, with a dialog between them. Other tests cut the flight short by deleting the board or
 * giving the item at once, and check which effects and which unread box survive. The log, the open
 * dialogs and the pause state carry over between steps, so they are cleared by hand where a fresh
 * start is needed.
 */
#include "tests/game/boards/base/DataFolder.h"
#include "tests/game/boards/base/FakeBoardHost.h"

#include "framework/widgets/DialogButton.h"
#include "game/boards/base/CFoundItemDialog.h"
#include "game/boards/base/CHelpDialog.h"
#include "game/boards/base/CPlainBoard.h"
#include "game/boards/base/FlyingItemRecord.h"
#include "game/services/CDialog.h"
#include "game/services/GameGlobals.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/ScriptCoverage.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using Vorn::CDialog;
using Vorn::FlyingItemRecord;
using Strings = std::vector<std::string>;

constexpr const char* kArrivalLevel = "data/levels/room/room.xml";

// The order of the fields matters: the board is destroyed first, while the host and the data
// folder still exist, because deleting a board can land its flying item and write to the host's
// story.
class ArrivalTest : public ::testing::Test
{
protected:
    ArrivalTest() : data("found_item_arrival")
    {
        // The level file has to be on disk before the board is constructed from its path.
        data.Write(kArrivalLevel, "<level/>");
        board = std::make_unique<Vorn::CPlainBoard>(kArrivalLevel, Strings(), Vorn::LevelType::Xo);
        host.board = board.get();
        // Drops whatever constructing the board logged, so tests see just the effects of their
        // items.
        host.story.log.clear();
    }

    // An item at (x, 0) flying to (0, 0).
    static std::unique_ptr<FlyingItemRecord> Flight(const std::string& name, float x = 0,
                                                    bool dialogFirst = false)
    {
        auto flight = std::make_unique<FlyingItemRecord>();
        flight->item = std::make_unique<Vorn::InventoryItemRecord>();
        flight->item->name = name;
        flight->x = x;
        flight->dialogFirst = dialogFirst;
        return flight;
    }
    // Updates until the flying item is gone (or the limit); answers the updates taken.
    int LandAll(int limit = 1000)
    {
        int updates = 0;
        // The limit ends the loop when something holds the flight; a result equal to the limit can
        // therefore mean the item never landed.
        while (board->GetFlyingItem() && updates < limit)
        {
            board->Update();
            ++updates;
        }
        return updates;
    }
    // Destroys the dialogs directly instead of pressing their buttons, so nothing starts a flight
    // or lifts the pause. That is why the board is unpaused by hand.
    void CloseDialogs()
    {
        host.dialogs.clear();
        board->SetPaused(false);
    }

    VornTest::DataFolder data;
    VornTest::FakeBoardHost host;
    std::unique_ptr<Vorn::CPlainBoard> board;
};

TEST_F(ArrivalTest, TheIconFliesSixPixelsAStep)
{
    // 600 pixels at 6 a step take 100 updates.
    board->SetFlyingItem(Flight("cup", 600));
    EXPECT_EQ(LandAll(), 100);
    // A distance shorter than one step is finished in a single update, without overshooting.
    board->SetFlyingItem(Flight("cup", 5));
    EXPECT_EQ(LandAll(), 1);
    // An open close-up holds the flight.
    host.AddDialog(CDialog::kIncreaseDialog, new Vorn::CFoundItemDialog(nullptr, nullptr, L""));
    board->SetFlyingItem(Flight("cup", 5));
    // All 50 allowed updates are used up although one would do, so the item has not landed.
    EXPECT_EQ(LandAll(50), 50);
}

TEST_F(ArrivalTest, EachItemRunsItsRowOfTheArrivalTable)
{
    // The log must match in content and order. The detector has to stay the last row, because the
    // checks after the loop look at the dialog and the pause it leaves behind.
    struct Row
    {
        const char* item;
        Strings log;
    } rows[] = {
        {"cup", {"add cup"}},
        {"sticker_with_code",
         {"add sticker_with_code",
          "switch data/levels/level_2_hero_room_with_seif/level_2_hero_room_with_seif.xml"}},
        {"note", {"flag need_note_dlg=no"}}, // never in the inventory
        {"pieces_of_photo",
         {"add pieces_of_photo", "switch data/levels/level_8_attic/level_8_attic.xml",
          "disable to_wall_with_photos", "note 6019"}},
        {"thin_whisky_bottle",
         {"add thin_whisky_bottle", "disable to_bar_counter_thin_whisky_bottle",
          "switch data/levels/level_12_bar_table_and_farmer/level_12_bar_table_and_farmer.xml",
          "enable to_cupboard_on_steps_rusty_keys",
          "delete images/levels/level_12_bar_table_and_farmer/sign_bar_counter",
          "disable sign_bar_counter_shut"}},
        {"silver_mirror",
         {"add silver_mirror", "remove screwdriver", "disable to_toilet_mirror",
          "delete data/levels/level_12_bar_toilet/toilet_mirror"}},
        {"note_on_wing",
         {"disable to_wing", "enable to_wing_mirror", "flag special_action=after_note_on_wing",
          "note 6013"}},
        {"universal_detector",
         {"flag have_detector=yes", "flag special_action=need_suitcase_board"}},
    };
    // Coverage is kept outside the fixture, so marks left by earlier tests must go before the
    // fired rows are compared.
    Vorn::ScriptCoverage::Reset();
    for (const Row& row : rows)
    {
        host.story.log.clear();
        // Several rows set this flag, and its value would otherwise leak into the next row.
        // Setting it on the profile directly adds nothing to the log.
        host.story.profile.SetFlag("special_action", "empty");
        CloseDialogs();
        // The flight starts on its target, so the single Update below is enough to land it.
        board->SetFlyingItem(Flight(row.item));
        board->Update();
        EXPECT_FALSE(board->GetFlyingItem()) << row.item;
        EXPECT_EQ(host.story.log, row.log) << row.item;
    }
    EXPECT_TRUE(host.FindDialog(CDialog::kHelpDialog)); // the detector's help
    EXPECT_TRUE(board->IsPaused());
    EXPECT_FALSE(host.story.profile.HasItem("universal_detector"));
    // The rows that ran are marked for the coverage report; the cup has none.
    EXPECT_EQ(
        Vorn::ScriptCoverage::FiredRows("arrival"),
        (std::set<std::string>{"sticker_with_code", "note", "pieces_of_photo", "thin_whisky_bottle",
                               "silver_mirror", "note_on_wing", "special: universal_detector"}));
}

TEST_F(ArrivalTest, ADialogFirstItemShowsItsDialogThenRunsItsRowAfterItCloses)
{
    board->SetFlyingItem(Flight("rusty_key", 0, true));
    board->Update();
    auto* dialog =
        dynamic_cast<Vorn::CFoundItemDialog*>(host.FindDialog(CDialog::kFoundItemDialog));
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->FliesOnClose());
    // Landing adds the item at once, but the rest of its row waits for the dialog to close.
    EXPECT_EQ(host.story.log, Strings{"add rusty_key"});
    // The record stays on the board, marked as landed, to remember that its row has yet to run.
    ASSERT_TRUE(board->GetFlyingItem());
    EXPECT_TRUE(board->GetFlyingItem()->landed);
    board->Update(); // held while the dialog is open
    EXPECT_EQ(host.story.log.size(), 1u);

    CloseDialogs();
    board->Update();
    // The log was not cleared in between, so this also shows that the item is added once and not
    // again in the second stage.
    EXPECT_EQ(host.story.log,
              (Strings{"add rusty_key", "disable to_cupboard_on_steps_rusty_keys",
                       "switch data/levels/Level_10_house_steps/Level_10_house_steps.xml",
                       "enable cupboard_drawer_searched"}));

    // This item has no effects at either stage: it is not added on landing, and closing its dialog
    // logs nothing.
    host.story.log.clear();
    board->SetFlyingItem(Flight("photo_with_scotch", 0, true));
    board->Update();
    CloseDialogs();
    board->Update();
    EXPECT_TRUE(host.story.log.empty());

    // Unlike the key, the notepad is not added on landing; its whole row comes after the dialog
    // closes.
    board->SetFlyingItem(Flight("hero_notepad", 0, true));
    board->Update();
    EXPECT_TRUE(host.story.log.empty());
    CloseDialogs();
    board->Update();
    EXPECT_EQ(host.story.log, (Strings{"flag special_action=need_level_2_hero_room_crow_bar",
                                       "disable to_seif", "flag have_notepad=yes", "note 6000"}));
    // CloseDialogs emptied the host, so this help dialog can only come from the row itself.
    EXPECT_TRUE(host.FindDialog(CDialog::kHelpDialog)); // message 306
}

TEST_F(ArrivalTest, DeletingTheBoardLandsTheItemWithoutDialogsOrSwitches)
{
    struct Row
    {
        const char* item;
        bool dialogFirst;
        Strings log;
    } rows[] = {
        {"back_entrance_key",
         false,
         {"add back_entrance_key", "disable to_farmer_room_back_entrance_key",
          "delete images/levels/level_13_farmer_house_holding_alley/farmer_room_door",
          "disable farmer_room_door_shut", "note 6030"}},
        {"payment", true, {"flag have_payment=yes", "disable start_crow_bar_game", "note 6002"}},
        {"hero_notepad",
         true,
         {"flag special_action=need_level_2_hero_room_crow_bar", "disable to_seif",
          "flag have_notepad=yes", "note 6000"}},
        {"note_on_wing",
         false,
         {"disable to_wing", "enable to_wing_mirror", "flag special_action=after_note_on_wing",
          "note 6013"}},
    };
    for (const Row& row : rows)
    {
        host.story.log.clear();
        auto leaving =
            std::make_unique<Vorn::CPlainBoard>(kArrivalLevel, Strings(), Vorn::LevelType::Xo);
        // At 500 pixels the flight would need 84 updates, and none is made. Whatever gets logged
        // comes from the board's destructor.
        leaving->SetFlyingItem(Flight(row.item, 500, row.dialogFirst));
        // Clears the entries from construction and from the start of the flight, leaving the
        // destructor's alone.
        host.story.log.clear();
        leaving.reset();
        EXPECT_EQ(host.story.log, row.log) << row.item;
        // The notepad's row opens a help dialog on a living board, as the test above shows; here
        // it must not.
        EXPECT_TRUE(host.dialogs.empty()) << row.item;
    }
}

// A box the player has not read as the game ends or the menu takes over (one open, or one its
// item was to show on landing) waits for the player's next board, which shows it once; one
// closing was read, and a board merely replaced drops its flight's box.
TEST_F(ArrivalTest, AnUnreadBoxWaitsForThePlayersNextBoard)
{
    // The text id 40 matters: the host answers GetText(40) with "text 40", which is what the
    // reshown dialog is checked for. The box keeps the id, and the text is looked up again.
    const Vorn::FoundItemBox box{"images/cup_big", 40};
    const auto openBox = [&]
    {
        auto* dialog = board->OpenFoundItemDialog(nullptr, L"text 40");
        dialog->SetBox(box);
        return dialog;
    };
    const auto flyWithBox = [&](Vorn::CBaseBoard& on)
    {
        auto flight = Flight("cup", 500, true);
        flight->box = box;
        on.SetFlyingItem(std::move(flight));
    };
    const struct
    {
        const char* what;
        std::function<void()> cut;
        bool kept;
    } cases[] = {
        {"box open",
         [&]
         {
             openBox();
             board->GiveFoundItemNow();
         },
         true},
        {"box closing",
         [&]
         {
             // OK just starts the closing. The dialog is still in the host when the item is given,
             // so being closed is what makes it count as read.
             openBox()->ButtonReleased(Vorn::CZoomDialog::kOkButtonId);
             board->GiveFoundItemNow();
         },
         false},
        {"flying",
         [&]
         {
             flyWithBox(*board);
             board->GiveFoundItemNow();
         },
         true},
        {"board replaced",
         [&]
         {
             auto leaving =
                 std::make_unique<Vorn::CPlainBoard>(kArrivalLevel, Strings(), Vorn::LevelType::Xo);
             flyWithBox(*leaving);
             leaving.reset();
         },
         false},
    };
    for (const auto& c : cases)
    {
        // The remembered box is global; without this reset one case could pass on the box of the
        // case before.
        Vorn::gRememberedFoundBox.reset();
        c.cut();
        // Removes the dialog the case itself opened, so the one found after Update is new, and
        // unpauses the board.
        CloseDialogs();
        ASSERT_EQ(Vorn::gRememberedFoundBox.has_value(), c.kept) << c.what;
        if (!c.kept)
            continue;
        EXPECT_EQ(*Vorn::gRememberedFoundBox, box) << c.what;
        board->Update();
        auto* shown =
            dynamic_cast<Vorn::CFoundItemDialog*>(host.FindDialog(CDialog::kFoundItemDialog));
        ASSERT_TRUE(shown) << c.what;
        EXPECT_EQ(shown->GetText(), L"text 40") << c.what;
        EXPECT_EQ(shown->Box(), box) << c.what;
        // The reshown box is there to be read, and closing it must not send an item flying.
        EXPECT_FALSE(shown->FliesOnClose()) << c.what;
        CloseDialogs();
        board->Update();
        EXPECT_FALSE(host.FindDialog(CDialog::kFoundItemDialog)) << c.what << ": shown twice";
    }
    // The global outlives the fixture and would otherwise show up on a board in a later test.
    Vorn::gRememberedFoundBox.reset();
}

TEST_F(ArrivalTest, TheFoundItemDialogFliesItsItemToTheBarOnOk)
{
    auto* dialog = board->OpenFoundItemDialog(nullptr, L"found");
    EXPECT_TRUE(board->IsPaused());
    auto item = std::make_unique<Vorn::InventoryItemRecord>();
    item->name = "note";
    dialog->SetItem(std::move(item));
    dialog->ButtonReleased(Vorn::CZoomDialog::kOkButtonId);
    // The flight starts and the board resumes as soon as OK is pressed, while the dialog is still
    // playing its closing.
    EXPECT_TRUE(dialog->IsClosing());
    EXPECT_FALSE(board->IsPaused());
    const FlyingItemRecord* flight = board->GetFlyingItem();
    ASSERT_TRUE(flight);
    EXPECT_EQ(flight->targetX, 0);
    EXPECT_EQ(flight->targetY, 631);

    // The target depends on the item's name: the detector has its own, notes share one at the left
    // edge, and an ordinary item such as the cup goes to (217, 670).
    struct Target
    {
        const char* item;
        float x, y;
    } targets[] = {{"universal_detector", 900, 700}, {"note_on_wing", 0, 631}, {"cup", 217, 670}};
    for (const Target& target : targets)
    {
        // Starts from values no target uses, so an output left unset shows up.
        float x = -1, y = -1;
        Vorn::CFoundItemDialog::FlightTarget(target.item, x, y);
        EXPECT_EQ(x, target.x) << target.item;
        EXPECT_EQ(y, target.y) << target.item;
    }
}

TEST_F(ArrivalTest, HelpDialogsAnimateOnlyWithFocusAndIgnoreEarlyClicks)
{
    auto* dialog = board->ShowMessage(L"hello", nullptr);
    EXPECT_TRUE(board->IsPaused());
    // Without focus an update leaves the animation time at 0, so the dialog does not open unseen.
    host.focus = false;
    dialog->Update();
    EXPECT_EQ(dialog->GetAnimationTime(), 0);
    host.focus = true;
    dialog->MouseDown(5, 5, 1); // during the opening: ignored
    EXPECT_FALSE(dialog->IsClosing());
    // 51 updates are enough to finish the opening; from then on the OK button shows and clicks
    // count.
    for (int i = 0; i < 51; ++i)
        dialog->Update();
    EXPECT_TRUE(dialog->OkButton().visible);
    dialog->MouseDown(5, 5, 1); // anywhere
    EXPECT_TRUE(dialog->IsClosing());
    // The dialog leaves the host during this loop, yet the pointer stays usable because the host
    // keeps removed dialogs alive.
    for (int i = 0; i < 51; ++i)
        dialog->Update();
    EXPECT_FALSE(host.FindDialog(CDialog::kHelpDialog));
    EXPECT_FALSE(board->IsPaused());
}

} // namespace
