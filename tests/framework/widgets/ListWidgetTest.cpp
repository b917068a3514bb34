/*
 * Checks a list of text lines: adding, sorting, removing, hover, clicks, scrolling and drawing.
 * Mouse events go through the manager to the list, which keeps the hovered line in hiliteIdx and
 * tells its listener, while selectIdx changes through SetSelect. Lists can be chained as columns
 * that keep lines, hilite, selection and position in step, and a scrollbar reports its value back
 * to the list. Lines are 10 pixels high inside 4-pixel margins, so a list 48 high shows (48 - 8) /
 * 10 = 4 of them.
 */
#include "TestWidgetHost.h"
#include "WidgetTestKit.h"

#include "framework/widgets/ListListener.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/ScrollbarWidget.h"

#include <gtest/gtest.h>

using namespace Vorn;
using namespace VornTest;

namespace
{

// Writes every callback into one vector as text, so a test can check the order of different
// callbacks at once.
class RecordingListListener : public ListListener
{
public:
    void ListItemClicked(int id, int line, int clicks) override
    {
        heard.push_back("click " + std::to_string(line) + " " + std::to_string(clicks));
    }
    void ListClosed(int id) override { heard.push_back("closed"); }
    void ListHiliteChanged(int id, int oldLine, int newLine) override
    {
        heard.push_back("hilite " + std::to_string(oldLine) + ">" + std::to_string(newLine));
    }
    std::vector<std::string> heard;
};

class ListWidgetTest : public ::testing::Test
{
protected:
    ListWidgetTest()
    {
        manager.SetMouseRemap(Rect(0, 0, 300, 200), Rect(0, 0, 300, 200));
        list.Resize(0, 0, 100, 48); // four lines of 10 between the 4-pixel margins
        manager.AddWidget(&list);
    }
    ~ListWidgetTest() override { manager.RemoveAllWidgets(); }

    std::vector<std::wstring> Lines(ListWidget& of)
    {
        return std::vector<std::wstring>(of.lines.begin(), of.lines.end());
    }

