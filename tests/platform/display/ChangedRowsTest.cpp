/*
 * Checks the copy of a changed area from a frame onto the picture shown, and the rectangles it
 * reports as changed. Each case prepares both surfaces pixel by pixel through a lock, runs one
 * copy, then compares the result, the reported bands and the pixels. The second test takes the
 * refusals, which must report no change and leave the picture as it was. Both run at 32 and at 16
 * bits a pixel.
 */
#include "platform/display/ChangedRows.h"
#include "platform/display/Surface.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vorn::Platform
{
namespace
{

using Rects = std::vector<SurfaceRect>;

// Writes raw pixel values row by row, stepping by the pitch and not by the width. At 16 bits only
// the low half of the value is kept. A failed assertion in here ends this helper only, not the
// test that called it.
void FillArea(Surface& surface, const SurfaceRect& area, uint32_t value)
{
    SurfaceDesc desc;
    ASSERT_EQ(surface.Lock(desc), SurfaceResult::Ok);
    const int32_t bytes = desc.format.BytesPerPixel();
    for (int32_t y = area.top; y < area.bottom; ++y)
        for (int32_t x = area.left; x < area.right; ++x)
        {
            uint8_t* at = desc.bits + ptrdiff_t(y) * desc.pitch + ptrdiff_t(x) * bytes;
            if (bytes == 4)
                *reinterpret_cast<uint32_t*>(at) = value;
            else
                *reinterpret_cast<uint16_t*>(at) = uint16_t(value);
        }
    surface.Unlock();
}

// A 12 x 6 frame and the picture shown, at 32 or 16 bits a pixel.
class ChangedRowsTest : public ::testing::TestWithParam<PixelFormat>
{
protected:
    Surface frame{12, 6, GetParam()};
    Surface shown{12, 6, GetParam()};
    // One object serves all cases of a test, so each copy has to replace the rectangles of the one
    // before.
    ChangedRows rows;
};

// The frame's area lands on the shown area pixel for pixel; the rest of shown keeps its
// pixels, and what changed is reported in shown's coordinates.
TEST_P(ChangedRowsTest, CopiesTheAreaWhereItDiffersAndTellsWhere)
{
    struct Case
    {
        const char* name;
        SurfaceRect to;
        SurfaceRect from;
        std::vector<std::pair<SurfaceRect, uint32_t>> drawn; // onto the frame
        Rects changed;
    };
    const SurfaceRect all{0, 0, 12, 6};
    // Rows that touch are merged into one band as wide as both: columns 1 to 3 of row 1 and 7 to 9
    // of row 2 give {1, 1, 9, 3}. In the area copied elsewhere, frame pixel (7, 4) lies (1, 1)
    // inside the source area, so it is reported at (2, 2) in the picture.
    const Case cases[] = {
        {"nothing drawn", all, all, {}, {}},
        {"one pixel, low byte", all, all, {{{4, 2, 5, 3}, 0x5556}}, {{4, 2, 5, 3}}},
        {"one pixel, high byte", all, all, {{{11, 5, 12, 6}, 0x5655}}, {{11, 5, 12, 6}}},
        {"rows that touch are one band",
         all,
         all,
         {{{1, 1, 3, 2}, 0x1}, {{7, 2, 9, 3}, 0x1}},
         {{1, 1, 9, 3}}},
        {"rows apart are apart",
         all,
         all,
         {{{0, 0, 1, 1}, 0x1}, {{5, 4, 6, 5}, 0x1}},
         {{0, 0, 1, 1}, {5, 4, 6, 5}}},
        {"the same value again changes nothing", all, all, {{{2, 2, 6, 4}, 0x5555}}, {}},
        {"an area copied elsewhere",
         {1, 1, 5, 3},
         {6, 3, 10, 5},
         {{{7, 4, 8, 5}, 0x2}},
         {{2, 2, 3, 3}}},
        {"an empty area", {3, 3, 3, 3}, {3, 3, 3, 3}, {{all, 0x3}}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The frame and the target area start out equal, so only what the case draws can differ.
        // The 0x7777 around the target shows up any write outside it.
        FillArea(frame, all, 0x5555);
        FillArea(shown, all, 0x7777);
        FillArea(shown, c.to, 0x5555);
        for (const auto& [area, value] : c.drawn)
            FillArea(frame, area, value);
        ASSERT_EQ(rows.Copy(shown, c.to, frame, c.from), SurfaceResult::Ok);
        EXPECT_EQ(rows.Changed(), c.changed);
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t x = 0; x < 12; ++x)
            {
                // Inside the target the expected pixel is found by moving back from the target's
                // corner to the source's; outside it the old 0x7777 must remain.
                const bool inside =
                    x >= c.to.left && x < c.to.right && y >= c.to.top && y < c.to.bottom;
                ASSERT_EQ(shown.PixelAt(x, y), inside ? frame.PixelAt(x - c.to.left + c.from.left,
                                                                      y - c.to.top + c.from.top)
                                                      : 0x7777u)
                    << x << "," << y;
            }
    }
}

TEST_P(ChangedRowsTest, RefusesWhatItCannotCopyAndLeavesThePicture)
{
    // Takes the depth that the parameter does not have, so the formats differ in both runs.
    Surface other(12, 6,
                  GetParam().bitCount == 32 ? PixelFormat::Rgb565() : PixelFormat::Xrgb8888());
    Surface& frameRef = frame;
    struct Case
    {
        const char* name;
        Surface* source;
        SurfaceRect to;
        SurfaceRect from;
        bool lockFrame;
        bool lockShown;
        SurfaceResult result;
    };
    const SurfaceRect all{0, 0, 12, 6};
    // Each case breaks one rule alone. The rectangles beyond an edge still have equal sizes, such
    // as 4 x 2 with a right edge of 13 on a picture 12 wide, so it is the bounds that cause the
    // refusal.
    const Case cases[] = {
        {"another format", &other, all, all, false, false, SurfaceResult::InvalidPixelFormat},
        {"other sizes",
         &frameRef,
         {0, 0, 4, 4},
         {0, 0, 4, 5},
         false,
         false,
         SurfaceResult::InvalidRect},
        {"beyond the picture",
         &frameRef,
         {9, 0, 13, 2},
         {0, 0, 4, 2},
         false,
         false,
         SurfaceResult::InvalidRect},
        {"beyond the frame",
         &frameRef,
         {0, 0, 4, 2},
         {0, 5, 4, 7},
         false,
         false,
         SurfaceResult::InvalidRect},
        {"a frame being drawn", &frameRef, all, all, true, false, SurfaceResult::SurfaceBusy},
        {"a picture locked", &frameRef, all, all, false, true, SurfaceResult::SurfaceBusy},
    };
    // The frame now differs from the untouched picture, which is still 0, so a copy that went
    // ahead by mistake would show at pixel (0, 0).
    FillArea(frame, all, 0x1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SurfaceDesc desc;
        if (c.lockFrame)
        {
            ASSERT_EQ(frame.Lock(desc), SurfaceResult::Ok);
        }
        if (c.lockShown)
        {
            ASSERT_EQ(shown.Lock(desc), SurfaceResult::Ok);
        }
        EXPECT_EQ(rows.Copy(shown, c.to, *c.source, c.from), c.result);
        EXPECT_TRUE(rows.Changed().empty());
        // The locks are given back before the next case, which would otherwise be refused as busy
        // instead of for its own reason.
        if (c.lockFrame)
            frame.Unlock();
        if (c.lockShown)
            shown.Unlock();
        EXPECT_EQ(shown.PixelAt(0, 0), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, ChangedRowsTest,
                         ::testing::Values(PixelFormat::Xrgb8888(), PixelFormat::Rgb565()));

} // namespace
} // namespace Vorn::Platform
