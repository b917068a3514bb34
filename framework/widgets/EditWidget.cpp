/*
 * Edits one line of text with a caret, a selection, a single undo step, an optional masking
 * character and limits on length and pixel width. Keys and characters meet in ProcessKey, which
 * edits the text through the smaller methods, then applies the limits, clamps the caret, scrolls
 * and lets the listener refuse the result. The selection runs between cursor and hilite, and a
 * hilite of -1 means there is none. leftPosition is the first character shown, and both drawing
 * and mouse hits count from it.
 */
#include "framework/widgets/EditWidget.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/EditListener.h"
#include "framework/widgets/SystemFontMaker.h"
#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>
#include <cstdlib>

namespace Vorn
{

namespace
{

constexpr int kEditColors[][3] = {
    {255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255},
};

constexpr wchar_t kCopy = 3;
constexpr wchar_t kPaste = 22;
constexpr wchar_t kCut = 24;
constexpr wchar_t kUndo = 26;

} // namespace

EditWidget::EditWidget(int id, EditListener* listener) : id(id), listener(listener)
{
    SetColors(kEditColors, 5);
}

EditWidget::~EditWidget() = default;

void EditWidget::MarkDirty()
{
    if (GetColor(0).alpha == 255)
        Widget::MarkDirty();
    else
        MarkDirtyDeep();
}

// With hideChar set, the mask has the same length as the text, so cursor, hilite and leftPosition
// serve as indexes into either string.
const std::wstring& EditWidget::GetDisplayString()
{
    if (hideChar == 0)
        return text;
    if (displayText.size() != text.size())
        displayText.assign(text.size(), hideChar);
    return displayText;
}

int32_t EditWidget::TextWidth(Font* measure, const std::wstring& value) const
{
    return measure != nullptr && !value.empty() ? measure->MeasureText(value) : 0;
}

// Gives 0 while there is no font, so ScrollToCursor does not scroll right before a font is set or
// the first Draw makes one.
int32_t EditWidget::PrefixWidth(int count)
{
    const std::wstring& shown = GetDisplayString();
    const size_t length = size_t(std::clamp(count, 0, int(shown.size())));
    return TextWidth(font.get(), shown.substr(0, length));
}

bool EditWidget::ShiftDown() const
{
    return manager != nullptr && manager->IsKeyDown(kKeyShift);
}

bool EditWidget::CtrlDown() const
{
    return manager != nullptr && manager->IsKeyDown(kKeyControl);
}

void EditWidget::SetAppCursor(int number)
{
    if (manager != nullptr && manager->application != nullptr)
        manager->application->SetCursor(number);
}

void EditWidget::Update()
{
    Widget::Update();
    if (!hasFocus)
        return;
    if (WidgetHost::Current() != nullptr && WidgetHost::Current()->IsTabletPc())
        SetCaretPosition();
    // With a blinkDelay of 40 the caret flips on the 41st focused update.
    if (++blinkCounter > blinkDelay)
    {
        MarkDirty();
        blinkCounter = 0;
        caretVisible = !caretVisible;
    }
}

void EditWidget::SetCaretPosition()
{
    // STAND-IN: no pen input panel follows a system caret here; the position is worked
    // out and kept to the screen as the caret would be.
    WidgetHost* host = WidgetHost::Current();
    if (host == nullptr)
        return;
    const WidgetPoint origin = GetAbsolutePosition();
    [[maybe_unused]] const int32_t caretX =
        std::max(10, std::min(origin.x, host->ScreenWidth() - 10));
    [[maybe_unused]] const int32_t caretY =
        std::max(10, std::min(origin.y, host->ScreenHeight() - 10));
}

void EditWidget::Draw(Graphics& graphics)
{
    if (font == nullptr)
        font = SystemFontMaker::Make(SystemFontMaker::kFace, 10);
    if (font == nullptr)
        return;
    const std::wstring shown = GetDisplayString();
    // The text may have become shorter since the last scroll, and substr throws for a start past
    // the end.
    leftPosition = std::clamp(leftPosition, 0, int(shown.size()));
    const std::wstring visible = shown.substr(size_t(leftPosition));
    const int32_t fontHeight = font->Height();
    const int32_t top = (height - fontHeight) / 2;
    const int32_t baseline = top + font->Ascent();

    Graphics textPass(graphics);
    textPass.SetTextFont(font.get());
    textPass.NarrowClip(4, 0, width - 8, height);
    textPass.SetDrawColor(GetColor(2));
    textPass.DrawText(visible, 4, baseline);

    const int32_t leftWidth = PrefixWidth(leftPosition);
    const int32_t caret = PrefixWidth(cursor) - leftWidth;
    // The caret and the selection are the same mark, a strip from near to far in which the text is
    // redrawn in other colours. Without a selection the strip is 2 pixels wide, and a hidden caret
    // moves near onto far: for a caret at 30 both become 32 and the clip is empty.
    int32_t far = HasSelection() ? PrefixWidth(hilite) - leftWidth : caret + 2;
    int32_t near = caretVisible ? caret : caret + 2;
    const int32_t limit = std::max(width - 8, 0);
    near = std::clamp(near, 0, limit);
    far = std::clamp(far, 0, limit);
    Graphics markPass(graphics);
    markPass.SetTextFont(font.get());
    // Filling the whole field and drawing the whole text again is enough, because this clip lets
    // only the marked strip through. The 4 is the left margin used for the text.
    markPass.NarrowClip(std::min(near, far) + 4, top, std::abs(far - near), fontHeight);
    if (hasFocus || showSelectionWithoutFocus)
    {
        markPass.SetDrawColor(GetColor(3));
        markPass.FillRectangle(0, 0, width, height);
        markPass.SetDrawColor(GetColor(4));
    }
    else
        markPass.SetDrawColor(GetColor(2));
    markPass.DrawText(visible, 4, baseline);
}

void EditWidget::Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight)
{
    Widget::Resize(newX, newY, newWidth, newHeight);
    // A new width changes how much text fits, so the caret may need bringing back into view.
    ScrollToCursor(false);
}

