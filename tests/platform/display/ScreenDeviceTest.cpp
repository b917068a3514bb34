/*
 * Runs the path a frame takes to the player: drawn into the frame, copied onto the primary where
 * it differs, then handed to a memory screen with the changed rectangles. The tests count uploads
 * and presentations and compare the picture seen with the frame. The primary and the screen can
 * drift apart when a show fails, since the copy has already happened by then, and several tests
 * turn on that. A final test mixes all these events from a repeatable random sequence.
 */
#include "platform/display/ChangedRows.h"
#include "platform/display/MemoryScreen.h"
#include "platform/display/Surface.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Vorn::Platform
{
namespace
{

using Rects = std::vector<SurfaceRect>;

// A 16 x 8 frame shown on a memory screen, at 32 or 16 bits a pixel, as the display shows
// it: copied onto the primary where it differs, and the primary shown with what changed.
class ScreenDeviceTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(screen.SetMode(16, 8, GetParam()));
        // Both surfaces take the format the screen chose for its mode, so SetMode comes first; the
        // copy refuses surfaces of different formats.
        frame = std::make_unique<Surface>(16, 8, screen.PrimaryFormat());
        primary = std::make_unique<Surface>(16, 8, screen.PrimaryFormat());
        Fill(SurfaceRect{0, 0, 16, 8}, 0x1234);
    }

    bool Show(bool vsync)
    {
        const SurfaceRect all{0, 0, 16, 8};
        // The copy updates the primary even if the screen then refuses the frame, so the next call
        // finds no difference for that change. It is checked without a fatal assertion because
        // those need a function that returns void.
        EXPECT_EQ(rows.Copy(*primary, all, *frame, all), SurfaceResult::Ok);
        return screen.Show(*primary, rows.Changed(), vsync);
    }

    void Fill(const SurfaceRect& area, uint32_t value)
    {
        SurfaceDesc desc;
        ASSERT_EQ(frame->Lock(desc), SurfaceResult::Ok);
        for (int32_t y = area.top; y < area.bottom; ++y)
            for (int32_t x = area.left; x < area.right; ++x)
            {
                uint8_t* at =
                    desc.bits + ptrdiff_t(y) * desc.pitch + x * (desc.format.bitCount / 8);
                if (desc.format.bitCount == 32)
                    *reinterpret_cast<uint32_t*>(at) = value;
                else
                    *reinterpret_cast<uint16_t*>(at) = uint16_t(value);
            }
        frame->Unlock();
    }

    // The player sees the frame, pixel for pixel.
    void ExpectSeen() const
    {
        // The size is checked first because the loop reads every pixel. The comparison is with the
        // frame and not the primary, so a fault in the copy shows here too.
        ASSERT_EQ(screen.frame.size(), size_t(16 * 8));
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 16; ++x)
                ASSERT_EQ(screen.FramePixel(x, y),
                          SurfacePixelToArgb(frame->PixelAt(x, y), frame->Format()))
                    << x << "," << y;
    }

    MemoryScreen screen;
    std::unique_ptr<Surface> frame;
    std::unique_ptr<Surface> primary;
    ChangedRows rows;
};

TEST_P(ScreenDeviceTest, AnUnchangedFrameUploadsAndPresentsNothing)
{
    // The first show differs everywhere from the new primary and goes up whole; the three after it
    // find nothing changed, and the count of shows stays at 1.
    ASSERT_TRUE(Show(true));
    EXPECT_TRUE(screen.Presented());
    EXPECT_EQ(screen.uploads, (Rects{{0, 0, 16, 8}}));
    EXPECT_EQ(screen.shows, 1);
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(Show(true));
        EXPECT_FALSE(screen.Presented());
        EXPECT_TRUE(screen.uploads.empty());
        EXPECT_EQ(screen.shows, 1);
    }
    ExpectSeen();
}

