/*
 * Checks how a widget manager orders, updates, marks dirty and draws its children, how it maps the
 * mouse, and a few helpers of the widget itself. Most tests build logging widgets, add them to a
 * manager, run an update or a draw, and compare the log or the joined names of the children with
 * an expected string. The widgets belong to the test and the manager holds plain pointers to them,
 * so tests detach their widgets before they end.
 */
#include "WidgetTestKit.h"

#include "framework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

using namespace Vorn;
using namespace VornTest;

namespace
{

// Members are destroyed in reverse order: the widgets first, then the manager, then the log, which
// the widgets refer to until the end.
class WidgetTreeTest : public ::testing::Test
{
protected:
    // Source and destination are the same, so mouse and widget coordinates agree unless a test
    // sets another remap. The call also gives the manager its size.
    WidgetTreeTest() { manager.SetMouseRemap(Rect(0, 0, 100, 100), Rect(0, 0, 100, 100)); }

    // Creates the widget without adding it to a container. The z order is set here because
    // insertion places a widget by it. The returned pointer stays valid as the list grows, since
    // the list holds owning pointers and not the widgets themselves.
    LogWidget* Make(const std::string& name, int32_t x, int32_t y, int32_t w, int32_t h, int z = 0)
    {
        owned.push_back(std::make_unique<LogWidget>(log, name, x, y, w, h));
        owned.back()->zOrder = z;
        return owned.back().get();
    }

    // Joins the names in child order, from bottom to top. The cast holds because the tests here
    // add nothing but LogWidgets, and one-letter names keep the result unambiguous.
    std::string Order(const WidgetContainer& container) const
    {
        std::string out;
        for (const Widget* child : container.children)
            out += static_cast<const LogWidget*>(child)->name;
        return out;
    }

    // Reaches the manager and its direct children, not deeper widgets; a test that nests widgets
    // clears those itself.
    void ClearDirty()
    {
        manager.dirty = false;
        for (Widget* child : manager.children)
            child->dirty = false;
    }

    std::string DirtyNames() const
    {
        std::string out;
        for (const Widget* child : manager.children)
            if (child->dirty)
                out += static_cast<const LogWidget*>(child)->name;
        return out;
    }

    Log log;
    WidgetManager manager{nullptr};
    std::vector<std::unique_ptr<LogWidget>> owned;
};

// The z order outranks the reference widget. Putting w with z 2 behind b, which has z 1, gives
// "abcwd": w goes to the lowest place among the z 2 widgets, just before d, and not below b. Among
// equals, adding and bringing to front place w last, and bringing to back places it first.
TEST_F(WidgetTreeTest, ZOrderInsertionKeepsEqualsInTheOrderEachOperationAsks)
{
    // Children a(z0) b(z1) c(z1) d(z2); the operation moves w (z given) or inserts it.
    struct Case
    {
        const char* operation;
        int z;
        const char* reference;
        const char* expected;
    } cases[] = {
        {"add", 1, "", "abcwd"},      {"add", 0, "", "awbcd"},      {"add", 5, "", "abcdw"},
        {"add", -1, "", "wabcd"},     {"front", 1, "", "abcwd"},    {"back", 1, "", "awbcd"},
        {"behind", 1, "c", "abwcd"},  {"infront", 1, "b", "abwcd"}, {"behind", 1, "b", "awbcd"},
        {"infront", 1, "c", "abcwd"}, {"behind", 2, "b", "abcwd"},  {"back", 3, "", "abcdw"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.operation) + " " + c.reference);
        WidgetManager root(nullptr);
        Log local;
        LogWidget a(local, "a"), b(local, "b"), cc(local, "c"), d(local, "d"), w(local, "w");
        a.zOrder = 0;
        b.zOrder = 1;
        cc.zOrder = 1;
        d.zOrder = 2;
        for (LogWidget* widget : {&a, &b, &cc, &d})
            root.AddWidget(widget);
        std::string op = c.operation;
        // Operations that take no reference ignore this pointer, so falling back to cc does them
        // no harm.
        LogWidget* reference = std::string(c.reference) == "b" ? &b : &cc;
        if (op != "add")
        {
            // Start from the front so each operation has to move it.
            w.zOrder = c.z;
            root.AddWidget(&w);
        }
        w.zOrder = c.z;
        if (op == "add")
            root.AddWidget(&w);
        else if (op == "front")
            root.BringToFront(&w);
        else if (op == "back")
            root.BringToBack(&w);
        else if (op == "behind")
            root.PutBehind(&w, reference);
        else
            root.PutInFront(&w, reference);
        EXPECT_EQ(Order(root), c.expected);
        // The widgets were declared after root and so are destroyed before it; detaching them
        // keeps root from holding pointers to dead widgets.
        root.RemoveAllWidgets();
    }
}

