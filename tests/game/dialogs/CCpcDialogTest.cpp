/*
 * Tests the notes dialog: turning pages, the gradual reveal of the text, disabled buttons, and
 * opening and closing over a paused board. Notes come from the profile in the host's story, so
 * they are added before the dialog is built. Most tests open it over the board and step it; the
 * one about disabled buttons builds it directly.
 */
#include "tests/game/dialogs/InGameDialogFixture.h"

#include "framework/widgets/DialogButton.h"
#include "game/dialogs/CCpcDialog.h"
#include "game/services/CDialog.h"

#include <gtest/gtest.h>

namespace
{

using Vorn::CCpcDialog;

class CpcDialogTest : public VornTest::InGameDialogTest
{
protected:
    CpcDialogTest() : InGameDialogTest("cpc_dialog")
    {
        Picture(CCpcDialog::kForm, 600, 400);
        MakeBoard();
    }
    // Steps the dialog past its opening and then clears the logs, so that only sounds from the
    // test itself are counted. The result is null if the host has no such dialog.
    CCpcDialog* Open()
    {
        CCpcDialog::Open(*board);
        auto* dialog = Find<CCpcDialog>(Vorn::CDialog::kCpcDialog);
        if (dialog)
            Step(*dialog, 51);
        ClearLogs();
        return dialog;
    }
};

TEST_F(CpcDialogTest, PagesRunFromTheNewestNoteAndStopAtBothEnds)
{
    for (const int note : {6001, 6002, 6003})
        host.story.profile.AddCpcNote("", note);
    CCpcDialog* dialog = Open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->GetPage(), 2);
    // The opening steps don't use up the reveal: 39 more leave it below 100 and the fortieth
    // completes it.
    Step(*dialog, 39);
    EXPECT_LT(dialog->GetReveal(), 100);
    dialog->Update();
    EXPECT_EQ(dialog->GetReveal(), 100) << "any text is whole after 40 steps";

    struct Turn
    {
        int button;
        int page;
        bool revealRestarts;
    };
    // Page 0 is the oldest note, so three notes start on page 2. Next goes to an older note and
    // lowers the number; Previous raises it.
    const Turn turns[] = {
        {CCpcDialog::kNextButtonId, 1, true},     {CCpcDialog::kNextButtonId, 0, true},
        {CCpcDialog::kNextButtonId, 0, false},    {CCpcDialog::kPreviousButtonId, 1, true},
        {CCpcDialog::kPreviousButtonId, 2, true}, {CCpcDialog::kPreviousButtonId, 2, false},
    };
    for (const Turn& turn : turns)
    {
        // Completes the reveal first, so that 0 afterwards means a new page has begun and 100 that
        // the press turned nothing.
        Step(*dialog, 40);
        dialog->ButtonReleased(turn.button);
        EXPECT_EQ(dialog->GetPage(), turn.page);
        EXPECT_EQ(dialog->GetReveal(), turn.revealRestarts ? 0 : 100) << turn.page;
    }
    EXPECT_EQ(host.sounds.log.size(), 6u) << "a click sound for every button";
}

// A turn with no page to go to is disabled and drawn so: Newer on the newest note, Older on
// the oldest, both with one note or none.
TEST_F(CpcDialogTest, AButtonWithNoPageToTurnToIsDisabled)
{
    for (const char* button : {"button_prev_disabled", "button_next_disabled"})
        Picture(std::string("images/interface/cpc_dialog/") + button, 90, 40);
    struct Case
    {
        int notes;
        int turn; // a button released first, 0 for none
        bool newerDisabled, olderDisabled;
    };
    // Two notes start on page 1. Next leads to page 0, the oldest, which disables Older; Previous
    // has nowhere to go and leaves Newer disabled.
    const Case cases[] = {
        {0, 0, true, true},
        {1, 0, true, true},
        {3, 0, true, false},
        {3, CCpcDialog::kNextButtonId, false, false},
        {2, CCpcDialog::kNextButtonId, false, true},
        {2, CCpcDialog::kPreviousButtonId, true, false},
    };
    for (const Case& test : cases)
    {
        // A fresh profile for each case, or the notes would add up.
        host.story.profile = Vorn::UserProfile(L"Tester", false);
        for (int note = 0; note < test.notes; ++note)
            host.story.profile.AddCpcNote("", 6001 + note);
        CCpcDialog dialog;
        if (test.turn)
            dialog.ButtonReleased(test.turn);
        const Vorn::DialogButton* newer = dialog.GetButton(CCpcDialog::kPreviousButtonId);
        const Vorn::DialogButton* older = dialog.GetButton(CCpcDialog::kNextButtonId);
        EXPECT_EQ(newer->disabled, test.newerDisabled) << test.notes << " notes, " << test.turn;
        EXPECT_EQ(older->disabled, test.olderDisabled) << test.notes << " notes, " << test.turn;
        EXPECT_EQ(newer->disabledImage,
                  host.images["images/interface/cpc_dialog/button_prev_disabled"]);
        EXPECT_EQ(older->disabledImage,
                  host.images["images/interface/cpc_dialog/button_next_disabled"]);
    }
}

TEST_F(CpcDialogTest, ItPausesTheBoardAndAnyClickClosesIt)
{
    CCpcDialog::Open(*board);
    auto* dialog = Find<CCpcDialog>(Vorn::CDialog::kCpcDialog);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(board->IsPaused());
    EXPECT_FALSE(dialog->GetButton(CCpcDialog::kOkButtonId)->visible);
    dialog->MouseDown(10, 10, 1);
    EXPECT_FALSE(dialog->IsClosing()) << "not before it is open";
    Step(*dialog, 51);
    EXPECT_TRUE(dialog->GetButton(CCpcDialog::kNextButtonId)->visible);
    EXPECT_EQ(dialog->GetButton(CCpcDialog::kNextButtonId)->x, dialog->x + 500);

    // This point is outside the 600 x 400 form: clicks beside the dialog close it too.
    dialog->MouseDown(-200, 700, 1);
    EXPECT_TRUE(dialog->IsClosing());
    EXPECT_FALSE(board->IsPaused()) << "the board runs again as closing starts";
    EXPECT_TRUE(Played("sounds/game/button_click"));
    Step(*dialog, 51);
    // Looked up by id, because the pointer must not be used once the host has let the dialog go.
    EXPECT_FALSE(host.FindDialog(Vorn::CDialog::kCpcDialog));
}

TEST_F(CpcDialogTest, WithoutNotesThePagesStayEmpty)
{
    CCpcDialog* dialog = Open();
    EXPECT_EQ(dialog->GetPage(), -1);
    // These calls go straight to the handler, although both buttons are disabled without notes, so
    // the handler itself must cope with an empty list.
    dialog->ButtonReleased(CCpcDialog::kPreviousButtonId);
    dialog->ButtonReleased(CCpcDialog::kNextButtonId);
    dialog->ButtonReleased(CCpcDialog::kNextButtonId);
    EXPECT_EQ(dialog->GetPage(), 0);
    EXPECT_FALSE(dialog->IsClosing());
}

} // namespace