void EditWidget::GotFocus()
{
    Widget::GotFocus();
    if (WidgetHost::Current() != nullptr && WidgetHost::Current()->IsTabletPc())
        SetCaretPosition();
    // The caret starts a full visible phase, so it shows at once when the field gains focus.
    caretVisible = true;
    blinkCounter = 0;
    MarkDirty();
}

void EditWidget::LostFocus()
{
    Widget::LostFocus();
    caretVisible = false;
    MarkDirty();
}

void EditWidget::KeyChar(wchar_t character)
{
    ProcessKey(0, character);
}

void EditWidget::KeyDown(uint32_t key)
{
    // Letter keys 'A'..'Y' arrive as characters.
    if ((key < 65 || key > 89) && (listener == nullptr || listener->EditAllowKey(id, int(key))))
        ProcessKey(key, 0);
    // The base class gets the key even when the listener has refused it.
    Widget::KeyDown(key);
}

void EditWidget::MouseEnter()
{
    SetAppCursor(3);
}

void EditWidget::MouseLeave()
{
    SetAppCursor(0);
}

void EditWidget::MouseDown(int32_t px, int32_t py, int buttonNum, int clickCount)
{
    hilite = -1;
    cursor = GetCharAt(px, py);
    if (clickCount > 1)
    {
        wordSelectPending = true;
        SelectWord();
    }
    MarkDirty();
    ScrollToCursor(false);
}

void EditWidget::MouseDrag(int32_t px, int32_t py)
{
    // The first drag step fixes the anchor where the press put the cursor; later steps move only
    // the cursor.
    if (hilite == -1)
        hilite = cursor;
    cursor = GetCharAt(px, py);
    MarkDirty();
    ScrollToCursor(false);
}

