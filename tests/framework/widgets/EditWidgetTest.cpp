/*
 * Drives one edit field through a WidgetManager with made-up keys, characters and mouse events,
 * and checks the text, cursor, selection, scrolling and drawing that result. The fixture focuses
 * the field, so keys given to the manager end up there. Cursor and hilite are character indexes:
 * the selection lies between them, and a hilite of -1 means none. The listener can refuse a
 * character or a whole text, and the host stands in for the clipboard. The pixel figures rest on a
 * font 6 pixels wide per character and a 4-pixel margin on either side.
 */
#include "TestWidgetHost.h"
#include "WidgetTestKit.h"

#include "framework/widgets/EditListener.h"
#include "framework/widgets/EditWidget.h"

#include <gtest/gtest.h>

using namespace Vorn;
using namespace VornTest;

namespace
{

class RecordingEditListener : public EditListener
{
public:
    void EditTextEntered(int id, const std::wstring& text) override { entered.push_back(text); }
    // A refused character is dropped by itself and the rest of a paste goes on, which the paste
    // test relies on with its '!'.
    bool EditAllowChar(int id, wchar_t c) override { return c != L'!'; }
    bool EditAllowText(int id, const std::wstring& text) override
    {
        return text.find(L'X') == std::wstring::npos;
    }
    std::vector<std::wstring> entered;
};

class EditWidgetTest : public ::testing::Test
{
protected:
    EditWidgetTest()
    {
        manager.SetMouseRemap(Rect(0, 0, 400, 100), Rect(0, 0, 400, 100));
        edit.SetFont(&font);
        edit.Resize(0, 0, 200, 20);
        manager.AddWidget(&edit);
        manager.SetFocus(&edit);
    }
    // The body runs before the members are destroyed, so the manager lets go of the field while it
    // still exists.
    ~EditWidgetTest() override { manager.RemoveAllWidgets(); }

    // Keys as the window delivers them: key-down, then the character when it has one.
    void Type(const std::wstring& characters)
    {
        // Sends characters without key-downs, so whatever hangs on a key-down, such as Enter,
        // needs Press instead.
        for (wchar_t c : characters)
            manager.KeyChar(c);
    }
    void Press(uint32_t key, bool shift = false, bool ctrl = false)
    {
        // Shift (16) and Ctrl (17) go down before the key and come up after it, so they are held
        // while the key is handled.
        if (shift)
            manager.KeyDown(16);
        if (ctrl)
            manager.KeyDown(17);
        manager.KeyDown(key);
        manager.KeyUp(key);
        if (ctrl)
            manager.KeyUp(17);
        if (shift)
            manager.KeyUp(16);
    }
    // Ctrl+letter: the key-down and its control character.
    void Control(wchar_t letter)
    {
        manager.KeyDown(17);
        manager.KeyDown(uint32_t(letter));
        // Maps a capital letter to its control code: 'C' gives 3, 'Z' gives 26. A lower-case
        // letter would give a wrong code.
        manager.KeyChar(wchar_t(letter - L'A' + 1));
        manager.KeyUp(uint32_t(letter));
        manager.KeyUp(17);
    }

