/*
 * Checks how the manager turns window events into calls on widgets: hit testing, hover, holding,
 * focus, modal layers, the popup and the pointer gate. Four widgets write what they hear into one
 * shared log, so a test can compare the order of events across widgets, or use Filter to look at
 * one of them. A press makes its widget the held one, which gets the drags and the release
 * wherever the pointer goes. Focus decides separately who gets the keys and the wheel. Widgets
 * added later to the same parent lie in front.
 */
#include "WidgetTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Vorn;
using namespace VornTest;

namespace
{

class WidgetInputTest : public ::testing::Test
{
protected:
    WidgetInputTest()
    {
        manager.SetMouseRemap(Rect(0, 0, 200, 200), Rect(0, 0, 200, 200));
        manager.AddWidget(&back);
        manager.AddWidget(&front);
        manager.AddWidget(&apart);
        // As a child, inner is placed relative to back: its 20,20 is 30,30 for the manager, and it
        // covers 30 to 59 both ways.
        back.AddWidget(&inner);
        // The tests compare whole logs, so anything written during the setup has to go.
        log.clear();
    }
    ~WidgetInputTest() override { manager.RemoveAllWidgets(false, true); }

    // Declared before the widgets that are given it, so it is destroyed after them.
    Log log;
    WidgetManager manager{nullptr};
    LogWidget back{log, "back", 10, 10, 100, 100};
    LogWidget inner{log, "inner", 20, 20, 30, 30};
    LogWidget front{log, "front", 50, 50, 40, 40};
    LogWidget apart{log, "apart", 150, 150, 20, 20};
};

TEST_F(WidgetInputTest, HitTestingTakesTheFrontmostAndGivesLocalCoordinates)
{
    // Left and top edges belong to a widget, right and bottom ones do not: back covers 10 to 109,
    // so x 109 hits it and x 110 hits nothing. Local coordinates are taken from the widget's own
    // corner through all its parents: 35 - 10 - 20 = 5 for inner.
    struct Case
    {
        int x, y;
        const char* expected;
        int localX, localY;
    } cases[] = {
        {60, 60, "front", 10, 10}, {35, 35, "inner", 5, 5},   {15, 15, "back", 5, 5},
        {109, 40, "back", 99, 30}, {110, 40, nullptr, 0, 0},  {89, 89, "front", 39, 39},
        {5, 5, nullptr, 0, 0},     {150, 150, "apart", 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        int32_t lx = -1, ly = -1;
        Widget* hit = manager.GetWidgetAt(c.x, c.y, &lx, &ly);
        // A miss ends the case here, since there is no widget whose name could be read.
        if (c.expected == nullptr)
        {
            EXPECT_EQ(hit, nullptr);
            continue;
        }
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(static_cast<LogWidget*>(hit)->name, c.expected);
        EXPECT_EQ(lx, c.localX);
        EXPECT_EQ(ly, c.localY);
    }
    // Insets, a pointer-invisible widget (children still hit), disabled and equal z.
    front.insets = Insets(5, 5, 0, 0);
    // The insets take 5 pixels off the left and top of front, which now starts at 55. The point
    // 52,52 falls through to inner; 62,52 is right of inner and falls through to back.
    EXPECT_EQ(manager.GetWidgetAt(52, 52), &inner);
    EXPECT_EQ(manager.GetWidgetAt(62, 52), &back);
    back.mouseVisible = false;
    EXPECT_EQ(manager.GetWidgetAt(15, 15), nullptr);
    EXPECT_EQ(manager.GetWidgetAt(35, 35), &inner);
    // A disabled widget is not returned by GetWidgetAt, while PickWidget still finds it.
    inner.disabled = true;
    EXPECT_EQ(manager.GetWidgetAt(35, 35), nullptr);
    EXPECT_EQ(manager.PickWidget(35, 35), &inner);
}

TEST_F(WidgetInputTest, HoverEntersLeavesAndMovesInLocalCoordinates)
{
    manager.MouseMove(60, 60);
    manager.MouseMove(61, 60);
    // The same position again is not a move and logs nothing.
    manager.MouseMove(61, 60);
    manager.MouseMove(150, 151);
    manager.MouseExit(0, 0);
    EXPECT_EQ(log, (Log{"front enter", "front move 10,10", "front move 11,10", "front leave",
                        "apart enter", "apart move 0,1", "apart leave"}));
    EXPECT_FALSE(front.isOver);
    EXPECT_FALSE(manager.mouseInside);
}

TEST_F(WidgetInputTest, PressDragAndReleaseStayWithTheHeldWidgetInItsOwnCoordinates)
{
    manager.MouseMove(35, 35);
    manager.MouseDown(35, 35, 1);
    // The pointer is now over front, but the held inner gets the drag in its own coordinates, 60 -
    // 30 = 30. It hears leave and enter as the pointer crosses its edge, and front hears nothing
    // until the release.
    manager.MouseMove(60, 60);
    manager.MouseMove(36, 36);
    manager.MouseUp(70, 70, 1);
    EXPECT_EQ(Filter(log, "inner"), (Log{"inner enter", "inner move 5,5", "inner down 5,5 0 1",
                                         "inner drag 30,30", "inner leave", "inner drag 6,6",
                                         "inner enter", "inner up 40,40 0 1", "inner leave"}));
    EXPECT_FALSE(inner.isDown);
    EXPECT_EQ(manager.heldWidget, nullptr);
    // Hover is worked out afresh at the release and lands on what lies under 70,70.
    EXPECT_EQ(manager.overWidget, &front);
}

TEST_F(WidgetInputTest, PressOnEmptySpaceHoldsTheButtonButNoWidget)
{
    manager.MouseDown(5, 5, 1);
    EXPECT_EQ(manager.heldWidget, nullptr);
    EXPECT_EQ(manager.GetHeldButtons(), 1);
    // While a button pressed on empty space is held, hover does not start; the release then
    // delivers the enter and the move that were held back.
    manager.MouseMove(60, 60);
    EXPECT_EQ(manager.overWidget, nullptr);
    EXPECT_TRUE(log.empty());
    manager.MouseUp(60, 60, 1);
    EXPECT_EQ(manager.GetHeldButtons(), 0);
    EXPECT_EQ(log, (Log{"front enter", "front move 10,10"}));
}

TEST_F(WidgetInputTest, LeftAndRightOnOneWidgetAreBothReleasedToIt)
{
    manager.MouseDown(60, 60, 1);
    // The sign of the click count selects the button and its size is the number of clicks: -2 is a
    // double click of the right button, logged as button 1 with 2 clicks.
    manager.MouseDown(70, 70, -2);
    EXPECT_EQ(manager.lastDownButton, -1);
    manager.MouseUp(70, 70, -1);
    // One button is still down, so front stays held until the second release.
    EXPECT_EQ(manager.heldWidget, &front);
    manager.MouseUp(71, 70, 1);
    EXPECT_EQ(manager.heldWidget, nullptr);
    EXPECT_EQ(Filter(log, "front down"), (Log{"front down 10,10 0 1", "front down 20,20 1 2"}));
    EXPECT_EQ(Filter(log, "front up"), (Log{"front up 20,20 1 1", "front up 21,20 0 1"}));
}

TEST_F(WidgetInputTest, MiddleClickMapsToButtonTwo)
{
    // A count of 3 means one click of the middle button, not a triple click: it is logged as
    // button 2 with 1 click.
    manager.MouseDown(60, 60, 3);
    manager.MouseUp(60, 60, 3);
    EXPECT_EQ(manager.lastDownButton, 2);
    EXPECT_EQ(Filter(log, "front "), (Log{"front enter", "front move 10,10", "front down 10,10 2 1",
                                          "front up 10,10 2 1"}));
}

TEST_F(WidgetInputTest, DisablingTheHeldWidgetReleasesItAtOnce)
{
    manager.MouseDown(60, 60, 1);
    log.clear();
    // The widget hears leave and up at once, at the last pointer position 10,10, so it is not left
    // pressed. The move and the real release after that do not reach it.
    front.SetDisabled(true);
    manager.MouseMove(65, 65);
    manager.MouseUp(65, 65, 1);
    EXPECT_EQ(Filter(log, "front"), (Log{"front leave", "front up 10,10 0 1"}));
    EXPECT_FALSE(front.isDown);
}

TEST_F(WidgetInputTest, FocusFollowsPressesOfWidgetsThatAcceptItAndTabMovesIt)
{
    front.wantsFocus = true;
    apart.wantsFocus = true;
    front.tabNext = &apart;
    apart.tabPrev = &front;
    manager.MouseDown(60, 60, 1);
    manager.MouseUp(60, 60, 1);
    // back does not want focus, so pressing it leaves the focus with front.
    manager.MouseDown(15, 15, 1);
    manager.MouseUp(15, 15, 1);
    EXPECT_EQ(manager.focusWidget, &front);
    // Tab (9) follows tabNext; with Shift (16) held it follows tabPrev.
    manager.KeyDown(9);
    EXPECT_EQ(manager.focusWidget, &apart);
    manager.KeyDown(16);
    manager.KeyDown(9);
    EXPECT_EQ(manager.focusWidget, &front);
    EXPECT_TRUE(front.hasFocus);
    EXPECT_FALSE(apart.hasFocus);
    // The widget is given the Tab key-down before it loses the focus.
    EXPECT_EQ(Filter(log, "apart"),
              (Log{"apart gotfocus", "apart keydown 16", "apart keydown 9", "apart lostfocus"}));
}

TEST_F(WidgetInputTest, KeysReachTheFocusWidgetAndCtrlTabTheDefaultTabWidget)
{
    manager.SetFocus(&front);
    manager.defaultTabWidget = &apart;
    log.clear();
    manager.KeyDown(17);
    // With Ctrl held, the key-down still goes to the focus widget, but the Tab character goes to
    // the default tab widget. The key-up of Tab reaches neither.
    manager.KeyDown(9);
    manager.KeyChar(9);
    manager.KeyUp(9);
    manager.KeyUp(17);
    // The character is logged as a decimal number: 0x436 is 1078.
    manager.KeyChar(L'\x0436');
    // A key number above 255 must get through like the others.
    manager.KeyDown(300);
    manager.KeyUp(300);
    manager.MouseWheel(-2);
    EXPECT_EQ(log,
              (Log{"front keydown 17", "front keydown 9", "apart char 9", "front keyup 17",
                   "front char 1078", "front keydown 300", "front keyup 300", "front wheel -2"}));
    EXPECT_FALSE(manager.IsKeyDown(17));
}

TEST_F(WidgetInputTest, LosingTheWindowFocusSendsKeyUpsBeforeLostFocus)
{
    manager.SetFocus(&front);
    manager.KeyDown(65);
    manager.KeyDown(16);
    manager.MouseDown(60, 60, 1);
    log.clear();
    // Each held key gets a key-up, in order of key number and not of pressing, while the widget
    // still has the focus. The left button is forgotten as well.
    manager.AppLostFocus();
    EXPECT_EQ(log, (Log{"front keyup 16", "front keyup 65", "front lostfocus"}));
    EXPECT_FALSE(manager.IsLeftButtonDown());
    log.clear();
    // Without the window focus, the new widget is just noted: apart hears that it has the focus
    // when the window gets its own back.
    manager.SetFocus(&apart);
    EXPECT_EQ(log, (Log{"front lostfocus"}));
    manager.AppGotFocus();
    EXPECT_EQ(log, (Log{"front lostfocus", "apart gotfocus"}));
}

TEST_F(WidgetInputTest, ModalLayerEndsDragsAndFocusBelowItAndPopRestoresFocus)
{
    manager.SetFocus(&inner);
    manager.MouseDown(35, 35, 1);
    log.clear();
    // inner lies below the layer, so its drag is ended with a leave and an up at the last
    // position, and then its focus is taken.
    manager.PushModalLayer(&front);
    EXPECT_EQ(log, (Log{"inner leave", "inner up 5,5 0 1", "inner lostfocus"}));
    EXPECT_EQ(manager.heldWidget, nullptr);
    // Below the layer nothing is hit; the layer and what is above still are.
    EXPECT_EQ(manager.GetWidgetAt(35, 35), nullptr);
    EXPECT_EQ(manager.GetWidgetAt(60, 60), &front);
    EXPECT_EQ(manager.GetWidgetAt(150, 150), &apart);

    // Below-modal widgets still update; the pop gives the focus back.
    log.clear();
    manager.UpdateFrame();
    EXPECT_EQ(Filter(log, "inner"), (Log{"inner update"}));
    // Nobody took the focus while the layer was up, so it returns to the widget that had it before
    // the push.
    manager.PopModalLayer(&front);
    EXPECT_EQ(manager.focusWidget, &inner);
    EXPECT_EQ(manager.GetWidgetAt(35, 35), &inner);

    // Focus taken meanwhile is kept.
    manager.PushModalLayer(&front);
    manager.SetFocus(&apart);
    manager.PopModalLayer(&front);
    EXPECT_EQ(manager.focusWidget, &apart);
    EXPECT_EQ(manager.modalLayerWidget, nullptr);
}

TEST_F(WidgetInputTest, NestedModalLayersPopTogetherWhenTheirWidgetLeftTheTree)
{
    LogWidget second(log, "second", 0, 0, 5, 5);
    manager.AddWidget(&second);
    manager.SetFocus(&inner);
    manager.PushModalLayer(&front);
    manager.PushModalLayer(&second);
    // Layers come off from the top, so a pop that names a lower one changes nothing.
    manager.PopModalLayer(&front); // not the top: nothing
    EXPECT_EQ(manager.modalLayerWidget, &second);
    // front leaves the tree while its layer is still on the stack. Popping the layer above must
    // take this one along, or the manager would be left with a modal widget it no longer has. The
    // focus goes back to inner, which had it before the first push.
    manager.RemoveWidget(&front);
    manager.PopModalLayer(&second);
    EXPECT_TRUE(manager.modalLayers.empty());
    EXPECT_EQ(manager.modalLayerWidget, nullptr);
    EXPECT_EQ(manager.focusWidget, &inner);
    // The widget is local to the test and must leave the manager before it is destroyed.
    manager.RemoveWidget(&second);
}

TEST_F(WidgetInputTest, ClickOutsideThePopupClosesItAndStillReachesTheWidgetBelow)
{
    manager.popupWidget = &apart;
    // 155,155 lies inside the popup, which covers 150 to 169, so it stays open.
    manager.MouseDown(155, 155, 1);
    EXPECT_TRUE(manager.HasWidget(&apart));
    manager.MouseUp(155, 155, 1);
    // The press outside removes the popup from the manager and is not used up by that: front gets
    // it as usual.
    manager.MouseDown(60, 60, 1);
    EXPECT_FALSE(manager.HasWidget(&apart));
    EXPECT_EQ(manager.popupWidget, nullptr);
    EXPECT_EQ(Filter(log, "front down"), (Log{"front down 10,10 0 1"}));
}

TEST_F(WidgetInputTest, RemovingWidgetsDropsEveryManagerReference)
{
    manager.SetFocus(&inner);
    manager.MouseMove(35, 35);
    manager.MouseDown(35, 35, 1);
    // inner is reached through its parent: removing back must also clear the focus, hold and hover
    // that point at the child. The held child still gets its release first, at the last position
    // 5,5.
    manager.RemoveWidget(&back);
    EXPECT_EQ(manager.focusWidget, nullptr);
    EXPECT_EQ(manager.heldWidget, nullptr);
    EXPECT_EQ(manager.overWidget, nullptr);
    EXPECT_EQ(inner.manager, nullptr);
    EXPECT_EQ(Filter(log, "inner up"), (Log{"inner up 5,5 0 1"}));
}

TEST_F(WidgetInputTest, ReleaseHeldButtonsLetsGoOfTheWidgetAndOfEmptyPresses)
{
    manager.MouseDown(60, 60, 1);
    manager.ReleaseHeldButtons();
    EXPECT_EQ(Filter(log, "front up"), (Log{"front up 10,10 0 1"}));
    // This press holds a button but no widget. Were it not let go too, hover would stay blocked
    // and the move to apart would be ignored.
    manager.MouseDown(5, 5, 1);
    manager.ReleaseHeldButtons();
    EXPECT_EQ(manager.GetHeldButtons(), 0);
    manager.MouseMove(150, 150);
    EXPECT_EQ(manager.overWidget, &apart);
}

TEST_F(WidgetInputTest, ShowingAWidgetUnderThePointerStartsHover)
{
    manager.MouseMove(155, 155);
    // The pointer does not move here: hiding the widget ends the hover at once, and showing it
    // starts it again from the remembered position, 155 - 150 = 5.
    apart.SetVisible(false);
    EXPECT_EQ(manager.overWidget, nullptr);
    apart.SetVisible(true);
    EXPECT_EQ(manager.overWidget, &apart);
    EXPECT_EQ(Filter(log, "apart"), (Log{"apart enter", "apart move 5,5", "apart leave",
                                         "apart enter", "apart move 5,5"}));
}

// Logs the positions it hears of into the widgets' log, and turns presses down while busy.
class LogGate : public PointerGate
{
public:
    explicit LogGate(Log& log) : log(log) {}
    void PointerAt(int x, int y) override
    {
        log.push_back("gate " + std::to_string(x) + "," + std::to_string(y));
    }
    bool RefusesPress(int x, int y, int clickCount) override
    {
        // The press is logged before the answer is given, so a refused press can be told from one
        // the gate did not hear.
        log.push_back("gate press " + std::to_string(x) + "," + std::to_string(y) + " " +
                      std::to_string(clickCount) + (busy ? " refused" : ""));
        return busy;
    }

    Log& log;
    bool busy = false;
};

TEST_F(WidgetInputTest, TheGateHearsEveryEventsPositionBeforeAnyWidget)
{
    LogGate gate(log);
    manager.SetPointerGate(&gate);
    manager.MouseMove(60, 60);
    manager.MouseDown(35, 35, 1);
    manager.MouseMove(36, 36);
    manager.MouseUp(37, 37, 1);
    // The gate is local to the test, so the manager must drop its pointer before the gate is
    // destroyed.
    manager.SetPointerGate(nullptr);
    manager.MouseMove(150, 150);
    // Each position reaches the gate before the widget hears of the event made there; a gate
    // taken away hears nothing more.
    EXPECT_EQ(std::count(log.begin(), log.end(), "gate 150,150"), 0);
    // Both entries have to be present. Otherwise a missing second entry, found as end(), would
    // seem to come after the first and the check would pass.
    const auto before = [&](const std::string& first, const std::string& second)
    {
        const auto a = std::find(log.begin(), log.end(), first);
        const auto b = std::find(log.begin(), log.end(), second);
        return a != log.end() && b != log.end() && a < b;
    };
    EXPECT_TRUE(before("gate 60,60", "front enter"));
    EXPECT_TRUE(before("gate press 35,35 1", "inner down 5,5 0 1"));
    EXPECT_TRUE(before("gate 36,36", "inner drag 6,6"));
    EXPECT_TRUE(before("gate 37,37", "inner up 7,7 0 1"));
}

TEST_F(WidgetInputTest, APressTheGateTurnsDownReachesNoWidgetAndHoldsNothing)
{
    LogGate gate(log);
    manager.SetPointerGate(&gate);
    gate.busy = true;
    // The refusal blocks the press but not the hover, so front still hears enter and move. No
    // button counts as down.
    manager.MouseDown(60, 60, 1);
    EXPECT_EQ(manager.heldWidget, nullptr);
    EXPECT_EQ(manager.GetHeldButtons(), 0);
    EXPECT_FALSE(manager.IsLeftButtonDown());
    // Hover still follows the pointer; the release finds nothing to end.
    EXPECT_EQ(manager.overWidget, &front);
    gate.busy = false;
    // Nothing is held, so this release gives front no up. The press after it is accepted, which
    // shows that the refusal left nothing behind.
    manager.MouseUp(60, 60, 1);
    manager.MouseDown(60, 60, 1);
    manager.MouseUp(60, 60, 1);
    manager.SetPointerGate(nullptr);
    EXPECT_EQ(Filter(log, "front"), (Log{"front enter", "front move 10,10", "front down 10,10 0 1",
                                         "front up 10,10 0 1"}));
}

} // namespace
