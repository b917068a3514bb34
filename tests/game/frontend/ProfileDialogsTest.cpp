/*
 * Runs the profile dialogs (naming a new profile, choosing one from the list, confirming a
 * deletion) against a fake host that holds the profile store. Input goes in as typed text, keys
 * and clicks through the host, or straight into a dialog's callbacks where only its handling
 * matters. A dialog starts closing at once but takes a full animation to go away, and adding or
 * deleting a profile is checked after that animation. The tests therefore step the host between an
 * action and its result, and look dialogs up again by id when one may have been replaced.
 */
#include "FakeFrontEndHost.h"

#include "framework/widgets/DialogButton.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/ListWidget.h"
#include "game/frontend/CCreateUserDialog.h"
#include "game/frontend/CDeleteUserDialog.h"
#include "game/frontend/CScrollbarWidget.h"
#include "game/frontend/CUserManagerDialog.h"
#include "game/services/DialogZoom.h"

#include <gtest/gtest.h>

namespace
{

using Vorn::CCreateUserDialog;
using Vorn::CDeleteUserDialog;
using Vorn::CDialog;
using Vorn::CUserManagerDialog;

// Active updates that an opening or closing animation takes.
constexpr int kProfileAnimationSteps = 51;

// The dialogs, widgets and profile store are all reached through the one host, which starts each
// test without profiles.
class ProfileDialogsTest : public ::testing::Test
{
protected:
    // The order of the names matters: the last one added becomes the active profile.
    void AddProfiles(std::initializer_list<const wchar_t*> names)
    {
        for (const wchar_t* name : names)
            host.profiles.AddProfile(name);
    }
    // Returns with the animation finished, when the name box is visible and has the focus, so
    // typed text and keys reach it.
    CCreateUserDialog* OpenCreate()
    {
        CCreateUserDialog* dialog = CCreateUserDialog::Open(host);
        host.Steps(kProfileAnimationSteps);
        return dialog;
    }
    CUserManagerDialog* OpenList()
    {
        CUserManagerDialog* dialog = CUserManagerDialog::Open(host);
        host.Steps(kProfileAnimationSteps);
        return dialog;
    }
    // Asks the host by id, so a closed dialog is tested without touching the pointer that opened
    // it.
    bool Open(int id) { return host.FindGameDialog(id) != nullptr; }
    void PressKey(uint32_t key) { host.widgets.KeyDown(key); }