    TestWidgetHost host;
    WidgetManager manager{&host};
    RecordingEditListener listener;
    FixedFont font;
    EditWidget edit{3, &listener};
};

TEST_F(EditWidgetTest, OnlyWordCharactersCanBeTyped)
{
    // Spaces, punctuation and the carriage return are dropped. So are U+0401 and U+0451, which lie
    // outside the run U+0410 to U+044F whose two ends are kept.
    struct Case
    {
        const wchar_t* typed;
        const wchar_t* expected;
    } cases[] = {
        {L"ab c", L"abc"},
        {L"\x041F\x0440\x0438\x0432\x0435\x0442", L"\x041F\x0440\x0438\x0432\x0435\x0442"},
        {L"a_9Z", L"a_9Z"},
        {L"\x0401\x0451-.\r", L""},
        {L"\x0410\x044F", L"\x0410\x044F"},
    };
    for (const Case& c : cases)
    {
        edit.SetText(L"");
        Type(c.typed);
        EXPECT_EQ(edit.text, c.expected) << Narrow(c.typed);
        EXPECT_EQ(edit.cursor, int(edit.text.size()));
    }
}

TEST_F(EditWidgetTest, EnterReachesTheListenerOnlyThroughKeyDown)
{
    Type(L"ok");
    // As a character, 13 neither enters text nor reports; the key-down with the same number does
    // the reporting.
    manager.KeyChar(13);
    EXPECT_TRUE(listener.entered.empty());
    Press(13);
    EXPECT_EQ(listener.entered, (std::vector<std::wstring>{L"ok"}));
}

TEST_F(EditWidgetTest, MaximumCharactersCutsTheNinthAtOnce)
{
    edit.maxChars = 8;
    Type(L"abcdefghij");
    EXPECT_EQ(edit.text, L"abcdefgh");
    EXPECT_EQ(edit.cursor, 8);
}

TEST_F(EditWidgetTest, MaximumPixelsTrimsByTheFieldFontOrTheWidthCheckFont)
{
    // Seven characters take 42 pixels and are cut to five, so a text of exactly 30 pixels still
    // fits.
    edit.maxPixels = 30; // five characters of 6 pixels
    Type(L"abcdefg");
    EXPECT_EQ(edit.text, L"abcde");
    FixedFont check;
    edit.SetFont(&font, &check);
    // With the check font 12 pixels hold two characters. The 30-pixel limit alone would have let
    // all three (18 pixels) through.
    edit.widthChecks[0].maxWidth = 12;
    edit.SetText(L"");
    Type(L"abc");
    EXPECT_EQ(edit.text, L"ab");
}

TEST_F(EditWidgetTest, UndoRemovesATypedRunAndASecondUndoRestoresIt)
{
    Type(L"abc");
    // The three letters count as one undo step, and the second undo swaps the undone text back in.
    Control(L'Z');
    EXPECT_EQ(edit.text, L"");
    Control(L'Z');
    EXPECT_EQ(edit.text, L"abc");
    EXPECT_EQ(edit.cursor, 3);
}

TEST_F(EditWidgetTest, ListenerVetoRestoresTextCursorAndSelection)
{
    Type(L"abc");
    Press(36, true); // Shift+Home selects everything
    EXPECT_EQ(edit.hilite, 3);
    EXPECT_EQ(edit.cursor, 0);
    // The X would replace the selected "abc", so the refusal has to bring back the selection as
    // well as the text.
    Type(L"X");
    EXPECT_EQ(edit.text, L"abc");
    EXPECT_EQ(edit.cursor, 0);
    EXPECT_EQ(edit.hilite, 3);
}

TEST_F(EditWidgetTest, ShiftHomeThenLeftDropsTheSelectionAtTheStart)
{
    Type(L"abcd");
    // Left moves the cursor from 4 to 3, which becomes the fixed end of the Shift+Home selection.
    Press(37);
    Press(36, true);
    EXPECT_EQ(edit.cursor, 0);
    EXPECT_EQ(edit.hilite, 3);
    // The cursor cannot go below 0, but an unshifted key still drops the selection.
    Press(37);
    EXPECT_EQ(edit.cursor, 0);
    EXPECT_EQ(edit.hilite, -1);
    Press(39, true);
    Press(39, true);
    // Two shifted steps selected 0 to 2. The plain Right key drops the selection and stays at 2
    // instead of going on to 3.
    Press(39);
    EXPECT_EQ(edit.cursor, 2);
    EXPECT_EQ(edit.hilite, -1);
}

TEST_F(EditWidgetTest, CursorKeysAndErasing)
{
    // Keys are 8 Backspace, 46 Delete, 35 End, 36 Home, 37 Left and 39 Right. Erasing or moving
    // past either end of the text changes nothing.
    struct Case
    {
        const wchar_t* start;
        int cursor;
        std::vector<std::pair<uint32_t, bool>> keys; // key, with Ctrl
        const wchar_t* text;
        int expectedCursor;
    } cases[] = {
        {L"abc", 3, {{8, false}}, L"ab", 2},
        {L"abc", 0, {{8, false}}, L"abc", 0},
        {L"abc", 1, {{46, false}}, L"ac", 1},
        {L"abc", 3, {{46, false}}, L"abc", 3},
        {L"abc", 1, {{36, false}, {35, false}}, L"abc", 3},
        {L"one two", 7, {{37, true}}, L"one two", 4},
        {L"one two", 7, {{37, true}, {37, true}}, L"one two", 0},
        {L"one two", 0, {{39, true}}, L"one two", 5},
        {L"one", 3, {{39, false}}, L"one", 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Narrow(c.start) + " " + std::to_string(c.cursor));
        // The fields are set directly because SetText selects the whole text, and Backspace would
        // then erase all of it.
        edit.text = c.start;
        edit.cursor = c.cursor;
        edit.hilite = -1;
        for (auto [key, ctrl] : c.keys)
            Press(key, false, ctrl);
        EXPECT_EQ(edit.text, c.text);
        EXPECT_EQ(edit.cursor, c.expectedCursor);
    }
}

TEST_F(EditWidgetTest, SetTextSelectsTheWholeTextAndTypingReplacesIt)
{
    edit.SetText(L"old");
    EXPECT_EQ(edit.hilite, 0);
    EXPECT_EQ(edit.cursor, 3);
    Type(L"n");
    EXPECT_EQ(edit.text, L"n");
    // The refused space must leave the text as it was.
    Type(L" ");
    EXPECT_EQ(edit.text, L"n");
}

TEST_F(EditWidgetTest, ClipboardCarriesCyrillicWholeInBothDirections)
{
    const std::wstring word = L"\x041C\x0438\x0440";
    Type(word + L"ok");
    Press(36, true);
    Control(L'C');
    EXPECT_EQ(host.clipboard, word + L"ok");
    // Cutting fills the clipboard like copying but empties the field; the paste that follows is
    // undone in one step.
    Control(L'X');
    EXPECT_EQ(edit.text, L"");
    EXPECT_EQ(host.clipboard, word + L"ok");
    Control(L'V');
    EXPECT_EQ(edit.text, word + L"ok");
    Control(L'Z');
    EXPECT_EQ(edit.text, L"");
}

TEST_F(EditWidgetTest, PasteTakesTheFirstLineOfDrawableAllowedCharacters)
{
    // The literal is split because "\x01c" would be read as one hexadecimal escape.
    host.clipboard = L"a b!\x01"
                     L"c\r\nsecond";
    Type(L"xy");
    Press(37);
    // The '!' is refused by the listener, the control character cannot be drawn, and the text
    // stops at the line break. A space may be pasted though it cannot be typed. The four
    // characters "a bc" go in at 1, so the cursor ends at 5.
    Control(L'V');
    EXPECT_EQ(edit.text, L"xa bcy");
    EXPECT_EQ(edit.cursor, 5);
}

TEST_F(EditWidgetTest, HiddenFieldShowsAndCopiesTheHideCharacter)
{
    edit.hideChar = L'*';
    Type(L"secret");
    EXPECT_EQ(edit.GetDisplayString(), L"******");
    Press(36, true);
    Control(L'C');
    // Copying gives the hide characters, so the real text does not get out through the clipboard.
    EXPECT_EQ(host.clipboard, L"******");
    auto canvas = MakeCanvas(200, 20);
    Graphics graphics(canvas.get());
    font.log->clear();
    edit.Draw(graphics);
    // Stops the test before front() is called on an empty log.
    ASSERT_FALSE(font.log->empty());
    EXPECT_EQ(font.log->front(), "******@4,13 000000");
}

TEST_F(EditWidgetTest, MouseSetsTheCursorDragsSelectAndDoubleClickSelectsAWord)
{
    edit.text = L"abc def";
    // Character i spans 6i..6i+6 after the 4 pixel margin: middle + 5.
    manager.MouseDown(13, 5, 1);
    EXPECT_EQ(edit.cursor, 1);
    // The press position 1 stays as the fixed end. x 30 is 26 past the margin, in the first half
    // of character 4 (24 to 30), so the cursor goes to 4.
    manager.MouseMove(30, 5);
    EXPECT_EQ(edit.hilite, 1);
    EXPECT_EQ(edit.cursor, 4);
    manager.MouseUp(30, 5, 1);
    manager.MouseDown(13, 5, 2);
    manager.MouseUp(13, 5, 2);
    EXPECT_EQ(edit.hilite, 0);
    EXPECT_EQ(edit.cursor, 4);
    EXPECT_EQ(host.cursor, 3);
    manager.MouseMove(300, 50);
    EXPECT_EQ(host.cursor, 0);
}

TEST_F(EditWidgetTest, LongTextScrollsToTheCursorAndAWideCharacterDoesNotHang)
{
    edit.Resize(0, 0, 40, 20); // 32 pixels of text: five characters
    Type(L"abcdefghijkl");
    EXPECT_GT(edit.leftPosition, 0);
    // After twelve characters the cursor is at 12, so the first visible character must be at least
    // 7: 6 * 5 = 30 is still inside the 32 pixels.
    EXPECT_LT(6 * (edit.cursor - edit.leftPosition), 32);
    Press(36);
    EXPECT_EQ(edit.leftPosition, 0);

    // Only 10 - 8 = 2 pixels remain, less than one character, so no scroll position makes the text
    // fit and the call must still return.
    edit.Resize(0, 0, 10, 20);
    edit.SetText(L"ab", false);
    EXPECT_LE(edit.leftPosition, 1);
}

TEST_F(EditWidgetTest, FocusStartsTheBlinkingCaret)
{
    EXPECT_TRUE(edit.hasFocus);
    EXPECT_TRUE(edit.caretVisible);
    // The caret is lit when focus arrives, and 41 updates are enough to reach its dark phase.
    for (int i = 0; i < 41; ++i)
        manager.UpdateFrame();
    EXPECT_FALSE(edit.caretVisible);
    manager.SetFocus(nullptr);
    EXPECT_FALSE(edit.hasFocus);
    EXPECT_FALSE(edit.caretVisible);
}

} // namespace
