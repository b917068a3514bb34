/*
 * Checks the mower repair, in which three parts are fitted by clicking with them in hand and the
 * finished mower leads on to the next level. Fitted parts are kept as flags in the profile, so a
 * new dialog over the same profile finds them again. The tests open the repair through its own
 * opener, run 51 updates until it is open, and then compare the story log, the sounds and the hint
 * on the board's panel.
 */
#include "tests/game/dialogs/InGameDialogFixture.h"

#include "game/dialogs/CRepairLownMower.h"
#include "game/services/CDialog.h"

#include <gmock/gmock.h>

namespace
{

using testing::ElementsAre;
using Vorn::CRepairLownMower;

constexpr const char* kSwitch = "switch data/levels/level_10_lawn_mower_in_action/"
                                "level_10_lawn_mower_in_action.xml";

class MowerTest : public VornTest::InGameDialogTest
{
protected:
    MowerTest() : InGameDialogTest("mower_dialog")
    {
        data.Write(CRepairLownMower::kMowerLevel, "<c back='images/mower'/>");
        MakeBoard();
    }
    CRepairLownMower* Open()
    {
        CRepairLownMower::Open(*board, CRepairLownMower::kMowerLevel);
        auto* dialog = Find<CRepairLownMower>(Vorn::CDialog::kRepairLawnMowerDialog);
        // A dialog that did not open comes back as null, for the test's own assertion to report.
        if (dialog)
            Step(*dialog, 51);
        ClearLogs();
        return dialog;
    }
    // The default point (300, 300) lies well inside the area where parts are accepted.
    void Fit(CRepairLownMower& dialog, const std::string& item, int px = 300, int py = 300)
    {
        Hold(item);
        dialog.MouseDown(px, py, 1);
    }
};

// The hint says what is fitted, then names every part missing; once whole, all that is on.
TEST_F(MowerTest, PartsFitInAnyOrderAndTheHintNamesEveryPartMissing)
{
    CRepairLownMower* dialog = Open();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(board->IsPaused());

    Fit(*dialog, "bicycle_chain");
    EXPECT_THAT(host.story.log, ElementsAre("flag bicycle_chain_on_right_place=yes",
                                            "place images/levels/Level_10_house_steps/chain_far",
                                            "remove bicycle_chain"));
    EXPECT_THAT(host.sounds.log,
                ElementsAre("play sounds/levels/level_10_lawn_mower/install_item"));
    EXPECT_EQ(host.story.profile.AddedObjects().back().layer, 2);
    EXPECT_FALSE(board->GetHeldItem());
    EXPECT_EQ(Panel(), "text 6205 text 6202 text 6201") << "the fit says so and what comes next";

    struct Case
    {
        const char* item; // null: nothing held
        int px;
        const char* hint;
    };
    // The form is 569 wide, and x = 0 and x = 569 are both refused even with a part that is
    // missing. The fits further down at (1, 1) and (568, 560) are the outermost points that work.
    const Case wrong[] = {
        {"bicycle_chain", 300, "text 6205 text 6202 text 6201"}, // already fitted
        {"hammer", 300, "text 6205 text 6202 text 6201"},
        {"lawn_mower_tank", 0, "text 6205 text 6202 text 6201"}, // the fit rectangle is open
        {"lawn_mower_tank", 569, "text 6205 text 6202 text 6201"},
        {nullptr, 300, "text 6205 text 6202 text 6201"},
    };
    for (const Case& test : wrong)
    {
        ClearLogs();
        // The row with no item relies on the rows before it: a wrong click empties the hand, so
        // nothing is held by then.
        if (test.item)
            Hold(test.item);
        dialog->MouseDown(test.px, 300, 1);
        EXPECT_TRUE(host.story.log.empty()) << (test.item ? test.item : "none") << test.px;
        EXPECT_THAT(host.sounds.log, ElementsAre("play sounds/game/xo_click_wrong"));
        EXPECT_TRUE(dialog->GetMissMark().Showing());
        EXPECT_EQ(Panel(), test.hint);
        EXPECT_FALSE(board->GetHeldItem());
    }
    // A missing part in the item bar is not sent for where it is found.
    auto tank = std::make_unique<Vorn::InventoryItemRecord>();
    tank->name = "lawn_mower_tank";
    host.story.profile.AddItem(std::move(tank), false);
    Hold("hammer");
    dialog->MouseDown(300, 300, 1);
    // Compared with the hint above, only the middle text has changed: 227 stands in for 6202 now
    // that the tank is owned but not fitted.
    EXPECT_EQ(Panel(), "text 6205 text 227 text 6201");

    Fit(*dialog, "lawn_mower_tank", 1, 1);
    Hold("hammer");
    dialog->MouseDown(300, 300, 1);
    EXPECT_EQ(Panel(), "text 6204 text 6205 text 6201") << "the casters are missing now";
    EXPECT_FALSE(dialog->IsRepaired());
    Fit(*dialog, "lawn_mower_casters", 568, 560);
    EXPECT_TRUE(dialog->IsRepaired());
    EXPECT_EQ(Panel(), "text 6204 text 6205 text 6206") << "no part left to name as missing";
}

TEST_F(MowerTest, ThePartTheOpeningClickHeldIsFittedOnceTheRepairHasOpened)
{
    Hold("bicycle_chain");
    CRepairLownMower::Open(*board, CRepairLownMower::kMowerLevel);
    auto* dialog = Find<CRepairLownMower>(Vorn::CDialog::kRepairLawnMowerDialog);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->TakesOpeningItem("hammer"));
    EXPECT_TRUE(dialog->TakesOpeningItem("bicycle_chain"));
    // The point lies outside the 569 x 561 form, yet the part is fitted once the repair is open,
    // so the opening click is not held against the fit area.
    dialog->UseHeldItemOnceOpen(100, 600);
    dialog->Update();
    EXPECT_TRUE(host.story.log.empty()) << "nothing is fitted while it opens";
    Step(*dialog, 51);
    EXPECT_THAT(host.story.log, testing::Contains("remove bicycle_chain"));
    EXPECT_FALSE(board->GetHeldItem());
    EXPECT_FALSE(dialog->TakesOpeningItem("bicycle_chain")) << "a part is fitted once";
}

