#pragma once

#include <cstdint>
#include <string>

namespace Vorn
{

class CBaseBoard;
class Dialog;
class Image;
class ImageFont;
class NotepadButton;
class SoundPlayer;
class StoryServices;
class UserProfile;
class Widget;

// What the level scripts keep for one run of the game, from the application's start.
struct ScriptRunState
{
    bool stickersMessageShown = false;
    float blenderTimer = 0;
};

// What boards, their dialogs and the notepad ask of the game around them: the story
// services and the active profile, pictures, texts and sounds, cursors, input and the
// application's dialogs. The game's own host is current while the game runs, unless a test
// installs another.
class BoardHost
{
public:
    virtual ~BoardHost() = default;

    // The host in use; SetCurrent(nullptr) goes back to the game's own.
    static BoardHost& Current();
    static void SetCurrent(BoardHost* host);
    // The game's own host, set by the application while it exists.
    static void SetGameHost(BoardHost* host);

    virtual StoryServices& Story() = 0;
    // Null without an active profile.
    virtual UserProfile* ActiveProfile() = 0;
    // Writes the profile file.
    virtual void SaveProfiles() = 0;

    virtual std::wstring GetText(int id) = 0;
    // A picture of the image cache; null when missing (reported when asked).
    virtual Image* GetImage(const std::string& path, bool report) = 0;
    // The game's simple font (null before start-up).
    virtual ImageFont* SimpleFont() = 0;
    // The font of the find list (null where there is none).
    virtual ImageFont* ListFont() { return nullptr; }
    // The font of the balance and shooting boards (null where there is none).
    virtual ImageFont* BalanceFont() { return nullptr; }
    // The font of the framed comics' bubbles (null where there is none).
    virtual ImageFont* FrameComicsFont() { return nullptr; }
    virtual SoundPlayer& Sounds() = 0;
    virtual void ReleaseFinishedSounds() = 0;
    virtual void PlayMusic(const std::string& path) = 0;
    // The volume of a cached sound (0..1).
    virtual void SetCachedSoundVolume(const std::string& /*path*/, float /*volume*/) {}
    // The notepad button (null where there is none).
    virtual NotepadButton* Notepad() { return nullptr; }

    virtual void SetCursorImage(int cursor, Image* image) = 0;
    // Selects a cursor when picture cursors are on.
    virtual void SetCursorIfCustom(int cursor) = 0;
    // Picture cursors are on; off, the system's pointer shows.
    virtual bool CustomCursorsOn() { return false; }
    // The system's pointer over the window, in its mouse coordinates; false elsewhere.
    virtual bool GetSystemCursorPos(int& /*x*/, int& /*y*/) { return false; }
    // Moves the system's pointer to that place of the window.
    virtual void SetSystemCursorPos(int /*x*/, int /*y*/) {}
    // The window is active: boards and dialogs move on only then.
    virtual bool HasFocus() = 0;
    virtual int MouseX() = 0;
    virtual int MouseY() = 0;
    // The key is held down now.
    virtual bool KeyHeld(uint32_t /*key*/) { return false; }
    virtual bool IsFocusWidget(const Widget* widget) = 0;

    // The current board (null before the first level).
    virtual CBaseBoard* CurrentBoard() = 0;
    // The application's dialog of that id, or null.
    virtual Dialog* FindDialog(int id) = 0;
    // Registers the dialog under its id (the application owns it from then on) and gives it
    // the keyboard focus.
    virtual void AddDialog(int id, Dialog* dialog) = 0;
    // Removes and deletes the dialog after the update.
    virtual void RemoveDialog(Dialog* dialog) = 0;
    // Shows a mark the board was asked for on the open screen over the board (a close-up, a
    // game dialog), which draws above it: one mark, never under a screen. False when none is
    // open.
    virtual bool ShowMissOverBoard(int /*x*/, int /*y*/, const std::wstring& /*reason*/)
    {
        return false;
    }

    // The level scripts' state for this run of the game.
    virtual ScriptRunState& ScriptRun() { return scriptRun; }

private:
    ScriptRunState scriptRun; // a host with no game of its own keeps its own
};

} // namespace Vorn
