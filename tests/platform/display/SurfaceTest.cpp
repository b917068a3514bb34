#include "platform/display/Surface.h"
#include "platform/display/MemoryScreen.h"

#include <gtest/gtest.h>

namespace Vorn::Platform
{
namespace
{

void Fill(Surface& s, uint32_t value)
{
    SurfaceDesc d;
    ASSERT_EQ(s.Lock(d), SurfaceResult::Ok);
    for (int32_t y = 0; y < d.height; ++y)
        for (int32_t x = 0; x < d.width; ++x)
        {
            uint8_t* row = d.bits + ptrdiff_t(y) * d.pitch;
            if (d.format.bitCount == 16)
                reinterpret_cast<uint16_t*>(row)[x] = uint16_t(value + x + 10 * y);
            else
                reinterpret_cast<uint32_t*>(row)[x] = value + x + 10 * y;
        }
    s.Unlock();
}

class SurfaceFormats : public ::testing::TestWithParam<PixelFormat>
{
};

TEST_P(SurfaceFormats, RowsArePaddedAndLocksDoNotNest)
{
    Surface s(5, 3, GetParam());
    EXPECT_GT(s.Pitch(), 5 * GetParam().BytesPerPixel());
    SurfaceDesc d;
    ASSERT_EQ(s.Lock(d), SurfaceResult::Ok);
    EXPECT_EQ(d.width, 5);
    EXPECT_EQ(d.format, GetParam());
    SurfaceDesc again;
    EXPECT_EQ(s.Lock(again), SurfaceResult::SurfaceBusy);
    Surface other(5, 3, GetParam());
    EXPECT_EQ(other.Blit({0, 0, 5, 3}, s, {0, 0, 5, 3}, false), SurfaceResult::SurfaceBusy);
    EXPECT_EQ(s.Unlock(), SurfaceResult::Ok);
    EXPECT_EQ(s.Unlock(), SurfaceResult::NotLocked);
}

TEST_P(SurfaceFormats, BlitCopiesStretchesAndSkipsTheKey)
{
    Surface from(4, 2, GetParam());
    Fill(from, 100);
    Surface to(8, 4, GetParam());
    // One to one.
    ASSERT_EQ(to.Blit({1, 1, 3, 2}, from, {2, 0, 4, 1}, false), SurfaceResult::Ok);
    EXPECT_EQ(to.PixelAt(1, 1), 102u);
    EXPECT_EQ(to.PixelAt(2, 1), 103u);
    EXPECT_EQ(to.PixelAt(0, 1), 0u);
    // Doubled: every source pixel twice.
    ASSERT_EQ(to.Blit({0, 0, 8, 4}, from, {0, 0, 4, 2}, false), SurfaceResult::Ok);
    EXPECT_EQ(to.PixelAt(0, 0), 100u);
    EXPECT_EQ(to.PixelAt(1, 0), 100u);
    EXPECT_EQ(to.PixelAt(2, 0), 101u);
    EXPECT_EQ(to.PixelAt(7, 3), 113u);
    // Keyed: the key's pixels leave the destination.
    Surface blank(8, 4, GetParam());
    from.SetColorKey(101);
    ASSERT_EQ(blank.Blit({0, 0, 4, 2}, from, {0, 0, 4, 2}, true), SurfaceResult::Ok);
    EXPECT_EQ(blank.PixelAt(0, 0), 100u);
    EXPECT_EQ(blank.PixelAt(1, 0), 0u);
    EXPECT_EQ(blank.PixelAt(2, 0), 102u);
}

TEST_P(SurfaceFormats, BlitRefusesRectanglesOutsideAndOtherFormats)
{
    Surface a(4, 4, GetParam());
    Surface b(4, 4, GetParam());
    EXPECT_EQ(a.Blit({-1, 0, 3, 3}, b, {0, 0, 4, 3}, false), SurfaceResult::InvalidRect);
    EXPECT_EQ(a.Blit({0, 0, 4, 4}, b, {0, 0, 5, 4}, false), SurfaceResult::InvalidRect);
    Surface other(4, 4,
                  GetParam().bitCount == 16 ? PixelFormat::Xrgb8888() : PixelFormat::Rgb565());
    EXPECT_EQ(a.Blit({0, 0, 4, 4}, other, {0, 0, 4, 4}, false), SurfaceResult::InvalidPixelFormat);
}

INSTANTIATE_TEST_SUITE_P(Formats, SurfaceFormats,
                         ::testing::Values(PixelFormat::Xrgb8888(), PixelFormat::Rgb565(),
                                           PixelFormat::Rgb555()));

TEST(Surface, BlitWithinOneSurfaceReadsTheOldPixels)
{
    Surface s(4, 1, PixelFormat::Xrgb8888());
    Fill(s, 1);
    ASSERT_EQ(s.Blit({1, 0, 4, 1}, s, {0, 0, 3, 1}, false), SurfaceResult::Ok);
    EXPECT_EQ(s.PixelAt(1, 0), 1u);
    EXPECT_EQ(s.PixelAt(2, 0), 2u);
    EXPECT_EQ(s.PixelAt(3, 0), 3u);
}

TEST(Surface, InjectedFailures)
{
    Surface s(2, 2, PixelFormat::Rgb565());
    s.FailNextLocks(1);
    SurfaceDesc d;
    EXPECT_TRUE(Failed(s.Lock(d)));
    EXPECT_EQ(s.Lock(d), SurfaceResult::Ok);
    s.Unlock();
    Surface t(2, 2, PixelFormat::Rgb565());
    t.FailBlits(true);
    EXPECT_TRUE(Failed(t.Blit({0, 0, 2, 2}, s, {0, 0, 2, 2}, false)));
}

TEST(MemoryScreen, ShownFrameWidensChannels)
{
    struct Case
    {
        PixelFormat format;
        uint32_t value;
        uint32_t argb;
    };
    const Case cases[] = {
        {PixelFormat::Xrgb8888(), 0x00123456, 0xFF123456},
        {PixelFormat::Xbgr8888(), 0x00563412, 0xFF123456},
        {PixelFormat::Rgb565(), 0xFFFF, 0xFFFFFFFF},
        {PixelFormat::Rgb565(), 0xF800, 0xFFFF0000},
        {PixelFormat::Rgb555(), 0x03E0, 0xFF00FF00},
        {PixelFormat::Rgb555(), 0x4210, 0xFF848484},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SurfacePixelToArgb(c.value, c.format), c.argb) << std::hex << c.value;
}

} // namespace
} // namespace Vorn::Platform
