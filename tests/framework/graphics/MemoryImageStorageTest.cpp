/*
 * Checks how a MemoryImage stores its pixels and keeps the data worked out from them in step:
 * alpha flags, run tables, display form and palette form. The tests typically set up pixels,
 * change or convert them, then ask for the derived data and compare it with values worked out by
 * hand. Many look at the arrays themselves, since a form that was dropped or not yet built shows
 * as a null pointer. FakeHost plays the application where registration, texture dropping or
 * discarding pixels depends on it.
 */
#include "framework/graphics/AdoptPicture.h"
#include "framework/graphics/ImageHost.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/NativeDisplay.h"
#include "framework/resources/Image.h"
#include "tests/framework/graphics/TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <set>
#include <vector>

namespace Vorn
{
namespace
{

// An application stand-in with a 32-bit or 16-bit display.
class FakeHost : public ImageHost
{
public:
    // Images between RegisterImage and UnregisterImage. The set does not own them, and an image
    // must be destroyed before its host.
    std::set<MemoryImage*> live;
    bool accelerated = false;
    NativeDisplay display;
    std::vector<MemoryImage*> dropped;

    FakeHost() { display.SetMasks(32, 0xFF0000, 0xFF00, 0xFF); }
    void RegisterImage(MemoryImage* image) override { live.insert(image); }
    void UnregisterImage(MemoryImage* image) override { live.erase(image); }
    bool Is3DAccelerated() override { return accelerated; }
    void DropImageTextures(MemoryImage* image) override { dropped.push_back(image); }
    const NativeDisplay* GetDisplay() override { return &display; }
    bool CopyTexturesToImage(MemoryImage*) override { return false; }
};

// Copies the entries out of a raw run table, so that EXPECT_EQ compares values and not addresses.
// The table must not be null and must hold at least count bytes.
std::vector<uint8_t> Runs(const uint8_t* table, size_t count)
{
    return std::vector<uint8_t>(table, table + count);
}

TEST(MemoryImageStorage, AlphaFlagsFollowThePixels)
{
    struct Case
    {
        std::vector<uint32_t> pixels;
        bool transparency;
        bool alpha;
    };
    // Alpha 0 sets transparency, alpha 1 to 254 sets alpha, and 255 sets neither. The last row has
    // 0x01 and 0xFE, both ends of the partial range, next to a clear pixel.
    const Case cases[] = {
        {{0x00000000, 0xFF000000}, true, false},
        {{0x80FFFFFF}, false, true},
        {{0xFF123456, 0xFFFFFFFF}, false, false},
        {{0x00FFFFFF, 0x01000000, 0xFE000000}, true, true},
    };
    for (const Case& c : cases)
    {
        auto image = MakeImage(int(c.pixels.size()), 1, c.pixels);
        EXPECT_EQ(image->hasTransparency, c.transparency);
        EXPECT_EQ(image->hasAlpha, c.alpha);
        EXPECT_FALSE(image->pixelsChanged);
    }
}

TEST(MemoryImageStorage, ForcedFlagsSurviveChanges)
{
    // A scan of alpha 0x00 and 0x80 would set both flags, so false in both shows that the forced
    // values win over recomputing.
    auto image = MakeImage(2, 1, {0x00000000, 0x80000000});
    image->ForceAlphaFlags(false, false);
    image->MarkPixelsChanged();
    image->RecomputeAlphaFlags();
    EXPECT_FALSE(image->hasTransparency);
    EXPECT_FALSE(image->hasAlpha);
}

TEST(MemoryImageStorage, EmptyImageFlags)
{
    auto argb = MakeImage(0, 0, {});
    EXPECT_FALSE(argb->hasTransparency);
    EXPECT_FALSE(argb->hasAlpha);

    // Never given a size or pixels: recomputing answers transparent here, whereas the 0 x 0 image
    // above answers false.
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
    // Allocate sets the size but leaves the pixel array unmade until ArgbPixels asks for it.
    EXPECT_EQ(image.bits, nullptr);
    const uint32_t* pixels = image.ArgbPixels();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(pixels[i], 0u);
    // The 12 pixels fill indices 0 to 11 and the guard word follows, so the array is one element
    // longer than the image.
    EXPECT_EQ(pixels[12], MemoryImage::kGuardWord);
}

TEST(MemoryImageStorage, ReplacePixelsWithOwnBitsChangesNothing)
{
    auto image = MakeImage(2, 1, {1, 2});
    const int32_t count = image->changeCount;
    // Leaves pixelsChanged set and the count one higher, so further work done by ReplacePixels on
    // its own array would show in either value.
    image->MarkPixelsChanged();
    image->ReplacePixels(image->bits.get(), 2, 1, true);
    EXPECT_EQ(image->changeCount, count + 1);
    EXPECT_TRUE(image->pixelsChanged);
}

// A decoded picture's pixels become the image's own: no copy, the guard word after them, the
// alpha flags of its pixels, and a palette picture turned back into plain pixels.
TEST(MemoryImageStorage, AdoptsADecodedPicture)
{
    auto picture = ImageLib::Image::Create(3, 1);
    ASSERT_NE(picture, nullptr);
    // Kept in a local because GetBits returns null once the picture has given up its array.
    uint32_t* decoded = picture->GetBits();
    decoded[0] = 0xFF102030;
    decoded[1] = 0x80FF0000;
    decoded[2] = 0x00000000;
    auto image = MakeImage(1, 1, {1});
    // Starts in palette form, so that the null colorTable and colorIndices below are the work of
    // the adoption.
    ASSERT_TRUE(image->ConvertToPalette());
    const int32_t count = image->changeCount;
    AdoptPicture(*image, *picture, true);
    EXPECT_EQ(picture->GetBits(), nullptr);
    EXPECT_EQ(image->bits.get(), decoded);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(decoded) % 64, 0u);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 1);
    EXPECT_EQ(image->bits[3], MemoryImage::kGuardWord);
    EXPECT_EQ(image->colorTable, nullptr);
    EXPECT_EQ(image->colorIndices, nullptr);
    EXPECT_TRUE(image->hasTransparency);
    EXPECT_TRUE(image->hasAlpha);
    EXPECT_EQ(image->changeCount, count + 1);
    EXPECT_EQ(PixelsOf(*image), (std::vector<uint32_t>{0xFF102030, 0x80FF0000, 0}));
}