    VornTest::FakeFrontEndHost host;
};

TEST_F(ProfileDialogsTest, AnimationOpensAfterFiftyOneActiveUpdatesAndWaitsWhileInactive)
{
    Vorn::DialogZoom zoom;
    int steps = 0;
    while (!zoom.Step())
        ++steps;
    // The loop does not count the call that returns true: 50 calls return false and the next ends
    // the animation, hence the added one.
    EXPECT_EQ(steps + 1, kProfileAnimationSteps);

    CCreateUserDialog* dialog = CCreateUserDialog::Open(host);
    host.active = false;
    // 100 steps are more than the 51 an animation needs, so the dialog would be open by now if
    // inactive updates counted.
    host.Steps(100);
    EXPECT_FALSE(dialog->OkButton().visible);
    host.active = true;
    host.Steps(kProfileAnimationSteps - 1);
    EXPECT_FALSE(dialog->NameBox().visible);
    host.Step();
    EXPECT_TRUE(dialog->NameBox().visible);
    EXPECT_TRUE(dialog->CloseButton().visible);
}

TEST_F(ProfileDialogsTest, TypedNameCreatesTheActiveProfileWithEnterAsOk)
{
    AddProfiles({L"Bob"});
    CCreateUserDialog* dialog = OpenCreate();
    EXPECT_EQ(dialog->NameBox().text, L"Player");
    EXPECT_FALSE(dialog->CloseButton().disabled);
    EXPECT_TRUE(host.widgets.focusWidget == &dialog->NameBox());

    host.Type(L"Anna"); // replaces the selected default name
    EXPECT_EQ(dialog->NameBox().text, L"Anna");
    EXPECT_FALSE(dialog->OkButton().disabled);
    PressKey(Vorn::EditWidget::kKeyEnter);
    EXPECT_TRUE(dialog->IsClosing());
    EXPECT_EQ(host.Count(CUserManagerDialog::kClickSound), 1);
    EXPECT_EQ(host.profiles.GetProfileCount(), 1); // added when the animation ends
    host.Steps(kProfileAnimationSteps);
    EXPECT_FALSE(Open(CDialog::kCreateUserDialog));
    ASSERT_TRUE(host.profiles.FindProfile(L"Anna"));
    EXPECT_EQ(host.profiles.GetActiveUserName(), L"Anna");
}

TEST_F(ProfileDialogsTest, DuplicateOrEmptyNamesKeepOkDisabled)
{
    AddProfiles({L"Bob"});
    CCreateUserDialog* dialog = OpenCreate();
    host.Type(L"Bob");
    EXPECT_TRUE(dialog->OkButton().disabled);
    EXPECT_TRUE(dialog->NameTaken());
    PressKey(Vorn::EditWidget::kKeyEnter); // nothing with OK disabled
    EXPECT_FALSE(dialog->IsClosing());

    host.Type(L"b"); // "Bobb"
    EXPECT_FALSE(dialog->OkButton().disabled);
    EXPECT_FALSE(dialog->NameTaken());
    // Four presses, one for each letter of "Bobb".
    for (int i = 0; i < 4; ++i)
        PressKey(Vorn::EditWidget::kKeyBackspace);
    EXPECT_EQ(dialog->NameBox().text, L"");
    EXPECT_TRUE(dialog->OkButton().disabled);

    host.Type(L"bob"); // names compare with their letter case
    EXPECT_FALSE(dialog->OkButton().disabled);
}

// The name dialog's buttons that cannot act (OK without a name, close without a profile) are
// drawn with their disabled pictures.
TEST_F(ProfileDialogsTest, NameDialogButtonsThatCannotActShowTheirDisabledPictures)
{
    CCreateUserDialog* dialog = OpenCreate();
    // Six presses are enough for the six letters of the default "Player", whether or not the first
    // one removes the whole selection.
    for (int i = 0; i < 6; ++i)
        PressKey(Vorn::EditWidget::kKeyBackspace);
    const std::pair<const Vorn::DialogButton*, const char*> buttons[] = {
        {&dialog->OkButton(), CUserManagerDialog::kOkButton},
        {&dialog->CloseButton(), CUserManagerDialog::kCloseButton}};
    for (const auto& [button, base] : buttons)
    {
        EXPECT_TRUE(button->disabled) << base;
        // Without this check a null picture would equal a failed lookup in the next line, and the
        // test would pass with no disabled picture at all.
        ASSERT_TRUE(button->disabledImage) << base;
        EXPECT_EQ(button->disabledImage, host.GetImage(std::string(base) + "_disabled", true))
            << base;
    }
}

TEST_F(ProfileDialogsTest, NameBoxTakesEightCharactersAndNoControlCharacters)
{
    CCreateUserDialog* dialog = OpenCreate();
    host.Type(L"Alexandria");
    // The ten letters typed are cut after the eighth; the text is not refused as a whole.
    EXPECT_EQ(dialog->NameBox().text, L"Alexandr");
    EXPECT_FALSE(dialog->EditAllowChar(CCreateUserDialog::kNameBoxId, L'\t'));
    EXPECT_FALSE(dialog->EditAllowChar(CCreateUserDialog::kNameBoxId, L'\n'));
    // A Cyrillic letter: the filter is not limited to ASCII.
    EXPECT_TRUE(dialog->EditAllowChar(CCreateUserDialog::kNameBoxId, L'\x0416'));
    EXPECT_FALSE(dialog->EditAllowText(CCreateUserDialog::kNameBoxId, L"a\\\nb"));
}

TEST_F(ProfileDialogsTest, FirstProfileCannotBeCancelledAndCancelAddsNothing)
{
    CCreateUserDialog* dialog = OpenCreate();
    EXPECT_TRUE(dialog->CloseButton().disabled);
    // Clicks through the host instead of calling ButtonReleased, so it is the button's disabled
    // state that stops the press.
    host.ClickCentre(dialog->CloseButton());
    EXPECT_FALSE(dialog->IsClosing());

    // With a profile in the store, the same close button must work. The first name dialog was
    // never closed, so the pointer is taken afresh; by the end no name dialog may be left.
    AddProfiles({L"Bob"});
    dialog = OpenCreate();
    host.ClickCentre(dialog->CloseButton());
    EXPECT_TRUE(dialog->IsClosing());
    host.Steps(kProfileAnimationSteps);
    EXPECT_FALSE(Open(CDialog::kCreateUserDialog));
    EXPECT_EQ(host.profiles.GetProfileCount(), 1);
}

TEST_F(ProfileDialogsTest, ListIsInCodeUnitOrderWithTheActiveProfileSelected)
{
    AddProfiles({L"bob", L"Zed", L"Anna"}); // "Anna" is active: the last one added
    CUserManagerDialog* dialog = OpenList();
    const Vorn::ListWidget& list = dialog->List();
    // Capitals have lower code units than small letters, so "Zed" comes before "bob"; a dictionary
    // order would swap them.
    EXPECT_EQ(list.lines, (std::vector<std::wstring>{L"Anna", L"Zed", L"bob"}));
    EXPECT_EQ(list.selectIdx, 0);

    // Creating a profile from the list refills it with the new one selected.
    dialog->ButtonReleased(CUserManagerDialog::kCreateId);
    host.Steps(kProfileAnimationSteps);
    host.Type(L"Carl");
    PressKey(Vorn::EditWidget::kKeyEnter);
    host.Steps(kProfileAnimationSteps);
    // The name dialog opened over the list, so this is the same list widget filled again. "Carl"
    // sorts second, which gives index 1.
    EXPECT_EQ(list.lines, (std::vector<std::wstring>{L"Anna", L"Carl", L"Zed", L"bob"}));
    EXPECT_EQ(list.selectIdx, 1);
}

TEST_F(ProfileDialogsTest, LongListOpensScrolledAndArrowsStayInRange)
{
    for (const wchar_t* name :
         {L"a1", L"a2", L"a3", L"a4", L"a5", L"a6", L"a7", L"a8", L"a9", L"b0"})
        host.profiles.AddProfile(name);
    host.profiles.SetActiveUser(L"a9"); // ninth in order
    CUserManagerDialog* dialog = OpenList();
    Vorn::CScrollbarWidget& bar = dialog->Scrollbar();
    // "a9" has index 8, so a scroll offset of 4 shows it four rows below the top one.
    EXPECT_EQ(bar.value, 4);
    EXPECT_EQ(dialog->List().position, 4);

    // Twenty presses are more than the ten names, so both loops run into the end of the range and
    // keep pressing there.
    for (int i = 0; i < 20; ++i)
        dialog->ButtonReleased(CUserManagerDialog::kUpId);
    EXPECT_EQ(bar.value, 0);
    EXPECT_EQ(dialog->List().position, 0);
    for (int i = 0; i < 20; ++i)
        dialog->ButtonReleased(CUserManagerDialog::kDownId);
    EXPECT_EQ(bar.value, bar.maxValue - bar.pageSize);
    // Guards the check above: if the whole list fitted on one page, the lower end would be 0 and
    // the down arrow would prove nothing.
    EXPECT_GT(bar.value, 0);
}

TEST_F(ProfileDialogsTest, OkMakesTheClickedProfileActive)
{
    AddProfiles({L"Anna", L"Bob"});
    CUserManagerDialog* dialog = OpenList();
    // "Bob" was added last and is active, so choosing "Anna" below is a real change of profile.
    ASSERT_EQ(dialog->List().selectIdx, 1);
    dialog->ListItemClicked(CUserManagerDialog::kListId, 0, 2); // a double click does nothing
    EXPECT_EQ(dialog->List().selectIdx, 1);
    dialog->ListItemClicked(CUserManagerDialog::kListId, 0, 1);
    EXPECT_EQ(dialog->List().selectIdx, 0);
    // Taken just before OK because adding the profiles may already have raised the counter; only
    // the difference of one counts.
    const int forgets = host.profileHost.forgets;
    dialog->ButtonReleased(CUserManagerDialog::kOkId);
    EXPECT_EQ(host.profiles.GetActiveUserName(), L"Anna");
    EXPECT_EQ(host.profileHost.forgets, forgets + 1);
    EXPECT_TRUE(dialog->IsClosing());
    host.Steps(kProfileAnimationSteps);
    EXPECT_FALSE(Open(CDialog::kUserManagerDialog));
}

TEST_F(ProfileDialogsTest, OkWithoutSelectionAndEscapeOnlyClose)
{
    AddProfiles({L"Anna"});
    CUserManagerDialog* dialog = OpenList();
    // -1 means no line is selected. OK then has no name to activate and must leave the active
    // profile as it is.
    dialog->List().SetSelect(-1);
    dialog->ButtonReleased(CUserManagerDialog::kOkId);
    EXPECT_TRUE(dialog->IsClosing());
    EXPECT_EQ(host.profiles.GetActiveUserName(), L"Anna");
    host.Steps(kProfileAnimationSteps);

    dialog = OpenList();
    // Earlier actions may have clicked, so Escape is measured against the count at this point: it
    // closes the dialog silently.
    const int clicks = host.Count(CUserManagerDialog::kClickSound);
    PressKey(CUserManagerDialog::kKeyEscape);
    EXPECT_TRUE(dialog->IsClosing());
    EXPECT_FALSE(dialog->List().visible);
    EXPECT_EQ(host.Count(CUserManagerDialog::kClickSound), clicks);
    host.Steps(kProfileAnimationSteps);
    EXPECT_FALSE(Open(CDialog::kUserManagerDialog));
}

TEST_F(ProfileDialogsTest, DeleteAsksWithTheNameThenRemovesAndRefills)
{
    AddProfiles({L"Anna", L"Bob"});
    CUserManagerDialog* list = OpenList();
    // Selects "Anna" while "Bob" stays active, which shows that deletion goes by the selected line
    // and not by the active profile.
    list->ListItemClicked(CUserManagerDialog::kListId, 0, 1);
    list->ButtonReleased(CUserManagerDialog::kDeleteId);
    auto* question = host.Dialog<CDeleteUserDialog>(CDialog::kDeleteUserDialog);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->Question(), L"Delete Anna?");
    host.Steps(kProfileAnimationSteps);

