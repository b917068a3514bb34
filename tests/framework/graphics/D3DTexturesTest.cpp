/*
 * Checks how an image becomes textures: the sizes chosen, the grid of pieces, the pixel format,
 * the upload, and the way back into memory. The size and layout tests are pure arithmetic on
 * TextureLimits and use no device. The Textures3D tests prepare images through D3DInterface on a
 * fake device and look into its textures. An image's textureRecord holds its grid, and the pieces
 * in it name the textures on the device. The limits are static and steer the next preparation, so
 * tests set them before they prepare an image.
 */
#include "DisplayTestHost.h"
#include "FakeDevice3D.h"

#include "framework/graphics/TextureGrid.h"

#include <gtest/gtest.h>

namespace Vorn
{
namespace
{

using Platform::TexelFormat;

// Gives both sides the same bounds. An aspect of 0 stands for no limit. The formats are bits: 1
// for ARGB8888, 2 for ARGB4444 and 4 for RGB565.
TextureLimits Limits(int32_t max, uint32_t formats = 1, int32_t min = 1, int32_t aspect = 0)
{
    return TextureLimits::FromDevice(min, min, max, max, aspect, formats);
}

TEST(TextureSizes, GoodSizesWasteLittle)
{
    // The size may be smaller than the length, with the rest left to further pieces: 100 goes up
    // to 128, but 129 goes down to 128 and leaves one pixel over. For 383 the answer is 64, as six
    // such pieces make 384 and waste a single pixel. A length of 0 still gives 1.
    const std::pair<int32_t, int32_t> sizes[] = {{0, 1},     {1, 1},     {63, 64},   {100, 128},
                                                 {129, 128}, {192, 256}, {300, 256}, {383, 64},
                                                 {385, 128}, {448, 512}, {600, 64},  {640, 512},
                                                 {768, 512}, {800, 256}, {960, 1024}};
    for (const auto& [length, size] : sizes)
        EXPECT_EQ(TextureSizes::GoodSize(length), size) << length;
}

TEST(TextureSizes, DeviceLimits)
{
    // A larger device maximum is cut to 1024, and the missing aspect limit becomes 65536.
    const TextureLimits big = Limits(2048);
    EXPECT_EQ(big.maxWidth, 1024);
    EXPECT_EQ(big.maxAspect, 65536);
    // A device that states no maximum gets square textures of exactly 64. Its own minimum of 8 and
    // aspect of 4 are overruled, so the limits cannot contradict each other.
    const TextureLimits none = Limits(0, 1, 8, 4);
    EXPECT_EQ(none.maxWidth, 64);
    EXPECT_EQ(none.minWidth, 64);
    EXPECT_EQ(none.maxAspect, 1);
    // Aspect 1: the short side grows to the long one.
    int32_t w = 256;
    int32_t h = 8;
    // Choose changes both sides in place, so the 8 passed in comes back as 256.
    TextureSizes::Choose(w, h, true, 0, Limits(1024, 1, 1, 1));
    EXPECT_EQ(h, 256);
}

TEST(TextureGrid, LayoutOfRegularPiecesRightColumnBottomRowAndCorner)
{
    struct Case
    {
        int32_t w, h;
        int32_t columns, rows;
        std::vector<std::pair<int32_t, int32_t>> pieces;
    };
    // For 1000 x 300 the width goes up to 1024 in a single column. The height takes a 256 row, and
    // the 44 rows left over get a bottom piece of 64.
    const Case cases[] = {
        {1024, 768, 1, 2, {{1024, 512}, {1024, 256}}},
        {1000, 300, 1, 2, {{1024, 256}, {1024, 64}}},
        {128, 64, 1, 1, {{128, 64}}},
        // A width that is a multiple of the piece width keeps a regular right column.
        {1024, 1024, 1, 1, {{1024, 1024}}},
        {1, 1, 1, 1, {{1, 1}}},
    };
    for (const Case& c : cases)
    {
        TextureGrid grid;
        grid.BuildLayout(c.w, c.h, Limits(1024));
        EXPECT_EQ(grid.columns, c.columns) << c.w;
        EXPECT_EQ(grid.rows, c.rows) << c.w;
        ASSERT_EQ(grid.pieces.size(), c.pieces.size());
        for (size_t i = 0; i < c.pieces.size(); ++i)
        {
            EXPECT_EQ(grid.pieces[i].width, c.pieces[i].first) << c.w << " piece " << i;
            EXPECT_EQ(grid.pieces[i].height, c.pieces[i].second) << c.w << " piece " << i;
        }
    }
    // The device's minimum of 16 makes the texture larger than the 1 x 1 image. maxU then ends the
    // picture at 1/16 of the texture, so that drawing leaves out the unused rest.
    TextureGrid tiny;
    tiny.BuildLayout(1, 1, Limits(1024, 1, 16));
    EXPECT_EQ(tiny.pieces[0].width, 16);
    EXPECT_FLOAT_EQ(tiny.maxU, 1.0f / 16.0f);
}

class Textures3D : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before Start, which creates the D3DInterface that Prepare uses.
        host.display.is3D = true;
        ASSERT_EQ(host.Start(Platform::PixelFormat::Xrgb8888()), DisplayInitResult::Ok);
    }
    bool Prepare(MemoryImage* image) { return host.display.d3d->PrepareImage(image); }