TEST_F(MowerTest, TheRepairedMowerClosesAfterThreeAndAHalfSecondsAndDrivesOff)
{
    CRepairLownMower* dialog = Open();
    for (const char* part : {"lawn_mower_tank", "bicycle_chain", "lawn_mower_casters"})
        Fit(*dialog, part);
    ClearLogs();
    // The two waits bracket the delay: at 340 updates the dialog is still open, at 360 it is
    // closing, which fits 350 updates at 100 a second.
    Step(*dialog, 340);
    EXPECT_FALSE(dialog->IsClosing());
    Step(*dialog, 20);
    EXPECT_TRUE(dialog->IsClosing());
    // The level switch waits until the closing has run its 51 updates; starting to close does not
    // trigger it.
    EXPECT_TRUE(host.story.log.empty());
    Step(*dialog, 51);
    EXPECT_THAT(host.story.log, ElementsAre(kSwitch));
    EXPECT_FALSE(host.FindDialog(Vorn::CDialog::kRepairLawnMowerDialog));
}

TEST_F(MowerTest, AMowerWholeOnOpeningCountsAsRepairedAtOnce)
{
    // This has to come before Open, because the dialog takes the state of its slots from the
    // profile it finds.
    SetFlags({"lawn_mower_tank_on_right_place=yes", "bicycle_chain_on_right_place=yes",
              "lawn_mower_casters_on_right_place=yes"});
    CRepairLownMower* dialog = Open();
    EXPECT_TRUE(dialog->IsRepaired());
    for (const auto& slot : dialog->GetSlots())
        EXPECT_TRUE(slot.fitted) << slot.itemName;
    // 360 updates see the delay out and 51 more the closing, with no part fitted by hand.
    Step(*dialog, 360 + 51);
    EXPECT_THAT(host.story.log, ElementsAre(kSwitch));
}

TEST_F(MowerTest, TheCloseButtonLeavesAnUnrepairedMowerWhereItIs)
{
    CRepairLownMower* dialog = Open();
    Fit(*dialog, "lawn_mower_tank");
    ClearLogs();
    dialog->ButtonReleased(CRepairLownMower::kCloseButtonId);
    EXPECT_TRUE(Played("sounds/game/button_click"));
    Step(*dialog, 51);
    EXPECT_FALSE(host.FindDialog(Vorn::CDialog::kRepairLawnMowerDialog));
    EXPECT_TRUE(host.story.log.empty());
    // A second dialog over the same profile stands for a later visit; slot 0 is the tank fitted
    // above.
    EXPECT_EQ(CRepairLownMower(CRepairLownMower::kMowerLevel).GetSlots()[0].fitted, true)
        << "a part stays fitted";
}

} // namespace