TEST(MemoryImageStorage, AlphaRunTables)
{
    struct Case
    {
        int w;
        int h;
        std::vector<uint32_t> pixels;
        std::vector<uint8_t> runs;
    };
    // Each entry counts the pixels from its own position to the end of a run of one kind: clear,
    // opaque or partial. In the second row 0x80, 0x81, 0x80 form one partial run, 3, 2, 1,
    // although the alphas differ. A run stops at the end of its row, so the 1 x 5 image gives only
    // ones.
    const Case cases[] = {
        {1, 5, std::vector<uint32_t>(5, 0x80000000), {1, 1, 1, 1, 1}},
        {6, 1, {0, 0, 0xFF000000, 0x80000000, 0x81000000, 0x80000000}, {2, 1, 1, 3, 2, 1}},
        {3, 2, {0, 0, 0, 0xFF000000, 0, 0}, {3, 2, 1, 1, 2, 1}},
    };
    for (const Case& c : cases)
    {
        auto image = MakeImage(c.w, c.h, c.pixels);
        EXPECT_EQ(Runs(image->AlphaRunTable(), c.pixels.size()), c.runs);
    }

    auto wide = MakeFilled(300, 1, 0xFF123456);
    // Entries are single bytes, so longer runs are capped at 255. Pixel i has 300 - i pixels left:
    // 0 to 45 give 46 capped entries, and 254 down to 1 fill the rest.
    std::vector<uint8_t> expected(46, 255);
    for (int v = 254; v >= 1; --v)
        expected.push_back(uint8_t(v));
    EXPECT_EQ(Runs(wide->AlphaRunTable(), 300), expected);
}

