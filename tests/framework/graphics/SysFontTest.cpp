#include "framework/graphics/SysFont.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/fonts/FontFace.h"

#include <gtest/gtest.h>

namespace Vorn
{
namespace
{

constexpr uint32_t kText = 0xFF3080C0u;

std::unique_ptr<MemoryImage> Canvas(int32_t w, int32_t h)
{
    auto canvas = std::make_unique<MemoryImage>(nullptr);
    canvas->Allocate(w, h);
    uint32_t* pixels = canvas->ArgbPixels();
    std::fill(pixels, pixels + canvas->PixelCount(), 0u);
    canvas->MarkPixelsChanged();
    return canvas;
}

uint32_t PixelAt(MemoryImage& image, int32_t x, int32_t y)
{
    return image.ArgbPixels()[y * image.width + x];
}

std::unique_ptr<MemoryImage> DrawWithFont(SysFont& font, const std::wstring& text, int32_t x,
                                          int32_t y, const Rect* clip = nullptr)
{
    auto canvas = Canvas(80, 60);
    Graphics g(canvas.get());
    if (clip != nullptr)
    {
        g.SetClip(*clip);
    }
    g.SetTextFont(&font);
    g.SetDrawColor(Color(kText));
    g.DrawText(text, x, y);
    return canvas;
}

bool OpaqueText(uint32_t pixel)
{
    return pixel >> 24 == 0xFF && (pixel & 0xFF) > 0x80;
}

// Rightmost column in row y holding opaque text, or -1.
int32_t Rightmost(MemoryImage& image, int32_t y)
{
    for (int32_t x = image.width - 1; x >= 0; --x)
    {
        if (OpaqueText(PixelAt(image, x, y)))
        {
            return x;
        }
    }
    return -1;
}

TEST(SysFontTest, PointSizesBecomePixelsAt96PerInch)
{
    struct Case
    {
        int32_t points;
        int32_t pixels;
    };
    for (const Case& c :
         std::vector<Case>{{8, 11}, {10, 13}, {12, 16}, {14, 19}, {0, 0}, {-8, -11}})
    {
        EXPECT_EQ(SysFont::PixelSize(c.points), c.pixels) << c.points;
    }
    SysFont tahoma("Tahoma", 8);
    auto face = Platform::FontFace::Open("DejaVu Sans", 11, false, false, false);
    EXPECT_EQ(tahoma.Ascent(), face->Ascent());
    EXPECT_EQ(tahoma.Height(), face->Height());
    EXPECT_EQ(tahoma.AscentPadding(), 0);
    EXPECT_EQ(tahoma.LineSpacingExtra(), 0);
    EXPECT_EQ(tahoma.MeasureText(L"Widget"), face->MeasureText(L"Widget"));
}

TEST(SysFontTest, MeasuringIgnoresThePreviousCharacter)
{
    SysFont font("Arial Unicode MS", 12);
    EXPECT_EQ(font.MeasureText(L""), 0);
    EXPECT_EQ(font.MeasureCharAfter(L'V', L'A'), font.MeasureChar(L'V'));
    EXPECT_EQ(font.MeasureText(L"AV"), font.MeasureChar(L'A') + font.MeasureChar(L'V'));
}

TEST(SysFontTest, DrawsTheFacesCoverageAsAnImageAtTheTopOfItsLine)
{
    SysFont font("Tahoma", 14);
    auto canvas = DrawWithFont(font, L"HH", 5, 30);

    // The face's own rendering, blitted where the line's top lies.
    const int32_t width = font.MeasureText(L"HH");
    MemoryImage rendered(nullptr);
    rendered.Allocate(width, font.Height());
    uint32_t* pixels = rendered.ArgbPixels();
    std::fill(pixels, pixels + rendered.PixelCount(), 0u);
    auto face = Platform::FontFace::Open("DejaVu Sans", 19, false, false, false);
    face->DrawText(Platform::PixelBuffer{pixels, width, font.Height(), width},
                   Platform::ClipBox{0, 0, width, font.Height()}, 0, 0, L"HH", kText);
    rendered.MarkPixelsChanged();
    auto expected = Canvas(80, 60);
    Graphics(expected.get()).DrawImageAt(&rendered, 5, 30 - font.Ascent());

    int32_t opaque = 0;
    for (int32_t y = 0; y < canvas->height; ++y)
    {
        for (int32_t x = 0; x < canvas->width; ++x)
        {
            ASSERT_EQ(PixelAt(*canvas, x, y), PixelAt(*expected, x, y)) << x << "," << y;
            opaque += OpaqueText(PixelAt(*canvas, x, y));
        }
    }
    EXPECT_GT(opaque, 0);
}

TEST(SysFontTest, OntoASurfaceImageTheTextLiesOneRowLower)
{
    SysFont font("Tahoma", 14);
    auto offScreen = DrawWithFont(font, L"HH", 5, 30);
    DDImage surface;
    surface.Allocate(80, 60);
    uint32_t* pixels = surface.ArgbPixels();
    std::fill(pixels, pixels + surface.PixelCount(), 0u);
    surface.MarkPixelsChanged();
    Graphics g(&surface);
    g.SetTextFont(&font);
    g.SetDrawColor(Color(kText));
    g.DrawText(L"HH", 5, 30);

    pixels = surface.ArgbPixels();
    int32_t opaque = 0;
    for (int32_t x = 0; x < 80; ++x)
    {
        EXPECT_EQ(pixels[x], 0u) << x;
        for (int32_t y = 1; y < 60; ++y)
        {
            ASSERT_EQ(pixels[y * 80 + x], PixelAt(*offScreen, x, y - 1)) << x << "," << y;
            opaque += OpaqueText(pixels[y * 80 + x]);
        }
    }
    EXPECT_GT(opaque, 0);
}

TEST(SysFontTest, DrawsNothingWithoutDestinationTextOrRoom)
{
    SysFont font("Tahoma", 14);
    Graphics none;
    none.SetTextFont(&font);
    none.DrawText(L"HH", 0, 20);
    const Rect clip(10, 10, 5, 5);
    for (auto& canvas : {DrawWithFont(font, L"", 5, 30), DrawWithFont(font, L"HHHH", 5, 30, &clip),
                         DrawWithFont(font, L"HH", -500, 30), DrawWithFont(font, L"HH", 5, 5000)})
    {
        for (int32_t y = 0; y < canvas->height; ++y)
        {
            for (int32_t x = 0; x < canvas->width; ++x)
            {
                if (!clip.Contains(x, y))
                {
                    ASSERT_EQ(PixelAt(*canvas, x, y), 0u) << x << "," << y;
                }
            }
        }
    }
}

TEST(SysFontTest, ShadowAndBoldPasses)
{
    SysFont font("Tahoma", 30);
    const int32_t row = 30 - font.Ascent() / 2;
    const int32_t plain = Rightmost(*DrawWithFont(font, L"l", 5, 30), row);
    ASSERT_GT(plain, 0);

    font.simulateBold = true;
    EXPECT_EQ(Rightmost(*DrawWithFont(font, L"l", 5, 30), row), plain + 1);

    font.simulateBold = false;
    font.drawShadow = true;
    auto shadowed = DrawWithFont(font, L"l", 5, 30);
    EXPECT_EQ(Rightmost(*shadowed, row), plain);
    // Below the stem, one row under the baseline, only the shadow shows.
    EXPECT_EQ(PixelAt(*DrawWithFont(font, L"l", 5, 30), plain, 30), 0xFF000000u);
    font.drawShadow = false;
    EXPECT_EQ(PixelAt(*DrawWithFont(font, L"l", 5, 30), plain, 30), 0u);
    font.drawShadow = true;

    std::unique_ptr<Font> copy = font.Clone();
    auto copied = DrawWithFont(static_cast<SysFont&>(*copy), L"l", 5, 30);
    EXPECT_EQ(PixelAt(*copied, plain, 30), 0u);
    EXPECT_EQ(copy->Ascent(), font.Ascent());
}

} // namespace
} // namespace Vorn