void EditWidget::MouseUp(int32_t px, int32_t py, int buttonNum, int clickCount)
{
    if (hilite == cursor)
        hilite = -1;
    // A multiple click selects its word again at the release point, since a drag in between may
    // have moved both ends of the selection.
    if (wordSelectPending)
    {
        hilite = -1;
        cursor = GetCharAt(px, py);
        wordSelectPending = false;
        SelectWord();
    }
    MarkDirty();
}

// Accepts ASCII letters and digits, the underscore and Cyrillic letters from 0x0410 to 0x044F.
// Besides finding word edges, this decides which characters Type will insert.
bool EditWidget::IsWordChar(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') ||
           (c >= 0x0410 && c <= 0x044F) || c == L'_';
}

int EditWidget::GetCharAt(int32_t px, int32_t py)
{
    const std::wstring& shown = GetDisplayString();
    const int length = int(shown.size());
    const int left = std::clamp(leftPosition, 0, length);
    int result = 0;
    for (int i = left; i < length; ++i)
    {
        const int32_t before = TextWidth(font.get(), shown.substr(size_t(left), size_t(i - left)));
        const int32_t after =
            TextWidth(font.get(), shown.substr(size_t(left), size_t(i - left + 1)));
        // A click past the middle of a character lands after it. With characters 10 pixels wide
        // the thresholds are at 10, 20 and 30, so a px of 15 gives index 1 in an unscrolled field.
        if (px >= (before + after) / 2 + 5)
            result = i + 1;
    }
    return result;
}

// Moves leftPosition until the caret is in view, by one character or, with bigSteps, by ten so
// that the view jumps less often while typing. In a field 108 wide with 10-pixel characters and
// the cursor at 12, single steps stop at a leftPosition of 3 and one big step goes to 10.
void EditWidget::ScrollToCursor(bool bigSteps)
{
    const int step = bigSteps ? 10 : 1;
    while (cursor < leftPosition)
    {
        leftPosition = std::max(0, leftPosition - step);
        MarkDirty();
    }
    const int length = int(GetDisplayString().size());
    while (width >= 9 && PrefixWidth(cursor) - PrefixWidth(leftPosition) >= width - 8)
    {
        const int next = std::min(leftPosition + step, length - 1);
        // A character wider than the field cannot be scrolled past; stop there.
        if (next <= leftPosition)
            break;
        leftPosition = next;
        MarkDirty();
    }
}

void EditWidget::SelectWord()
{
    const std::wstring& shown = GetDisplayString();
    const int length = int(shown.size());
    if (cursor >= length)
        return;
    // The selection takes in the character that ends the word: a double click on the o of "go now"
    // sets hilite to 0 and cursor to 3, covering "go" and the space.
    hilite = cursor;
    while (hilite > 0 && IsWordChar(shown[size_t(hilite - 1)]))
        --hilite;
    while (cursor < length - 1 && IsWordChar(shown[size_t(cursor)]))
        ++cursor;
    if (cursor < length)
        ++cursor;
}

void EditWidget::SetFont(Font* newFont, Font* widthCheckFont)
{
    // The field keeps its own clones, so the caller's fonts stay with the caller. A null font is
    // replaced by the default at the next Draw.
    font = newFont != nullptr ? newFont->Clone() : nullptr;
    widthChecks.clear();
    if (widthCheckFont != nullptr)
        widthChecks.push_back({widthCheckFont->Clone(), -1});
}

void EditWidget::SetText(const std::wstring& newText, bool scrollToStart)
{
    text = newText;
    cursor = int(text.size());
    // Selects the whole new text, so the next typed character replaces it. The limits and the
    // listener are not consulted here; the limits are applied at the next key that ProcessKey
    // handles.
    hilite = 0;
    if (scrollToStart)
        leftPosition = 0;
    else
        ScrollToCursor(true);
    MarkDirty();
}

