/*
 * Checks the scrollbar with its two arrow buttons, and the slider. A scrollbar value runs from 0
 * to the maximum less the page size; arrows step it, the bare track pages it, and dragging the
 * thumb turns pixels into a value. Repeats while a button is held are counted in manager updates,
 * so the tests advance frames and need no clock. A slider value runs from 0 to 1, and its listener
 * hears of mouse actions but not of SetValue.
 */
#include "TestWidgetHost.h"
#include "WidgetTestKit.h"

#include "framework/widgets/ScrollListener.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/ScrollbuttonWidget.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/SliderListener.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Vorn;
using namespace VornTest;

namespace
{

class RecordingScrollListener : public ScrollListener
{
public:
    // Repeated values are kept, so a test can see a value reported twice.
    void ScrollChanged(int id, double value) override { heard.push_back(value); }
    std::vector<double> heard;
};

class ScrollbarTest : public ::testing::Test
{
protected:
    ScrollbarTest()
    {
        manager.SetMouseRemap(Rect(0, 0, 200, 300), Rect(0, 0, 200, 300));
        manager.AddWidget(&bar);
        bar.ResizeScrollbar(0, 0, 16, 200); // track 168 between the 16-pixel arrows
        bar.SetMaxValue(100);
        // With a maximum of 100 and a page of 10 the value can go from 0 to 90.
        bar.SetPageSize(10);
        // Drops whatever the calls above reported, so a test sees its own changes alone.
        listener.heard.clear();
    }
    ~ScrollbarTest() override { manager.RemoveAllWidgets(); }

    void Updates(int count)
    {
        for (int i = 0; i < count; ++i)
            manager.UpdateFrame();
    }

    WidgetManager manager{nullptr};
    RecordingScrollListener listener;
    ScrollbarWidget bar{4, &listener};
};

TEST_F(ScrollbarTest, ArrowButtonsAreChildrenAtEitherEnd)
{
    EXPECT_EQ(bar.upButton->GetRect(), Rect(0, 0, 16, 16));
    EXPECT_EQ(bar.downButton->GetRect(), Rect(0, 184, 16, 16));
    bar.SetHorizontal(true);
    // The length now runs along x, so the second arrow sits at 200 - 16 = 184 from the left.
    bar.ResizeScrollbar(0, 0, 200, 16);
    EXPECT_EQ(bar.downButton->GetRect(), Rect(184, 0, 16, 16));
    EXPECT_TRUE(bar.downButton->horizontal);
}

TEST_F(ScrollbarTest, ValueIsClampedAndAnOutOfRangeValueIsHeardTwice)
{
    bar.SetValue(95);
    EXPECT_EQ(bar.value, 90);
    // Both reports carry the clamped 90; the listener does not hear the 95.
    EXPECT_EQ(listener.heard, (std::vector<double>{90, 90}));
    bar.SetValue(-3);
    EXPECT_EQ(bar.value, 0);
    // NaN compares false with everything, so plain range comparisons would let it through; it has
    // to end as 0.
    bar.SetValue(std::nan(""));
    EXPECT_EQ(bar.value, 0);
    EXPECT_TRUE(bar.AtBottom() == false);
    bar.GoToBottom();
    EXPECT_EQ(bar.value, 90);
    EXPECT_TRUE(bar.AtBottom());
}

TEST_F(ScrollbarTest, ThumbSizeAndPositionIncludingTheNothingToScrollCases)
{
    // For 100 and 10 the size is 17.3, cut to 17, which leaves 168 - 17 = 151 pixels of travel. At
    // the highest value the thumb stands at 16 + 151 = 167. The last row shows that negative sizes
    // give the same result as zero ones.
    struct Case
    {
        double max, page, value;
        int32_t size, position;
    } cases[] = {
        {100, 10, 0, 17, 16},   // 168 * 10 / 100 + 0.5
        {100, 10, 90, 17, 167}, // at the end of the track
        {100, 10, 45, 17, 92},  // 151 * 45 / 90 + 0.5 + 16
        {10000, 1, 0, 8, 16},   // never shorter than 8
        {10, 10, 0, 168, 16},   // a full page: the thumb fills the track
        {5, 10, 0, 0, 16},      // less than a page: no thumb, only the track
        {0, 0, 0, 168, 16},     {-4, -8, 0, 168, 16},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.max) + "/" + std::to_string(c.page));
        // The range is set before the value, which would otherwise be clamped to the range of the
        // previous case.
        bar.SetMaxValue(c.max);
        bar.SetPageSize(c.page);
        bar.SetValue(c.value);
        EXPECT_EQ(bar.GetThumbSize(), c.size);
        EXPECT_EQ(bar.GetThumbPosition(), c.position);
        const double before = bar.value;
        // A thumb of 168 has 168 - 168 = 0 pixels to travel, and a size of 0 means there is no
        // thumb. A position then says nothing about the value, which must stay as it was.
        if (c.size == 168 || c.size == 0)
        {
            bar.SetThumbPosition(100);
            EXPECT_EQ(bar.value, before);
        }
    }
}

