/*
 * Stands in for the running game around a board: the host answers the board's questions from
 * public fields the test sets, and records what the board asks for. Constructing a host installs
 * it as the current one, so it must exist before a board that looks it up. Story calls go to the
 * built-in story unless realStory is set, and sounds go to a player that logs them as text.
 * Dialogs belong to the host from AddDialog on, and a removed one moves to a second list instead
 * of being deleted.
 */
#pragma once

#include "tests/game/story/FakeStory.h"

#include "framework/widgets/Dialog.h"
#include "game/boards/base/BoardHost.h"
#include "game/services/SoundPlayer.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VornTest
{

// Sounds that log "play p", "loop p" and "stop p" and remember what plays.
class FakeSoundPlayer : public Vorn::SoundPlayer
{
public:
    void PlaySound(const std::string& path, bool looping) override
    {
        log.push_back((looping ? "loop " : "play ") + path);
        // Just looping sounds count as playing. A sound played once is logged but IsSoundPlaying
        // still answers false for it straight away.
        if (looping)
            playing.push_back(path);
    }
    void StopSound(const std::string& path) override
    {
        log.push_back("stop " + path);
        // Erases every copy of the path, so a loop started twice is silenced by one stop. Stopping
        // a path that does not play still leaves a log entry.
        std::erase(playing, path);
    }
    bool IsSoundPlaying(const std::string& path) const override
    {
        return std::find(playing.begin(), playing.end(), path) != playing.end();
    }

    std::vector<std::string> log;
    std::vector<std::string> playing;
};

// A board host over a FakeStory: no pictures, a mouse the test moves, dialogs kept by id.
// It is the current host while it lives.
class FakeBoardHost : public Vorn::BoardHost
{
public:
    FakeBoardHost() { SetCurrent(this); }
    ~FakeBoardHost() override
    {
        // The dialogs go here, in the destructor body, so that their own destructors run while the
        // story, sounds and other fields are still alive, and after this host has stopped being
        // the current one.
        SetCurrent(nullptr);
        dialogs.clear();
    }

    Vorn::StoryServices& Story() override { return realStory ? *realStory : story; }
    Vorn::UserProfile* ActiveProfile() override { return withProfile ? &story.profile : nullptr; }
    void SaveProfiles() override { ++saves; }
    std::wstring GetText(int id) override { return L"text " + std::to_wstring(id); }
    Vorn::Image* GetImage(const std::string& path, bool) override
    {
        const auto found = images.find(path);
        return found == images.end() ? nullptr : found->second;
    }
    Vorn::ImageFont* SimpleFont() override { return nullptr; }
    Vorn::SoundPlayer& Sounds() override { return sounds; }
    void ReleaseFinishedSounds() override {}
    void PlayMusic(const std::string& path) override { music = path; }
    void SetCursorImage(int cursor, Vorn::Image*) override { cursorImagesSet.push_back(cursor); }
    void SetCursorIfCustom(int value) override
    {
        if (customCursors)
            cursor = value;
    }
    bool CustomCursorsOn() override { return customCursors; }
    bool GetSystemCursorPos(int& x, int& y) override
    {
        x = systemCursorX;
        y = systemCursorY;
        return systemCursorOver;
    }
    void SetSystemCursorPos(int x, int y) override
    {
        systemCursorX = x;
        systemCursorY = y;
        systemCursorMoves.emplace_back(x, y);
    }
    bool HasFocus() override { return focus; }
    int MouseX() override { return mouseX; }
    int MouseY() override { return mouseY; }
    bool IsFocusWidget(const Vorn::Widget* widget) override { return widget == focusWidget; }
    Vorn::CBaseBoard* CurrentBoard() override { return board; }
    Vorn::Dialog* FindDialog(int id) override
    {
        const auto found = dialogs.find(id);
        return found == dialogs.end() ? nullptr : found->second.get();
    }
    // Takes ownership. A dialog already held under the same id is deleted at once, not moved to
    // the removed list.
    void AddDialog(int id, Vorn::Dialog* dialog) override { dialogs[id].reset(dialog); }
    void RemoveDialog(Vorn::Dialog* dialog) override
    {
        for (auto it = dialogs.begin(); it != dialogs.end(); ++it)
            if (it->second.get() == dialog)
            {
                // A dialog may ask for its own removal from inside its Update, so deleting it here
                // would pull the object from under the running call. It stays in the removed list,
                // and pointers to it stay valid, until the host goes or a test empties the list.
                removed.push_back(std::move(it->second)); // deleted after the update
                dialogs.erase(it);
                return;
            }
    }

    std::map<std::string, Vorn::Image*> images; // not owned; others are missing
    FakeStory story;
    Vorn::StoryServices* realStory = nullptr; // in place of the fake when set
    FakeSoundPlayer sounds;
    bool withProfile = true;
    int saves = 0;
    std::string music;
    std::vector<int> cursorImagesSet;
    // Stays -1 until a cursor is set while customCursors is on.
    int cursor = -1;
    bool customCursors = true;
    int systemCursorX = 0, systemCursorY = 0;
    bool systemCursorOver = true;
    std::vector<std::pair<int, int>> systemCursorMoves;
    bool focus = true;
    int mouseX = -1000, mouseY = -1000;
    const Vorn::Widget* focusWidget = nullptr;
    Vorn::CBaseBoard* board = nullptr;
    std::map<int, std::unique_ptr<Vorn::Dialog>> dialogs;
    std::vector<std::unique_ptr<Vorn::Dialog>> removed;
};

} // namespace VornTest
