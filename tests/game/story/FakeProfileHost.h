#pragma once

#include "game/story/ProfileHost.h"
#include "platform/system/WarningOutput.h"

#include <map>
#include <string>
#include <vector>

namespace VornTest
{

// Records what the profile store asks of the application.
class FakeProfileHost : public Vorn::ProfileHost
{
public:
    std::wstring GetText(int id) const override
    {
        const auto it = texts.find(id);
        return it == texts.end() ? std::wstring() : it->second;
    }
    void SetMusicVolume(double volume) override { musicVolume = volume; }
    void SetSfxVolume(double volume) override { sfxVolume = volume; }
    void ForgetRememberedLevel() override { ++forgets; }
    void ForgetKeptProgress(const std::wstring& player) override { deleted.push_back(player); }
    // As the game does: the line on the terminal, and on the screen.
    void ShowSaveFailure(const Vorn::Platform::UserStoreFile::SaveFailure& failure) override
    {
        Vorn::Platform::WarningOutput::Write(failure.line);
        shown.push_back(failure.line);
        onScreen.push_back(failure.onScreen);
    }

    std::map<int, std::wstring> texts;
    double musicVolume = -1;
    double sfxVolume = -1;
    int forgets = 0;
    std::vector<std::wstring> deleted; // players whose kept progress was forgotten
    std::vector<std::string> shown;    // lines of failures shown on the screen
    std::vector<std::string> onScreen; // their texts there
};

} // namespace VornTest
