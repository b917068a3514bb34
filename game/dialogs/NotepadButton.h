#pragma once

#include <string>

namespace Vorn
{

class Graphics;
class Image;

// The book in the bottom-left corner that opens the pocket-PC notes, shown once the player
// has the notepad. Not a widget: the boards that show it call Update from their step, Draw
// from their overlay and Press with each of their presses. A new note makes it blink.
class NotepadButton
{
public:
    static constexpr const char* kHaveNotepadFlag = "have_notepad";
    // Set in the profile from a new note till the notes are opened, so that the book blinks
    // again in a later run.
    static constexpr const char* kUnreadNoteFlag = "unread_note";
    static constexpr float kClickDelay = 0.15f;
    static constexpr float kBlinkPeriod = 0.5f;
    static constexpr float kBlinkLit = 0.2f;
    static constexpr float kBlinkDuration = 4.0f;
    static constexpr int kHoverRight = 100;
    // The book's opacity before the player has the notepad.
    static constexpr int kGreyedAlpha = 80;

    NotepadButton();

    void Update();
    void Draw(Graphics& graphics);
    // A press on the board at (x, y), clickKind as the widgets' press count: true when it is a
    // left press on the shown book, which takes it (it opens the notes a moment later, unless a
    // click on it is already pending).
    bool Press(int x, int y, int clickKind);
    // Records a pocket-PC note once per id and writes the profile; a new one blinks.
    void AddNote(const std::string& key, int noteId);

    bool IsBlinking() const { return blinking; }
    bool IsHovered() const { return hovered; }
    bool ClickPending() const { return clickTimer >= 0; }
    // The blink highlight shows now.
    bool IsLit() const;
    // The picture Draw shows now.
    Image* CurrentImage() const;
    // The point lies on the shown book.
    bool IsOnBook(int x, int y) const;
    // The point lies on the greyed book, shown before the player has the notepad.
    bool IsOnGreyedBook(int x, int y) const;
    // A left press on the shown book while a screen over the board has the focus: the notes
    // stay shut, and the press is turned down.
    bool PressedUnderScreen(int x, int y, int clickKind) const;

private:
    bool Shown() const;
    // The active profile has a note not yet read.
    static bool UnreadNote();
    void StartBlink();
    // Opens the notes and marks them read.
    void OpenNotes();
    bool OnBookPicture(int x, int y) const;
    // The point lies on the shown book of a board that has the focus.
    bool HoversAt(int x, int y) const;

    bool blinking = false;
    bool hovered = false;
    Image* offImage;
    Image* onImage;
    Image* overImage;
    Image* clickedImage;
    float clickTimer = -1;
    float blinkPhase = 0;
    float blinkTime = 0;
};

} // namespace Vorn