TEST_F(ScrollbarTest, NothingToScrollDisablesAndWithAutoHideHidesEverything)
{
    EXPECT_FALSE(bar.disabled);
    // Turning this on hides the bar even though 100 against a page of 10 can scroll; the next
    // change of range shows it again.
    bar.SetAutoHide(true);
    EXPECT_FALSE(bar.visible);
    bar.SetMaxValue(50);
    EXPECT_TRUE(bar.visible);
    // A maximum equal to the page leaves nothing to scroll, and the arrow buttons follow the bar
    // in being disabled and hidden.
    bar.SetMaxValue(10);
    EXPECT_TRUE(bar.disabled);
    EXPECT_TRUE(bar.upButton->disabled);
    EXPECT_TRUE(bar.downButton->disabled);
    EXPECT_FALSE(bar.visible);
    EXPECT_FALSE(bar.downButton->visible);
    EXPECT_EQ(bar.value, 0);
}

TEST_F(ScrollbarTest, HoldingTheDownArrowStepsOnPressThenEveryUpdateAfter25)
{
    // y 190 is on the lower arrow, which covers 184 to 199. The press steps once, update 25 steps
    // again, and from then on each update does: three more take 2 to 5.
    manager.MouseDown(8, 190, 1);
    EXPECT_EQ(bar.value, 1);
    Updates(24);
    EXPECT_EQ(bar.value, 1);
    Updates(1);
    EXPECT_EQ(bar.value, 2);
    Updates(3);
    EXPECT_EQ(bar.value, 5);
    manager.MouseUp(8, 190, 1);
    Updates(3);
    EXPECT_EQ(bar.value, 5);
}

TEST_F(ScrollbarTest, HoldingTheTrackPagesAfter25ThenEvery5UntilTheThumbReachesThePointer)
{
    // The thumb covers 16 to 32, so y 150 is on the track below it and pages down by 10. Mode 2 is
    // paging down, 1 is paging up.
    manager.MouseDown(8, 150, 1);
    EXPECT_EQ(bar.value, 10);
    EXPECT_EQ(bar.trackPressMode, 2);
    Updates(24);
    EXPECT_EQ(bar.value, 10);
    Updates(1);
    EXPECT_EQ(bar.value, 20);
    Updates(5);
    EXPECT_EQ(bar.value, 30);
    // At 70 the thumb starts at 133 and ends just short of 150. At 80 it starts at 150, under the
    // pointer, so paging stops there however many updates follow.
    Updates(100);
    EXPECT_EQ(bar.value, 80); // the thumb now lies under y 150
    EXPECT_EQ(bar.trackPressMode, 0);
    manager.MouseUp(8, 150, 1);

    manager.MouseDown(8, 20, 1);
    EXPECT_EQ(bar.value, 70);
    EXPECT_EQ(bar.trackPressMode, 1);
    manager.MouseUp(8, 20, 1);
    EXPECT_EQ(bar.trackPressMode, 0);
}

TEST_F(ScrollbarTest, DraggingTheThumbMovesTheValueAlongTheTrack)
{
    manager.MouseDown(8, 20, 1); // on the thumb at 16..33
    EXPECT_TRUE(bar.thumbDragging);
    // The pointer moves 75 pixels of the 151 the thumb can travel, and 90 * 75 / 151 is about
    // 44.7.
    manager.MouseMove(8, 20 + 151 / 2);
    EXPECT_NEAR(bar.value, 90.0 * 75 / 151, 1e-9);
    // The drag goes on with the pointer far outside the bar, and the value stops at its end.
    manager.MouseMove(8, 400);
    EXPECT_EQ(bar.value, 90);
    manager.MouseUp(8, 400, 1);
    EXPECT_FALSE(bar.thumbDragging);
}

TEST_F(ScrollbarTest, TrackDrawsLightWithTheBevelledThumbAndDarkWhilePaging)
{
    auto canvas = MakeCanvas(16, 200);
    Graphics graphics(canvas.get());
    bar.Draw(graphics);
    // y 100 is bare track, y 20 the face of the thumb; the next two points are its light and dark
    // edges.
    EXPECT_EQ(PixelAt(*canvas, 8, 100), 0xFFE8E8E8u);
    EXPECT_EQ(PixelAt(*canvas, 8, 20), 0xFFD4D4D4u);
    EXPECT_EQ(PixelAt(*canvas, 1, 17), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(*canvas, 15, 20), 0xFF000000u);
    // While paging down the track below the thumb is drawn dark.
    bar.trackPressMode = 2;
    bar.Draw(graphics);
    EXPECT_EQ(PixelAt(*canvas, 8, 100), 0xFF303030u);

    // Less than a page to show: the light track alone.
    bar.trackPressMode = 0;
    bar.SetMaxValue(5);
    bar.Draw(graphics);
    for (const int y : {17, 20, 100})
        EXPECT_EQ(PixelAt(*canvas, 8, y), 0xFFE8E8E8u) << y;
}

