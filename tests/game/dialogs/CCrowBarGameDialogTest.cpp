/*
 * Drives the letter box game through its states, from closed over game and open to taken, and
 * checks what the story, the sounds and the board see on the way. The fixture writes the box's
 * data file and pictures, gives the dialog to the fake host and moves time on by calling Update,
 * so waits are counted in updates, not seconds. A test opens the box, closes the rules, waits for
 * a traveller position and then clicks. While a message is up the game stands still, so
 * CloseMessage has to come before the waiting.
 */
#include "tests/game/dialogs/InGameDialogFixture.h"

#include "game/boards/base/FlyingItemRecord.h"
#include "game/boards/location/CXoBoard.h"
#include "game/dialogs/CCrowBarGameDialog.h"
#include "game/services/CDialog.h"

#include <gmock/gmock.h>

namespace
{

using testing::ElementsAre;
using Vorn::CCrowBarGameDialog;

constexpr const char* kLetterBox = CCrowBarGameDialog::kLetterBox;

// The letter box with a 300-pixel scale and a 20-pixel traveller (travel range 280), two
// points needed and a cheque lying in the open box at (100, 50).
class CrowBarTest : public VornTest::InGameDialogTest
{
protected:
    CrowBarTest() : InGameDialogTest("crow_bar_dialog")
    {
        Picture("images/levels/level_4_letter_box/vertical_scale", 10, 300);
        Picture("images/levels/level_4_letter_box/traveler", 40, 20);
        Picture("images/items/cheque", 40, 40);
        WriteLetterBox("need_points='2'");
        MakeBoard();
    }
    // A dialog reads this file in its constructor, so a test that wants other values writes it
    // again before making its dialog.
    void WriteLetterBox(const std::string& attributes)
    {
        data.Write(kLetterBox, "<c " + attributes +
                                   " back1='closed' back2='game' back3='open' "
                                   "foundItem='images/items/cheque' foundItemPos='100 50'>"
                                   "<FoundItem name='cheque' text='70'/></c>");
    }
    // Opens the dialog and lets it run until the rules show.
    CCrowBarGameDialog* Open()
    {
        auto dialog = std::make_unique<CCrowBarGameDialog>(kLetterBox);
        dialog->Resize(kDialogX, kDialogY, kFormWidth, kFormHeight);
        CCrowBarGameDialog* shown = dialog.get();
        host.AddDialog(Vorn::CDialog::kCrowBarGameDialog, dialog.release());
        // The first 51 updates cover the opening, the other 41 the wait before the rules appear.
        Step(*shown, 51 + 41);
        ClearLogs();
        return shown;
    }
    bool MessageShown() { return host.FindDialog(Vorn::CDialog::kHelpDialog) != nullptr; }
    void CloseMessage()
    {
        // Erasing the message bypasses its own closing, so the pause on the board has to be lifted
        // by hand or the game would stay frozen.
        host.dialogs.erase(Vorn::CDialog::kHelpDialog);
        board->SetPaused(false);
    }
    // Runs the game until the cooldown is over and the traveller stands at that position.
    void RunTo(CCrowBarGameDialog& dialog, float position)
    {
        // The cap of 1000 updates turns a position that is never met into a failed assertion
        // instead of an endless loop. The comparison is exact, which works because the traveller
        // moves 1 a step at the default speed and so stands on whole numbers.
        for (int i = 0;
             i < 1000 && (dialog.GetCooldown() > 0 || dialog.GetTravellerPosition() != position);
             ++i)
            dialog.Update();
        ASSERT_EQ(dialog.GetTravellerPosition(), position);
    }
};

TEST_F(CrowBarTest, TheRulesShowOnceThenTheGameStartsWhenTheyAreClosed)
{
    CCrowBarGameDialog* dialog = Open();
    EXPECT_TRUE(MessageShown());
    EXPECT_EQ(dialog->GetState(), CCrowBarGameDialog::kClosed);
    Step(*dialog, 100);
    EXPECT_EQ(dialog->GetTravellerPosition(), 0) << "frozen while a message shows";
    CloseMessage();
    dialog->Update();
    EXPECT_EQ(dialog->GetState(), CCrowBarGameDialog::kGame);
    EXPECT_FALSE(MessageShown()) << "the rules show once";
    EXPECT_EQ(dialog->GetTravelRange(), 280);
    RunTo(*dialog, 280);
    // The turn takes one extra update: the position reads 280, 280 again and then 279.
    dialog->Update();
    EXPECT_EQ(dialog->GetTravellerPosition(), 280) << "held at the end of the scale";
    dialog->Update();
    EXPECT_EQ(dialog->GetTravellerPosition(), 279) << "then back up";
}

TEST_F(CrowBarTest, HitsCountInsideTheBandAndTheCooldownResetsTheTravellerOnce)
{
    CCrowBarGameDialog* dialog = Open();
    CloseMessage();
    dialog->Update();
    ClearLogs();

    RunTo(*dialog, 109);
    // A strike is judged by where the traveller stands, not by the click: the same point (300,
    // 300) misses at 109 and hits at 110. The point is relative to the dialog, so the mark on the
    // screen is at 228 + 300 = 528.
    dialog->MouseDown(300, 300, 1);
    EXPECT_EQ(dialog->GetPoints(), 0) << "109 is outside the band";
    EXPECT_TRUE(Played("sounds/levels/level_4_letter_box/wrong_click"));
    EXPECT_TRUE(dialog->GetMissMark().Showing()) << "a miss shows, also without sound";
    EXPECT_EQ(dialog->GetMissMark().X(), dialog->x + 300) << "at the click, on the screen";
    int steps = 0;
    for (; dialog->GetCooldown() > 0 && steps < 200; ++steps)
    {
        ASSERT_EQ(dialog->GetTravellerPosition(), 109) << "stands still during the cooldown";
        dialog->Update();
    }
    // The cooldown starts at 1 and is over after about 100 updates, roughly 0.01 each; the
    // tolerance of one leaves room for rounding.
    EXPECT_NEAR(steps, 100, 1);
    EXPECT_EQ(dialog->GetTravellerPosition(), 1) << "back to the top as the cooldown ends";
    dialog->Update();
    EXPECT_EQ(dialog->GetTravellerPosition(), 2) << "and running again";

    RunTo(*dialog, 110);
    EXPECT_FALSE(dialog->GetMissMark().Showing()) << "the mark is brief";
    dialog->MouseDown(300, 300, 2);
    EXPECT_EQ(dialog->GetPoints(), 1);
    EXPECT_FALSE(dialog->GetMissMark().Showing()) << "a hit is no miss";
    // This is the sound of a good strike, the counterpart of wrong_click. It has nothing to do
    // with the right mouse button, which arrives as a click count of -1.
    EXPECT_TRUE(Played("sounds/levels/level_4_letter_box/right_click"));
    dialog->MouseDown(300, 300, 1);
    EXPECT_EQ(dialog->GetPoints(), 1) << "a click during the cooldown is wrong";
    EXPECT_EQ(dialog->GetCooldown(), 1) << "and restarts it";
    // The mark of the click above has to be gone first, otherwise the last check could not tell
    // whether the right click set one.
    for (int i = 0; i < 1000 && dialog->GetMissMark().Showing(); ++i)
        dialog->Update();
    ASSERT_FALSE(dialog->GetMissMark().Showing());
    dialog->MouseDown(300, 300, -1);
    EXPECT_EQ(dialog->GetPoints(), 1) << "a right click is no strike";
    EXPECT_TRUE(dialog->GetMissMark().Showing()) << "with nothing held it is turned down";
}

TEST_F(CrowBarTest, EnoughHitsOpenTheBoxAfterTheSuccessMessage)
{
    auto crowBar = std::make_unique<Vorn::InventoryItemRecord>();
    crowBar->name = "crow_bar";
    host.story.profile.AddItem(std::move(crowBar), false);
    CCrowBarGameDialog* dialog = Open();
    CloseMessage();
    dialog->Update();
    for (int hit = 0; hit < 2; ++hit)
    {
        // After the first hit the traveller still stands at 162, so RunTo must also wait for the
        // cooldown. Going by position alone it would return at once, and the second click would
        // fall into the cooldown and count as wrong.
        RunTo(*dialog, 162);
        dialog->MouseDown(300, 300, 1);
    }
    ASSERT_EQ(dialog->GetPoints(), 2);
    ClearLogs();
    Hold("crow_bar");
    // Reaching the points needed does not open the box by itself: the message comes first with the
    // state still kGame, and the box opens in the update after the message is closed.
    dialog->Update();
    EXPECT_TRUE(MessageShown());
    EXPECT_EQ(dialog->GetState(), CCrowBarGameDialog::kGame);
    CloseMessage();
    dialog->Update();
    EXPECT_EQ(dialog->GetState(), CCrowBarGameDialog::kOpen);
    EXPECT_FALSE(board->GetHeldItem());
    EXPECT_THAT(host.story.log, ElementsAre("remove crow_bar",
                                            "place images/levels/level_4_road_to_farm/"
                                            "letter_box_opened_with_payment",
                                            "flag letter_box_broken=yes"));

    ClearLogs();
    dialog->MouseDown(50, 50, 1);
    EXPECT_EQ(dialog->GetState(), CCrowBarGameDialog::kOpen) << "only the item takes a click";
    EXPECT_TRUE(dialog->GetMissMark().Showing() && dialog->GetMissMark().X() == kDialogX + 50)
        << "a click beside the item is turned down";
    // The item is 40 x 40 at (100, 50), so (140, 90) is its far corner, and the edge still counts
    // as a hit.
    dialog->MouseDown(140, 90, 1);
    EXPECT_EQ(dialog->GetState(), CCrowBarGameDialog::kTaken);
    EXPECT_TRUE(dialog->IsClosing());
    const Vorn::FlyingItemRecord* flight = board->GetFlyingItem();
    ASSERT_TRUE(flight);
    EXPECT_EQ(flight->item->name, "cheque");
    EXPECT_EQ(flight->targetX, 28);
    EXPECT_EQ(flight->x, kDialogX + 100);
    EXPECT_THAT(host.story.log,
                ElementsAre("place images/levels/level_4_road_to_farm/"
                            "letter_box_opened_without_payment",
                            "delete images/levels/level_4_road_to_farm/"
                            "letter_box_opened_with_payment",
                            "delete images/levels/level_4_road_to_farm/letter_box_closed"));
    dialog->MouseDown(140, 90, 2);
    EXPECT_EQ(board->GetFlyingItem(), flight) << "taken once";

    // Opened again, the box is open; without a crow bar nothing is removed.
    EXPECT_EQ(CCrowBarGameDialog(kLetterBox).GetState(), CCrowBarGameDialog::kOpen);
}

TEST_F(CrowBarTest, TheClosedBoxWantsTheCrowBar)
{
    data.Write(kLetterBox, "<c/>");
    CCrowBarGameDialog dialog(kLetterBox);
    dialog.Resize(kDialogX, kDialogY, kFormWidth, kFormHeight);
    Hold("hammer");
    dialog.MouseDown(0, 0, 1);
    EXPECT_EQ(dialog.GetState(), CCrowBarGameDialog::kClosed);
    EXPECT_FALSE(board->GetHeldItem());
    Hold("crow_bar");
    dialog.MouseDown(0, 0, 1);
    EXPECT_EQ(dialog.GetState(), CCrowBarGameDialog::kGame);
    EXPECT_TRUE(board->GetHeldItem()) << "the crow bar stays in hand";
    // One sound for the hammer and one for the crow bar: a wrong item set to the closed box leaves
    // the hand with the ordinary click sound.
    EXPECT_EQ(host.sounds.log, std::vector<std::string>(2, "play sounds/game/game_click"));
    dialog.MouseDown(-1, 0, 1);
    EXPECT_TRUE(board->clicks_.empty()) << "with an item in hand the board gets nothing";
    EXPECT_TRUE(dialog.GetMissMark().Showing() && dialog.GetMissMark().X() == kDialogX - 1)
        << "the click beside the box is turned down";
}

TEST_F(CrowBarTest, TheItemTheOpeningClickHeldIsSetToTheBoxOnceItHasOpened)
{
    for (const char* item : {"crow_bar", "hammer"})
    {
        MakeBoard();
        // The second round starts with a closed box although the first one set the crow bar to it,
        // because a game under way is not carried over to a new dialog.
        auto owned = std::make_unique<CCrowBarGameDialog>(kLetterBox);
        owned->Resize(kDialogX, kDialogY, kFormWidth, kFormHeight);
        CCrowBarGameDialog* dialog = owned.get();
        host.AddDialog(Vorn::CDialog::kCrowBarGameDialog, owned.release());
        Hold(item);
        const bool crowBar = std::string(item) == "crow_bar";
        EXPECT_EQ(dialog->TakesOpeningItem(item), crowBar) << item;
        dialog->UseHeldItemOnceOpen(30, 40);
        dialog->Update();
        EXPECT_EQ(dialog->GetState(), CCrowBarGameDialog::kClosed) << item;
        Step(*dialog, 51);
        EXPECT_EQ(dialog->GetState(),
                  crowBar ? CCrowBarGameDialog::kGame : CCrowBarGameDialog::kClosed)
            << item;
        EXPECT_EQ(board->GetHeldItem() != nullptr, crowBar) << item;
        EXPECT_EQ(dialog->GetMissMark().Showing(), !crowBar) << item;
        if (!crowBar)
        {
            // Turned down where the opening click was made, saying so.
            EXPECT_EQ(dialog->GetMissMark().X(), 30);
            EXPECT_EQ(dialog->GetMissMark().Y(), 40);
            EXPECT_EQ(dialog->GetMissMark().Reason(), L"text 226");
        }
        EXPECT_EQ(dialog->TakesOpeningItem("crow_bar"), !crowBar) << "the box is shut until set to";
        host.dialogs.clear();
    }
}

TEST_F(CrowBarTest, OutOfRangeCountsInTheFileKeepTheDefaults)
{
    struct Case
    {
        const char* attributes;
        int points;
        float speed;
    };
    // Points are cut to a whole number, so 4.7 gives 4. Zero, negative, huge and non-finite values
    // fall back to 3 points and speed 1. The two attributes are judged apart: the last row keeps
    // its 10 points while the speed of 1e30 is replaced by 1.
    const Case cases[] = {
        {"need_points='4.7' traveler_speed='2.5'", 4, 2.5f},
        {"need_points='0' traveler_speed='0'", 3, 1},
        {"need_points='-2' traveler_speed='-1'", 3, 1},
        {"need_points='1e9' traveler_speed='inf'", 3, 1},
        {"need_points='nan' traveler_speed='nan'", 3, 1},
        {"need_points='10' traveler_speed='1e30'", 10, 1},
    };
    for (const Case& test : cases)
    {
        WriteLetterBox(test.attributes);
        CCrowBarGameDialog dialog(kLetterBox);
        EXPECT_EQ(dialog.GetPointsNeeded(), test.points) << test.attributes;
        EXPECT_EQ(dialog.GetSpeed(), test.speed) << test.attributes;
    }
}

TEST_F(CrowBarTest, TheLocationOpensItFromItsZone)
{
    auto location =
        std::make_unique<Vorn::CXoBoard>(VornTest::BarBoard::kLevel, std::vector<std::string>());
    location->Resize(0, 0, 1024, 768);
    host.board = location.get();
    location->OpenCrowBarDialog();
    auto* dialog = Find<CCrowBarGameDialog>(Vorn::CDialog::kCrowBarGameDialog);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->x, kDialogX);
    EXPECT_FALSE(location->IsPaused());
    // The location is local and goes at the end of this body, before the fixture's destructor
    // clears the dialogs, so the dialog opened over it has to be dropped here.
    host.dialogs.clear();
}

} // namespace
