/*
 * Runs a book button that is greyed until a story flag is set, then hovers, blinks and opens the
 * notes. Press only starts clickTimer; Update counts it down and calls OpenNotes. AddNote stores a
 * note and an unread flag in the active profile, Update starts the blink from that flag, and
 * OpenNotes clears both. The hover memory is shared by all buttons of the process, so a change of
 * board under the mouse does not repeat the sound.
 */
#include "game/dialogs/NotepadButton.h"

#include "framework/core/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/dialogs/CCpcDialog.h"
#include "game/services/GameGlobals.h"
#include "game/services/SoundPlayer.h"
#include "game/story/StoryServices.h"
#include "game/story/UserProfile.h"

#include <algorithm>

namespace Vorn
{

namespace
{

// UnreadNote compares with kYes, so any other value counts as read.
constexpr const char* kRead = "no";

// The hover state of the previous step, for the hover sound.
bool gNotepadWasHovered = false;

// A click or a double click.
bool IsLeftPress(int clickKind)
{
    return clickKind == 1 || clickKind == 2;
}

} // namespace

NotepadButton::NotepadButton()
{
    BoardHost& host = BoardHost::Current();
    offImage = host.GetImage("images/interface/hud/book_off", true);
    onImage = host.GetImage("images/interface/hud/book_on", true);
    overImage = host.GetImage("images/interface/hud/book_over", true);
    clickedImage = host.GetImage("images/interface/hud/book_clicked", true);
}

bool NotepadButton::Shown() const
{
    return BoardHost::Current().Story().GetFlag(kHaveNotepadFlag) == StoryServices::kYes;
}

bool NotepadButton::OnBookPicture(int x, int y) const
{
    const int bookHeight = offImage ? offImage->Height() : 0;
    // The edges are open: with a screen height of 768 and a book 90 high, y from 679 and x from 1
    // to 99 hit. Without the picture the height is 0 and no point on the screen does.
    return x > 0 && x < kHoverRight && y > gScreenHeight - bookHeight;
}

bool NotepadButton::IsOnBook(int x, int y) const
{
    return Shown() && OnBookPicture(x, y);
}

bool NotepadButton::IsOnGreyedBook(int x, int y) const
{
    return !Shown() && OnBookPicture(x, y);
}

bool NotepadButton::HoversAt(int x, int y) const
{
    BoardHost& host = BoardHost::Current();
    CBaseBoard* board = host.CurrentBoard();
    return board && host.IsFocusWidget(board) && IsOnBook(x, y);
}

bool NotepadButton::PressedUnderScreen(int x, int y, int clickKind) const
{
    // The opposite case to Press: on the book, yet HoversAt fails because the board is absent or
    // lacks the focus.
    return IsLeftPress(clickKind) && IsOnBook(x, y) && !HoversAt(x, y);
}

bool NotepadButton::Press(int x, int y, int clickKind)
{
    if (!IsLeftPress(clickKind) || !HoversAt(x, y))
        return false;
    // A second press during the countdown is still taken but does not restart it, so a double
    // click opens the notes no later.
    if (!ClickPending())
    {
        BoardHost::Current().Sounds().PlaySound(CBaseBoard::kClickSound, false);
        clickTimer = kClickDelay;
    }
    return true;
}

void NotepadButton::Update()
{
    if (!Shown())
        return;
    BoardHost& host = BoardHost::Current();
    CBaseBoard* board = host.CurrentBoard();
    const bool boardFocused = board && host.IsFocusWidget(board);
    // blinking stays true after the lit time is over; otherwise an unread note would restart the
    // blink here again and again.
    if (!blinking && UnreadNote())
        StartBlink();
    hovered = HoversAt(host.MouseX(), host.MouseY());
    if (hovered && !gNotepadWasHovered)
        host.Sounds().PlaySound(CBaseBoard::kHoverSound, false);
    gNotepadWasHovered = hovered;
    // The blink's time runs only while no dialog covers the board, so that it is seen.
    if (blinking && boardFocused)
    {
        blinkPhase += gUpdateStep;
        blinkTime += gUpdateStep;
        // Subtracting keeps the remainder, so 0.51 goes on at 0.01 and the rhythm does not drift.
        if (blinkPhase > kBlinkPeriod)
            blinkPhase -= kBlinkPeriod;
    }
    if (!ClickPending())
        return;
    // Needs no reset: falling below 0 is itself what makes ClickPending false.
    clickTimer -= gUpdateStep;
    if (clickTimer >= 0)
        return;
    OpenNotes();
}

void NotepadButton::OpenNotes()
{
    BoardHost& host = BoardHost::Current();
    blinking = false;
    // The flag must be cleared along with blinking, or the next Update would start the blink
    // again. A true result also means that ActiveProfile is not null.
    if (UnreadNote())
    {
        host.ActiveProfile()->SetFlag(kUnreadNoteFlag, kRead);
        host.SaveProfiles();
    }
    if (CBaseBoard* board = host.CurrentBoard())
        CCpcDialog::Open(*board);
}

bool NotepadButton::UnreadNote()
{
    const UserProfile* profile = BoardHost::Current().ActiveProfile();
    return profile && profile->GetFlag(kUnreadNoteFlag) == StoryServices::kYes;
}

void NotepadButton::StartBlink()
{
    blinkPhase = 0;
    blinkTime = 0;
    blinking = true;
}

bool NotepadButton::IsLit() const
{
    // Lit for the first 0.2 of each 0.5 seconds and dark after 4 seconds, which makes about eight
    // flashes.
    return blinking && blinkPhase < kBlinkLit && blinkTime < kBlinkDuration;
}

Image* NotepadButton::CurrentImage() const
{
    // Later tests win: a pending click over hovering, hovering over the blink, the blink over the
    // plain book.
    Image* image = offImage;
    if (IsLit())
        image = onImage;
    if (hovered)
        image = overImage;
    if (ClickPending())
        image = clickedImage;
    return image;
}

void NotepadButton::Draw(Graphics& graphics)
{
    const bool greyed = !Shown();
    Image* image = greyed ? offImage : CurrentImage();
    if (!image)
        return;
    if (greyed)
    {
        // The notes' place, out of use till the notepad is found.
        graphics.SetTintImages(true);
        graphics.SetDrawColor(Color(255, 255, 255, kGreyedAlpha));
    }
    graphics.DrawImageAt(image, 0, gScreenHeight - image->Height());
    // Switched off again so that pictures drawn afterwards are not tinted.
    graphics.SetTintImages(false);
}

void NotepadButton::AddNote(const std::string& key, int noteId)
{
    BoardHost& host = BoardHost::Current();
    UserProfile* profile = host.ActiveProfile();
    if (!profile)
        return;
    const auto& notes = profile->GetCpcNotes();
    // A known id returns before the blink, the flag and the save, so repeating a note changes
    // nothing.
    if (std::any_of(notes.begin(), notes.end(),
                    [&](const auto& note) { return note.noteId == noteId; }))
        return;
    StartBlink();
    profile->AddCpcNote(key, noteId);
    profile->SetFlag(kUnreadNoteFlag, StoryServices::kYes);
    host.SaveProfiles();
}

} // namespace Vorn
