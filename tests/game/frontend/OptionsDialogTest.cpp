/*
 * Opens the options dialog on a fake front-end host and checks that its widgets and the
 * application's settings stay in step. Each test puts values on the host, opens the dialog and
 * acts through its button and slider callbacks or its checkboxes. The results are read back from
 * the host as volumes, profile flags, mode-switch requests, sounds and level changes. The tests
 * move the dialog on by stepping the host, so they have to step through the opening before the
 * sliders show.
 */
#include "FakeFrontEndHost.h"

#include "framework/widgets/Checkbox.h"
#include "framework/widgets/Slider.h"
#include "game/frontend/COptionsDialog.h"
#include "game/frontend/CUserManagerDialog.h"

#include <gtest/gtest.h>

namespace
{

using Vorn::COptionsDialog;

// The credits test holds this number from both sides: no level is requested after 50 steps of
// closing, and the 51st requests it.
constexpr int kOptionsAnimationSteps = 51;

class OptionsDialogTest : public ::testing::Test
{
protected:
    COptionsDialog* OpenOptions()
    {
        COptionsDialog* dialog = COptionsDialog::Open(host);
        host.Steps(kOptionsAnimationSteps);
        return dialog;
    }
    int Clicks() const { return host.Count(Vorn::CUserManagerDialog::kClickSound); }

    VornTest::FakeFrontEndHost host;
};

TEST_F(OptionsDialogTest, OpensWithTheApplicationsSettings)
{
    host.sfxVolume = 0.3;
    host.musicVolume = 0.7;
    host.windowed = false;
    host.customCursors = true;
    COptionsDialog* dialog = OpenOptions();
    EXPECT_DOUBLE_EQ(dialog->SoundSlider().value, 0.3);
    EXPECT_DOUBLE_EQ(dialog->MusicSlider().value, 0.7);
    EXPECT_TRUE(dialog->FullScreenBox().IsChecked());
    EXPECT_TRUE(dialog->CustomCursorBox().IsChecked());
    // Filling in a checked full-screen box while opening must not count as a request to switch
    // modes.
    EXPECT_TRUE(host.switchRequests.empty());
    EXPECT_TRUE(dialog->SoundSlider().visible);
}

TEST_F(OptionsDialogTest, ArrowsStepOwnSliderWithinRangeIntoAppAndProfile)
{
    host.profiles.AddProfile(L"Anna");
    host.sfxVolume = 0.95;
    host.musicVolume = 0.05;
    COptionsDialog* dialog = OpenOptions();
    struct Case
    {
        int button;
        double sfx, music;
        const char* soundFlag;
        const char* musicFlag;
    };
    // Rows run in order on one dialog, so each starts from the volumes the row before left. An
    // arrow moves its slider by 0.1 and stops at the ends: 0.95 goes to 1.0, not 1.05, and 0.05
    // goes to 0.0. The music flag reads "no_flag" until a music arrow is first pressed.
    const Case cases[] = {
        {COptionsDialog::kSoundRightId, 1.0, 0.05, "1.000000", "no_flag"},
        {COptionsDialog::kSoundRightId, 1.0, 0.05, "1.000000", "no_flag"},
        {COptionsDialog::kMusicLeftId, 1.0, 0.0, "1.000000", "0.000000"},
        {COptionsDialog::kMusicLeftId, 1.0, 0.0, "1.000000", "0.000000"},
        {COptionsDialog::kMusicRightId, 1.0, 0.1, "1.000000", "0.100000"},
        {COptionsDialog::kSoundLeftId, 0.9, 0.1, "0.900000", "0.100000"},
    };
    const Vorn::UserProfile& profile = *host.profiles.GetActiveProfile();
    for (const Case& c : cases)
    {
        dialog->ButtonReleased(c.button);
        EXPECT_NEAR(host.sfxVolume, c.sfx, 1e-9) << c.button;
        EXPECT_NEAR(host.musicVolume, c.music, 1e-9) << c.button;
        EXPECT_EQ(profile.GetFlag("sound_volume"), c.soundFlag) << c.button;
        EXPECT_EQ(profile.GetFlag("music_volume"), c.musicFlag) << c.button;
    }
    // Presses at the end of the range change nothing but still click.
    EXPECT_EQ(Clicks(), int(std::size(cases)));
}

TEST_F(OptionsDialogTest, EffectsVolumeChangesClickAtMostOncePerSecond)
{
    COptionsDialog* dialog = OpenOptions();
    dialog->MusicSlider().SetValue(0.2);
    dialog->SliderChanged(COptionsDialog::kMusicSliderId, 0.2);
    host.Steps(300);
    EXPECT_EQ(Clicks(), 0);
    EXPECT_DOUBLE_EQ(host.musicVolume, 0.2);

    for (int i = 0; i < 300; ++i)
    {
        dialog->SliderChanged(COptionsDialog::kSoundSliderId, i / 300.0);
        host.Step();
    }
    // One click per change would give 300.
    EXPECT_GE(Clicks(), 2);
    EXPECT_LE(Clicks(), 3);
    // No profile: only the application's volume changed.
    EXPECT_FALSE(host.profiles.GetActiveProfile());
}

TEST_F(OptionsDialogTest, FullScreenBoxSwitchesAndFollowsTheRealMode)
{
    COptionsDialog* dialog = OpenOptions();
    dialog->FullScreenBox().SetChecked(true, true);
    // The request carries the windowed state, the inverse of the box: checked asks for false.
    EXPECT_EQ(host.switchRequests, std::vector<bool>{false});
    EXPECT_FALSE(host.windowed);

    host.refuseModeSwitch = true;
    dialog->FullScreenBox().SetChecked(false, true);
    EXPECT_EQ(host.switchRequests.back(), true);
    host.Step();
    EXPECT_TRUE(dialog->FullScreenBox().IsChecked()); // still full screen
    host.windowed = true;                             // the mode changed behind the dialog's back
    host.Step();
    EXPECT_FALSE(dialog->FullScreenBox().IsChecked());
    // The box corrected itself twice above without a new request, so following the real mode
    // cannot set off another switch.
    EXPECT_EQ(host.switchRequests.size(), 2u);

    dialog->CustomCursorBox().SetChecked(true, true);
    EXPECT_TRUE(host.customCursors);
}

TEST_F(OptionsDialogTest, CreditsCloseTheDialogThenSwitchLevel)
{
    COptionsDialog* dialog = OpenOptions();
    dialog->ButtonReleased(COptionsDialog::kCreditsId);
    dialog->ButtonReleased(COptionsDialog::kOkId); // ignored while closing
    EXPECT_EQ(Clicks(), 1);
    EXPECT_FALSE(dialog->SoundSlider().visible);
    host.Steps(kOptionsAnimationSteps - 1);
    EXPECT_TRUE(host.levels.empty());
    host.Step();
    EXPECT_EQ(host.levels, std::vector<std::string>{COptionsDialog::kCreditsLevel});
    EXPECT_FALSE(host.FindGameDialog(Vorn::CDialog::kOptionsDialog));
}

} // namespace