void EditWidget::EnforceMaxPixels()
{
    auto trim = [this](Font* measure, int32_t limit)
    {
        if (limit <= 0 || measure == nullptr)
            return;
        while (!text.empty() && measure->MeasureText(text) > limit)
            text.pop_back();
    };
    // Width checks replace the field's own font as the measure, and one without a width of its own
    // uses maxPixels. Each trims what the previous one left, so the text ends up fitting them all.
    // A limit of 0 or less means none.
    if (widthChecks.empty())
    {
        trim(font.get(), maxPixels);
        return;
    }
    for (WidthCheck& check : widthChecks)
        trim(check.font.get(), check.maxWidth > 0 ? check.maxWidth : maxPixels);
}

void EditWidget::RemoveSelection()
{
    const int start = SelectionStart();
    text.erase(size_t(start), size_t(SelectionEnd() - start));
    cursor = start;
    hilite = -1;
}

void EditWidget::CopySelection(bool cut, bool& changed)
{
    if (!HasSelection())
        return;
    const int start = SelectionStart();
    // The copy is taken from the displayed string, so a masked field puts mask characters on the
    // clipboard, not its text.
    const std::wstring span =
        GetDisplayString().substr(size_t(start), size_t(SelectionEnd() - start));
    // Carried as wide text so that every letter reaches the clipboard.
    if (WidgetHost* host = WidgetHost::Current())
        host->CopyToClipboardW(span);
    if (!cut)
        return;
    RemoveSelection();
    changed = true;
}

void EditWidget::Paste(bool& changed)
{
    WidgetHost* host = WidgetHost::Current();
    if (host == nullptr)
        return;
    std::wstring pasted = host->GetClipboardTextW();
    // Only the first line is pasted: "ab\r\ncd" gives "ab". Without a line break find_first_of
    // returns npos and the whole text is kept.
    pasted = pasted.substr(0, pasted.find_first_of(L"\r\n"));
    std::wstring accepted;
    for (wchar_t c : pasted)
    {
        const bool drawable = font == nullptr || font->MeasureChar(c) != 0;
        if (drawable && (listener == nullptr || listener->EditAllowChar(id, c)))
            accepted += c;
    }
    // When no character is accepted, the selected text is not removed.
    if (accepted.empty())
        return;
    if (HasSelection())
        RemoveSelection();
    text.insert(size_t(cursor), accepted);
    cursor += int(accepted.size());
    changed = true;
}

void EditWidget::MoveLeft(bool shift, bool ctrl)
{
    if (ctrl)
    {
        // Skips the gap before the cursor and then the word before that: from 3 in "go now" it
        // goes to 2 and then to 0.
        while (cursor > 0 && !IsWordChar(text[size_t(cursor - 1)]))
            --cursor;
        while (cursor > 0 && IsWordChar(text[size_t(cursor - 1)]))
            --cursor;
        return;
    }
    if (!shift && hilite != -1)
        cursor = SelectionStart();
    else
        --cursor;
}

void EditWidget::MoveRight(bool shift, bool ctrl)
{
    const int length = int(text.size());
    if (ctrl)
    {
        while (cursor < length - 1 && IsWordChar(text[size_t(cursor)]))
            ++cursor;
        while (cursor < length - 1 && !IsWordChar(text[size_t(cursor)]))
            ++cursor;
    }
    if (!shift && hilite != -1)
        cursor = SelectionEnd();
    else
        ++cursor;
}

void EditWidget::Erase(bool before, bool& changed)
{
    if (text.empty())
        return;
    if (HasSelection())
    {
        RemoveSelection();
        changed = true;
        return;
    }
    // With Shift held, ProcessKey has just set hilite to the cursor. If it stayed, moving the
    // cursor back one place would leave a character selected.
    hilite = -1;
    if (before)
    {
        if (cursor <= 0)
            return;
        text.erase(size_t(cursor - 1), 1);
        --cursor;
        // Deletions in a row share one undo step. A backspace that leaves the cursor at 4 stores
        // 3, so the next one, ending at 3, counts as a continuation and the saved text stays that
        // from before the run.
        changed = cursor != lastEditPosition;
        lastEditPosition = cursor - 1;
        return;
    }
    if (cursor >= int(text.size()))
        return;
    text.erase(size_t(cursor), 1);
    changed = cursor != lastEditPosition;
    lastEditPosition = cursor;
}

