/*
 * Declares the BoardHost implementation that is backed by the game application. It adds no data
 * and no methods beyond the overrides, so code that holds a BoardHost reference needs nothing from
 * this header. Pointers returned here are borrowed, and several can be null.
 */
#pragma once

#include "game/boards/base/BoardHost.h"

namespace Vorn
{

// Boards in the running game: the game application's story, caches, input and dialogs.
class GameBoardHost : public BoardHost
{
public:
    StoryServices& Story() override;
    // Null without a profile manager, so the result has to be tested before use.
    UserProfile* ActiveProfile() override;
    void SaveProfiles() override;
    std::wstring GetText(int id) override;
    Image* GetImage(const std::string& path, bool report) override;
    ImageFont* SimpleFont() override;
    ImageFont* FrameComicsFont() override;
    ImageFont* ListFont() override;
    ImageFont* BalanceFont() override;
    SoundPlayer& Sounds() override;
    void ReleaseFinishedSounds() override;
    void PlayMusic(const std::string& path) override;
    void SetCachedSoundVolume(const std::string& path, float volume) override;
    NotepadButton* Notepad() override;
    void SetCursorImage(int cursor, Image* image) override;
    void SetCursorIfCustom(int cursor) override;
    bool CustomCursorsOn() override;
    bool GetSystemCursorPos(int& x, int& y) override;
    void SetSystemCursorPos(int x, int y) override;
    bool HasFocus() override;
    int MouseX() override;
    int MouseY() override;
    bool KeyHeld(uint32_t key) override;
    bool IsFocusWidget(const Widget* widget) override;
    // Null while there is no application.
    CBaseBoard* CurrentBoard() override;
    Dialog* FindDialog(int id) override;
    // Also moves the keyboard focus to the new dialog.
    void AddDialog(int id, Dialog* dialog) override;
    void RemoveDialog(Dialog* dialog) override;
    // True when an open in-game dialog has taken the mark.
    bool ShowMissOverBoard(int x, int y, const std::wstring& reason) override;
    ScriptRunState& ScriptRun() override;
};

} // namespace Vorn