// A top-level widget has the manager both as its manager and as its parent, and removal resets
// both to null. Widget b was not added, so removing it must leave a in place.
TEST_F(WidgetTreeTest, AddingTwiceKeepsOneEntryAndRemovingAStrangerDoesNothing)
{
    LogWidget* a = Make("a", 0, 0, 10, 10);
    LogWidget* b = Make("b", 0, 0, 10, 10);
    manager.AddWidget(a);
    manager.AddWidget(a);
    manager.RemoveWidget(b);
    EXPECT_EQ(Order(manager), "a");
    EXPECT_EQ(a->manager, &manager);
    EXPECT_EQ(a->parent, &manager);
    manager.RemoveWidget(a);
    EXPECT_EQ(a->manager, nullptr);
    EXPECT_EQ(a->parent, nullptr);
}

// The child list changes in the middle of the pass. If b removes itself, c must not be skipped; if
// b removes c, c must not be visited; if b moves to the front, behind d in the list, it must not
// be updated a second time.
TEST_F(WidgetTreeTest, UpdatePassVisitsEveryOtherChildOnceWhatAnUpdateRemovesOrMoves)
{
    enum Action
    {
        RemoveSelf,
        RemoveNext,
        ReinsertSelf
    };
    for (Action action : {RemoveSelf, RemoveNext, ReinsertSelf})
    {
        SCOPED_TRACE(int(action));
        WidgetManager root(nullptr);
        Log local;
        LogWidget a(local, "a"), b(local, "b"), c(local, "c"), d(local, "d");
        for (LogWidget* widget : {&a, &b, &c, &d})
            root.AddWidget(widget);
        b.onUpdate = [&]
        {
            if (action == RemoveSelf)
                root.RemoveWidget(&b);
            else if (action == RemoveNext)
                root.RemoveWidget(&c);
            else
                root.BringToFront(&b);
        };
        root.UpdateFrame();
        const Log updates = Filter(local, "");
        Log expected = {"a update", "b update", "c update", "d update"};
        if (action == RemoveNext)
            expected = {"a update", "b update", "d update"};
        EXPECT_EQ(updates, expected);
        root.RemoveAllWidgets();
    }
}

TEST_F(WidgetTreeTest, UpdateRunsOncePerFrameAndOnlyWithTheUpdateFlag)
{
    LogWidget* a = Make("a", 0, 0, 10, 10);
    LogWidget* b = Make("b", 0, 0, 10, 10);
    LogWidget* inner = Make("i", 0, 0, 5, 5);
    b->AddWidget(inner);
    manager.AddWidget(a);
    manager.AddWidget(b);
    // Taking the update flag from b also silences its child, which is why the log holds no entry
    // for "i" either.
    b->flagsMod.removeFlags = FlagUpdate;
    a->flagsMod.addFlags = FlagMarkDirty;
    // Cleared after the widgets are added, so the dirty flag checked on a can come only from the
    // two frames, through the flag added to it.
    ClearDirty();
    manager.UpdateFrame();
    manager.UpdateFrame();
    EXPECT_EQ(log, (Log{"a update", "a update"}));
    EXPECT_TRUE(a->dirty);
    EXPECT_EQ(manager.updateCount, 2);
    manager.RemoveAllWidgets();
}

// The widget on top lies within the other three. Marking it spreads down through the glass to the
// cover, and the opaque cover hides the floor, so the floor needs no redraw. Once the cover has
// transparencies too, the floor shows through and is marked as well.
TEST_F(WidgetTreeTest, DirtyMarkingStopsAtAnOpaqueCoverButNotAtATransparentOne)
{
    LogWidget* floor = Make("f", 0, 0, 100, 100);
    LogWidget* cover = Make("c", 10, 10, 50, 50);
    LogWidget* glass = Make("g", 15, 15, 40, 40);
    LogWidget* top = Make("t", 20, 20, 10, 10);
    for (LogWidget* widget : {floor, cover, glass, top})
        manager.AddWidget(widget);
    glass->hasTransparencies = true;
    top->hasAlpha = true;

    ClearDirty();
    top->MarkDirty();
    EXPECT_EQ(DirtyNames(), "cgt");
    EXPECT_TRUE(manager.dirty);

    ClearDirty();
    cover->hasTransparencies = true;
    top->MarkDirty();
    EXPECT_EQ(DirtyNames(), "fcgt");
    manager.RemoveAllWidgets();
}

