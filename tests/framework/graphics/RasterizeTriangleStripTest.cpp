#include "framework/graphics/ImageRasterizer.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/framework/rasterizer/RasterCanvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vorn::Test
{
namespace
{

using F = RasterPixelFormat;

// A quad over the whole 8x8 destination, texture coordinates u, v at every corner.
std::vector<TexturedVertex> Quad(float u, float v, uint32_t colour = 0)
{
    return {{0, 0, u, v, colour}, {8, 0, u, v, colour}, {0, 8, u, v, colour}, {8, 8, u, v, colour}};
}

uint32_t DrawStrip(MemoryImage* texture, const std::vector<TexturedVertex>& quad,
                   const Color& colour, bool filter, bool vertexColour,
                   uint32_t background = 0xFF000000)
{
    InitRasterizerTable();
    RasterCanvas canvas(F::Argb8888, 8, 8, 0, background);
    RasterizeTriangleStrip(Rect(0, 0, 8, 8), colour, quad.data(), static_cast<int>(quad.size()),
                           texture, canvas.bytes.data(), canvas.pitch, F::Argb8888, filter,
                           vertexColour);
    return canvas.At(3, 3);
}

std::unique_ptr<MemoryImage> Image(int width, int height, uint32_t texel)
{
    auto image = std::make_unique<MemoryImage>(nullptr);
    const std::vector<uint32_t> pixels(width * height, texel);
    image->ReplacePixels(pixels.data(), width, height, false);
    return image;
}

const Color White(255, 255, 255, 255);

TEST(RasterizeTriangleStripTest, BlendFollowsTheTexturesAlphaFlagsAndTheFilter)
{
    // Flags forced to opaque although the texels are half transparent: without the
    // filter the texels are written opaque, with it they are mixed.
    auto forced = Image(4, 4, 0x80FFFFFF);
    forced->ForceAlphaFlags(false, false);
    EXPECT_EQ(DrawStrip(forced.get(), Quad(0.375f, 0.375f), White, false, false), 0xFFFFFFFFu);
    EXPECT_EQ(DrawStrip(forced.get(), Quad(0.375f, 0.375f), White, true, false), 0xFF7E7E7Eu);

    // Changed pixels are rescanned first: the half alpha turns blending on.
    auto scanned = Image(4, 4, 0x80FFFFFF);
    EXPECT_EQ(DrawStrip(scanned.get(), Quad(0.375f, 0.375f), White, false, false), 0xFF7F7F7Fu);
    EXPECT_TRUE(scanned->hasAlpha);
}

TEST(RasterizeTriangleStripTest, GlobalColourIsOnUnlessOpaqueWhite)
{
    auto image = Image(4, 4, 0xFFFFFFFF);
    EXPECT_EQ(DrawStrip(image.get(), Quad(0.375f, 0.375f), White, false, false), 0xFFFFFFFFu);
    EXPECT_EQ(DrawStrip(image.get(), Quad(0.375f, 0.375f), Color(255, 255, 255, 254), false, false),
              0xFFFEFEFEu);
    EXPECT_EQ(DrawStrip(image.get(), Quad(0.375f, 0.375f), Color(254, 255, 255, 255), false, false),
              0xFFFDFEFEu);
}

TEST(RasterizeTriangleStripTest, TextureCoordinatesScaleByTheTextureSize)
{
    // u = 0.5 on a texture 64 texels wide is column 32.
    auto image = Image(64, 2, 0xFF000000);
    image->ArgbPixels()[32] = 0xFF123456;
    image->MarkPixelsChanged();
    EXPECT_EQ(DrawStrip(image.get(), Quad(0.5f, 0.25f), White, false, false), 0xFF123456u);
    EXPECT_EQ(DrawStrip(image.get(), Quad(0.49f, 0.25f), White, false, false), 0xFF000000u);
}

TEST(RasterizeTriangleStripTest, UntexturedDrawingUsesVertexColoursOnly)
{
    const std::vector<TexturedVertex> red = Quad(0, 0, 0x80FF0000);
    EXPECT_EQ(DrawStrip(nullptr, red, White, false, true, 0xFFFFFFFF), 0xFFFE7F7Fu);
    // The filter flag passes on without blend: the same fill.
    EXPECT_EQ(DrawStrip(nullptr, red, White, true, true, 0xFFFFFFFF), 0xFFFE7F7Fu);
    // Without vertex colour an untextured triangle is invisible, whatever the colour.
    EXPECT_EQ(DrawStrip(nullptr, red, Color(10, 20, 30, 255), false, false, 0xFF123456),
              0xFF123456u);
}

TEST(RasterizeTriangleStripTest, EmptyTextureReadsTransparentBlack)
{
    // Unblended, the transparent black is written opaque.
    auto empty = std::make_unique<MemoryImage>(nullptr);
    EXPECT_EQ(DrawStrip(empty.get(), Quad(0.5f, 0.5f), White, false, false, 0xFF123456),
              0xFF000000u);
}

} // namespace
} // namespace Vorn::Test