    TestWidgetHost host;
    WidgetManager manager{&host};
    FixedFont font;
    RecordingListListener listener;
    ListWidget list{9, &font, &listener};
};

TEST_F(ListWidgetTest, SortedAddsReturnTheirIndexes)
{
    // A sorted add returns the place it was given: "a" goes in front of "b" at 0, "c" after both
    // at 2. The unsorted "B" is appended whatever its value.
    EXPECT_EQ(list.AddLine(L"b", true), 0);
    EXPECT_EQ(list.AddLine(L"a", true), 0);
    EXPECT_EQ(list.AddLine(L"c", true), 2);
    EXPECT_EQ(list.AddLine(L"B", false), 3);
    EXPECT_EQ(Lines(list), (std::vector<std::wstring>{L"a", L"b", L"c", L"B"}));
    EXPECT_EQ(list.GetLineIdx(L"c"), 2);
    // The lookup distinguishes case, so "C" does not find "c".
    EXPECT_EQ(list.GetLineIdx(L"C"), -1);
    EXPECT_EQ(list.lineColors[0], Color(0, 0, 0));
}

TEST_F(ListWidgetTest, SortingUsesZeroPaddedKeysAndKeepsColoursWithTheirLines)
{
    // Keys are padded to three digits: 7 and 07 both become 007, 12 becomes 012. Compared as plain
    // text, "100" would come before "12" and "7".
    list.minSortKeyLength = 3;
    for (const wchar_t* text : {L"12", L"7", L"100", L"07"})
        list.AddLine(text, false);
    list.SetLineColor(1, Color(1, 1, 1));
    list.SortLines(true);
    EXPECT_EQ(Lines(list), (std::vector<std::wstring>{L"7", L"07", L"12", L"100"}));
    EXPECT_EQ(list.lineColors[0], Color(1, 1, 1));
    list.SortLines(false);
    // "7" and "07" have equal keys and keep their order in the descending sort too.
    EXPECT_EQ(Lines(list), (std::vector<std::wstring>{L"100", L"12", L"7", L"07"}));
}

TEST_F(ListWidgetTest, HoverHilitesTheLineUnderThePointerWithTruncation)
{
    for (const wchar_t* text : {L"a", L"b", L"c"})
        list.AddLine(text, false);
    struct Case
    {
        int y;
        int line;
    } cases[] = {{0, 0}, {3, 0}, {13, 0}, {14, 1}, {33, 2}, {34, -1}, {47, -1}};
    for (const Case& c : cases)
    {
        manager.MouseMove(10, c.y);
        EXPECT_EQ(list.hiliteIdx, c.line) << c.y;
    }
    manager.MouseMove(200, 100);
    EXPECT_EQ(list.hiliteIdx, -1);
}

TEST_F(ListWidgetTest, ClicksReportTheHilitedLineAndASilentListIgnoresThem)
{
    list.AddLine(L"a", false);
    // No move comes first, yet the hilite is reported before the click, since the click names the
    // hilited line.
    manager.MouseDown(10, 8, 2);
    manager.MouseUp(10, 8, 2);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"hilite -1>0", "click 0 2"}));
    // A click is reported but selects nothing by itself.
    EXPECT_EQ(list.selectIdx, -1);

    ListWidget silent(1, &font, nullptr);
    silent.Resize(150, 0, 100, 48);
    silent.AddLine(L"x", false);
    manager.AddWidget(&silent);
    manager.MouseDown(160, 8, 1);
    manager.MouseUp(160, 8, 1);
    // Without a listener the hover still works and the click has nobody to tell.
    EXPECT_EQ(silent.hiliteIdx, 0);
    // The list is local to this test, so the manager must drop it before it goes out of scope.
    manager.RemoveWidget(&silent);
    manager.RemoveWidget(&list);
    EXPECT_EQ(listener.heard.back(), "closed");
}

TEST_F(ListWidgetTest, ChainedColumnsShareLinesHiliteSelectionAndScrolling)
{
    ListWidget second(10, &font, nullptr);
    second.Resize(100, 0, 100, 48);
    // The chain is linked in both directions, so a change made in either column can reach the
    // other.
    list.childList = &second;
    second.parentList = &list;
    ScrollbarWidget bar(3, &list);
    list.scrollbar = &bar;
    manager.AddWidget(&second);
    manager.AddWidget(&bar);
    bar.ResizeScrollbar(200, 0, 16, 48);

    // An add puts "-" into the other column, which keeps the rows of both columns level.
    list.AddLine(L"first", false);
    second.AddLine(L"x", false);
    EXPECT_EQ(Lines(list), (std::vector<std::wstring>{L"first", L"-"}));
    EXPECT_EQ(Lines(second), (std::vector<std::wstring>{L"-", L"x"}));
    for (int i = 0; i < 6; ++i)
        list.AddLine(L"more", false);
    // After the resize the bar must know all 2 + 6 = 8 lines and a page of four.
    list.Resize(0, 0, 100, 48);
    EXPECT_EQ(list.pageSize, 4);
    EXPECT_EQ(bar.maxValue, 8);
    EXPECT_EQ(bar.pageSize, 4);

    // The pointer is over the second column, at line (18 - 4) / 10 = 1, and the first column takes
    // the hilite as well.
    manager.MouseMove(110, 18);
    EXPECT_EQ(list.hiliteIdx, 1);
    EXPECT_EQ(second.hiliteIdx, 1);
    list.SetSelect(2);
    EXPECT_EQ(second.selectIdx, 2);
    // The bar has the first list as its listener, and the new position passes on to the second
    // column.
    bar.SetValue(3);
    EXPECT_EQ(list.position, 3);
    EXPECT_EQ(second.position, 3);

    // The row goes from both columns, and the indexes behind it move down by one: selection 2 to
    // 1, hilite 1 to 0.
    list.RemoveLine(0);
    EXPECT_EQ(second.lines.size(), 7u);
    EXPECT_EQ(second.selectIdx, 1);
    EXPECT_EQ(list.hiliteIdx, 0);
    list.RemoveAll();
    for (ListWidget* column : {&list, &second})
    {
        EXPECT_TRUE(column->lines.empty());
        EXPECT_EQ(column->hiliteIdx, -1);
        EXPECT_EQ(column->selectIdx, -1);
    }
    EXPECT_EQ(bar.maxValue, 0);
    manager.RemoveWidget(&second);
    manager.RemoveWidget(&bar);
}

