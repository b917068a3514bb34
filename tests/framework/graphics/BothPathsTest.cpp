/*
 * Draws one scene twice, in software and through the 3-D device, and compares the two frames. The
 * scene is a grid with one case to a cell, so each case is judged alone and by its own limits.
 * Both frames are brought into the same row-by-row array of 32-bit pixels; the helpers then look
 * for differences at the same pixel, within one pixel, and in the outline of the shape. The flat
 * background matters throughout, since it is how the helpers tell drawn pixels from empty ones.
 */
#include "DisplayTestHost.h"
#include "Window3D.h"

#include "framework/core/Matrix3x3.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/SysFont.h"
#include "framework/rasterizer/Rasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace Vorn
{
namespace
{

// Four columns and three rows give 12 cells in a frame of 160 x 120. The table of cases must not
// outgrow them, or a cell would lie below the frame and the comparison would read past its end.
constexpr int kCell = 40;
constexpr int kColumns = 4;
constexpr int kRows = 3;
constexpr int kWidth = kCell * kColumns;
constexpr int kHeight = kCell * kRows;

struct Pictures
{
    std::unique_ptr<DDImage> opaque;
    std::unique_ptr<DDImage> alpha;
    std::unique_ptr<DDImage> glow;
};

// A picture of two gradients and a few hard edges, so that a shift of one pixel shows.
std::vector<uint32_t> Pattern(int w, int h, bool withAlpha)
{
    // Width and height must be at least 2, because the gradients divide by w - 1 and h - 1.
    std::vector<uint32_t> pixels(size_t(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const uint32_t r = uint32_t(x * 255 / (w - 1));
            const uint32_t g = uint32_t(y * 255 / (h - 1));
            const uint32_t b = ((x / 4 + y / 4) % 2) ? 220 : 30;
            uint32_t a = 255;
            // Alpha falls off from the centre. In a 24 x 24 picture it is 255 at (12, 12), and 255
            // - 48 * 4 = 63 at (0, 0).
            if (withAlpha)
                a = uint32_t(
                    std::clamp(255 - (std::abs(2 * x - w) + std::abs(2 * y - h)) * 4, 0, 255));
            pixels[size_t(y * w + x)] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    return pixels;
}

using Scene = std::function<void(Graphics&, Pictures&, Font&)>;

// One more than the largest possible channel difference, so a limit of this value can never fail.
constexpr int kUnchecked = 256;

// Largest channel differences allowed: at the same pixel; between a pixel and its best
// match within one pixel; the same inside the shape (away from its outline), for
// renderers that filter (SDL's software renderer samples the nearest texel, and a little
// off). Every case's shape must also lie within one pixel of the software one.
struct PathsCase
{
    const char* name;
    Scene draw;
    int same;
    int near;
    int inner;
    // Marks a case whose inner limit holds only on a renderer that filters; on SDL's software
    // renderer that limit is skipped.
    bool filtered = false;
};

TexturedVertex Corner(float x, float y, float u, float v)
{
    return TexturedVertex{x, y, u, v, 0};
}

// The position in the table decides the cell: entry 4, "stretched", lands in column 0 of row 1, at
// (0, 40). A scene must leave the top left pixel of its cell alone, since that pixel is taken as
// the background colour, and should keep off the outermost ring, which the neighbourhood checks do
// not visit.
const PathsCase kPathsCases[] = {
    {"opaque", [](Graphics& g, Pictures& p, Font&) { g.DrawImageAt(p.opaque.get(), 4, 5); }, 8,
     kUnchecked, kUnchecked},
    {"alpha", [](Graphics& g, Pictures& p, Font&) { g.DrawImageAt(p.alpha.get(), 3, 4); }, 4,
     kUnchecked, kUnchecked},
    {"additive",
     [](Graphics& g, Pictures& p, Font&)
     {
         g.SetBlendMode(BlendMode::Additive);
         g.DrawImageAt(p.glow.get(), 5, 3);
     },
     4, kUnchecked, kUnchecked},
    {"tinted",
     [](Graphics& g, Pictures& p, Font&)
     {
         g.SetTintImages(true);
         g.SetDrawColor(Color(255, 160, 60, 200));
         g.DrawImageAt(p.alpha.get(), 4, 4);
     },
     4, kUnchecked, kUnchecked},
    {"stretched",
     [](Graphics& g, Pictures& p, Font&) { g.DrawImageScaled(p.opaque.get(), 2, 3, 36, 30); },
     kUnchecked, kUnchecked, 32, true},
    {"rotated",
     [](Graphics& g, Pictures& p, Font&) { g.DrawImageRotated(p.opaque.get(), 8, 8, 0.3); },
     kUnchecked, kUnchecked, 16, true},
    {"mirrored",
     [](Graphics& g, Pictures& p, Font&)
     { g.DrawImageMirrored(p.alpha.get(), 6, 5, Rect(0, 0, 24, 24)); },
     4, kUnchecked, kUnchecked},
    {"triangles",
     [](Graphics& g, Pictures& p, Font&)
     {
         // The texture corners go with the vertices in order, so the triangle shows the half of
         // the picture around its top left corner.
         const TexturedVertex triangle[3] = {Corner(4, 4, 0, 0), Corner(34, 6, 1, 0),
                                             Corner(8, 34, 0, 1)};
         g.DrawTexturedTriangles(p.opaque.get(), triangle, 1);
     },
     kUnchecked, kUnchecked, 8},
    {"lines",
     [](Graphics& g, Pictures&, Font&)
     {
         // One level, one upright and one slanted line. The two paths may choose different pixels
         // along a slope, so only the best match within one pixel is limited.
         g.SetDrawColor(Color(255, 255, 0));
         g.DrawLineSegment(3, 4, 30, 4);
         g.DrawLineSegment(5, 8, 5, 33);
         g.DrawLineSegment(8, 10, 34, 30);
     },
     kUnchecked, 2, kUnchecked},
    {"fills",
     [](Graphics& g, Pictures&, Font&)
     {
         // The half-transparent rectangle overlaps the opaque one, and the additive one overlaps
         // the half-transparent one, so blending is tested over drawn pixels as well as over the
         // background.
         g.SetDrawColor(Color(0, 200, 255));
         g.FillRectangle(3, 3, 20, 14);
         g.SetDrawColor(Color(255, 0, 0, 128));
         g.FillRectangle(12, 10, 22, 24);
         g.SetBlendMode(BlendMode::Additive);
         g.SetDrawColor(Color(0, 128, 0, 255));
         g.FillRectangle(6, 20, 10, 10);
     },
     4, kUnchecked, kUnchecked},
    {"text",
     [](Graphics& g, Pictures&, Font& font)
     {
         g.SetTextFont(&font);
         g.SetDrawColor(Color(255, 255, 255));
         g.DrawText(L"Ab3", 3, 25);
     },
     4, kUnchecked, kUnchecked},
};

void DrawScene(DisplayTestHost& host, Font& font)
{
    // The pictures are made anew for each host, from the same pixels, so that both paths start
    // from equal images.
    Pictures p;
    p.opaque = host.MakeImage(24, 24, Pattern(24, 24, false));
    p.alpha = host.MakeImage(24, 24, Pattern(24, 24, true));
    p.glow = host.MakeImage(24, 24, Pattern(24, 24, true));
    Graphics screen(host.display.ScreenImage());
    screen.SetDrawColor(Color(60, 60, 90));
    screen.FillRectangle(0, 0, kWidth, kHeight);
    for (size_t i = 0; i < std::size(kPathsCases); ++i)
    {
        // A fresh copy for each case keeps its blend mode, tint, colour and font from reaching the
        // next one. The cell is moved into place first because the clip is given in the cell's own
        // coordinates.
        Graphics cell(screen);
        cell.TranslateBy(int(i % kColumns) * kCell, int(i / kColumns) * kCell);
        cell.NarrowClip(0, 0, kCell, kCell);
        kPathsCases[i].draw(cell, p, font);
    }
}

uint32_t At(const std::vector<uint32_t>& frame, int x, int y)
{
    return frame[size_t(y * kWidth + x)];
}

// Alpha is left out. The result is the largest of the three differences, not their sum: 0x102030
// against 0x152038 gives 8.
int ChannelDifference(uint32_t a, uint32_t b)
{
    int most = 0;
    for (const int shift : {16, 8, 0})
        most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

// Over the cell, the largest difference of a pixel of a from the best match within one
// pixel in b; with inside, only where a's 3 x 3 neighbourhood shows no background (the
// software blitters leave out a shape's outermost pixels, the device draws them).
int NearDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int x0, int y0,
                   bool inside)
{
    // The corner of the cell in a serves as the background for both frames and is compared
    // exactly.
    const uint32_t background = At(a, x0, y0);
    int worst = 0;
    // Starting one pixel in, at 1 to 38 of the 40, keeps each 3 x 3 neighbourhood inside the cell,
    // so a neighbouring case is never looked at.
    for (int y = y0 + 1; y < y0 + kCell - 1; ++y)
        for (int x = x0 + 1; x < x0 + kCell - 1; ++x)
        {
            int best = 255;
            bool edge = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                {
                    best = std::min(best, ChannelDifference(At(a, x, y), At(b, x + dx, y + dy)));
                    // Background in either frame marks the pixel as edge, so a shape that is one
                    // pixel smaller in b does not count against the inner limit.
                    edge = edge || At(a, x + dx, y + dy) == background ||
                           At(b, x + dx, y + dy) == background;
                }
            // The best match is taken for each pixel and the worst of those for the cell. A
            // picture moved by one pixel thus scores near 0 here, though its difference at the
            // same pixel may be large.
            if (!(inside && edge))
                worst = std::max(worst, best);
        }
    return worst;
}

// Whether every pixel that a shows drawn has a drawn pixel within one pixel in b.
bool ShapeWithinAPixel(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int x0,
                       int y0)
{
    const uint32_t background = At(a, x0, y0);
    for (int y = y0 + 1; y < y0 + kCell - 1; ++y)
        for (int x = x0 + 1; x < x0 + kCell - 1; ++x)
        {
            // A background pixel of a needs no partner and counts as found at once. A shape that
            // is drawn only in b therefore goes unnoticed, and the caller has to ask in both
            // directions.
            bool found = At(a, x, y) == background;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = At(b, x + dx, y + dy) != background;
            if (!found)
                return false;
        }
    return true;
}

// The same scene drawn in software and through the 3-D device (SDL's software renderer)
// puts the same pixels in the same places: blits, fills and text within a few levels of
// rounding; filtered or rasterised shapes within one pixel of where software draws them.
TEST(BothPaths, SameSceneSamePixels)
{
    Window3D window(kWidth, kHeight);
    // Without a video driver there is no device to compare with, so the test is skipped and does
    // not fail.
    if (!window.Ready())
        GTEST_SKIP() << "no video driver";
    SysFont font("DejaVu Sans", 10);
    InitRasterizerTable();

    DisplayTestHost software;
    software.options.width = kWidth;
    software.options.height = kHeight;
    ASSERT_EQ(software.display.StartDisplay(1, true), DisplayInitResult::Ok);
    DrawScene(software, font);
    // The software frame is copied out before the device path starts, in the same row order that
    // At uses.
    std::vector<uint32_t> drawn(size_t(kWidth * kHeight));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            drawn[size_t(y * kWidth + x)] = software.display.drawSurface->PixelAt(x, y);

    DisplayTestHost accelerated(&window.device);
    // Taking over the options gives both displays the same size, which the shared cell arithmetic
    // needs.
    accelerated.options = software.options;
    accelerated.display.is3D = true;
    // The accelerated host is current while its display starts and draws, and is withdrawn
    // afterwards because it is a local object.
    ImageHost::SetCurrent(&accelerated);
    ASSERT_EQ(accelerated.display.StartDisplay(window.window, true), DisplayInitResult::Ok);
    // SDL's software renderer takes the nearest texel, so the inner limits of filtered cases do
    // not apply to it.
    const bool filtering = window.device.Info().name != "software";
    DrawScene(accelerated, font);
    // The scene is ended before the pixels are read back, so that the frame is complete.
    accelerated.display.d3d->EndScene();
    ImageHost::SetCurrent(nullptr);
    EXPECT_EQ(D3DInterface::lastError, "");
    Platform::PixelReadBack frame;
    ASSERT_EQ(window.device.ReadPixels(0, 0, kWidth, kHeight, frame), Platform::Device3DResult::Ok);
    std::vector<uint32_t> shown(size_t(kWidth * kHeight));
    // The read-back must hold four bytes a pixel with no gaps between rows: 160 * 120 * 4 = 76800
    // bytes.
    std::memcpy(shown.data(), frame.bytes.data(), shown.size() * 4);

    if (const char* dump = std::getenv("VORN_DUMP_BOTH_PATHS"))
    {
        FILE* f = std::fopen(dump, "wb");
        // A binary PPM with the software frame above the device frame, hence the doubled height.
        // Alpha is dropped, as the format has only three channels.
        std::fprintf(f, "P6 %d %d 255\n", kWidth, kHeight * 2);
        for (const auto* picture : {&drawn, &shown})
            for (const uint32_t p : *picture)
            {
                const unsigned char rgb[3] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
                std::fwrite(rgb, 1, 3, f);
            }
        std::fclose(f);
    }
    for (size_t i = 0; i < std::size(kPathsCases); ++i)
    {
        const int x0 = int(i % kColumns) * kCell;
        const int y0 = int(i / kColumns) * kCell;
        int same = 0;
        // Unlike the neighbourhood checks, this one covers the whole cell with its outer ring.
        for (int y = y0; y < y0 + kCell; ++y)
            for (int x = x0; x < x0 + kCell; ++x)
                same = std::max(same, ChannelDifference(At(drawn, x, y), At(shown, x, y)));
        // Each search runs both ways, because a pixel that is wrong in one frame may still be a
        // good partner for its neighbours in the other.
        const int near = std::max(NearDifference(drawn, shown, x0, y0, false),
                                  NearDifference(shown, drawn, x0, y0, false));
        const int inner = std::max(NearDifference(drawn, shown, x0, y0, true),
                                   NearDifference(shown, drawn, x0, y0, true));
        SCOPED_TRACE(kPathsCases[i].name);
        EXPECT_LE(same, kPathsCases[i].same);
        EXPECT_LE(near, kPathsCases[i].near);
        if (filtering || !kPathsCases[i].filtered)
        {
            EXPECT_LE(inner, kPathsCases[i].inner);
        }
        // The outline is checked for every case, even one whose colour limits are all switched
        // off: the first call finds parts missing on the device, the second parts it drew in
        // excess.
        EXPECT_TRUE(ShapeWithinAPixel(drawn, shown, x0, y0));
        EXPECT_TRUE(ShapeWithinAPixel(shown, drawn, x0, y0));
    }
}

} // namespace
} // namespace Vorn