// Hiding m uncovers the floor, so f is redrawn along with m and the overlapping a. Showing the
// opaque m again hides that part of the floor, so f can be left out. Widget x at 60,60 touches
// none of them and stays unmarked.
TEST_F(WidgetTreeTest, HidingRedrawsWhatWasCoveredShowingOnlyItselfAndWhatIsAbove)
{
    LogWidget* floor = Make("f", 0, 0, 50, 50);
    LogWidget* mid = Make("m", 10, 10, 20, 20);
    LogWidget* above = Make("a", 15, 15, 5, 5);
    LogWidget* apart = Make("x", 60, 60, 5, 5);
    for (LogWidget* widget : {floor, mid, above, apart})
        manager.AddWidget(widget);
    ClearDirty();
    mid->SetVisible(false);
    EXPECT_EQ(DirtyNames(), "fma");
    ClearDirty();
    mid->SetVisible(true);
    EXPECT_EQ(DirtyNames(), "ma");
    manager.RemoveAllWidgets();
}

TEST_F(WidgetTreeTest, DrawScreenDrawsOnlyDirtyVisibleTopLevelWidgetsWithTheirSubtrees)
{
    auto screen = MakeCanvas(100, 100);
    manager.screenImage = screen.get();
    LogWidget* a = Make("a", 0, 0, 10, 10);
    LogWidget* b = Make("b", 50, 50, 10, 10);
    LogWidget* child = Make("c", 1, 1, 2, 2);
    b->AddWidget(child);
    manager.AddWidget(a);
    manager.AddWidget(b);
    ClearDirty();
    // The child is nested in b, where ClearDirty does not reach. It is still drawn later, because
    // a dirty top-level widget is drawn with its subtree whether or not the child is dirty.
    child->dirty = false;
    EXPECT_FALSE(manager.DrawScreen());
    EXPECT_TRUE(log.empty());

    b->MarkDirty();
    EXPECT_TRUE(manager.DrawScreen());
    EXPECT_EQ(log, (Log{"b draw", "c draw"}));
    EXPECT_FALSE(b->dirty);

    log.clear();
    // The flag is set directly, so a is hidden and dirty at once. Such a widget is not drawn, does
    // not count as something drawn in the result, and keeps its dirty flag.
    a->visible = false;
    a->dirty = true;
    EXPECT_FALSE(manager.DrawScreen());
    EXPECT_TRUE(a->dirty);
    EXPECT_TRUE(log.empty());
    manager.RemoveAllWidgets();
}

TEST_F(WidgetTreeTest, OverlaysAreDrawnByPriorityThenInQueueOrder)
{
    auto screen = MakeCanvas(100, 100);
    manager.screenImage = screen.get();

    // One widget queues 5, 1, 5 while drawing; a container of priority 3 comes after.
    class Queuer : public LogWidget
    {
    public:
        using LogWidget::LogWidget;
        void Draw(Graphics& g) override
        {
            // Draw only queues the overlays, so their entries come after "q draw".
            LogWidget::Draw(g);
            for (int p : priorities)
                QueueOverlay(p);
        }
        std::vector<int> priorities;
    };
    Queuer first(log, "q", 0, 0, 10, 10);
    // Before k, of priority 3, is drawn, the queued overlay of lower priority 1 comes out. The one
    // of priority 3 waits until k is drawn, and the two of priority 5 come last, in the order they
    // were queued.
    first.priorities = {5, 1, 5, 3};
    LogWidget* container = Make("k", 20, 20, 10, 10);
    container->priority = 3;
    manager.AddWidget(&first);
    manager.AddWidget(container);
    manager.MarkAllDirty();
    manager.DrawScreen();
    EXPECT_EQ(
        log, (Log{"q draw", "q overlay 1", "k draw", "q overlay 3", "q overlay 5", "q overlay 5"}));
    EXPECT_TRUE(manager.overlays.empty());
    manager.RemoveAllWidgets();
}

TEST_F(WidgetTreeTest, DrawingShiftsByTheRemapDestinationAndClipsToTheWidget)
{
    class Filler : public LogWidget
    {
    public:
        using LogWidget::LogWidget;
        void Draw(Graphics& g) override
        {
            g.SetDrawColor(Color(255, 0, 0));
            // The rectangle is relative to the widget and much larger than its 4x4 area, so just
            // the clip can keep the fill inside.
            g.FillRectangle(-5, -5, 100, 100);
        }
    };
    auto screen = MakeCanvas(40, 40);
    manager.screenImage = screen.get();
    // The destination starts at 10,10 and that offset is subtracted when drawing: the widget at
    // 12,12 covers screen pixels 2 to 5 on both axes. The checks below take both corners and the
    // pixels just outside them.
    manager.SetMouseRemap(Rect(0, 0, 40, 40), Rect(10, 10, 20, 20));
    Filler filler(log, "f", 12, 12, 4, 4);
    manager.AddWidget(&filler);
    manager.DrawScreen();
    EXPECT_EQ(PixelAt(*screen, 2, 2), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(*screen, 5, 5), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(*screen, 1, 1), 0u);
    EXPECT_EQ(PixelAt(*screen, 6, 6), 0u);
    manager.RemoveWidget(&filler);
}

