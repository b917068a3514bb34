/*
 * Builds and runs the settings dialog. Changes go to the host as they are made, so closing the
 * dialog neither applies nor undoes them. A slider reports to SliderChanged, and the arrows reach
 * the same method through StepSlider, so both routes also store the volume in the active profile.
 * Update handles the delayed click sound and the full-screen box only once the zoom has ended and
 * the dialog is open. The credits button merely sets a flag, which Finish turns into a level
 * change.
 */
#include "game/frontend/COptionsDialog.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/Slider.h"
#include "game/frontend/CUserManagerDialog.h"
#include "game/frontend/FrontEndHost.h"
#include "game/frontend/FrontEndWidgets.h"
#include "game/story/ProfileManager.h"
#include "game/story/UserProfile.h"

#include <cstdio>

namespace Vorn
{

namespace
{

constexpr const char* kTrack = "images/interface/settings/scroll";
constexpr const char* kRightArrow = "images/interface/settings/button_right";
constexpr const char* kLeftArrow = "images/interface/settings/button_left";
constexpr const char* kBoxOff = "images/interface/settings/full_screen_off";
constexpr const char* kBoxOn = "images/interface/settings/full_screen_on";
constexpr const char* kCreditsButton = "images/interface/user_manager_dialog/button_credits";
constexpr int kSoundLabel = 220;
constexpr int kMusicLabel = 221;
constexpr int kFullScreenLabel = 222;
constexpr int kCursorLabel = 224;

// A volume as the profile keeps it: the value as a 32-bit float printed with "%f".
std::string VolumeFlag(double value)
{
    char text[64];
    // The cast drops digits a float can't hold and "%f" keeps six decimals: 0.1 + 0.1 + 0.1,
    // slightly over 0.3 as a double, becomes "0.300000". The longest finite float takes 48
    // characters with sign and terminator, so the buffer holds it.
    std::snprintf(text, sizeof text, "%f", static_cast<double>(static_cast<float>(value)));
    return text;
}

} // namespace

COptionsDialog* COptionsDialog::Open(FrontEndHost& host)
{
    // The host's dialog table owns the dialog once it is shown; the caller must not delete the
    // returned pointer.
    auto* dialog = new COptionsDialog(host, host.GetImage(kForm, true));
    ShowDialogCentred(host, kOptionsDialog, dialog);
    return dialog;
}

std::vector<std::string> COptionsDialog::PicturePaths()
{
    // The slider thumb and the ok button are shared with the profile list, whose PicturePaths
    // names them.
    std::vector<std::string> paths = {kForm, kTrack, kBoxOff, kBoxOn};
    AddButtonPictures(paths, {kRightArrow, kLeftArrow, kCreditsButton});
    return paths;
}

COptionsDialog::COptionsDialog(FrontEndHost& host, Image* form)
    : CFrontEndDialog(host, form, kOptionsDialog, kCloseId)
{
    const auto arrow = [&](int id, const char* pictures)
    {
        auto made = std::make_unique<ButtonWidget>(id, this);
        DressButton(*made, host, pictures);
        return made;
    };
    const auto slider = [&](int id)
    {
        auto made = std::make_unique<Slider>(
            host.GetImage(kTrack, true), host.GetImage(CUserManagerDialog::kThumb, true), id, this);
        made->doFinger = false;
        // As wide as the track but as high as the thumb, so the height follows the thumb picture.
        made->Resize(0, 0, PictureWidth(made->trackImage), PictureHeight(made->thumbImage));
        return made;
    };
    const auto checkbox = [&](int id)
    {
        auto made = std::make_unique<Checkbox>(host.GetImage(kBoxOff, true),
                                               host.GetImage(kBoxOn, true), id, this);
        made->Resize(0, 0, PictureWidth(made->uncheckedImage), PictureHeight(made->uncheckedImage));
        return made;
    };
    soundRight = arrow(kSoundRightId, kRightArrow);
    soundLeft = arrow(kSoundLeftId, kLeftArrow);
    musicRight = arrow(kMusicRightId, kRightArrow);
    musicLeft = arrow(kMusicLeftId, kLeftArrow);
    okButton = MakeDialogButton(kOkId, kOkButton);
    creditsButton = MakeDialogButton(kCreditsId, kCreditsButton);
    soundSlider = slider(kSoundSliderId);
    musicSlider = slider(kMusicSliderId);
    fullScreenBox = checkbox(kFullScreenId);
    fullScreenBox->doFinger = false;
    customCursorBox = checkbox(kCustomCursorId);
    // The starting values come from the host's current settings, not from the flags stored in the
    // profile.
    soundSlider->SetValue(host.GetSfxVolume());
    musicSlider->SetValue(host.GetMusicVolume());
    customCursorBox->SetChecked(host.CustomCursorsOn(), true);
    fullScreenBox->SetChecked(!host.IsWindowed(), false);
    ShowWidgets(false);
}

// Defined here because the unique_ptr members need the complete widget types to delete them, and
// the header only declares some of these.
COptionsDialog::~COptionsDialog() = default;

std::vector<Widget*> COptionsDialog::Widgets() const
{
    return {okButton.get(),    creditsButton.get(), closeButton.get(),    soundSlider.get(),
            musicSlider.get(), fullScreenBox.get(), soundRight.get(),     soundLeft.get(),
            musicRight.get(),  musicLeft.get(),     customCursorBox.get()};
}

void COptionsDialog::Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight)
{
    // Must come first: the placing below reads the new x, y, width and height.
    CDialog::Resize(newX, newY, newWidth, newHeight);
    const int track = soundSlider->width;
    // The track is centred and the arrows touch its ends. With x 300, width 400 and a track 200
    // wide, left is 400 and right is 600; a left arrow 30 wide then starts at 370.
    const int left = x + width / 2 - track / 2;
    const int right = x + width / 2 + track / 2;
    PlaceCloseButton();
    PlaceWidget(*okButton, x + 15, y + height - 60);
    PlaceWidget(*creditsButton, x + width - 15 - creditsButton->width, y + height - 60);
    PlaceWidget(*soundSlider, left, y + 68);
    PlaceWidget(*soundRight, right, y + 68);
    PlaceWidget(*soundLeft, left - soundLeft->width, y + 68);
    PlaceWidget(*musicSlider, left, y + 130);
    PlaceWidget(*musicRight, right, y + 130);
    PlaceWidget(*musicLeft, left - musicLeft->width, y + 130);
    PlaceWidget(*fullScreenBox, left, y + 170);
    PlaceWidget(*customCursorBox, left, y + 205);
    TakeFirstSnapshot();
}