    // Declared before the host so that it is destroyed after it: textures are still given back to
    // the device while the display shuts down.
    FakeDevice3D device;
    DisplayTestHost host{&device};
};

TEST_F(Textures3D, FormatFollowsAlphaAndWhatTheDeviceOffers)
{
    struct Case
    {
        uint32_t offered;
        uint32_t pixel;
        TextureFormat format;
    };
    const uint32_t all = 1 | 2 | 4;
    // Opaque pixels take RGB565 when it is offered and otherwise fall back to a format with alpha.
    // Pixels with alpha prefer ARGB8888, then ARGB4444. Full transparency counts as alpha too, as
    // the last case shows.
    const Case cases[] = {{all, 0xFF102030, TextureFormat::RGB565},
                          {all, 0x80102030, TextureFormat::ARGB8888},
                          {1, 0xFF102030, TextureFormat::ARGB8888},
                          {2 | 4, 0x80102030, TextureFormat::ARGB4444},
                          {2 | 4, 0x00102030, TextureFormat::ARGB4444}};
    for (const Case& c : cases)
    {
        D3DInterface::limits.formats = c.offered;
        // A new image for each case, because a prepared one already has textures in the format
        // chosen earlier.
        auto image = host.MakeFilled(8, 8, c.pixel);
        ASSERT_TRUE(Prepare(image.get()));
        EXPECT_EQ(image->textureRecord->format, c.format) << std::hex << c.pixel;
    }
}

TEST_F(Textures3D, UploadReplicatesEdgesAndStaysInsideTheTexture)
{
    // 70 x 20 with pieces of at most 64: a regular piece and a right column of 8 wide, both
    // 32 high; each gets its last column and row repeated once.
    D3DInterface::limits = Limits(64);
    std::vector<uint32_t> pixels(70 * 20);
    // Each pixel holds its own position, x in the green byte and y in the blue one, so a texel
    // tells where it came from: 0x3F13 is column 63, row 19.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 70; ++x)
            pixels[size_t(y * 70 + x)] = 0xFF000000u | uint32_t(x << 8 | y);
    auto image = host.MakeImage(70, 20, pixels);
    ASSERT_TRUE(Prepare(image.get()));
    const TextureGrid& grid = *image->textureRecord;
    ASSERT_EQ(grid.pieces.size(), 2u);
    const FakeTexture& left = *device.Texel(grid.pieces[0].texture);
    const FakeTexture& right = *device.Texel(grid.pieces[1].texture);
    EXPECT_EQ(left.width, 64);
    EXPECT_EQ(left.height, 32);
    EXPECT_EQ(right.width, 8);
    EXPECT_EQ(left.At(63, 19), 0xFF003F13u);
    EXPECT_EQ(left.At(10, 20), left.At(10, 19)); // the row after the last repeats it
    EXPECT_EQ(left.At(10, 21), 0xCDCDCDCDu);     // beyond that the texture is as made
    // Column 5 of the right piece is image column 64 + 5 = 69, or 0x45, the last one. Column 6
    // repeats it, so that filtering at the edge meets picture colour, and column 7 is left alone.
    EXPECT_EQ(right.At(5, 0), 0xFF004500u);
    EXPECT_EQ(right.At(6, 0), right.At(5, 0)); // the column after the last repeats it
    EXPECT_EQ(right.At(7, 0), 0xCDCDCDCDu);
}

