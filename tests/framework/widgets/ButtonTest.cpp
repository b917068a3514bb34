/*
 * Drives button widgets through a widget manager with simulated mouse input and frame updates,
 * then checks the listener calls, the over-picture fade, the label font and position, and the
 * pixels drawn. The main fixture maps the mouse one to one and places a single button with id 7 at
 * (10,10), 40 by 20, so (20,20) is over it and (100,100) is off it. Drawing tests bypass the
 * manager and draw straight onto a canvas, so their coordinates are relative to the button's
 * corner.
 */
#include "WidgetTestKit.h"

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/ScrollbuttonWidget.h"
#include "framework/widgets/SystemFontMaker.h"

#include <gtest/gtest.h>

using namespace Vorn;
using namespace VornTest;

namespace
{

class RecordingButtonListener : public ButtonListener
{
public:
    void ButtonPressedClicks(int id, int clicks) override
    {
        log.push_back("pressed " + std::to_string(id) + " " + std::to_string(clicks));
    }
    void ButtonReleased(int id) override { log.push_back("released " + std::to_string(id)); }
    // Ticks are counted apart from the log, so tests that step frames can still compare the log
    // exactly.
    void ButtonHeldTick(int id) override { ++ticks; }
    void ButtonHoverEnter(int id) override { log.push_back("enter"); }
    void ButtonHoverLeave(int id) override { log.push_back("leave"); }
    void ButtonHoverMove(int id, int x, int y) override
    {
        log.push_back("hover " + std::to_string(x) + "," + std::to_string(y));
    }
    Log log;
    int ticks = 0;
};

class ButtonTest : public ::testing::Test
{
protected:
    ButtonTest()
    {
        manager.SetMouseRemap(Rect(0, 0, 200, 200), Rect(0, 0, 200, 200));
        button.Resize(10, 10, 40, 20);
        manager.AddWidget(&button);
    }
    // The manager holds a raw pointer to the button, and members are destroyed in reverse order,
    // button first, so it is detached here. The font maker is shared by the whole process and may
    // capture a test's locals by reference, so it is cleared before another test can draw.
    ~ButtonTest() override
    {
        manager.RemoveAllWidgets();
        SystemFontMaker::SetMaker(nullptr);
    }