TEST_F(WidgetTreeTest, LostFocusModAppliesWhileTheWindowLacksFocus)
{
    LogWidget* a = Make("a", 0, 0, 10, 10);
    manager.AddWidget(a);
    // No flag is added, and updating and mouse input are removed. Of the two frames below only the
    // one with focus logs an update, and the point 5,5 finds a only then.
    manager.lostFocusFlagsMod = WidgetFlagsMod{0, FlagUpdate | FlagAllowMouse};
    manager.AppLostFocus();
    manager.UpdateFrame();
    EXPECT_EQ(manager.GetWidgetAt(5, 5), nullptr);
    manager.AppGotFocus();
    manager.UpdateFrame();
    EXPECT_EQ(manager.GetWidgetAt(5, 5), a);
    EXPECT_EQ(log, (Log{"a update"}));
    manager.RemoveAllWidgets();
}

// The size comes from the source rectangle. Coordinates are changed in place by multiplying before
// dividing: 799 * 640 / 800 is 639.2, cut to 639, so x becomes 719, and y goes from 3 to 62.
// Dividing first would give 0 for the ratio.
TEST_F(WidgetTreeTest, MouseRemapSizesTheManagerAndMapsWithTruncation)
{
    manager.SetMouseRemap(Rect(0, 0, 800, 600), Rect(80, 60, 640, 480));
    EXPECT_EQ(manager.width, 800);
    EXPECT_EQ(manager.height, 600);
    int x = 0, y = 0;
    manager.RemapMouse(x, y);
    EXPECT_EQ(x, 80);
    EXPECT_EQ(y, 60);
    x = 799;
    y = 3;
    manager.RemapMouse(x, y);
    EXPECT_EQ(x, 80 + 799 * 640 / 800);
    EXPECT_EQ(y, 60 + 3 * 480 / 600);
}

TEST(WidgetHelpersTest, ColoursDigitsAndEdges)
{
    Log log;
    LogWidget w(log, "w", 10, 20, 30, 40);
    // Setting index 1 on a widget without colours also fills index 0, with opaque black. An index
    // past the end gives the caller's default, or opaque black if there is none.
    w.SetColor(1, Color(1, 2, 3));
    EXPECT_EQ(w.GetColor(0), Color(0, 0, 0, 255));
    EXPECT_EQ(w.GetColor(1), Color(1, 2, 3));
    EXPECT_EQ(w.GetColor(5, Color(9, 9, 9)), Color(9, 9, 9));
    EXPECT_EQ(w.GetColor(5), Color(0, 0, 0, 255));

    // Zero still takes one digit, and -5 counts as one, with no place for the minus sign.
    const std::pair<int, int> digits[] = {{0, 1}, {9, 1}, {10, 2}, {999, 3}, {1000, 4}, {-5, 1}};
    for (auto [n, count] : digits)
        EXPECT_EQ(w.CountDigits(n), count) << n;

    // The left and top edges belong to the widget, the right and bottom ones do not: with x 10 and
    // width 30 the last column inside is 39.
    EXPECT_TRUE(w.Contains(10, 20));
    EXPECT_TRUE(w.Contains(39, 59));
    EXPECT_FALSE(w.Contains(40, 30));
    EXPECT_FALSE(w.Contains(20, 60));
}

TEST(WidgetHelpersTest, DigitStripDrawsEachDigitCellThroughItsClip)
{
    // Ten cells of 2x1; digit d is blue 20 + 25 d.
    std::vector<uint32_t> strip;
    for (uint32_t d = 0; d < 10; ++d)
        strip.insert(strip.end(), 2, 0xFF000000u + 20 + 25 * d);
    auto digits = MakeCanvas(1, 1);
    digits->ReplacePixels(strip.data(), 20, 1, true);
    auto target = MakeCanvas(10, 1);
    Graphics graphics(target.get());
    Log log;
    LogWidget w(log, "w");
    // Starts at x 1 with a spacing of 1, so digits begin every 3 pixels, at 1, 4 and 7, and the
    // zero in the middle is drawn like the others.
    w.DrawDigitStrip(graphics, 507, 1, 0, digits.get(), 1);
    std::string shown;
    for (int x = 0; x < 10; ++x)
    {
        const uint32_t p = PixelAt(*target, x, 0);
        // Turns blue back into a digit; adding 12 rounds to the nearest step, so a channel that
        // came out one too low still decodes. Digit 5 is blue 145, and both 145 and 144 give 5,
        // where 144 without the 12 would give 4.
        shown += p == 0 ? '.' : char('0' + ((p & 0xFF) - 20 + 12) / 25);
    }
    EXPECT_EQ(shown, ".55.00.77.");
}

} // namespace
