/*
 * Declares the settings dialog, which listens to its own buttons, sliders and checkboxes through
 * three separate callbacks. The dialog owns its child widgets, while the host owns the dialog
 * itself. Two small pieces of state carry work from a callback to a later step: a pending click
 * sound for Update and a credits request for Finish.
 */
#pragma once

#include "framework/widgets/CheckboxListener.h"
#include "framework/widgets/SliderListener.h"
#include "game/frontend/CFrontEndDialog.h"
#include "game/story/LevelNames.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

class ButtonWidget;
class Checkbox;
class Slider;

// The settings: effects and music volumes (sliders with arrows stepping by 0.1), full screen,
// picture cursors and the way to the credits.
class COptionsDialog : public CFrontEndDialog, public SliderListener, public CheckboxListener
{
public:
    static constexpr const char* kForm = "images/interface/settings/dialog_form";
    static constexpr const char* kCreditsLevel = LevelNames::kCredits;
    static constexpr int kOkId = 1;
    static constexpr int kCloseId = 2;
    static constexpr int kSoundRightId = 3;
    static constexpr int kSoundLeftId = 4;
    static constexpr int kMusicRightId = 5;
    static constexpr int kMusicLeftId = 6;
    static constexpr int kCreditsId = 7;
    // Slider and checkbox ids may repeat button ids, because each kind arrives through its own
    // callback. They must differ only within a kind.
    static constexpr int kSoundSliderId = 1;
    static constexpr int kMusicSliderId = 2;
    static constexpr int kFullScreenId = 1;
    static constexpr int kCustomCursorId = 2;
    // Added to or taken from the slider's value on each arrow press: from 0.5, two presses to the
    // right give about 0.7.
    static constexpr double kArrowStep = 0.1;
    // Seconds between two clicks played while the effects volume changes.
    static constexpr float kClickInterval = 1.0f;

    static COptionsDialog* Open(FrontEndHost& host);
    // Every picture the dialog uses.
    static std::vector<std::string> PicturePaths();

    COptionsDialog(FrontEndHost& host, Image* form);
    ~COptionsDialog() override;

    using CDialog::Resize;
    void Update() override;
    void Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) override;
    void ButtonReleased(int id) override;
    void SliderChanged(int id, double value) override;
    void CheckboxToggled(int id, bool checked) override;

    // These references are valid only as long as the dialog exists.
    Slider& SoundSlider() { return *soundSlider; }
    Slider& MusicSlider() { return *musicSlider; }
    Checkbox& FullScreenBox() { return *fullScreenBox; }
    Checkbox& CustomCursorBox() { return *customCursorBox; }

protected:
    std::vector<Widget*> Widgets() const override;
    void DrawContent(Graphics& graphics) override;
    void Finish() override;

private:
    void StepSlider(Slider& slider, double step);
    void KeepFullScreenInStep();

    std::unique_ptr<ButtonWidget> soundRight;
    std::unique_ptr<ButtonWidget> soundLeft;
    std::unique_ptr<ButtonWidget> musicRight;
    std::unique_ptr<ButtonWidget> musicLeft;
    std::unique_ptr<DialogButton> okButton;
    std::unique_ptr<DialogButton> creditsButton;
    std::unique_ptr<Slider> soundSlider;
    std::unique_ptr<Slider> musicSlider;
    std::unique_ptr<Checkbox> fullScreenBox;
    std::unique_ptr<Checkbox> customCursorBox;
    // Set by each effects volume change and cleared when Update plays the click, so many changes
    // in one interval give a single sound.
    bool soundChanged = false;
    // Seconds since the last delayed click, or since the dialog opened; it advances only while the
    // dialog is open and the host active.
    float clickTimer = 0;
    // Set before Close and read in Finish, so the level changes after the closing zoom.
    bool creditsRequested = false;
};

} // namespace Vorn