void EditWidget::Type(wchar_t character, bool& changed, bool& dropSelection)
{
    // Keys that no branch handles also end here, with a character of 0, and must leave the
    // selection alone.
    if (!IsWordChar(character))
    {
        dropSelection = false;
        return;
    }
    if (!HasSelection())
    {
        text.insert(size_t(cursor), 1, character);
        // Typing at 5 after an edit at 4 continues the run, so the undo copy is not renewed.
        changed = cursor != lastEditPosition + 1;
        lastEditPosition = cursor;
    }
    else
    {
        RemoveSelection();
        text.insert(size_t(cursor), 1, character);
        changed = true;
    }
    ++cursor;
    // A capital typed with Shift has an anchor from ProcessKey, which would otherwise select the
    // new letter.
    hilite = -1;
    ScrollToCursor(false);
}

void EditWidget::ProcessKey(uint32_t key, wchar_t character)
{
    if (key == kKeyShift || key == kKeyControl)
        return;
    const bool shift = ShiftDown();
    const bool ctrl = CtrlDown();
    bool dropSelection = !shift;
    bool changed = false;
    // Shift sets the anchor before the cursor moves, so Shift and Right at 3 give a hilite of 3
    // and a cursor of 4. An existing anchor is kept and the selection grows or shrinks from it.
    if (shift && hilite == -1)
        hilite = cursor;
    const std::wstring oldText = text;
    const int oldCursor = cursor;
    const int oldHilite = hilite;

    if (character == kCopy || character == kCut)
    {
        // A copy keeps the selection; a cut removes it.
        dropSelection = character == kCut;
        CopySelection(character == kCut, changed);
    }
    else if (character == kPaste)
        Paste(changed);
    else if (character == kUndo)
    {
        // Swapping makes a second undo bring the undone text back. changed stays false so that the
        // copy just swapped out is not overwritten below.
        dropSelection = false;
        lastEditPosition = -1;
        std::swap(text, undoText);
        std::swap(cursor, undoCursor);
        std::swap(hilite, undoHilite);
    }
    else if (key == kKeyLeft)
        MoveLeft(shift, ctrl);
    else if (key == kKeyRight)
        MoveRight(shift, ctrl);
    else if (key == kKeyBackspace)
        Erase(true, changed);
    else if (key == kKeyDelete)
        Erase(false, changed);
    else if (key == kKeyHome)
        cursor = 0;
    else if (key == kKeyEnd)
        cursor = int(text.size());
    else if (key == kKeyEnter)
    {
        if (listener != nullptr)
            listener->EditTextEntered(id, text);
    }
    else
        Type(character, changed, dropSelection);

    if (maxChars != -1 && int(text.size()) > maxChars)
        text.resize(size_t(std::max(maxChars, 0)));
    EnforceMaxPixels();
    const int length = int(text.size());
    // The limits may have cut the text, and MoveLeft and MoveRight may step to -1 or one past the
    // end, relying on this clamp. hilite has no lower bound here because -1 is its empty value.
    cursor = std::clamp(cursor, 0, length);
    hilite = std::min(hilite, length);
    if (cursor != oldCursor)
    {
        blinkCounter = 0;
        caretVisible = true;
    }
    ScrollToCursor(true);
    if (dropSelection || hilite == cursor)
        hilite = -1;
    // The listener judges the text after the limits. A refusal puts back the text, cursor and
    // hilite from before the key, and no new undo copy is saved.
    if (listener != nullptr && !listener->EditAllowText(id, text))
    {
        text = oldText;
        cursor = oldCursor;
        hilite = oldHilite;
    }
    else if (changed)
    {
        undoText = oldText;
        undoCursor = oldCursor;
        undoHilite = oldHilite;
    }
    MarkDirty();
}

} // namespace Vorn
