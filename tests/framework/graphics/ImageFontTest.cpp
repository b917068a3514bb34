/*
 * Loads a bitmap font through a descriptor written by the test and checks measuring, layer choice
 * and drawing. The glyph picture comes from a strip rendered on the spot, so expected widths and
 * ascents are taken from that strip and not fixed in the tests. Layers become active by point size
 * and tags, and changing either takes effect on the metrics when the font next measures or is
 * asked to refresh its layers. Drawing is checked in two ways: by the calls a recording image
 * receives, and by comparing pixels on a transparent canvas.
 */
#include "framework/graphics/ImageFont.h"

#include "RecordingImage.h"
#include "TestFontHost.h"
#include "framework/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Vorn
{
namespace
{

// Writes the byte order mark and then each character low byte first, so U+0416 becomes 16 04.
// Characters above U+FFFF would need a surrogate pair, which is not produced here, so descriptors
// must avoid them.
std::string Utf16Le(const std::wstring& text)
{
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : text)
    {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// Formats a descriptor list such as "(3 4 )"; the space before the closing bracket is harmless to
// the reader of the list.
std::wstring Numbers(const std::vector<int32_t>& values)
{
    std::wstring text = L"(";
    for (int32_t v : values)
    {
        text += std::to_wstring(v) + L" ";
    }
    return text + L")";
}

// A bitmap font whose glyph picture is rendered with FreeType by the test itself.
class ImageFontTest : public testing::Test
{
protected:
    std::filesystem::path previous;
    std::filesystem::path root;
    // The order of these characters fixes the index of each glyph in the strip's widths and
    // positions. It has to match the CHARS list in the descriptor and the indexes used below, such
    // as 3 for 'b'.
    GlyphStrip strip{L"AVab \u0416"};
    TestFontHost host;
    // Created in the set-up and not with the other members, because the descriptor file and the
    // host's picture must exist first.
    std::unique_ptr<ImageFont> font;
    int32_t wA = 0, wV = 0, wa = 0, wb = 0, wSpace = 0, wZhe = 0;

    void SetUp() override
    {
        previous = std::filesystem::current_path();
        root = std::filesystem::path(testing::TempDir()) / "image_font";
        std::filesystem::create_directories(root / "fonts");
        std::filesystem::current_path(root);
        auto picture = strip.Render(18);
        // The picture is held by the maker function through a shared pointer, so it lives as long
        // as that function does. Each request is answered with a copy, which the font may own and
        // change.
        std::shared_ptr<MemoryImage> shared(std::move(picture));
        host.pictures["fonts/glyphs.png"] = [shared]
        { return std::make_unique<MemoryImage>(*shared); };
        // Read after Render, which is the step that measures the glyphs.
        wA = strip.widths[0];
        wV = strip.widths[1];
        wa = strip.widths[2];
        wb = strip.widths[3];
        wSpace = strip.widths[4];
        wZhe = strip.widths[5];
        // Three layers are described. "main" is made for size 12, "shadow" is a black copy of it
        // that needs a tag and sits one pixel lower right, and "big" is meant for sizes from 20
        // and gives a width for 'a' alone. The copy must come after main's images, widths and
        // kerning, since it takes over what main has at that moment.
        const std::wstring descriptor =
            L"# test font\n"
            L"SetDefaultPointSize 12;\n"
            L"Define CHARS ('A' 'V' 'a' 'b' ' ' '\u0416');\n"
            L"CreateHorzSpanRectList RECTS (0 0 0 " +
            std::to_wstring(strip.height) + L") " + Numbers(strip.widths) +
            L";\n"
            L"CreateLayer main;\n"
            L"LayerSetImage main \"glyphs.png\";\n"
            L"LayerSetImageMap main CHARS RECTS;\n"
            L"LayerSetCharWidths main CHARS " +
            Numbers(strip.widths) + L";\nLayerSetAscent main " + std::to_wstring(strip.ascent) +
            L";\n"
            L"LayerSetPointSize main 12;\n"
            L"LayerSetKerningPairs main ('AV' 'V\u0416') (-3 200);\n"
            L"CreateLayerFrom shadow main;\n"
            L"LayerRequireTags shadow ('shadow');\n"
            L"LayerSetBaseOrder shadow -1;\n"
            L"LayerSetOffset shadow (1 1);\n"
            L"LayerSetColorMult shadow (0 0 0 1);\n"
            L"CreateLayer big;\n"
            L"LayerSetImage big 'glyphs.png';\n"
            L"LayerSetImageMap big CHARS RECTS;\n"
            L"LayerSetCharWidths big ('a') (40);\n"
            L"LayerPointRange big 20 30;\n";
        std::ofstream("fonts/test.txt", std::ios::binary) << Utf16Le(descriptor);
        font = std::make_unique<ImageFont>(&host, "fonts/test.txt");
    }

    void TearDown() override
    {
        font.reset();
        // The process leaves the scratch folder before the folder is removed.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(root);
    }

    std::unique_ptr<MemoryImage> Canvas(int32_t w, int32_t h)
    {
        auto canvas = std::make_unique<MemoryImage>(nullptr);
        canvas->Allocate(w, h);
        uint32_t* pixels = canvas->ArgbPixels();
        // Everything starts as transparent black, so a pixel that is not zero afterwards was drawn
        // by the font.
        std::fill(pixels, pixels + canvas->PixelCount(), 0u);
        canvas->MarkPixelsChanged();
        return canvas;
    }

    static uint32_t At(MemoryImage& image, int32_t x, int32_t y)
    {
        return image.ArgbPixels()[y * image.width + x];
    }

    // Coverage of pixel (i, j) inside the glyph with this index, taken from the strip itself and
    // not from the font under test. The strip is rendered on first use, at the same size as the
    // font's picture.
    uint32_t GlyphAlpha(int32_t index, int32_t i, int32_t j)
    {
        if (!glyphs)
        {
            glyphs = strip.Render(18);
        }
        return At(*glyphs, strip.x[index] + i, j) >> 24;
    }

    std::unique_ptr<MemoryImage> glyphs;
};

TEST_F(ImageFontTest, LoadsOnceAndMeasuresWithKerning)
{
    EXPECT_TRUE(host.errors.empty());
    // Several layers use the picture, yet the host is asked for it once, because the layers share
    // one loaded image.
    EXPECT_EQ(host.asked, (std::vector<std::string>{"fonts/glyphs.png"}));
    EXPECT_EQ(font->PointSize(), 12);
    // At size 12 without tags only "main" qualifies.
    EXPECT_EQ(font->ActiveLayers().size(), 1u);
    EXPECT_EQ(font->Ascent(), strip.ascent);
    EXPECT_EQ(font->Height(), strip.height);
    struct Case
    {
        std::wstring text;
        int32_t width;
    };
    // Kerning depends on the order of the pair, so "AV" loses 3 while "VA" does not change. The
    // 200 given for V and U+0416 is kept in eight signed bits and acts as -56. Characters without
    // a glyph, such as '?', add no width.
    for (const Case& c : std::vector<Case>{
             {L"", 0},
             {L"ab", wa + wb},
             {L"AV", wA + wV - 3},
             {L"VA", wV + wA},
             {L"V\u0416", wV + wZhe - 56},
             {L"a b", wa + wSpace + wb},
             {L"a?\U0001F600", wa},
         })
    {
        EXPECT_EQ(font->MeasureText(c.text), c.width) << testing::PrintToString(c.text);
    }
    // The second argument is the character that comes before, so this is the width of V after A,
    // kerning included.
    EXPECT_EQ(font->MeasureCharAfter(L'V', L'A'), wV - 3);
    EXPECT_EQ(font->MeasureChar(L'V'), wV);
    EXPECT_EQ(font->LookupDefine("nope"), L"");
    EXPECT_EQ(font->LookupDefine("rects").rfind(L"((0, 0, " + std::to_wstring(wA), 0), 0u);
}

TEST_F(ImageFontTest, LayerChoiceByPointSize)
{
    // The expected width is that of the widest active layer. "main" is scaled from 12, and "big"
    // has no point size of its own and keeps its 40 for 'a' at any size.
    struct Case
    {
        int32_t pointSize;
        size_t layers;
        int32_t widthOfA;
        int32_t widthOfB;
    };
    // Sizes 20 and 24 lie inside the range of "big", 19 and 31 just outside it. Scaled widths are
    // cut to whole pixels, so at 19 the width is wa * 19 / 12 in integer arithmetic. 'b' follows
    // "main" throughout, as "big" gives it no width.
    for (const Case& c : std::vector<Case>{
             {12, 1, wa, wb},
             {24, 2, std::max(2 * wa, 40), 2 * wb},
             {31, 1, wa * 31 / 12, wb * 31 / 12},
             {20, 2, std::max(wa * 20 / 12, 40), wb * 20 / 12},
             {19, 1, wa * 19 / 12, wb * 19 / 12},
         })
    {
        font->ChangePointSize(c.pointSize);
        // Measuring comes before the layer count is read, because a new size is not applied until
        // the font measures.
        EXPECT_EQ(font->MeasureChar(L'a'), c.widthOfA) << c.pointSize;
        EXPECT_EQ(font->MeasureChar(L'b'), c.widthOfB) << c.pointSize;
        EXPECT_EQ(font->ActiveLayers().size(), c.layers) << c.pointSize;
    }
}

TEST_F(ImageFontTest, LayerAtAnotherPointSizeDrawsScaledGlyphs)
{
    // Total coverage of the drawn glyph at the given size.
    const auto ink = [this](int32_t pointSize)
    {
        font->ChangePointSize(pointSize);
        auto canvas = Canvas(160, 100);
        Graphics g(canvas.get());
        g.SetTextFont(font.get());
        g.DrawText(L"b", 10, 80);
        double total = 0;
        for (int32_t y = 0; y < 100; ++y)
        {
            for (int32_t x = 0; x < 160; ++x)
            {
                total += At(*canvas, x, y) >> 24;
            }
        }
        return total;
    };
    const double ink12 = ink(12);
    ASSERT_GT(ink12, 0);
    // Three times the size in each direction: nine times the ink.
    EXPECT_NEAR(ink(36) / ink12, 9.0, 0.9);

    RecordingImage screen(400, 100);
    Graphics g(&screen);
    std::vector<Rect> rects;
    // The font is still at size 36 from the measurement above, which is why widths and ascent are
    // three times those of the strip.
    font->RenderText(g, 0, 60, L"bb", Color::White, g.clip, &rects, nullptr);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[1].x - rects[0].x, 3 * wb);
    EXPECT_EQ(rects[0].width, 3 * wb);
    // The given y is the baseline, so the top of a glyph lies one scaled ascent above it.
    EXPECT_EQ(rects[0].y, 60 - 3 * strip.ascent);
}

TEST_F(ImageFontTest, MetricsFollowTheSizeOnlyAfterTheNextMeasure)
{
    font->ChangePointSize(24);
    // Changing the size only notes the request; the old ascent is reported until something is
    // measured. Code that reads metrics straight after a change gets stale values.
    EXPECT_EQ(font->Ascent(), strip.ascent);
    font->MeasureText(L"a");
    EXPECT_EQ(font->Ascent(), 2 * strip.ascent);
    EXPECT_EQ(font->Height(), 2 * strip.height);
    font->ChangePointSize(12);
    // Scale is applied on top of the point size, so 12 at 0.5 halves the ascent, cut to a whole
    // number.
    font->ChangeScale(0.5);
    font->MeasureText(L"a");
    EXPECT_EQ(font->Ascent(), strip.ascent / 2);
}

TEST_F(ImageFontTest, LayerChoiceByTags)
{
    // Tags are compared without regard to case. Adding reports whether the tag was new and
    // removing whether it was present, so the repeated calls return false.
    EXPECT_TRUE(font->AddLayerTag("Shadow"));
    EXPECT_FALSE(font->AddLayerTag("SHADOW"));
    EXPECT_TRUE(font->HasLayerTag("shadow"));
    // Nothing is measured in this test, so the layer list has to be brought up to date explicitly
    // before it is counted.
    font->EnsureActiveLayers();
    EXPECT_EQ(font->ActiveLayers().size(), 2u);
    EXPECT_TRUE(font->RemoveLayerTag("sHaDoW"));
    EXPECT_FALSE(font->RemoveLayerTag("shadow"));
    font->EnsureActiveLayers();
    EXPECT_EQ(font->ActiveLayers().size(), 1u);
}

TEST_F(ImageFontTest, RenderedWidthEqualsMeasuredWidth)
{
    RecordingImage screen(400, 100);
    Graphics g(&screen);
    // Scales that are not whole numbers matter most here: measuring and drawing must round each
    // advance the same way, or text would drift from its measured box.
    for (double scale : {1.0, 1.5, 0.75})
    {
        font->ChangeScale(scale);
        for (const std::wstring text : {L"AVab", L"a b\u0416", L"b"})
        {
            // Starts at a value no text can have, so a width that was never written would be
            // noticed.
            int32_t width = -1;
            std::vector<Rect> rects;
            font->RenderText(g, 7, 50, text, Color::White, g.clip, &rects, &width);
            EXPECT_EQ(width, font->MeasureText(text)) << scale;
            // Each character yields one rectangle, spaces included, so the list can be indexed
            // like the text.
            ASSERT_EQ(rects.size(), text.size());
            EXPECT_EQ(rects[0].x, 7);
        }
    }
}

TEST_F(ImageFontTest, GlyphsDrawnByPixel)
{
    auto canvas = Canvas(120, 40);
    Graphics g(canvas.get());
    g.SetTextFont(font.get());
    g.SetDrawColor(Color(255, 0, 0));
    g.DrawText(L"A", 10, 30);
    // Text is drawn with tinting on, and the context must get back its own flag and colour
    // afterwards, or the next image drawn would be tinted by accident.
    EXPECT_FALSE(g.TintImages());
    EXPECT_EQ(g.DrawColor(), Color(255, 0, 0));

    // The same glyph blitted by hand, tinted with the text colour.
    auto expected = Canvas(120, 40);
    Graphics direct(expected.get());
    direct.SetDrawColor(Color(255, 0, 0));
    direct.SetTintImages(true);
    glyphs = strip.Render(18);
    // The baseline 30 becomes a top edge by taking off the ascent, as the font does for its own
    // glyphs.
    direct.DrawImagePart(glyphs.get(), 10, 30 - strip.ascent,
                         Rect(strip.x[0], 0, wA, strip.height));
    int32_t drawn = 0;
    for (int32_t y = 0; y < 40; ++y)
    {
        for (int32_t x = 0; x < 120; ++x)
        {
            ASSERT_EQ(At(*canvas, x, y), At(*expected, x, y)) << x << "," << y;
            // Counts drawn pixels, because two blank canvases would also compare equal.
            drawn += At(*canvas, x, y) != 0;
            if (At(*canvas, x, y) != 0)
            {
                EXPECT_EQ(At(*canvas, x, y) & 0x00FFFF, 0u);
            }
        }
    }
    EXPECT_GT(drawn, 0);
}

TEST_F(ImageFontTest, ColourCodesByPixel)
{
    auto canvas = Canvas(120, 40);
    Graphics g(canvas.get());
    g.SetTextFont(font.get());
    g.SetDrawColor(Color(255, 0, 0));
    // A colour code runs from '^' to '!' and takes no room, so the width is that of the two
    // letters alone.
    EXPECT_EQ(g.WriteTextLine(L"a^00FF00!b", 5, 30, 0, Graphics::kLeft, true), wa + wb);
    int32_t red = 0;
    int32_t green = 0;
    for (int32_t y = 0; y < 40; ++y)
    {
        for (int32_t x = 0; x < 120; ++x)
        {
            const uint32_t pixel = At(*canvas, x, y);
            if (pixel == 0)
            {
                continue;
            }
            // 'b' starts one advance of 'a' after x = 5. Left of that column only red may be lit,
            // and from it on only green, so a code applied too early or too late shows up.
            const bool inB = x >= 5 + wa;
            // Only the code's channel is lit.
            EXPECT_EQ(pixel & (inB ? 0xFF00FFu : 0x00FFFFu), 0u) << x << "," << y;
            (inB ? green : red) += 1;
        }
    }
    EXPECT_GT(red, 0);
    EXPECT_GT(green, 0);
}

TEST_F(ImageFontTest, WrapAndJustifyByPixelAndByNumber)
{
    // One pixel less than "ab a" needs, so the second word cannot start on the first line and the
    // break falls at the space.
    const int32_t width = wa + wb + wSpace + wa - 1;
    auto wrapped = Canvas(120, 80);
    Graphics g(wrapped.get());
    g.SetTextFont(font.get());
    g.SetDrawColor(Color(255, 0, 0));
    // The rectangle has no height of its own; the returned value is the height the text took, and
    // measuring without drawing must agree with it.
    EXPECT_EQ(g.DrawWrappedText(L"ab ab", Rect(0, 0, width, 0)), 2 * strip.height);
    EXPECT_EQ(Graphics::MeasureWrappedHeight(g, width, L"ab ab"), 2 * strip.height);
    // Both lines are the same picture, one line height apart.
    int32_t drawn = 0;
    for (int32_t y = 0; y < strip.height; ++y)
    {
        for (int32_t x = 0; x < 120; ++x)
        {
            // Comparing the two lines with each other avoids a reference picture and also proves
            // that the space at the break left no offset on the second line.
            ASSERT_EQ(At(*wrapped, x, y), At(*wrapped, x, y + strip.height)) << x << "," << y;
            drawn += At(*wrapped, x, y) != 0;
        }
    }
    EXPECT_GT(drawn, 0);

    auto left = Canvas(120, 40);
    auto right = Canvas(120, 40);
    for (auto* canvas : {left.get(), right.get()})
    {
        Graphics line(canvas);
        line.SetTextFont(font.get());
        line.WriteTextLine(L"ab", 0, 30, 100,
                           canvas == left.get() ? Graphics::kLeft : Graphics::kRight, true);
    }
    // Aligned right in a width of 100, the text moves by whatever its own width leaves over.
    const int32_t shift = 100 - (wa + wb);
    for (int32_t y = 0; y < 40; ++y)
    {
        for (int32_t x = 0; x < 120; ++x)
        {
            // Columns left of the shift have no counterpart in the left-aligned picture and must
            // be empty.
            const uint32_t expected = x - shift >= 0 ? At(*left, x - shift, y) : 0u;
            ASSERT_EQ(At(*right, x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(ImageFontTest, ShadowLayerDrawsBelowTheMainLayer)
{
    // Drawn before the tag is added, as a reference without a shadow.
    auto plain = Canvas(60, 40);
    {
        Graphics g(plain.get());
        g.SetTextFont(font.get());
        g.SetDrawColor(Color(255, 0, 0));
        g.DrawText(L"b", 10, 30);
    }
    font->AddLayerTag("shadow");
    auto canvas = Canvas(60, 40);
    Graphics g(canvas.get());
    g.SetTextFont(font.get());
    g.SetDrawColor(Color(255, 0, 0));
    g.DrawText(L"b", 10, 30);
    const int32_t top = 30 - strip.ascent;
    int32_t shadowOnly = 0;
    for (int32_t j = 0; j < strip.height; ++j)
    {
        for (int32_t i = 0; i < wb; ++i)
        {
            // Where the glyph is fully opaque it must hide the shadow completely, so the pixel
            // equals the one in the picture without a shadow. This fails if the shadow is drawn
            // last, which its base order of -1 is there to prevent.
            if (GlyphAlpha(3, i, j) == 255)
            {
                EXPECT_EQ(At(*canvas, 10 + i, top + j), At(*plain, 10 + i, top + j));
            }
            // The shadow of pixel (i, j) falls on (i + 1, j + 1). That place is free of the main
            // glyph if it lies outside the glyph's box or has no coverage there.
            const bool mainEmpty =
                i + 1 >= wb || j + 1 >= strip.height || GlyphAlpha(3, i + 1, j + 1) == 0;
            if (GlyphAlpha(3, i, j) == 255 && mainEmpty)
            {
                // With nothing above it, the shadow of an opaque pixel is opaque black: its colour
                // factor removes red, green and blue but keeps alpha.
                EXPECT_EQ(At(*canvas, 11 + i, top + 1 + j), 0xFF000000u);
                ++shadowOnly;
            }
        }
    }
    // Guards against a glyph shape for which the black test above never applied.
    EXPECT_GT(shadowOnly, 0);
}

TEST_F(ImageFontTest, FloatPositionKeepsOnlyTheFirstGlyphsFraction)
{
    RecordingImage screen(200, 60);
    Graphics g(&screen);
    std::vector<Rect> rects;
    int32_t width = 0;
    font->RenderTextAtFloat(g, 10.5f, 30.0f, L"ab", Color::White, g.clip, &rects, &width);
    ASSERT_EQ(screen.calls.size(), 2u);
    EXPECT_EQ(screen.calls[0].x, 10.5f);
    // The second glyph is placed from the whole-number pen position, 10 plus the first advance,
    // and not from 10.5.
    EXPECT_EQ(screen.calls[1].x, float(10 + wa));
    EXPECT_EQ(rects[0].x, 10);
    // The pen starts half a pixel in and the width is truncated.
    EXPECT_EQ(width, wa + wb - 1);
}

TEST_F(ImageFontTest, CopiesShareTheDataAndOutliveTheOriginal)
{
    font->ChangePointSize(24);
    // Brings the layers up to date first, so the copy is taken from a font already set to size 24.
    font->EnsureActiveLayers();
    std::unique_ptr<Font> copy = font->Clone();
    const int32_t width = font->MeasureText(L"AVab");
    // The copy must keep the glyph data alive by itself; measuring and drawing after this point
    // would otherwise use released memory.
    font.reset();
    EXPECT_EQ(copy->MeasureText(L"AVab"), width);
    RecordingImage screen(200, 60);
    Graphics g(&screen);
    copy->DrawText(g, 0, 40, L"ab", Color::White, g.clip);
    EXPECT_FALSE(screen.calls.empty());
}

TEST_F(ImageFontTest, FailedDescriptorMeasuresAndDrawsNothing)
{
    // The first command succeeds and creates a layer before the second fails, so the font has
    // partial data that must not be used.
    std::ofstream("fonts/broken.txt", std::ios::binary) << "CreateLayer A;Broken;";
    ImageFont broken(&host, "fonts/broken.txt");
    EXPECT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(broken.MeasureText(L"AVab"), 0);
    RecordingImage screen(200, 60);
    Graphics g(&screen);
    int32_t width = -1;
    // No list of rectangles is asked for, which is allowed, and the width is still written, as 0,
    // so callers need not set it beforehand.
    broken.RenderText(g, 0, 40, L"ab", Color::White, g.clip, nullptr, &width);
    EXPECT_EQ(width, 0);
    EXPECT_TRUE(screen.calls.empty());
}

} // namespace
} // namespace Vorn
