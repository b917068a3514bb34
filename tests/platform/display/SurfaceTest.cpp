/*
 * Checks the pixel surface: locking, copying with stretching and a color key, and fills that are
 * put off until later. Expected pixels come from position-dependent patterns, from a plain
 * pixel-by-pixel copy kept in the test, or from the same steps run on a surface filled at once.
 * Most tests repeat for one 32-bit and two 16-bit formats. The last tests cover failures made on
 * purpose and the conversion of pixels to ARGB.
 */
#include "platform/display/Surface.h"
#include "platform/display/MemoryScreen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace Vorn::Platform
{
namespace
{

// Gives pixel (x, y) the value + x + 10 * y, which is different for each pixel as long as the
// surface is at most 10 wide. A wrong pixel in a result thus tells where it came from.
void FillSurface(Surface& s, uint32_t value)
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
    // The pitch is larger than the row's pixels, so code that walks a surface by width times pixel
    // size would go astray.
    EXPECT_GT(s.Pitch(), 5 * GetParam().BytesPerPixel());
    SurfaceDesc d;
    ASSERT_EQ(s.Lock(d), SurfaceResult::Ok);
    EXPECT_EQ(d.width, 5);
    EXPECT_EQ(d.format, GetParam());
    SurfaceDesc again;
    EXPECT_EQ(s.Lock(again), SurfaceResult::SurfaceBusy);
    Surface other(5, 3, GetParam());
    // A locked surface cannot serve as a source either.
    EXPECT_EQ(other.Blit({0, 0, 5, 3}, s, {0, 0, 5, 3}, false), SurfaceResult::SurfaceBusy);
    EXPECT_EQ(s.Unlock(), SurfaceResult::Ok);
    EXPECT_EQ(s.Unlock(), SurfaceResult::NotLocked);
}

TEST_P(SurfaceFormats, BlitCopiesStretchesAndSkipsTheKey)
{
    Surface from(4, 2, GetParam());
    FillSurface(from, 100);
    Surface to(8, 4, GetParam());
    // One to one.
    ASSERT_EQ(to.Blit({1, 1, 3, 2}, from, {2, 0, 4, 1}, false), SurfaceResult::Ok);
    // Source pixel (2, 0) holds 100 + 2 and lands on the target's corner (1, 1).
    EXPECT_EQ(to.PixelAt(1, 1), 102u);
    EXPECT_EQ(to.PixelAt(2, 1), 103u);
    EXPECT_EQ(to.PixelAt(0, 1), 0u);
    // Doubled: every source pixel twice.
    ASSERT_EQ(to.Blit({0, 0, 8, 4}, from, {0, 0, 4, 2}, false), SurfaceResult::Ok);
    EXPECT_EQ(to.PixelAt(0, 0), 100u);
    EXPECT_EQ(to.PixelAt(1, 0), 100u);
    EXPECT_EQ(to.PixelAt(2, 0), 101u);
    // Pixel (7, 3) reads column 7 * 4 / 8 = 3 and row 3 * 2 / 4 = 1, which holds 100 + 3 + 10.
    EXPECT_EQ(to.PixelAt(7, 3), 113u);
    // Keyed: the key's pixels leave the destination.
    Surface blank(8, 4, GetParam());
    // The key belongs to the source; 101 is its pixel (1, 0), so that place keeps the 0 of the new
    // surface.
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
    // Both rectangles are 4 x 3, so it is the left edge at -1 that gets the copy refused.
    EXPECT_EQ(a.Blit({-1, 0, 3, 3}, b, {0, 0, 4, 3}, false), SurfaceResult::InvalidRect);
    EXPECT_EQ(a.Blit({0, 0, 4, 4}, b, {0, 0, 5, 4}, false), SurfaceResult::InvalidRect);
    Surface other(4, 4,
                  GetParam().bitCount == 16 ? PixelFormat::Xrgb8888() : PixelFormat::Rgb565());
    EXPECT_EQ(a.Blit({0, 0, 4, 4}, other, {0, 0, 4, 4}, false), SurfaceResult::InvalidPixelFormat);
}

// Whatever comes after a fill put off, the pixels are those of a fill done at once: the
// same steps run on a surface filled at once and on one whose fill waits, and every pixel of
// both (and of the surface they are copied onto) must agree.
TEST_P(SurfaceFormats, AFillPutOffReadsAsOneDoneAtOnce)
{
    // The fill leaves a border on every side, so a fill that spreads too far is noticed. Its value
    // 0x1F is 31, below the 40 to 99 already in the surface and the 300 to 359 of the source.
    const SurfaceRect filled{2, 1, 9, 5};
    const uint32_t value = 0x1F;
    struct Case
    {
        const char* name;
        std::function<void(Surface& s, Surface& source, Surface& copy)> steps;
    };
    const Case cases[] = {
        {"nothing after it", [](Surface&, Surface&, Surface&) {}},
        {"copied onto another",
         [](Surface& s, Surface&, Surface& copy) {
             // The copy reads the surface, so the waiting fill must be visible in what it takes.
             copy.Blit({0, 0, 10, 6}, s, {0, 0, 10, 6}, false);
         }},
        {"a copy over part of it",
         [](Surface& s, Surface& source, Surface&) {
             // Covers only a corner of the filled area; the fill must stay in the rest of it and
             // must not come back over the copied pixels.
             s.Blit({0, 0, 4, 3}, source, {1, 1, 5, 4}, false);
         }},
        {"a copy over all of it",
         [](Surface& s, Surface& source, Surface&) {
             // The target encloses the whole filled area, so nothing of the fill may be left, even
             // if it is carried out late.
             s.Blit({1, 0, 10, 6}, source, {0, 0, 9, 6}, false);
         }},
        {"a stretched copy over all of it",
         [](Surface& s, Surface& source, Surface&) {
             s.Blit({0, 0, 10, 6}, source, {0, 0, 5, 3}, false);
         }},
        {"a keyed copy over all of it",
         [](Surface& s, Surface& source, Surface&)
         {
             // The key is the source pixel at (3, 2), inside the filled area. The copy leaves that
             // one place alone, so the fill has to show through although the target covers all of
             // it.
             source.SetColorKey(source.PixelAt(3, 2));
             s.Blit({0, 0, 10, 6}, source, {0, 0, 10, 6}, true);
         }},
        {"a copy within itself",
         [](Surface& s, Surface&, Surface&) {
             // Rows 0 to 2 go onto rows 3 to 5, and the fill lies in both halves: it must be in
             // the pixels read and be replaced in those written.
             s.Blit({0, 3, 10, 6}, s, {0, 0, 10, 3}, false);
         }},
        {"a copy that fails",
         [](Surface& s, Surface& source, Surface&) {
             // A right edge of 11 is beyond the width of 10, so the copy is refused and the fill
             // must survive it.
             s.Blit({0, 0, 11, 6}, source, {0, 0, 11, 6}, false);
         }},
        {"drawn into while locked",
         [](Surface& s, Surface&, Surface&)
         {
             SurfaceDesc d;
             ASSERT_EQ(s.Lock(d), SurfaceResult::Ok);
             // Changes bits of the pixel already there, so the result is right only if the lock
             // hands out memory with the fill carried out.
             d.bits[ptrdiff_t(2) * d.pitch + 3 * d.format.BytesPerPixel()] ^= 0x5;
             s.Unlock();
         }},
        {"another fill after it",
         [](Surface& s, Surface&, Surface&) {
             // Overlaps the first fill at columns 2 to 4 of row 4, where the later value has to
             // win.
             s.FillLater({0, 4, 5, 6}, 0x2);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> results[2];
        // The flag is also the index: results[0] is from the fill done at once, results[1] from
        // the one that waited. Fresh surfaces each time keep the two runs apart.
        for (const bool later : {false, true})
        {
            Surface s(10, 6, GetParam());
            Surface source(10, 6, GetParam());
            Surface copy(10, 6, GetParam());
            FillSurface(s, 40);
            FillSurface(source, 300);
            if (later)
            {
                ASSERT_EQ(s.FillLater(filled, value), SurfaceResult::Ok);
            }
            else
            {
                SurfaceDesc d;
                ASSERT_EQ(s.Lock(d), SurfaceResult::Ok);
                for (int32_t y = filled.top; y < filled.bottom; ++y)
                    for (int32_t x = filled.left; x < filled.right; ++x)
                        std::memcpy(d.bits + ptrdiff_t(y) * d.pitch + x * d.format.BytesPerPixel(),
                                    &value, size_t(d.format.BytesPerPixel()));
                s.Unlock();
            }
            c.steps(s, source, copy);
            // Reads both surfaces, so a fill lost on the way to the copy is found as well as one
            // lost in place.
            for (const Surface* surface : {&s, &copy})
                for (int32_t y = 0; y < 6; ++y)
                    for (int32_t x = 0; x < 10; ++x)
                        results[later].push_back(surface->PixelAt(x, y));
        }
        EXPECT_EQ(results[1], results[0]);
    }
}

TEST_P(SurfaceFormats, AFillIsPutOffOnlyInsideAnUnlockedSurface)
{
    Surface s(4, 4, GetParam());
    EXPECT_EQ(s.FillLater({0, 0, 5, 4}, 1), SurfaceResult::InvalidRect);
    SurfaceDesc d;
    ASSERT_EQ(s.Lock(d), SurfaceResult::Ok);
    EXPECT_EQ(s.FillLater({0, 0, 4, 4}, 1), SurfaceResult::SurfaceBusy);
    s.Unlock();
    // The refused fills must leave nothing behind that is carried out later.
    EXPECT_EQ(s.PixelAt(0, 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Formats, SurfaceFormats,
                         ::testing::Values(PixelFormat::Xrgb8888(), PixelFormat::Rgb565(),
                                           PixelFormat::Rgb555()));

TEST(Surface, BlitWithinOneSurfaceReadsTheOldPixels)
{
    Surface s(4, 1, PixelFormat::Xrgb8888());
    FillSurface(s, 1);
    // Source and target overlap by two pixels. A plain copy from left to right would read its own
    // output and spread the first 1 over the row; the right result is 1, 1, 2, 3.
    ASSERT_EQ(s.Blit({1, 0, 4, 1}, s, {0, 0, 3, 1}, false), SurfaceResult::Ok);
    EXPECT_EQ(s.PixelAt(1, 0), 1u);
    EXPECT_EQ(s.PixelAt(2, 0), 2u);
    EXPECT_EQ(s.PixelAt(3, 0), 3u);
}

// Every pixel of a surface, row by row.
std::vector<uint32_t> Pixels(const Surface& s)
{
    // The result has no padding between rows, so pixel (x, y) is at y * width + x, as Reference
    // expects.
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < s.Height(); ++y)
        for (int32_t x = 0; x < s.Width(); ++x)
            out.push_back(s.PixelAt(x, y));
    return out;
}

// Pixels from a few values, the key among them, so that keyed runs start and end anywhere.
void Scatter(Surface& s, uint32_t seed, uint32_t key)
{
    SurfaceDesc d;
    ASSERT_EQ(s.Lock(d), SurfaceResult::Ok);
    const uint32_t mask = d.format.bitCount == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    for (int32_t y = 0; y < d.height; ++y)
        for (int32_t x = 0; x < d.width; ++x)
        {
            seed = seed * 1664525u + 1013904223u;
            // The top three bits give 0 to 7, so about three pixels in eight become the key. The
            // others take 24 bits of the seed, cut to 16 where the format needs it.
            const uint32_t value = (seed >> 29) < 3 ? key : (seed >> 8) & mask;
            uint8_t* row = d.bits + ptrdiff_t(y) * d.pitch;
            if (d.format.bitCount == 16)
                reinterpret_cast<uint16_t*>(row)[x] = uint16_t(value);
            else
                reinterpret_cast<uint32_t*>(row)[x] = value;
        }
    s.Unlock();
}

// The blit pixel by pixel: x * sw / dw, y * sh / dh, keyed pixels left out.
std::vector<uint32_t> Reference(std::vector<uint32_t> dest, int32_t destWidth,
                                const std::vector<uint32_t>& source, int32_t sourceWidth,
                                const SurfaceRect& to, const SurfaceRect& from, bool keyed,
                                uint32_t key)
{
    // Works on copies of the pixels taken before the blit, so it is also right when source and
    // target are one surface.
    for (int32_t y = 0; y < to.Height(); ++y)
        for (int32_t x = 0; x < to.Width(); ++x)
        {
            // Rounds down, so the last column stays inside: 67 pixels widened to 83 give 82 * 67 /
            // 83 = 66 for the last one.
            const int64_t sx = from.left + int64_t(x) * from.Width() / to.Width();
            const int64_t sy = from.top + int64_t(y) * from.Height() / to.Height();
            const uint32_t p = source[size_t(sy * sourceWidth + sx)];
            if (!keyed || p != key)
                dest[size_t((to.top + y) * destWidth + to.left + x)] = p;
        }
    return dest;
}

TEST_P(SurfaceFormats, BlitRowsMatchThePixelByPixelBlit)
{
    struct Case
    {
        const char* name;
        SurfaceRect to;
        SurfaceRect from;
        bool keyed;
        uint32_t key;
        bool sameSurface;
    };
    // The key 0x11234 does not fit 16 bits. There the scattered pixels become 0x1234, which is not
    // equal to the key, so all are copied; cutting the key down to the pixel's size would wrongly
    // leave them out.
    const Case cases[] = {
        {"copy, odd width", {3, 1, 40, 20}, {1, 2, 38, 21}, false, 0, false},
        {"keyed copy, odd width", {3, 1, 40, 20}, {1, 2, 38, 21}, true, 0x1234, false},
        {"keyed copy, key 0", {0, 0, 67, 9}, {0, 0, 67, 9}, true, 0, false},
        {"one column", {5, 5, 6, 30}, {7, 0, 8, 25}, true, 0x1234, false},
        {"widened 1.25", {0, 0, 83, 38}, {2, 3, 69, 33}, false, 0, false},
        {"widened, keyed", {1, 2, 84, 40}, {0, 0, 33, 17}, true, 0x1234, false},
        {"narrowed", {0, 0, 17, 11}, {0, 0, 69, 40}, false, 0, false},
        {"narrowed, keyed", {4, 4, 21, 13}, {3, 1, 69, 40}, true, 0x1234, false},
        {"rows repeated, columns kept", {0, 0, 31, 40}, {0, 0, 31, 7}, false, 0, false},
        {"key wider than the pixel", {0, 0, 33, 9}, {0, 0, 33, 9}, true, 0x11234, false},
        {"within one surface, shifted", {2, 1, 60, 30}, {0, 0, 58, 29}, true, 0x1234, true},
        {"within one surface, scaled", {0, 0, 70, 35}, {5, 5, 40, 25}, false, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Surface source(70, 40, GetParam());
        // The two surfaces differ in width and height, so mixing up their row lengths gives wrong
        // pixels.
        Surface dest(90, 45, GetParam());
        Scatter(source, 7, c.key);
        Scatter(dest, 11, c.key);
        source.SetColorKey(c.key);
        // Set on the target too, because in the cases within one surface it is the source.
        dest.SetColorKey(c.key);
        Surface& from = c.sameSurface ? dest : source;
        // Has to be read before the blit, which overwrites part of the target.
        const std::vector<uint32_t> before = Pixels(dest);
        const std::vector<uint32_t> expected = Reference(
            before, dest.Width(), Pixels(from), from.Width(), c.to, c.from, c.keyed, c.key);
        ASSERT_EQ(dest.Blit(c.to, from, c.from, c.keyed), SurfaceResult::Ok);
        EXPECT_EQ(Pixels(dest), expected);
    }
}

TEST(Surface, InjectedFailures)
{
    Surface s(2, 2, PixelFormat::Rgb565());
    s.FailNextLocks(1);
    SurfaceDesc d;
    EXPECT_TRUE(Failed(s.Lock(d)));
    // Just the one lock fails; the next works again.
    EXPECT_EQ(s.Lock(d), SurfaceResult::Ok);
    s.Unlock();
    Surface t(2, 2, PixelFormat::Rgb565());
    t.FailBlits(true);
    // The failure is set on the target alone; the source has been unlocked, so it is not the
    // cause.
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
    // The unused top byte becomes a full alpha of 0xFF. Five-bit channels are widened by repeating
    // their upper bits: 0x4210 holds 16 in each channel, and 16 * 8 + 16 / 4 = 132, which is 0x84.
    // A full channel of 31 thus reaches 0xFF.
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