TEST(MemoryImageStorage, RunTablesFollowChanges)
{
    auto image = MakeImage(3, 1, {0xFF000000, 0xFF000000, 0xFFFF0000});
    NativeDisplay display;
    display.SetMasks(32, 0xFF0000, 0xFF00, 0xFF);
    EXPECT_EQ(Runs(image->AdditiveRunTable(display), 3), (std::vector<uint8_t>{2, 1, 1}));
    EXPECT_EQ(Runs(image->AlphaRunTable(), 3), (std::vector<uint8_t>{3, 2, 1}));

    image->bits[1] = 0x00FFFFFF; // transparent white counts as black
    // The write to bits goes past the image, so this call is what drops both tables; without it
    // they would still describe the old pixels.
    image->MarkPixelsChanged();
    EXPECT_EQ(image->alphaRuns, nullptr);
    EXPECT_EQ(image->additiveRuns, nullptr);
    EXPECT_EQ(Runs(image->AdditiveRunTable(display), 3), (std::vector<uint8_t>{2, 1, 1}));
    EXPECT_EQ(Runs(image->AlphaRunTable(), 3), (std::vector<uint8_t>{1, 1, 1}));
    EXPECT_TRUE(image->hasTransparency);
}

TEST(MemoryImageStorage, DisplayFormatIsPremultiplied)
{
    auto image = MakeImage(2, 1, {0x80FF0000, 0xFF00FF00});
    NativeDisplay rgb565;
    rgb565.SetMasks(16, 0xF800, 0x07E0, 0x001F);
    EXPECT_EQ(rgb565.redShift, 11);
    EXPECT_EQ(rgb565.greenBits, 6);
    const uint32_t* pixels = image->DisplayFormatPixels(rgb565);
    // Red is 0xFF x (0x80 + 1) >> 8 = 0x80, cut to five bits as 0x10 and shifted by 11 to 0x8000.
    // The alpha stays in the top byte, above the 16-bit colour.
    EXPECT_EQ(pixels[0], 0x80008000u);
    EXPECT_EQ(pixels[1], 0xFF0007E0u);
}

TEST(MemoryImageStorage, DisplayFormatOfEveryLayoutPremultipliesEachChannel)
{
    std::vector<uint32_t> argb;
    for (uint32_t alpha : {0u, 1u, 127u, 128u, 254u, 255u})
        for (uint32_t rgb : {0x000000u, 0xFFFFFFu, 0x123456u, 0xFEDCBAu, 0x80FF01u})
            argb.push_back(alpha << 24 | rgb);
    const struct
    {
        int32_t bitCount;
        uint32_t red, green, blue;
    } layouts[] = {
        {32, 0xFF0000, 0xFF00, 0xFF},
        {16, 0xF800, 0x07E0, 0x001F},
        {16, 0x7C00, 0x03E0, 0x001F},
        {32, 0xFF, 0xFF00, 0xFF0000}, // the last: any other
    };
    // Works out one channel without the image: scale by alpha + 1 over 256, drop the low bits that
    // do not fit, shift into place. Value 0xFF, alpha 127 and mask 0x7C00 give 255 x 128 >> 8 =
    // 127, then 127 >> 3 = 15, then 15 << 10 = 0x3C00. The mask must be one unbroken run of at
    // most eight bits.
    const auto field = [](uint32_t value, uint32_t alpha, uint32_t mask)
    {
        const int shift = std::countr_zero(mask);
        const int bits = std::popcount(mask);
        return (((value * (alpha + 1)) >> 8) >> (8 - bits)) << shift;
    };
    for (const auto& layout : layouts)
    {
        NativeDisplay display;
        display.SetMasks(layout.bitCount, layout.red, layout.green, layout.blue);
        // A new image for each layout, so no display form carries over from the one before.
        auto image = MakeImage(int(argb.size()), 1, argb);
        const uint32_t* pixels = image->DisplayFormatPixels(display);
        for (size_t i = 0; i < argb.size(); ++i)
        {
            const uint32_t p = argb[i];
            const uint32_t a = p >> 24;
            const uint32_t expected = a << 24 | field((p >> 16) & 0xFF, a, layout.red) |
                                      field((p >> 8) & 0xFF, a, layout.green) |
                                      field(p & 0xFF, a, layout.blue);
            EXPECT_EQ(pixels[i], expected) << std::hex << layout.red << " " << p;
        }
    }
}