TEST_P(ScreenDeviceTest, OnlyTheChangedRowsAreUploaded)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<SurfaceRect, uint32_t>> fills;
        Rects uploaded;
    };
    // Values that differ from the background in one byte only, low or high.
    const Case cases[] = {
        {"one pixel", {{{5, 3, 6, 4}, 0x1235}}, {{5, 3, 6, 4}}},
        {"high byte only", {{{9, 3, 10, 4}, 0x1334}}, {{9, 3, 10, 4}}},
        {"part of a row", {{{2, 6, 10, 7}, 0x0}}, {{2, 6, 10, 7}}},
        {"the last pixel", {{{15, 7, 16, 8}, 0x1}}, {{15, 7, 16, 8}}},
        {"touching rows join", {{{1, 2, 4, 3}, 0x7}, {{6, 3, 7, 4}, 0x7}}, {{1, 2, 7, 4}}},
        {"rows apart stay apart",
         {{{0, 1, 1, 2}, 0x7}, {{15, 5, 16, 6}, 0x7}},
         {{0, 1, 1, 2}, {15, 5, 16, 6}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case first goes back to the plain background and shows it, so the second show
        // carries the case's own fills and nothing left by the case before.
        Fill(SurfaceRect{0, 0, 16, 8}, 0x1234);
        ASSERT_TRUE(Show(false));
        for (const auto& [area, value] : c.fills)
            Fill(area, value);
        // Taken after the background was shown, so that the difference counts the second show
        // alone.
        const int shows = screen.shows;
        ASSERT_TRUE(Show(false));
        EXPECT_TRUE(screen.Presented());
        EXPECT_EQ(screen.shows, shows + 1);
        EXPECT_EQ(screen.uploads, c.uploaded);
        ExpectSeen();
    }
}

// The window's picture is scribbled over (as an expose finds it); the device still holds
// the whole picture, unless a new mode gave it a new one.
TEST_P(ScreenDeviceTest, AWindowThatLostItsPictureIsShownWholeAgain)
{
    struct Case
    {
        const char* name;
        std::function<void(MemoryScreen&)> lose;
        Rects uploaded;
    };
    const Case cases[] = {
        {"exposed or restored", [](MemoryScreen& s) { s.PictureLost(); }, {}},
        {"to full screen", [](MemoryScreen& s) { s.SetFullScreen(1, true); }, {}},
        {"back to a window", [](MemoryScreen& s) { s.SetFullScreen(1, false); }, {}},
        {"a new mode", [&](MemoryScreen& s) { s.SetMode(16, 8, GetParam()); }, {{0, 0, 16, 8}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Show(false));
        // With the seen picture wiped, the later check passes only if all of it is put back,
        // although the frame itself has not changed.
        std::fill(screen.frame.begin(), screen.frame.end(), 0u);
        c.lose(screen);
        const int shows = screen.shows;
        ASSERT_TRUE(Show(false));
        EXPECT_TRUE(screen.Presented());
        EXPECT_EQ(screen.shows, shows + 1);
        EXPECT_EQ(screen.uploads, c.uploaded);
        ExpectSeen();
        // One show makes up for the loss; the next still frame must not be presented again.
        ASSERT_TRUE(Show(false));
        EXPECT_FALSE(screen.Presented());
    }
}

TEST_P(ScreenDeviceTest, AFailedShowUploadsTheWholeFrameNextTime)
{
    ASSERT_TRUE(Show(false));
    Fill(SurfaceRect{3, 4, 4, 5}, 0x99);
    // The changed pixel reaches the primary before the upload fails. The next comparison therefore
    // finds nothing, and only a whole upload can bring the pixel to the screen.
    screen.failUpload = true;
    EXPECT_FALSE(Show(false));
    EXPECT_FALSE(screen.Presented());
    screen.failUpload = false;
    ASSERT_TRUE(Show(false));
    EXPECT_EQ(screen.uploads, (Rects{{0, 0, 16, 8}}));
    ExpectSeen();

    // This refused frame carried no change, so the screen has missed nothing and the following
    // show uploads just the one new pixel.
    screen.failShow = true;
    EXPECT_FALSE(Show(false));
    screen.failShow = false;
    Fill(SurfaceRect{0, 0, 1, 1}, 0x98);
    ASSERT_TRUE(Show(false));
    EXPECT_EQ(screen.uploads, (Rects{{0, 0, 1, 1}}));
    ExpectSeen();

    // The primary took the change of a frame the screen refused; the screen never did.
    Fill(SurfaceRect{5, 5, 6, 6}, 0x97);
    screen.failShow = true;
    EXPECT_FALSE(Show(false));
    screen.failShow = false;
    ASSERT_TRUE(Show(false));
    EXPECT_EQ(screen.uploads, (Rects{{0, 0, 16, 8}}));
    ExpectSeen();
}

TEST_P(ScreenDeviceTest, ShowingEveryFrameUploadsItWhole)
{
    // The second frame is the same as the first, yet it is uploaded whole and presented again.
    screen.showEveryFrame = true;
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(Show(false));
        EXPECT_TRUE(screen.Presented());
        EXPECT_EQ(screen.uploads, (Rects{{0, 0, 16, 8}}));
    }
    EXPECT_EQ(screen.shows, 2);
}

// Frames of small changes, still frames, lost pictures and refused frames mixed: the
// player always sees the last frame shown.
TEST_P(ScreenDeviceTest, WhatThePlayerSeesIsAlwaysTheLastFrame)
{
    // The fixed seed makes each run take the same steps, so a failure can be repeated.
    uint32_t seed = 12345;
    const auto next = [&](uint32_t n)
    {
        seed = seed * 1103515245u + 12345u;
        // The upper half of the seed is used because the low bits of such a generator repeat after
        // short cycles. The result lies from 0 to n - 1.
        return (seed >> 16) % n;
    };
    for (int i = 0; i < 200; ++i)
    {
        const int32_t left = int32_t(next(16));
        const int32_t top = int32_t(next(8));
        // The area is never empty and never leaves the frame: with left at 15, next(1) gives 0 and
        // the right edge is 16.
        const SurfaceRect area{left, top, left + 1 + int32_t(next(uint32_t(16 - left))),
                               top + 1 + int32_t(next(uint32_t(8 - top)))};
        switch (next(5))
        {
        case 0:
            break;
        case 1:
            screen.PictureLost();
            // Wiped along with the notice, so a picture that is not shown again cannot pass.
            std::fill(screen.frame.begin(), screen.frame.end(), 0u);
            break;
        case 2:
            // The multiplication repeats the 16 random bits in both halves, as 0x1234 becomes
            // 0x12341234, so a 32-bit pixel changes in its upper bytes as well.
            Fill(area, next(0x10000) * 0x10001u);
            screen.failShow = true;
            ASSERT_FALSE(Show(false));
            screen.failShow = false;
            // A further change follows the refused one. When the area does not start at column 0,
            // pixel (0, 0) lies outside it, so the new change alone would not cover what the
            // screen missed.
            Fill(area.left == 0 ? SurfaceRect{15, 7, 16, 8} : SurfaceRect{0, 0, 1, 1},
                 next(0x10000));
            break;
        default:
            Fill(area, next(0x10000) * 0x10001u);
            break;
        }
        // Whatever the step did, this show has to succeed and leave the player with the current
        // frame.
        ASSERT_TRUE(Show(false));
        ExpectSeen();
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, ScreenDeviceTest, ::testing::Values(32, 16));

} // namespace
} // namespace Vorn::Platform
