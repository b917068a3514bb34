#pragma once

#include "platform/system/UserStoreFile.h"

#include <string>

namespace Vorn
{

// What the profile store needs of the game application.
class ProfileHost
{
public:
    virtual ~ProfileHost() = default;

    // The game text of an id ("" when absent).
    virtual std::wstring GetText(int id) const = 0;
    // Volumes 0..1 applied when a profile becomes active or the file is missing.
    virtual void SetMusicVolume(double volume) = 0;
    virtual void SetSfxVolume(double volume) = 0;
    // Forgets the remembered find list and level of the previous player.
    virtual void ForgetRememberedLevel() = 0;
    // The active player changed: what was kept of that player's board at the last end comes
    // back as remembered.
    virtual void RecallKeptProgress() {}
    // A player is deleted: nothing kept of that player comes back, also not to a new player of
    // the same name.
    virtual void ForgetKeptProgress(const std::wstring& /*player*/) {}
    // Tells the player that progress cannot be saved: its line (UTF-8) on the terminal, and its
    // text for the screen there.
    virtual void ShowSaveFailure(const Platform::UserStoreFile::SaveFailure& failure) = 0;
};

} // namespace Vorn