TEST(MemoryImageStorage, PaletteForm)
{
    std::vector<uint32_t> colors(256);
    for (uint32_t i = 0; i < 256; ++i)
        colors[i] = 0xFF000000 | (i * 0x010101);
    std::vector<uint32_t> pixels = colors;
    // Grey level i now sits at index 255 - i. Level 7 is first met at 248, which is the slot the
    // repeated last pixel must get.
    std::reverse(pixels.begin(), pixels.end());
    pixels.push_back(colors[7]);
    auto image = MakeImage(257, 1, pixels);
    ASSERT_TRUE(image->ConvertToPalette());
    EXPECT_TRUE(image->wantPalette);
    EXPECT_EQ(image->bits, nullptr);
    EXPECT_EQ(image->colorTable[0], pixels[0]);
    EXPECT_EQ(image->colorIndices[0], 0);
    EXPECT_EQ(image->colorIndices[256], 248);
    // Reading the pixels as ARGB turns the image back and drops the table, so the checks on the
    // palette arrays have to come first.
    EXPECT_EQ(PixelsOf(*image), pixels);
    EXPECT_EQ(image->colorTable, nullptr);

    // This makes 257 different colours, one too many, and a failed conversion must leave the ARGB
    // pixels in place.
    pixels.push_back(0x12345678);
    auto tooMany = MakeImage(258, 1, pixels);
    EXPECT_FALSE(tooMany->ConvertToPalette());
    EXPECT_FALSE(tooMany->wantPalette);
    EXPECT_NE(tooMany->bits, nullptr);
    EXPECT_EQ(tooMany->colorTable, nullptr);
}

TEST(MemoryImageStorage, PaletteFlagsCoverUnusedSlots)
{
    // Two colours take two slots; whatever the unused ones hold must not turn a flag on.
    auto image = MakeImage(2, 1, {0xFF000000, 0xFFFFFFFF});
    ASSERT_TRUE(image->ConvertToPalette());
    image->MarkPixelsChanged();
    image->RecomputeAlphaFlags();
    EXPECT_FALSE(image->hasTransparency);
    EXPECT_FALSE(image->hasAlpha);
    EXPECT_EQ(Runs(image->AlphaRunTable(), 2), (std::vector<uint8_t>{2, 1}));
}

TEST(MemoryImageStorage, RegistersWithItsHost)
{
    FakeHost host;
    // The default constructor takes the current host, so it is set just for the construction.
    // Clearing it afterwards shows that the image keeps its own pointer, and leaves no global
    // pointer to this local host.
    ImageHost::SetCurrent(&host);
    auto image = std::make_unique<MemoryImage>();
    ImageHost::SetCurrent(nullptr);
    EXPECT_EQ(image->app, &host);
    EXPECT_EQ(host.live.count(image.get()), 1u);
    image->FreeAllCaches();
    EXPECT_EQ(host.dropped, std::vector<MemoryImage*>{image.get()});
    // The destructor unregisters the image, so the host must still be alive here.
    image.reset();
    EXPECT_TRUE(host.live.empty());
}