TEST_F(Textures3D, ChangedPixelsAreUploadedAgainWithoutNewTextures)
{
    auto image = host.MakeFilled(40, 40, 0x80FFFFFF);
    ASSERT_TRUE(Prepare(image.get()));
    const int made = device.created;
    const int locks = device.Texel(image->textureRecord->pieces[0].texture)->locks;
    ASSERT_TRUE(Prepare(image.get())); // unchanged: nothing to do
    EXPECT_EQ(device.Texel(image->textureRecord->pieces[0].texture)->locks, locks);
    // The write goes through a plain pointer, which the image cannot notice. MarkPixelsChanged has
    // to follow it for the next preparation to upload again.
    image->ArgbPixels()[0] = 0x80000000;
    image->MarkPixelsChanged();
    ASSERT_TRUE(Prepare(image.get()));
    // The same texture is filled again: one more lock and no new creation.
    EXPECT_EQ(device.created, made);
    EXPECT_EQ(device.Texel(image->textureRecord->pieces[0].texture)->locks, locks + 1);
    EXPECT_EQ(device.Texel(image->textureRecord->pieces[0].texture)->At(0, 0), 0x80000000u);
}

TEST_F(Textures3D, DiscardedPixelsAreReadBackFromTheTextures)
{
    struct Case
    {
        uint32_t offered;
        uint32_t pixel;
        uint32_t readBack;
    };
    // Worked for 0x80123456 with four bits: alpha 8 x 17 = 0x88, and the colours 1, 3 and 5 times
    // 16 give 0x10, 0x30 and 0x50. With RGB565 red keeps five bits, 0x12 >> 3 = 2, and 2 x 8 =
    // 0x10, while green keeps six and so stays 0x34.
    const Case cases[] = {{1, 0x80123456, 0x80123456},
                          // Four bits a channel: n x 16, alpha n x 17 so that it stays.
                          {2, 0x80123456, 0x88103050},
                          {2, 0x00123456, 0x00103050},
                          {1 | 4, 0xFF123456, 0xFF103450}};
    for (const Case& c : cases)
    {
        D3DInterface::limits.formats = c.offered;
        auto image = host.MakeFilled(70, 3, c.pixel);
        // Set before preparing, since it is the preparation that frees the pixels once the
        // textures hold them.
        image->discardPixels = true;
        ASSERT_TRUE(Prepare(image.get()));
        EXPECT_FALSE(image->bits) << "the textures hold the picture";
        // Asking for the pixels brings them back from the textures. The index is the last pixel of
        // the 70 x 3 image, so the whole width and height must have been read.
        EXPECT_EQ(image->ArgbPixels()[69 + 2 * 70], c.readBack) << std::hex << c.pixel;
    }
}

TEST_F(Textures3D, FailedTextureKeepsThePixelsAndDrawsNothing)
{
    device.failCreate = true;
    auto image = host.MakeFilled(16, 16, 0xFF00FF00);
    image->discardPixels = true;
    EXPECT_FALSE(Prepare(image.get()));
    // Although the image asked to discard them, the pixels stay: without textures they are the
    // only copy of the picture, and the retry below needs them.
    EXPECT_TRUE(image->bits);
    host.display.d3d->BlitAt(image.get(), 0, 0, Rect(0, 0, 16, 16), Color::White, BlendMode::Normal,
                             false);
    EXPECT_EQ(device.TriangleDraws(), 0u);
    device.failCreate = false;
    EXPECT_TRUE(Prepare(image.get())); // tried again
}

TEST_F(Textures3D, DyingImageTakesItsTexturesAlong)
{
    auto image = host.MakeFilled(300, 10, 0xFF00FF00);
    ASSERT_TRUE(Prepare(image.get()));
    EXPECT_EQ(host.display.d3d->texturedImages.count(image.get()), 1u);
    const size_t textures = device.textures.size();
    ASSERT_GT(textures, 0u);
    // Kept as a key for the lookup alone. After the reset it points to a destroyed image and must
    // not be followed.
    MemoryImage* gone = image.get();
    image.reset();
    EXPECT_EQ(host.display.d3d->texturedImages.count(gone), 0u);
    // This image was the only one with textures, so an empty list means that its destruction
    // released every piece.
    EXPECT_TRUE(device.textures.empty());
}

} // namespace
} // namespace Vorn