class RecordingSliderListener : public SliderListener
{
public:
    void SliderChanged(int id, double value) override { heard.push_back(value); }
    std::vector<double> heard;
};

class SliderTest : public ::testing::Test
{
protected:
    SliderTest()
    {
        manager.SetMouseRemap(Rect(0, 0, 200, 100), Rect(0, 0, 200, 100));
        slider.Resize(0, 0, 100, 10);
        manager.AddWidget(&slider);
    }
    ~SliderTest() override { manager.RemoveAllWidgets(); }

    TestWidgetHost host;
    WidgetManager manager{&host};
    // The slider is given raw pointers to both images, so they are declared before it and
    // destroyed after it.
    std::unique_ptr<MemoryImage> track = MakeCanvas(9, 4, 0xFF202020);
    std::unique_ptr<MemoryImage> thumb = MakeCanvas(10, 10, 0xFFC0C0C0);
    RecordingSliderListener listener;
    Slider slider{track.get(), thumb.get(), 2, &listener};
};

TEST_F(SliderTest, ClickOnTheTrackJumpsAndReportsOnRelease)
{
    // The thumb is centred on the pointer: (50 - 5) / (100 - 10) = 0.5. The value changes at the
    // press, the listener hears of it at the release.
    manager.MouseDown(50, 5, 1);
    EXPECT_EQ(slider.value, 0.5);
    EXPECT_TRUE(listener.heard.empty());
    manager.MouseUp(50, 5, 1);
    EXPECT_EQ(listener.heard, (std::vector<double>{0.5}));
    EXPECT_EQ(host.cursor, 0);
}

TEST_F(SliderTest, DragReportsEveryChangeAndAgainOnRelease)
{
    slider.SetValue(0.5); // thumb at 45
    manager.MouseDown(47, 5, 1);
    EXPECT_TRUE(slider.dragging);
    // The press took the thumb 2 pixels in, so it moves to 56 - 2 = 54, and 54 / 90 = 0.6. The
    // next move changes just y and reports nothing.
    manager.MouseMove(47 + 9, 5);
    manager.MouseMove(47 + 9, 6);
    manager.MouseMove(500, 5);
    manager.MouseUp(500, 5, 1);
    EXPECT_EQ(listener.heard, (std::vector<double>{0.6, 1.0, 1.0}));
}

TEST_F(SliderTest, SetValueClampsWithoutReportingAndGuardsZeroSizes)
{
    slider.SetValue(1.5);
    EXPECT_EQ(slider.value, 1.0);
    slider.SetValue(std::nan(""));
    EXPECT_EQ(slider.value, 0.0);
    EXPECT_TRUE(listener.heard.empty());

    // No room to travel: a click and a drag give 0, never a NaN.
    slider.Resize(0, 0, 10, 10);
    manager.MouseDown(5, 5, 1);
    manager.MouseMove(8, 5);
    manager.MouseUp(8, 5, 1);
    slider.Resize(0, 0, 0, 10);
    // Called directly, because a slider of width 0 has no point where the manager could find it.
    slider.MouseDown(0, 0, 1);
    EXPECT_EQ(slider.value, 0.0);
    for (double v : listener.heard)
        EXPECT_FALSE(std::isnan(v));
}

TEST_F(SliderTest, DrawsTheThreeTrackCellsAndTheThumb)
{
    std::vector<uint32_t> pixels(9 * 4);
    // Paints three columns, each 3 pixels wide, with blue values 0x40, 0x80 and 0xC0, so a drawn
    // pixel tells which cell it came from.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x)
            pixels[size_t(y * 9 + x)] = 0xFF000000u | uint32_t(0x40 * (x / 3 + 1));
    track->ReplacePixels(pixels.data(), 9, 4, true);
    slider.SetValue(1.0);
    auto canvas = MakeCanvas(100, 10);
    Graphics graphics(canvas.get());
    slider.Draw(graphics);
    // Rounds the blue value to the nearest multiple of 0x40, so slight blending at the edges does
    // not change the cell number.
    auto cell = [&](int x) { return ((PixelAt(*canvas, x, 5) & 0xFF) + 0x20) / 0x40; };
    EXPECT_EQ(cell(1), 1u);
    EXPECT_EQ(cell(40), 2u);
    // At value 1 the thumb covers x 90 to 99 and hides the right cell, so the middle cell is what
    // shows up to it.
    EXPECT_EQ(cell(88), 2u);
    EXPECT_PRED2(PixelNear, PixelAt(*canvas, 95, 3), 0xFFC0C0C0u);
    slider.SetValue(0.0);
    // Needs a new canvas, as the first still has the thumb painted over the right end.
    auto fresh = MakeCanvas(100, 10);
    Graphics again(fresh.get());
    slider.Draw(again);
    EXPECT_EQ(((PixelAt(*fresh, 98, 5) & 0xFF) + 0x20) / 0x40, 3u);
}

} // namespace