    RecordingButtonListener listener;
    WidgetManager manager{nullptr};
    ButtonWidget button{7, &listener};
};

TEST_F(ButtonTest, ReleaseOverTheButtonIsTheClickAndDraggingOffCancelsIt)
{
    manager.MouseMove(20, 20);
    manager.MouseDown(20, 20, 1);
    manager.MouseMove(100, 100);
    manager.MouseUp(100, 100, 1);
    // The previous press ended off the button, so this press has to produce the enter and hover
    // entries itself before "pressed 7 2". Hover positions are relative to the button: 20 - 10 =
    // 10.
    manager.MouseDown(20, 20, 2);
    manager.MouseMove(100, 100);
    // Coming back with the mouse still down logs an enter but no hover move, and it makes the
    // coming release count as a click again.
    manager.MouseMove(21, 20);
    manager.MouseUp(21, 20, 2);
    EXPECT_EQ(listener.log, (Log{"enter", "hover 10,10", "pressed 7 1", "leave", "enter",
                                 "hover 10,10", "pressed 7 2", "leave", "enter", "released 7"}));
}

TEST_F(ButtonTest, RightPressReportsANegativeCountAndHeldTicksNeedDownAndOver)
{
    manager.MouseDown(20, 20, -1);
    manager.UpdateFrame();
    manager.UpdateFrame();
    // The mouse is still held, but off the button: the third frame adds no tick and IsButtonDown
    // turns false without a release.
    manager.MouseMove(100, 100);
    manager.UpdateFrame();
    EXPECT_EQ(listener.ticks, 2);
    EXPECT_FALSE(button.IsButtonDown());
    EXPECT_EQ(Filter(listener.log, "pressed"), (Log{"pressed 7 -1"}));
}

TEST_F(ButtonTest, ReleaseWhileTheWindowLacksFocusIsNotReported)
{
    manager.MouseDown(20, 20, 1);
    manager.appHasFocus = false;
    manager.MouseUp(20, 20, 1);
    EXPECT_TRUE(Filter(listener.log, "released").empty());
}

TEST_F(ButtonTest, OverPictureFadesInAndOut)
{
    button.overAlphaFadeInSpeed = 0.1;
    manager.MouseMove(20, 20);
    // Nine frames must stay below 1 and the tenth must land on it. Adding 0.1 ten times in double
    // arithmetic stops just short of 1.0, so the exact comparison needs the widget itself to
    // finish at 1.0.
    for (int i = 0; i < 9; ++i)
        manager.UpdateFrame();
    EXPECT_LT(button.overAlpha, 1.0);
    manager.UpdateFrame();
    EXPECT_EQ(button.overAlpha, 1.0);

    // Leaving with no fade-out speed drops it at once.
    manager.MouseMove(100, 100);
    EXPECT_EQ(button.overAlpha, 0.0);

    // With a fade-out speed, leaving from 0 starts at full strength.
    button.overAlphaFadeInSpeed = 0;
    button.overAlphaSpeed = 0.25;
    manager.MouseMove(20, 20);
    manager.MouseMove(100, 100);
    EXPECT_EQ(button.overAlpha, 1.0);
    // 0.25 is exact in binary, so the steps carry no rounding; the repeated 0.0 shows that the
    // fade stops at zero instead of going negative.
    for (double expected : {0.75, 0.5, 0.25, 0.0, 0.0})
    {
        manager.UpdateFrame();
        EXPECT_DOUBLE_EQ(button.overAlpha, expected);
    }
}

TEST_F(ButtonTest, SystemFontIsMadeAtTheFirstDrawOnlyForALabel)
{
    std::vector<std::string> made;
    SystemFontMaker::SetMaker(
        [&](const std::string& face, int32_t points)
        {
            made.push_back(face + " " + std::to_string(points));
            return std::make_unique<FixedFont>();
        });
    auto canvas = MakeCanvas(60, 40);
    Graphics graphics(canvas.get());
    ButtonWidget unlabelled(1, nullptr);
    unlabelled.Draw(graphics);
    EXPECT_TRUE(made.empty());
    button.label = L"Go";
    EXPECT_EQ(button.GetFont(), nullptr);
    button.Draw(graphics);
    // The second draw must reuse the font made by the first. The two entries expected in made are
    // one for this button and one for the dialog button, which makes its own.
    button.Draw(graphics);
    DialogButton dialogButton(nullptr, 1000, nullptr);
    dialogButton.label = L"OK";
    dialogButton.Draw(graphics);
    EXPECT_EQ(made, (std::vector<std::string>{"Arial Unicode MS 10", "Arial Unicode MS 10"}));
}

TEST_F(ButtonTest, WithoutAMakerTheLabelGetsTheInstalledSystemFace)
{
    button.label = L"Go";
    auto canvas = MakeCanvas(60, 40);
    Graphics graphics(canvas.get());
    button.Draw(graphics);
    ASSERT_NE(button.GetFont(), nullptr);
    // The width depends on the face installed on the machine, so the test asks for no more than a
    // positive one.
    EXPECT_GT(button.GetFont()->MeasureText(L"Go"), 0);
}

TEST_F(ButtonTest, LabelIsPlacedByJustificationAndMovesWhenPressed)
{
    FixedFont font;
    button.SetFont(&font);
    button.label = L"Go"; // 12 wide; ascent 8: y = (8 + 20 - 1 - 1) / 2 = 13
    auto canvas = MakeCanvas(60, 40);
    // With a 40 wide button and a 12 wide label, 0 centres at (40 - 12) / 2 = 14, 1 aligns right
    // at 40 - 12 = 28 and 2 aligns left at 0.
    for (auto [justify, x] : {std::pair{0, 14}, {1, 28}, {2, 0}})
    {
        button.labelJustify = justify;
        Graphics graphics(canvas.get());
        button.Draw(graphics);
        EXPECT_EQ(font.log->back(), "Go@" + std::to_string(x) + ",13 000000") << justify;
    }
    button.labelJustify = 0;
    // Color 1 is the label colour while the mouse is over the button. Pressing also shifts the
    // label by one pixel each way, from 14,13 to 15,14.
    button.SetColor(1, Color(0, 0, 255));
    manager.MouseDown(20, 20, 1);
    Graphics graphics(canvas.get());
    button.Draw(graphics);
    EXPECT_EQ(font.log->back(), "Go@15,14 0000FF");
}

TEST_F(ButtonTest, ProceduralBevelRaisedAndPressed)
{
    auto canvas = MakeCanvas(40, 20);
    Graphics raised(canvas.get());
    button.Draw(raised);
    EXPECT_EQ(PixelAt(*canvas, 0, 0), 0xFFFFFFFFu);   // top-left edge, light
    EXPECT_EQ(PixelAt(*canvas, 39, 19), 0xFF000000u); // bottom-right edge, dark
    EXPECT_EQ(PixelAt(*canvas, 38, 10), 0xFF848484u); // inner shadow
    EXPECT_EQ(PixelAt(*canvas, 10, 10), 0xFFD4D4D4u); // face

    // Pressing swaps the light and dark edges and moves the inner shadow from the right side to
    // the top, so the pixel at (38,10) goes back to the face colour.
    manager.MouseDown(20, 20, 1);
    Graphics pressed(canvas.get());
    button.Draw(pressed);
    EXPECT_EQ(PixelAt(*canvas, 0, 0), 0xFF000000u);
    EXPECT_EQ(PixelAt(*canvas, 39, 19), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(*canvas, 5, 1), 0xFF848484u);
    EXPECT_EQ(PixelAt(*canvas, 38, 10), 0xFFD4D4D4u);
}

TEST_F(ButtonTest, DialogButtonWithoutPictureDrawsAsAPlainButtonWithAWhiteLabel)
{
    FixedFont font;
    DialogButton dialogButton(nullptr, 1000, nullptr);
    dialogButton.Resize(0, 0, 40, 20);
    dialogButton.label = L"OK";
    dialogButton.SetFont(&font);
    // The plain button has no label, so the canvases match only if FixedFont records its text
    // without painting any pixels.
    ButtonWidget plain(1, nullptr);
    plain.Resize(0, 0, 40, 20);
    auto a = MakeCanvas(40, 20);
    auto b = MakeCanvas(40, 20);
    Graphics ga(a.get());
    Graphics gb(b.get());
    dialogButton.Draw(ga);
    plain.Draw(gb);
    EXPECT_EQ(PixelsOfCanvas(*a), PixelsOfCanvas(*b));
    EXPECT_EQ(font.log->back(), "OK@14,13 FFFFFF");
    EXPECT_TRUE(dialogButton.doFinger);
}

TEST_F(ButtonTest, PictureButtonDrawsTheCellOfItsState)
{
    // One 4x1 picture: normal, over, down, disabled cells of one pixel each.
    auto picture = MakeCanvas(4, 1);
    const uint32_t cells[4] = {0xFF000050, 0xFF000090, 0xFF0000D0, 0xFF0000FF};
    picture->ReplacePixels(cells, 4, 1, true);
    button.normalImage = picture.get();
    button.normalRect = Rect(0, 0, 1, 1);
    button.overRect = Rect(1, 0, 1, 1);
    button.downRect = Rect(2, 0, 1, 1);
    button.disabledRect = Rect(3, 0, 1, 1);
    auto canvas = MakeCanvas(2, 2);
    auto shown = [&]
    {
        // A new canvas for each call keeps the previously drawn cell from blending into the next
        // one.
        auto fresh = MakeCanvas(2, 2);
        Graphics graphics(fresh.get());
        button.Draw(graphics);
        // Blue values 80, 144, 208 and 255 become 96/64 = 1, 160/64 = 2, 224/64 = 3 and 271/64 =
        // 4. The wide bands tolerate small rounding differences in drawing.
        return ((PixelAt(*fresh, 0, 0) & 0xFF) + 16) / 64; // cells 1..4
    };
    EXPECT_EQ(shown(), 1u);
    manager.MouseMove(20, 20);
    EXPECT_EQ(shown(), 2u);
    manager.MouseDown(20, 20, 1);
    EXPECT_EQ(shown(), 3u);
    manager.MouseUp(20, 20, 1);
    // The mouse is still over the button, so this also shows that the disabled cell wins over the
    // over cell.
    button.SetDisabled(true);
    EXPECT_EQ(shown(), 4u);
}

TEST(ScrollbuttonTest, ArrowRowsPointByIdAndDirection)
{
    // 11x11: rows of lengths 1, 3, 5, 7 centred on x = 5.
    struct Case
    {
        int id;
        int direction;
        bool horizontal;
        // The tip and base points lie on one sloping edge, three pixels apart on both axes.
        // Horizontal arrows are the vertical ones with x and y swapped: up (4,3) to (1,6) becomes
        // left (3,4) to (6,1).
        int tipX, tipY, baseX, baseY;
    } cases[] = {
        {0, 0, false, 4, 3, 1, 6}, // up: tip row y = 3, widest at y = 6
        {1, 0, false, 4, 6, 1, 3}, // down
        {1, 1, false, 4, 3, 1, 6}, // direction 1 forces backward
        {1, 4, false, 6, 4, 3, 1}, // right (horizontal by direction)
        {0, 0, true, 3, 4, 6, 1},  // left
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.id) + "/" + std::to_string(c.direction));
        ScrollbuttonWidget arrow(c.id, nullptr);
        arrow.Resize(0, 0, 11, 11);
        arrow.arrowDirection = c.direction;
        arrow.horizontal = c.horizontal;
        auto canvas = MakeCanvas(11, 11);
        Graphics graphics(canvas.get());
        arrow.Draw(graphics);
        EXPECT_EQ(PixelAt(*canvas, c.tipX, c.tipY), 0xFF000000u);
        EXPECT_EQ(PixelAt(*canvas, c.baseX, c.baseY), 0xFF000000u);
        // The centre pixel belongs to the arrow in all of these directions.
        EXPECT_EQ(PixelAt(*canvas, 5, 5) == 0xFF000000u, true);
        EXPECT_EQ(PixelAt(*canvas, 1, 1), 0xFFFFFFFFu); // raised light edge
    }
}

} // namespace
