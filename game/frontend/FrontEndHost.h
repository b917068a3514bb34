#pragma once

#include <string>

namespace Vorn
{

class Dialog;
class Font;
class Image;
class ProfileManager;

// What the front-end screens (load screen, main menu, credits) and their dialogs ask of the
// game application: texts, pictures, sounds, the profile store, level switches, the dialog
// table and the settings the options dialog changes.
class FrontEndHost
{
public:
    static constexpr int kScreenWidth = 1024;
    static constexpr int kScreenHeight = 768;

    virtual ~FrontEndHost() = default;

    virtual std::wstring GetText(int id) const = 0;
    // A picture of the image cache; null when missing (reported when asked).
    virtual Image* GetImage(const std::string& path, bool report) = 0;
    // The game's simple font (null before start-up).
    virtual Font* SimpleFont() = 0;
    virtual void PlaySound(const std::string& path, bool looping) = 0;
    virtual ProfileManager& Profiles() = 0;
    // The window has the focus and is not minimised: screens move on only then.
    virtual bool IsActive() = 0;
    virtual void ChangeLevel(const std::string& levelPath) = 0;
    virtual void RequestShutdown() = 0;
    // Pictures the loading thread has put into the image cache so far.
    virtual int GetLoadedImageCount() const = 0;

    // The dialog table: a dialog added is shown modal with the keyboard focus and owned by
    // the application; a removed one is deleted after the update.
    virtual Dialog* FindGameDialog(int id) = 0;
    virtual void AddGameDialog(int id, Dialog* dialog) = 0;
    virtual void RemoveGameDialog(Dialog* dialog) = 0;

    // Settings.
    virtual double GetSfxVolume() = 0;
    virtual double GetMusicVolume() = 0;
    virtual void SetSfxVolume(double volume) = 0;
    virtual void SetMusicVolume(double volume) = 0;
    virtual bool IsWindowed() const = 0;
    virtual void SwitchWindowed(bool wantWindowed) = 0;
    virtual bool CustomCursorsOn() const = 0;
    virtual void SetCustomCursors(bool on) = 0;
};

} // namespace Vorn
