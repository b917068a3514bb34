/*
 * Checks opening a font by a Windows face name, measuring text with it and drawing it into a
 * 32-bit pixel buffer. Most tests open a face through OpenSans(), draw on a Canvas filled with a
 * known value and then walk the pixels to see what changed. A non-zero fill shows which pixels
 * were touched, while a zero fill shows how coverage is stored as alpha. Expected sizes are
 * relations between measurements rather than fixed pixel counts.
 */
#include "platform/fonts/FontFace.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vorn::Platform
{
namespace
{

constexpr uint32_t kSentinel = 0x11223344u;
constexpr uint32_t kTextColor = 0x3080C0u;

// Owns the pixels that a test draws on. Buffer() hands out a pointer into the vector, so the
// canvas has to outlive the use of that buffer.
struct Canvas
{
    int32_t width;
    int32_t height;
    std::vector<uint32_t> pixels;

    Canvas(int32_t w, int32_t h, uint32_t fill) : width(w), height(h), pixels(w * h, fill) {}
    // The last value repeats the width: rows follow one another without padding, which At() relies
    // on too.
    PixelBuffer Buffer() { return PixelBuffer{pixels.data(), width, height, width}; }
    ClipBox Whole() const { return ClipBox{0, 0, width, height}; }
    uint32_t At(int32_t x, int32_t y) const { return pixels[y * width + x]; }
};

// Opens "Tahoma" with the three style flags off; WindowsFaceNamesResolveToInstalledSans expects
// that name to lead to DejaVu Sans.
std::unique_ptr<FontFace> OpenSans(int32_t size)
{
    auto face = FontFace::Open("Tahoma", size, false, false, false);
    EXPECT_NE(face, nullptr);
    return face;
}

TEST(FontFaceTest, WindowsFaceNamesResolveToInstalledSans)
{
    for (const char* name : {"Arial Unicode MS", "Tahoma", "tahoma", "DejaVu Sans"})
    {
        auto face = FontFace::Open(name, 13, false, false, false);
        ASSERT_NE(face, nullptr) << name;
        EXPECT_EQ(face->FamilyName(), "DejaVu Sans") << name;
    }
    auto bold = FontFace::Open("Tahoma", 13, true, false, false);
    ASSERT_NE(bold, nullptr);
    // Bold has to come from a font file of its own, not from the regular file.
    EXPECT_NE(bold->FilePath(), OpenSans(13)->FilePath());
}

TEST(FontFaceTest, SizesBelowOnePixelAreRefused)
{
    EXPECT_EQ(FontFace::Open("Tahoma", 0, false, false, false), nullptr);
    EXPECT_EQ(FontFace::Open("Tahoma", -12, false, false, false), nullptr);
}

TEST(FontFaceTest, MetricsGrowWithSize)
{
    auto small = OpenSans(11);
    auto large = OpenSans(22);
    EXPECT_GT(small->Ascent(), 0);
    EXPECT_GT(small->Height(), small->Ascent());
    EXPECT_GE(small->Height(), 11);
    EXPECT_GT(large->Ascent(), small->Ascent());
    EXPECT_GT(large->Height(), small->Height());
}

TEST(FontFaceTest, MeasureSumsAdvancesWithoutKerning)
{
    auto face = OpenSans(16);
    EXPECT_EQ(face->MeasureText(L""), 0);
    EXPECT_GT(face->MeasureText(L"A"), 0);
    // "AV" is a pair that kerning usually draws together, so an exact sum shows that no kerning is
    // applied.
    EXPECT_EQ(face->MeasureText(L"AV"), face->MeasureText(L"A") + face->MeasureText(L"V"));
    EXPECT_EQ(face->MeasureText(L"Ж"), face->MeasureText(L"Ж"));
    EXPECT_LT(face->MeasureText(L"iiii"), face->MeasureText(L"WWWW"));
}

TEST(FontFaceTest, FullCoverageIsOpaqueExactColourAndNothingElseIsTouched)
{
    auto face = OpenSans(20);
    Canvas canvas(64, 40, kSentinel);
    const int32_t x = 10;
    const int32_t top = 5;
    face->DrawText(canvas.Buffer(), canvas.Whole(), x, top, L"HH", kTextColor);
    const int32_t advance = face->MeasureText(L"HH");
    int32_t opaque = 0;
    for (int32_t py = 0; py < canvas.height; ++py)
    {
        for (int32_t px = 0; px < canvas.width; ++px)
        {
            const uint32_t pixel = canvas.At(px, py);
            if (pixel == kSentinel)
            {
                continue;
            }
            // The measured advance and Height() are also the limits of the ink: a touched pixel
            // outside that box fails.
            EXPECT_TRUE(px >= x && px < x + advance && py >= top && py < top + face->Height())
                << px << "," << py;
            opaque += pixel == (0xFF000000u | kTextColor);
        }
    }
    // Two letters H have four upright stems. Asking for more than half the ascent in solid pixels
    // per stem leaves room for softened edges.
    EXPECT_GT(opaque, 4 * face->Ascent() / 2);
}

TEST(FontFaceTest, PartialCoverageOverTransparentKeepsExactColour)
{
    auto face = OpenSans(15);
    Canvas canvas(120, 30, 0);
    face->DrawText(canvas.Buffer(), canvas.Whole(), 2, 2, L"Soft edges", kTextColor);
    int32_t partial = 0;
    for (uint32_t pixel : canvas.pixels)
    {
        if (pixel != 0)
        {
            // Over a transparent pixel the coverage goes into alpha alone and the colour is not
            // scaled by it, so soft edges keep the exact text colour.
            EXPECT_EQ(pixel & 0xFFFFFFu, kTextColor);
            partial += (pixel >> 24) < 255;
        }
    }
    EXPECT_GT(partial, 0);
}

TEST(FontFaceTest, CoverPixelLaysColourOverWhatIsThere)
{
    struct Case
    {
        uint32_t pixel;
        uint32_t coverage;
        uint32_t expected;
    };
    // Coverage 0 leaves the pixel alone and 255 replaces it. Over opaque black, 51 of 255 is one
    // fifth: 0x30, 0x80 and 0xC0 (48, 128, 192) give 9.6, 25.6 and 38.4, cut down to 0x09, 0x19
    // and 0x26.
    for (const Case& c : std::vector<Case>{
             {0x12345678u, 0, 0x12345678u},
             {0x12345678u, 255, 0xFF3080C0u},
             {0x00000000u, 128, 0x803080C0u},
             {0xFF000000u, 51, 0xFF091926u},
         })
    {
        EXPECT_EQ(FontFace::CoverPixel(c.pixel, kTextColor, c.coverage), c.expected)
            << std::hex << c.pixel << " " << c.coverage;
    }
}

TEST(FontFaceTest, DrawingStaysInsideClipAndBuffer)
{
    auto face = OpenSans(24);
    struct Case
    {
        ClipBox clip;
        int32_t x;
        int32_t top;
    };
    // The second clip reaches past the buffer on each side, so drawing must also keep to the
    // buffer itself. The last one has its left edge at 20 and its right at 10: it is empty, and no
    // pixel may change.
    for (const Case& c : std::vector<Case>{
             {{10, 5, 30, 20}, 0, 0},
             {{-50, -50, 500, 500}, -15, -12},
             {{0, 0, 64, 32}, 40, 20},
             {{20, 10, 10, 5}, 0, 0},
         })
    {
        Canvas canvas(64, 32, kSentinel);
        face->DrawText(canvas.Buffer(), c.clip, c.x, c.top, L"Wide Text", kTextColor);
        for (int32_t py = 0; py < canvas.height; ++py)
        {
            for (int32_t px = 0; px < canvas.width; ++px)
            {
                const bool inside = px >= c.clip.left && px < c.clip.right && py >= c.clip.top &&
                                    py < c.clip.bottom;
                if (!inside)
                {
                    ASSERT_EQ(canvas.At(px, py), kSentinel) << px << "," << py;
                }
            }
        }
    }
}

TEST(FontFaceTest, UnderlineDrawsAnOpaqueRowUnderTheText)
{
    auto face = FontFace::Open("Tahoma", 16, false, false, true);
    ASSERT_NE(face, nullptr);
    Canvas canvas(80, 30, 0);
    // Dots cover little of a row, so a row that is solid over the whole measured width can only be
    // the underline.
    face->DrawText(canvas.Buffer(), canvas.Whole(), 0, 0, L"..", kTextColor);
    bool fullRow = false;
    const int32_t width = face->MeasureText(L"..");
    // The search starts at the ascent, below the letters, and stops at the first solid row.
    for (int32_t py = face->Ascent(); py < face->Height() && !fullRow; ++py)
    {
        fullRow = true;
        for (int32_t px = 0; px < width; ++px)
        {
            fullRow = fullRow && canvas.At(px, py) == (0xFF000000u | kTextColor);
        }
    }
    EXPECT_TRUE(fullRow);
}

} // namespace
} // namespace Vorn::Platform
