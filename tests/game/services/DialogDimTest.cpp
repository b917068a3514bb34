#include "tests/framework/graphics/RecordingImage.h"
#include "tests/framework/widgets/TestWidgetHost.h"

#include "framework/core/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"
#include "game/services/CDialog.h"
#include "game/services/GameGlobals.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

constexpr int kSide = 100;

void FillWhite(Vorn::Graphics& graphics, int x)
{
    graphics.SetDrawColor(Vorn::Color(255, 255, 255));
    graphics.FillRectangle(x, 0, kSide, kSide);
}

// A board: its picture in the first square, its overlay in the second.
class Board : public Vorn::Widget
{
public:
    void Draw(Vorn::Graphics& graphics) override
    {
        FillWhite(graphics, 0);
        QueueOverlay(0);
    }
    void DrawOverlay(Vorn::Graphics& graphics, int /*priority*/) override
    {
        FillWhite(graphics, kSide);
    }
};

// A dialog over the whole screen that paints the square at paintX (none below 0) and dims
// what lies under it by dim.
class Box : public Vorn::CDialog
{
public:
    Box(int paintX, float dim) : CDialog(nullptr, 0), paintX(paintX), dim(dim)
    {
        Resize(0, 0, Vorn::gScreenWidth, Vorn::gScreenHeight);
    }
    bool IsClosing() override { return false; }
    void Draw(Vorn::Graphics& graphics) override
    {
        if (paintX >= 0)
            FillWhite(graphics, paintX);
    }

protected:
    float DimBehind() const override { return dim; }

private:
    int paintX;
    float dim;
};

// The board, its overlay and a close-up over it (a dialog that does not dim) all lie under a
// box that dims: the dimming covers the screen after all of them and before the box's own
// drawing.
TEST(DialogDimTest, EverythingDrawnBeforeADimmingBoxIsDimmedByIt)
{
    for (const float dim : {0.0f, 140.0f})
    {
        SCOPED_TRACE(dim);
        VornTest::TestWidgetHost widgetHost;
        Vorn::WidgetManager manager(&widgetHost);
        Vorn::RecordingImage screen(Vorn::gScreenWidth, Vorn::gScreenHeight);
        manager.SetScreenImage(&screen);
        Board board;
        board.Resize(0, 0, Vorn::gScreenWidth, Vorn::gScreenHeight);
        Box closeUp(2 * kSide, 0);
        Box box(3 * kSide, dim);
        for (Vorn::Widget* widget : std::initializer_list<Vorn::Widget*>{&board, &closeUp, &box})
            manager.AddWidget(widget);
        manager.MarkAllDirty();
        manager.DrawScreen();
        // What was drawn, in order: "0".."3" for the squares, "dim" for the dimming.
        std::string drawn;
        for (const Vorn::RecordingImage::Call& call : screen.calls)
        {
            if (call.name == "fill" && call.dest.width == kSide)
                drawn += std::to_string(call.dest.x / kSide);
            else if (call.name == "stretched" &&
                     call.dest == Vorn::Rect(0, 0, Vorn::gScreenWidth, Vorn::gScreenHeight) &&
                     call.color.alpha == static_cast<int>(dim))
                drawn += " dim ";
        }
        EXPECT_EQ(drawn, dim > 0 ? "012 dim 3" : "0123");
        manager.RemoveAllWidgets();
    }
}

} // namespace