void COptionsDialog::DrawContent(Graphics& graphics)
{
    graphics.DrawImageAt(componentImage, 0, 0);
    // Drawing uses coordinates relative to the dialog, so x and y are not added here as they are
    // in Resize.
    DrawCentredBlackText(graphics, host, host.GetText(kSoundLabel), width / 2, 55);
    DrawCentredBlackText(graphics, host, host.GetText(kMusicLabel), width / 2, 118);
    DrawBlackText(graphics, host, host.GetText(kFullScreenLabel), 110, 193);
    DrawBlackText(graphics, host, host.GetText(kCursorLabel), 110, 228);
}

void COptionsDialog::Update()
{
    MarkDirty();
    CDialog::Update();
    // The order matters: while the host is inactive StepZoom is not reached, so the zoom waits
    // until the window has the focus again.
    if (finished || !host.IsActive() || StepZoom() || !IsOpen())
        return;
    clickTimer += DialogZoom::kStep;
    // The timer also runs while nothing changes, so a change after a long pause clicks on the next
    // update. During a steady drag the clicks come just over a second apart, and a change made too
    // early stays pending instead of being lost.
    if (soundChanged && clickTimer > kClickInterval)
    {
        host.PlaySound(kClickSound, false);
        clickTimer = 0;
        soundChanged = false;
    }
    KeepFullScreenInStep();
}

void COptionsDialog::Finish()
{
    host.RemoveGameDialog(this);
    // The flag can still be read after the removal, since the host deletes a removed dialog only
    // after the update.
    if (creditsRequested)
        host.ChangeLevel(kCreditsLevel);
}

void COptionsDialog::KeepFullScreenInStep()
{
    const bool fullScreen = !host.IsWindowed();
    // The window mode can change by other means than this box, so the box follows the host.
    if (fullScreenBox->IsChecked() != fullScreen)
        fullScreenBox->SetChecked(fullScreen, false);
}

void COptionsDialog::ButtonReleased(int id)
{
    // Ignoring buttons during the closing zoom prevents a second click sound and a second Close,
    // and keeps a late credits press from changing where the dialog leads.
    if (zoom.Closing())
        return;
    host.PlaySound(kClickSound, false);
    switch (id)
    {
    case kCreditsId:
        creditsRequested = true;
        [[fallthrough]];
    case kOkId:
    case kCloseId:
        Close();
        break;
    case kSoundRightId:
        StepSlider(*soundSlider, kArrowStep);
        break;
    case kSoundLeftId:
        StepSlider(*soundSlider, -kArrowStep);
        break;
    case kMusicRightId:
        StepSlider(*musicSlider, kArrowStep);
        break;
    case kMusicLeftId:
        StepSlider(*musicSlider, -kArrowStep);
        break;
    default:
        break;
    }
}

void COptionsDialog::StepSlider(Slider& slider, double step)
{
    slider.SetValue(slider.value + step);
    // SliderChanged is called by hand so that an arrow press reaches the host and the profile too.
    // It gets the value read back from the slider, not the computed sum, so all three agree.
    SliderChanged(slider.id, slider.value);
}

void COptionsDialog::SliderChanged(int id, double value)
{
    const char* flag = nullptr;
    if (id == kMusicSliderId)
    {
        host.SetMusicVolume(value);
        flag = "music_volume";
    }
    else if (id == kSoundSliderId)
    {
        soundChanged = true;
        host.SetSfxVolume(value);
        flag = "sound_volume";
    }
    // Without an active profile the volume still changes in the host but is not stored. An unknown
    // id leaves the flag null and stores nothing.
    if (flag)
        if (UserProfile* profile = host.Profiles().GetActiveProfile())
            profile->SetFlag(flag, VolumeFlag(value));
}

void COptionsDialog::CheckboxToggled(int id, bool checked)
{
    // A ticked box means full screen while the host asks for windowed, hence the negation. The
    // state is read from the boxes, not from the argument.
    if (id == kFullScreenId)
        host.SwitchWindowed(!fullScreenBox->IsChecked());
    else if (id == kCustomCursorId)
        host.SetCustomCursors(customCursorBox->IsChecked());
}

} // namespace Vorn
