/*
 * Declares an editable text box whose state sits in plain fields: the text, a cursor index and a
 * second index, hilite, that marks the other end of a selection. The selection is not stored as a
 * range; three small inline helpers derive it from cursor and hilite, so code that moves either
 * index also changes what is selected. Input, focus and drawing arrive through the Widget
 * overrides, while private helpers cover single edits such as erasing, pasting and typing.
 */
#pragma once

#include "framework/widgets/Widget.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

class EditListener;
class Font;

// A single-line text field with a cursor, a selection, horizontal scrolling, optional
// hidden display, limits by characters and pixels, clipboard, one level of undo and
// word-wise movement. Only word characters can be typed.
class EditWidget : public Widget
{
public:
    // A font the text must fit in, with its own limit (not above 0: the field's limit).
    struct WidthCheck
    {
        // Sole ownership makes WidthCheck move-only, so entries have to be moved into widthChecks.
        std::unique_ptr<Font> font;
        int32_t maxWidth = -1;
    };

    // These numbers match the Windows virtual-key codes.
    static constexpr uint32_t kKeyBackspace = 8;
    static constexpr uint32_t kKeyEnter = 13;
    static constexpr uint32_t kKeyEnd = 35;
    static constexpr uint32_t kKeyHome = 36;
    static constexpr uint32_t kKeyLeft = 37;
    static constexpr uint32_t kKeyRight = 39;
    static constexpr uint32_t kKeyDelete = 46;

    EditWidget(int id, EditListener* listener);
    // Defined out of line because destroying a unique_ptr<Font> needs the complete Font, which
    // this header only forward-declares.
    ~EditWidget() override;

    using Widget::MarkDirty;
    using Widget::MouseDown;
    using Widget::MouseUp;
    using Widget::Resize;

    void MarkDirty() override;
    void Update() override;
    void Draw(Graphics& graphics) override;
    void Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) override;
    bool AcceptsFocus() override { return true; }
    void GotFocus() override;
    void LostFocus() override;
    void KeyChar(wchar_t character) override;
    void KeyDown(uint32_t key) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(int32_t px, int32_t py, int buttonNum, int clickCount) override;
    void MouseUp(int32_t px, int32_t py, int buttonNum, int clickCount) override;
    void MouseDrag(int32_t px, int32_t py) override;

    virtual void ProcessKey(uint32_t key, wchar_t character);
    virtual void SelectWord();
    virtual void SetFont(Font* newFont, Font* widthCheckFont = nullptr);
    virtual void SetText(const std::wstring& newText, bool scrollToStart = true);
    virtual bool IsWordChar(wchar_t character);
    virtual int GetCharAt(int32_t px, int32_t py);
    virtual void ScrollToCursor(bool bigSteps);

    const std::wstring& GetDisplayString();
    void SetCaretPosition();
    void EnforceMaxPixels();

    int id;
    std::wstring text;
    std::wstring displayText;
    std::unique_ptr<Font> font;
    std::vector<WidthCheck> widthChecks;
    EditListener* listener;
    bool caretVisible = false;
    bool showSelectionWithoutFocus = false;
    bool wordSelectPending = false;
    int cursor = 0;
    // The selection's other end, which may lie on either side of the cursor; -1 means there is
    // none.
    int hilite = -1;
    int blinkCounter = 0;
    int blinkDelay = 40;
    int leftPosition = 0;
    int maxChars = -1;
    int32_t maxPixels = -1;
    wchar_t hideChar = 0;
    std::wstring undoText;
    int undoCursor = 0;
    int undoHilite = 0;
    int lastEditPosition = 0;

private:
    // An anchor equal to the cursor spans no characters, so it counts as no selection, just like
    // -1.
    bool HasSelection() const { return hilite != -1 && hilite != cursor; }
    // Ask HasSelection() first: with hilite at -1 this returns -1, which is no text position. With
    // cursor 7 and hilite 3, the range runs from 3 to 7.
    int SelectionStart() const { return std::min(cursor, hilite); }
    int SelectionEnd() const { return std::max(cursor, hilite); }
    void RemoveSelection();
    // Width of the first `count` characters of the displayed text.
    int32_t PrefixWidth(int count);
    int32_t TextWidth(Font* measure, const std::wstring& value) const;
    void SetAppCursor(int number);
    bool ShiftDown() const;
    bool CtrlDown() const;
    void CopySelection(bool cut, bool& changed);
    void Paste(bool& changed);
    void MoveLeft(bool shift, bool ctrl);
    void MoveRight(bool shift, bool ctrl);
    void Erase(bool before, bool& changed);
    void Type(wchar_t character, bool& changed, bool& dropSelection);
};

} // namespace Vorn