    // Cancel first: nothing changes.
    host.ClickCentre(question->CloseButton());
    host.Steps(kProfileAnimationSteps);
    EXPECT_FALSE(Open(CDialog::kDeleteUserDialog));
    EXPECT_EQ(host.profiles.GetProfileCount(), 2);

    list->ButtonReleased(CUserManagerDialog::kDeleteId);
    // The cancelled question is gone, so the new one has to be looked up; the old pointer must not
    // be used again.
    question = host.Dialog<CDeleteUserDialog>(CDialog::kDeleteUserDialog);
    host.Steps(kProfileAnimationSteps);
    host.ClickCentre(question->DeleteButton());
    question->ButtonReleased(CDeleteUserDialog::kDeleteId); // ignored while closing
    host.Steps(kProfileAnimationSteps);
    EXPECT_FALSE(host.profiles.FindProfile(L"Anna"));
    EXPECT_EQ(list->List().lines, std::vector<std::wstring>{L"Bob"});
    EXPECT_EQ(list->List().selectIdx, 0);
}

TEST_F(ProfileDialogsTest, DeletingTheLastProfileForcesANewOne)
{
    AddProfiles({L"Anna"});
    CUserManagerDialog* list = OpenList();
    list->ButtonReleased(CUserManagerDialog::kDeleteId);
    host.Steps(kProfileAnimationSteps);
    host.Dialog<CDeleteUserDialog>(CDialog::kDeleteUserDialog)
        ->ButtonReleased(CDeleteUserDialog::kDeleteId);
    // One step more than the closing takes. By then the name dialog must be up, with its close
    // button disabled because no profile is left to go back to.
    host.Steps(kProfileAnimationSteps + 1);
    EXPECT_EQ(host.profiles.GetProfileCount(), 0);
    auto* create = host.Dialog<CCreateUserDialog>(CDialog::kCreateUserDialog);
    ASSERT_TRUE(create);
    EXPECT_TRUE(create->CloseButton().disabled);
}

TEST_F(ProfileDialogsTest, DeleteQuestionFormatsOnlyOneTextPlaceholder)
{
    // Replaces the question's text with one holding two placeholders. The name must then appear
    // nowhere, not even in the first. The dialog is built directly, as its question is ready
    // without opening or stepping.
    host.texts[210] = L"Delete %s %s?";
    CDeleteUserDialog dialog(host, nullptr, L"Anna");
    EXPECT_EQ(dialog.Question().find(L"Anna"), std::wstring::npos);
}

} // namespace
