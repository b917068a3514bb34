/*
 * Answers what boards ask of their surroundings by passing each call to the global gGameApp or to
 * a part of it, such as its widget manager, sound cache or profile manager. The object holds no
 * data, so the answers change as the application does. Apart from CurrentBoard, the methods use
 * gGameApp without a check and must not be called before it is set.
 */
#include "game/app/GameBoardHost.h"

#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/dialogs/CInGameDialog.h"
#include "game/services/GameGlobals.h"
#include "game/story/ProfileManager.h"

namespace Vorn
{

// The game application exists whenever a board does.
StoryServices& GameBoardHost::Story()
{
    return gGameApp->Story();
}

ScriptRunState& GameBoardHost::ScriptRun()
{
    return gGameApp->ScriptRun();
}

UserProfile* GameBoardHost::ActiveProfile()
{
    ProfileManager* profiles = gGameApp->GetProfileManager();
    return profiles ? profiles->GetActiveProfile() : nullptr;
}

void GameBoardHost::SaveProfiles()
{
    // Without a profile manager there is nothing to save and the call has no effect.
    if (ProfileManager* profiles = gGameApp->GetProfileManager())
        profiles->Save();
}

std::wstring GameBoardHost::GetText(int id)
{
    return gGameApp->GetText(id);
}

Image* GameBoardHost::GetImage(const std::string& path, bool report)
{
    return gGameApp->GetImage(path, report);
}

ImageFont* GameBoardHost::SimpleFont()
{
    // The application keeps ownership. The pointer is null while no font is held, so callers test
    // it as CZoomDialog::DrawText does; the other font getters work the same way.
    return gGameApp->simpleFont.get();
}

ImageFont* GameBoardHost::FrameComicsFont()
{
    return gGameApp->frameComicsFont.get();
}

ImageFont* GameBoardHost::ListFont()
{
    // The list font is the application's xoObjectsFont; the two names stand for one font.
    return gGameApp->xoObjectsFont.get();
}

ImageFont* GameBoardHost::BalanceFont()
{
    return gGameApp->balanceFont.get();
}

SoundPlayer& GameBoardHost::Sounds()
{
    // The application object is itself the sound player, so the reference is good for as long as
    // the application exists.
    return *gGameApp;
}

void GameBoardHost::ReleaseFinishedSounds()
{
    gGameApp->ReleaseFinishedSounds();
}

void GameBoardHost::PlayMusic(const std::string& path)
{
    gGameApp->PlayMusic(path);
}

void GameBoardHost::SetCachedSoundVolume(const std::string& path, float volume)
{
    gGameApp->GetSoundCache().SetSoundVolume(path, volume);
}

NotepadButton* GameBoardHost::Notepad()
{
    return gGameApp->GetNotepadButton();
}

void GameBoardHost::SetCursorImage(int cursor, Image* image)
{
    gGameApp->SetCursorImage(cursor, image);
}

void GameBoardHost::SetCursorIfCustom(int cursor)
{
    gGameApp->SetCursorIfCustom(cursor);
}

bool GameBoardHost::CustomCursorsOn()
{
    return gGameApp->CustomCursorsOn();
}

bool GameBoardHost::GetSystemCursorPos(int& x, int& y)
{
    return gGameApp->GetSystemCursorPos(x, y);
}

void GameBoardHost::SetSystemCursorPos(int x, int y)
{
    gGameApp->SetSystemCursorPos(x, y);
}

bool GameBoardHost::HasFocus()
{
    return gGameApp->hasFocus;
}

int GameBoardHost::MouseX()
{
    // The position last recorded by the widget manager, whereas GetSystemCursorPos asks the
    // application for the system cursor.
    return gGameApp->GetWidgetManager()->GetLastMouseX();
}

int GameBoardHost::MouseY()
{
    return gGameApp->GetWidgetManager()->GetLastMouseY();
}

bool GameBoardHost::KeyHeld(uint32_t key)
{
    return gGameApp->GetWidgetManager()->IsKeyDown(key);
}

bool GameBoardHost::IsFocusWidget(const Widget* widget)
{
    // Compares addresses, so a null widget gives true when nothing has the focus.
    return gGameApp->GetWidgetManager()->focusWidget == widget;
}

CBaseBoard* GameBoardHost::CurrentBoard()
{
    return gGameApp ? gGameApp->GetBoard() : nullptr;
}

Dialog* GameBoardHost::FindDialog(int id)
{
    return gGameApp->FindDialog(id);
}

bool GameBoardHost::ShowMissOverBoard(int x, int y, const std::wstring& reason)
{
    // The first in-game dialog that is open takes the mark, with the coordinates passed on
    // unchanged; the cast gives null for other kinds of dialog, which are skipped. False tells the
    // caller that no dialog showed it.
    for (const auto& [id, dialog] : gGameApp->dialogs)
        if (auto* inGame = dynamic_cast<CInGameDialog*>(dialog); inGame && inGame->IsOpen())
        {
            inGame->ShowMarkAt(x, y, reason);
            return true;
        }
    return false;
}

void GameBoardHost::AddDialog(int id, Dialog* dialog)
{
    // Registered first and focused second, so the focus does not go to a dialog the application
    // has yet to learn of.
    gGameApp->AddDialogWithId(id, dialog);
    gGameApp->GetWidgetManager()->SetFocus(dialog);
}

void GameBoardHost::RemoveDialog(Dialog* dialog)
{
    gGameApp->RemoveDialog(dialog);
}

} // namespace Vorn
