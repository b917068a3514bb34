#include "framework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vorn
{
namespace
{

MemoryImage MakeImage(int w, int h, const std::vector<uint32_t>& pixels)
{
    MemoryImage image(nullptr);
    image.ReplacePixels(pixels.data(), w, h, false);
    return image;
}

TEST(MemoryImageStorage, AlphaFlagsFollowThePixels)
{
    struct Case
    {
        std::vector<uint32_t> pixels;
        bool transparency;
        bool alpha;
    };
    const Case cases[] = {
        {{0x00000000, 0xFF000000}, true, false},
        {{0x80FFFFFF}, false, true},
        {{0xFF123456, 0xFFFFFFFF}, false, false},
        {{0x00FFFFFF, 0x01000000, 0xFE000000}, true, true},
    };
    for (const Case& c : cases)
    {
        MemoryImage image = MakeImage(int(c.pixels.size()), 1, c.pixels);
        image.RecomputeAlphaFlags();
        EXPECT_EQ(image.hasTransparency, c.transparency);
        EXPECT_EQ(image.hasAlpha, c.alpha);
        EXPECT_FALSE(image.pixelsChanged);
    }
}

TEST(MemoryImageStorage, ForcedFlagsSurviveChanges)
{
    MemoryImage image = MakeImage(2, 1, {0x00000000, 0x80000000});
    image.ForceAlphaFlags(false, false);
    image.MarkPixelsChanged();
    image.RecomputeAlphaFlags();
    EXPECT_FALSE(image.hasTransparency);
    EXPECT_FALSE(image.hasAlpha);
}

TEST(MemoryImageStorage, EmptyImageFlags)
{
    MemoryImage argb = MakeImage(0, 0, {});
    argb.RecomputeAlphaFlags();
    EXPECT_FALSE(argb.hasTransparency);
    EXPECT_FALSE(argb.hasAlpha);

    MemoryImage none(nullptr);
    none.pixelsChanged = true;
    none.RecomputeAlphaFlags();
    EXPECT_TRUE(none.hasTransparency);
}

TEST(MemoryImageStorage, AllocateThenArgbPixelsGivesTransparentBlack)
{
    MemoryImage image(nullptr);
    image.Allocate(4, 3);
    EXPECT_TRUE(image.hasTransparency);
    EXPECT_TRUE(image.hasAlpha);
    EXPECT_EQ(image.bits, nullptr);
    const uint32_t* pixels = image.ArgbPixels();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(pixels[i], 0u);
    EXPECT_EQ(pixels[12], MemoryImage::kGuardWord);
}

TEST(MemoryImageStorage, ReplacePixelsWithOwnBitsChangesNothing)
{
    MemoryImage image = MakeImage(2, 1, {1, 2});
    const int32_t count = image.changeCount;
    image.pixelsChanged = false;
    image.ReplacePixels(image.bits.get(), 2, 1, true);
    EXPECT_EQ(image.changeCount, count);
    EXPECT_FALSE(image.pixelsChanged);
}

} // namespace
} // namespace Vorn