TEST_F(ListWidgetTest, BadLineIndexesDoNothingAndRemovalKeepsIndexesInRange)
{
    list.AddLine(L"a", false);
    list.AddLine(L"b", false);
    EXPECT_EQ(list.GetLine(5), L"");
    EXPECT_EQ(list.GetLine(-1), L"");
    list.SetLine(7, L"z");
    list.SetLineColor(-3, Color(9, 9, 9));
    list.RemoveLine(-1);
    // Index 2 is one past the end of the two lines.
    list.RemoveLine(2);
    EXPECT_EQ(Lines(list), (std::vector<std::wstring>{L"a", L"b"}));
    list.SetSelect(1);
    list.hiliteIdx = 1;
    // Removing the selected and hilited line clears both indexes.
    list.RemoveLine(1);
    EXPECT_EQ(list.selectIdx, -1);
    EXPECT_EQ(list.hiliteIdx, -1);
    list.SetSelect(0);
    list.AddLine(L"c", false);
    // "c" moves into the freed place 0, but the selection must not pass to it.
    list.RemoveLine(0);
    EXPECT_EQ(list.selectIdx, -1);
    auto canvas = MakeCanvas(100, 48);
    Graphics graphics(canvas.get());
    // Nothing is compared here: drawing with no selection and no hilite just has to run through.
    list.Draw(graphics);
}

TEST_F(ListWidgetTest, DrawsTheSelectionBarTextColoursAndOutline)
{
    list.AddLine(L"a", false);
    list.AddLine(L"b", false);
    list.AddLine(L"c", false);
    list.SetSelect(1);
    list.hiliteIdx = 2;
    // Centres the text: a single character starts at (100 - 6) / 2 = 47.
    list.justify = 1;
    auto canvas = MakeCanvas(100, 48);
    Graphics graphics(canvas.get());
    font.log->clear();
    list.Draw(graphics);
    EXPECT_EQ(*font.log, (Log{"a@47,12 000000", "b@47,22 FFFFFF", "c@47,32 00C000"}));
    EXPECT_EQ(PixelAt(*canvas, 50, 15), 0xFF000080u);
    EXPECT_EQ(PixelAt(*canvas, 50, 25), 0u);
    EXPECT_EQ(PixelAt(*canvas, 0, 20), 0xFFFFFFFFu);
    EXPECT_EQ(list.GetOptimalWidth(), 6 + 16);
    // Three lines of 10 plus the two margins of 4.
    EXPECT_EQ(list.GetOptimalHeight(), 38);
}

TEST_F(ListWidgetTest, WheelScrollsByFiveThroughTheScrollbar)
{
    ScrollbarWidget bar(3, &list);
    list.scrollbar = &bar;
    for (int i = 0; i < 20; ++i)
        list.AddLine(L"x", false);
    list.Resize(0, 0, 100, 48);
    // The wheel goes to the focus widget. The bar is not in the manager, so its value can change
    // here through the list alone.
    manager.SetFocus(&list);
    manager.MouseWheel(-1);
    EXPECT_EQ(bar.value, 5);
    manager.MouseWheel(1);
    EXPECT_EQ(bar.value, 0);
}

} // namespace