TEST(MemoryImageStorage, DiscardKeepsTheDisplayForm)
{
    FakeHost host;
    MemoryImage image(&host);
    const uint32_t pixels[] = {0x80FF0000, 0xFF102030};
    image.ReplacePixels(pixels, 2, 1, true);
    // Without 3D the pixels move into the form of the host's display and bits is freed. Red
    // becomes 0xFF x 0x81 >> 8 = 0x80 there and comes back as 0xFE.
    image.DiscardPixels();
    EXPECT_TRUE(image.discardPixels);
    EXPECT_EQ(image.bits, nullptr);
    ASSERT_NE(image.displayPixels, nullptr);
    EXPECT_EQ(image.displayPixels[0], 0x80800000u);
    // Back to ARGB through the display form: premultiplication costs precision.
    EXPECT_EQ(PixelsOf(image), (std::vector<uint32_t>{0x80FE0000, 0xFF102030}));
    EXPECT_NE(image.displayPixels, nullptr);
}

TEST(MemoryImageStorage, DiscardWith3DNeedsATexture)
{
    FakeHost host;
    host.accelerated = true;
    MemoryImage image(&host);
    const uint32_t pixels[] = {0xFF000000};
    image.ReplacePixels(pixels, 1, 1, true);
    // The host reports 3D but the image has no texture. Freeing bits would lose the only copy, so
    // they stay and no display form is built.
    image.DiscardPixels();
    EXPECT_NE(image.bits, nullptr);
    EXPECT_EQ(image.displayPixels, nullptr);
}

TEST(MemoryImageStorage, CachesFreedAndKept)
{
    NativeDisplay display;
    display.SetMasks(32, 0xFF0000, 0xFF00, 0xFF);
    auto image = MakeImage(2, 1, {0xFF000000, 0x80FFFFFF});
    image->DisplayFormatPixels(display);
    image->AlphaRunTable();
    image->AdditiveRunTable(display);
    // Frees the two forms that were built for a display and spares the alpha runs, which need only
    // the pixels. FreeSoftwareCaches takes those as well.
    image->FreeDerivedData();
    EXPECT_EQ(image->displayPixels, nullptr);
    EXPECT_EQ(image->additiveRuns, nullptr);
    EXPECT_NE(image->alphaRuns, nullptr);
    image->FreeSoftwareCaches();
    EXPECT_EQ(image->alphaRuns, nullptr);
    EXPECT_NE(image->bits, nullptr);
}

TEST(MemoryImageStorage, CopyHasItsOwnArrays)
{
    auto image = MakeImage(2, 2, {1, 0xFF000002, 0x80000003, 4});
    image->SetCellLayout(2, 1);
    image->filePath = "images/a.png";
    image->drawnAsSource = true;
    // Built before copying: the test reads copy.alphaRuns directly, so the table must have been
    // copied, not made on demand.
    image->AlphaRunTable();
    MemoryImage copy(*image);
    EXPECT_NE(copy.bits.get(), image->bits.get());
    EXPECT_EQ(PixelsOf(copy), PixelsOf(*image));
    EXPECT_EQ(copy.bits[4], MemoryImage::kGuardWord);
    EXPECT_EQ(Runs(copy.alphaRuns.get(), 4), Runs(image->alphaRuns.get(), 4));
    // The cell layout goes with the copy; the path and the mark for being drawn from stay with the
    // original.
    EXPECT_EQ(copy.cellsAcross, 2);
    EXPECT_TRUE(copy.filePath.empty());
    EXPECT_FALSE(copy.drawnAsSource);

    ASSERT_TRUE(image->ConvertToPalette());
    // A palette image is copied as a palette, without bits, and reads back the same as the copy
    // taken from the ARGB form.
    MemoryImage paletteCopy(*image);
    EXPECT_EQ(paletteCopy.bits, nullptr);
    EXPECT_EQ(PixelsOf(paletteCopy), PixelsOf(copy));
}

TEST(MemoryImageStorage, ClearPixels)
{
    auto image = MakeImage(2, 1, {0xFFFFFFFF, 0x12345678});
    const int32_t before = image->changeCount;
    image->ClearPixels();
    EXPECT_EQ(PixelsOf(*image), (std::vector<uint32_t>{0, 0}));
    EXPECT_EQ(image->changeCount, before + 1);
}

} // namespace
} // namespace Vorn
