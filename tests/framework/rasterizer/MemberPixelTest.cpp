/*
 * Pins the exact pixel value each kind of filler writes. A row of the Cases table names a format,
 * a filler position, the input colours and the expected result; DrawCase sets up a small triangle
 * with constant attributes, calls that filler straight from the table and reads one pixel back.
 * Because nothing varies across the triangle, the result depends only on the filler's arithmetic.
 * The expected values include its rounding losses, so a change of a single step in one channel
 * fails.
 */
#include "tests/framework/rasterizer/RasterCanvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vorn::Test
{
namespace
{

using F = RasterPixelFormat;

// Positions within a format's group of 32 entries.
enum Position : int
{
    // The positions are made of bits: 1 filters, 2 applies the global colour, 4 the vertex colour,
    // 8 blends by texel alpha and 16 samples a texture. Fill is vertex colour alone. It leaves the
    // destination at alpha 8 or less, mixes from 9 to 240 and is opaque from 241. Black at alpha
    // 240 over white keeps 255 * 15 / 256 = 14, or 0x0E.
    Fill = 4,
    // A global channel of 255 still costs a step: 255 * 255 / 256 gives 254, so white comes out as
    // 0xFE.
    FillGlobal = 6,
    // Ignores the texel's alpha and writes an opaque pixel: 0x00123456 becomes 0xFF123456. Outside
    // the texture it writes black, where the blended fillers write nothing.
    Nearest = 16,
    // White is 0xFD even on a texel centre, as weighting loses two steps. At the texture's corner
    // only one of the four samples lies inside, and the others count as black, so about a quarter
    // remains: 0x3E.
    Filtered = 17,
    // Tints by channel: green 128 turns 255 into 127, or 0x7F. Global alpha 0 is not skipped; the
    // destination is still written and drops from 0xFF to 0xFE.
    NearestGlobal = 18,
    FilteredGlobal = 19,
    // White times white gives 254. In 565 that is still full intensity, since 254 >> 3 is 31 and
    // 254 >> 2 is 63, so the pixel is 0xFFFF.
    NearestVertex = 20,
    // Filtering and tinting leave white at 251. The 6-bit green of 565 shows the loss, as 251 >> 2
    // is 62, which makes the pixel 0xFFDF.
    FilteredVertex = 21,
    // The global colour takes effect twice: alpha 128 over black leaves about a quarter of white,
    // 0x3D, and not half.
    NearestVertexGlobal = 22,
    // The texel's alpha decides: 8 or less leaves the destination, 9 to 239 mixes, and 240 is
    // already opaque, one step earlier than for the vertex or global alpha.
    BlendNearest = 24,
    // A sample outside the texture leaves the destination untouched.
    BlendFiltered = 25,
    // The opaque limit is the global alpha's 241 here. The tint still applies above it, so
    // 0x102030 becomes 0x0F1F2F.
    BlendNearestGlobal = 26,
    BlendFilteredGlobal = 27,
    // Texel and vertex alpha multiply: half and half put a quarter of white over black, 0x3F. A
    // texel alpha of 8 or less leaves the pixel even under an opaque vertex, but vertex alpha 0
    // still writes and costs the destination a step.
    BlendNearestVertex = 28,
    // A vertex alpha of 242 still mixes here, while the unfiltered filler is opaque from 241.
    BlendFilteredVertex = 29,
    // As with the unblended filler, a global channel counts twice: blue 128 leaves 0x3E, about a
    // quarter.
    BlendNearestVertexGlobal = 30,
    // All five bits set. The losses add up, and white ends at 0xF7.
    BlendFilteredVertexGlobal = 31,
};

// Where the triangle samples the texture. The texture has one colour throughout, so the place
// matters only for the filter's weights and at or beyond its border.
enum class Sample
{
    Centre,  // on the centre of a texel: the filter takes it alone
    Corner,  // the texture's top-left corner
    Outside, // far below the last row
};

// One expected pixel. Fields the chosen filler does not use, such as the texel of a plain fill,
// are given as 0.
struct MemberCase
{
    // Also becomes the test's name, with other characters than letters and digits replaced.
    const char* what;
    F format;
    int position;
    uint32_t texel;  // every texel of a 4x4 texture
    uint32_t vertex; // colour of all three vertices
    // Its channels run alpha, red, green, blue, as plain numbers from 0 to 255.
    RasterGlobalColor global;
    // In the canvas's own format, so 16 bits for 565 and 555. It fills the whole canvas before the
    // draw.
    uint32_t destination;
    Sample sample;
    // Compared bit for bit. A written 888 pixel has 0xFF in its unused top byte, even where the
    // destination had 0 there; a skipped one keeps its old byte.
    uint32_t expected;
};

// Used just with fillers that do not read the global colour. Those that do would lose a step to
// it, as 255 * 255 / 256 is 254.
constexpr RasterGlobalColor NoGlobal{255, 255, 255, 255};
// Changes the coverage but leaves the tint neutral.
constexpr RasterGlobalColor GlobalAlpha(int32_t alpha)
{
    return {alpha, 255, 255, 255};
}

// Draws a triangle whose three vertices carry the same attributes, so every pixel
// sees exactly those values, and returns pixel (0, 0).
uint32_t DrawCase(const MemberCase& c, uint32_t* untouched)
{
    // Has to run before the table entry is fetched below.
    InitRasterizerTable();
    const std::vector<uint32_t> texels(16, c.texel);
    // Rows are 4 texels apart and there are 16 in all, so only coordinates from 0 up to 4 are
    // inside.
    const RasterTexture texture{texels.data(), 4, 16};
    // 0x18000 is 1.5 in 16.16, the centre of the second texel in each direction. The other samples
    // start at 0, on the outer corner of the first texel.
    const int32_t uv = c.sample == Sample::Centre ? 0x18000 : 0;
    // Covers 4, 3, 2 and 1 pixels in its four rows, so (0, 0) is drawn and (3, 3) is not.
    RasterVertex v[3] = {Fixed(0, 0), Fixed(4, 0), Fixed(0, 4)};
    for (RasterVertex& p : v)
    {
        p.u = uv;
        // Row 100 of a texture with 4 rows. Only v leaves the texture; u stays at 0.
        p.v = c.sample == Sample::Outside ? 100 << 16 : uv;
        // Splits the packed colour into 16.16 channels, so alpha 0x80 becomes 128 << 16.
        p.alpha = static_cast<int32_t>(c.vertex >> 24) << 16;
        p.red = static_cast<int32_t>((c.vertex >> 16) & 0xFF) << 16;
        p.green = static_cast<int32_t>((c.vertex >> 8) & 0xFF) << 16;
        p.blue = static_cast<int32_t>(c.vertex & 0xFF) << 16;
    }
    RasterCanvas canvas(c.format, 4, 4, 0, c.destination);
    // Each format has 32 consecutive entries, and adding the position picks one. Going through the
    // index instead of Dispatch means the case itself chooses the filler, whatever its colours
    // are.
    const int index = RasterizerVariantTable::FormatBase(c.format) + c.position;
    RasterizerVariantTable::Entry(index)({&v[0], &v[1], &v[2]}, canvas.bytes.data(), canvas.pitch,
                                         texture, c.global);
    *untouched = canvas.At(3, 3);
    return canvas.At(0, 0);
}

class MemberPixelTest : public testing::TestWithParam<MemberCase>
{
};

TEST_P(MemberPixelTest, WritesThePinnedPixel)
{
    const MemberCase& c = GetParam();
    uint32_t untouched = 0;
    EXPECT_EQ(DrawCase(c, &untouched), c.expected) << std::hex << "got vs 0x" << c.expected;
    // Pixel (3, 3) lies outside the triangle and must keep the destination. A 16-bit canvas stores
    // only the lower half of that value, so the upper half is masked off before comparing.
    EXPECT_EQ(untouched, c.destination & (RasterCanvas::PixelSize(c.format) == 2 ? 0xFFFF : ~0u));
}

constexpr uint32_t White = 0xFFFFFFFF;
constexpr uint32_t Black = 0xFF000000;

// Grouped by filler, mostly in pairs on both sides of a limit, such as alpha 240 and 241 or 8 and
// 9, so a shifted limit fails exactly one of them. Many rows repeat one input in several formats,
// because the losses differ. Red at alpha 128 over white gives 0xFE7F7F in 8888 but 0xFD7E7E in
// 888. Over a clear 8888 pixel the colour stays near full and the alpha takes the coverage:
// 0x7FFE0000.
const MemberCase Cases[] = {
    // Untextured vertex-colour fills.
    {"pack 8888", F::Argb8888, Fill, 0, 0xFFFF8007, NoGlobal, 0, Sample::Centre, 0xFFFF8007},
    {"pack 888", F::Rgb888, Fill, 0, 0xFFFF8007, NoGlobal, 0, Sample::Centre, 0xFFFF8007},
    {"pack 565", F::Rgb565, Fill, 0, 0xFFFF8007, NoGlobal, 0, Sample::Centre, 0xFC00},
    {"pack 555", F::Rgb555, Fill, 0, 0xFFFF8007, NoGlobal, 0, Sample::Centre, 0x7E00},
    {"alpha 241 opaque", F::Rgb888, Fill, 0, 0xF1000000, NoGlobal, White, Sample::Centre, Black},
    {"alpha 240 mixes", F::Rgb888, Fill, 0, 0xF0000000, NoGlobal, White, Sample::Centre,
     0xFF0E0E0E},
    {"alpha 9 mixes", F::Rgb888, Fill, 0, 0x09000000, NoGlobal, White, Sample::Centre, 0xFFF5F5F5},
    {"alpha 8 leaves", F::Rgb888, Fill, 0, 0x08000000, NoGlobal, White, Sample::Centre, White},
    {"alpha 0 leaves", F::Rgb888, Fill, 0, 0x00FF0000, NoGlobal, White, Sample::Centre, White},
    {"red 128 over white 8888", F::Argb8888, Fill, 0, 0x80FF0000, NoGlobal, White, Sample::Centre,
     0xFFFE7F7F},
    {"red 128 over clear 8888", F::Argb8888, Fill, 0, 0x80FF0000, NoGlobal, 0, Sample::Centre,
     0x7FFE0000},
    {"red 128 over white 888", F::Rgb888, Fill, 0, 0x80FF0000, NoGlobal, White, Sample::Centre,
     0xFFFD7E7E},
    {"red 128 565", F::Rgb565, Fill, 0, 0x80FF0000, NoGlobal, 0xFFFF, Sample::Centre, 0xEBAE},
    {"red 128 555", F::Rgb555, Fill, 0, 0x80FF0000, NoGlobal, 0x7FFF, Sample::Centre, 0x75CE},
    {"red 128 555 bit 15", F::Rgb555, Fill, 0, 0x80FF0000, NoGlobal, 0xFFFF, Sample::Centre,
     0x75CE},
    {"global alpha 254 fill", F::Argb8888, FillGlobal, 0, White, GlobalAlpha(254), 0,
     Sample::Centre, 0xFFFEFEFE},

    // Unblended textured members.
    {"outside 8888", F::Argb8888, Nearest, 0x12345678, 0, NoGlobal, 0, Sample::Outside, Black},
    {"outside 565", F::Rgb565, Nearest, 0x12345678, 0, NoGlobal, 0xFFFF, Sample::Outside, 0},
    {"outside 555", F::Rgb555, Nearest, 0x12345678, 0, NoGlobal, 0x7FFF, Sample::Outside, 0},
    {"clear texel opaque 8888", F::Argb8888, Nearest, 0x00123456, 0, NoGlobal, 0, Sample::Centre,
     0xFF123456},
    {"clear texel opaque 888", F::Rgb888, Nearest, 0x00123456, 0, NoGlobal, 0, Sample::Centre,
     0xFF123456},
    {"filter centre 8888", F::Argb8888, Filtered, White, 0, NoGlobal, 0, Sample::Centre,
     0xFFFDFDFD},
    {"filter centre 888", F::Rgb888, Filtered, White, 0, NoGlobal, 0, Sample::Centre, 0xFFFDFDFD},
    {"filter clear region", F::Argb8888, Filtered, 0x00FFFFFF, 0, NoGlobal, 0x12345678,
     Sample::Centre, Black},
    {"filter corner", F::Argb8888, Filtered, White, 0, NoGlobal, 0, Sample::Corner, 0xFF3E3E3E},
    {"tint", F::Rgb888, NearestGlobal, White, 0, {255, 255, 128, 0}, 0, Sample::Centre, 0xFFFE7F00},
    {"global alpha 241 opaque", F::Rgb888, NearestGlobal, White, 0, GlobalAlpha(241), 0,
     Sample::Centre, 0xFFFEFEFE},
    {"global alpha 240 mixes", F::Rgb888, NearestGlobal, White, 0, GlobalAlpha(240), Black,
     Sample::Centre, 0xFFEDEDED},
    {"global alpha 0 888", F::Rgb888, NearestGlobal, Black, 0, GlobalAlpha(0), White,
     Sample::Centre, 0xFFFEFEFE},
    {"global alpha 0 565", F::Rgb565, NearestGlobal, Black, 0, GlobalAlpha(0), 0xFFFF,
     Sample::Centre, 0xF7BE},
    {"global alpha 0 8888", F::Argb8888, NearestGlobal, Black, 0, GlobalAlpha(0), White,
     Sample::Centre, 0xFEFEFEFE},
    {"coverage 0 over clear keeps", F::Argb8888, NearestGlobal, White, 0, GlobalAlpha(0),
     0x00123456, Sample::Centre, 0x00123456},
    {"global nearest",
     F::Argb8888,
     NearestGlobal,
     White,
     0,
     {255, 255, 255, 128},
     0,
     Sample::Centre,
     0xFFFEFE7F},
    {"global filtered",
     F::Argb8888,
     FilteredGlobal,
     White,
     0,
     {255, 255, 255, 128},
     0,
     Sample::Centre,
     0xFFFBFB7D},

    // Vertex colour on unblended textures.
    {"white on white 8888", F::Argb8888, NearestVertex, White, White, NoGlobal, 0, Sample::Centre,
     0xFFFEFEFE},
    {"white on white 565", F::Rgb565, NearestVertex, White, White, NoGlobal, 0, Sample::Centre,
     0xFFFF},
    {"filtered white 8888", F::Argb8888, FilteredVertex, White, White, NoGlobal, 0, Sample::Centre,
     0xFFFBFBFB},
    {"filtered white 565", F::Rgb565, FilteredVertex, White, White, NoGlobal, 0, Sample::Centre,
     0xFFDF},
    {"vertex alpha 240", F::Argb8888, NearestVertex, White, 0xF0FFFFFF, NoGlobal, Black,
     Sample::Centre, 0xFFEDEDED},
    {"vertex alpha 0 8888", F::Argb8888, NearestVertex, White, 0x00FFFFFF, NoGlobal, White,
     Sample::Centre, 0xFEFEFEFE},
    {"vertex alpha 0 888", F::Rgb888, NearestVertex, White, 0x00FFFFFF, NoGlobal, White,
     Sample::Centre, 0xFFFEFEFE},
    {"vertex alpha 0 565", F::Rgb565, NearestVertex, White, 0x00FFFFFF, NoGlobal, 0xFFFF,
     Sample::Centre, 0xF7BE},
    {"vertex alpha 0 555", F::Rgb555, NearestVertex, White, 0x00FFFFFF, NoGlobal, 0xFFFF,
     Sample::Centre, 0x7BDE},
    {"red half over blue 8888", F::Argb8888, NearestVertex, 0xFFFF0000, 0x80FFFFFF, NoGlobal,
     0xFF0000FF, Sample::Centre, 0xFF7E007F},
    {"red half over blue 888", F::Rgb888, NearestVertex, 0xFFFF0000, 0x80FFFFFF, NoGlobal,
     0x000000FF, Sample::Centre, 0xFF7E007F},
    {"red half over blue 565", F::Rgb565, NearestVertex, 0xFFFF0000, 0x80FFFFFF, NoGlobal, 0x001F,
     Sample::Centre, 0x780F},
    {"red half over blue 555", F::Rgb555, NearestVertex, 0xFFFF0000, 0x80FFFFFF, NoGlobal, 0x801F,
     Sample::Centre, 0x3C0F},
    {"red half over clear 8888", F::Argb8888, NearestVertex, 0xFFFF0000, 0x80FFFFFF, NoGlobal,
     0x000000FF, Sample::Centre, 0x7EFD0000},
    {"global applied twice 888", F::Rgb888, NearestVertexGlobal, White, White, GlobalAlpha(128),
     Black, Sample::Centre, 0xFF3D3D3D},
    {"global 254 twice", F::Argb8888, NearestVertexGlobal, White, White, GlobalAlpha(254), 0,
     Sample::Centre, 0xFFFCFCFC},
    // The quotient 256 saturates at 255 instead of wrapping to 0.
    {"quotient 256 saturates", F::Argb8888, FilteredVertex, White, 0x32FFFFFF, NoGlobal, 0,
     Sample::Centre, 0x30FFFFFF},
    {"nearest over clear", F::Argb8888, NearestVertex, White, 0x32FFFFFF, NoGlobal, 0,
     Sample::Centre, 0x30FAFAFA},
    {"clear texel leaves no trace", F::Argb8888, NearestVertex, 0x00123456, White, NoGlobal, 0,
     Sample::Centre, 0xFF113355},

    // Blended textures.
    {"texel alpha 8 leaves", F::Argb8888, BlendNearest, 0x08000000, 0, NoGlobal, White,
     Sample::Centre, White},
    {"texel alpha 9 mixes", F::Argb8888, BlendNearest, 0x09000000, 0, NoGlobal, White,
     Sample::Centre, 0xFFF5F5F5},
    {"coverage 239 mixes", F::Argb8888, BlendNearest, 0xEF000000, 0, NoGlobal, White,
     Sample::Centre, 0xFF101010},
    {"coverage 240 opaque 8888", F::Argb8888, BlendNearest, 0xF0123456, 0, NoGlobal, 0x00ABCDEF,
     Sample::Centre, 0xFF123456},
    {"coverage 240 opaque 888", F::Rgb888, BlendNearest, 0xF0123456, 0, NoGlobal, 0x00ABCDEF,
     Sample::Centre, 0xFF123456},
    {"white half over black", F::Argb8888, BlendNearest, 0x80FFFFFF, 0, NoGlobal, Black,
     Sample::Centre, 0xFF7F7F7F},
    {"white half over clear", F::Argb8888, BlendNearest, 0x80FFFFFF, 0, NoGlobal, 0, Sample::Centre,
     0x7FFEFEFE},
    {"red half over clear", F::Argb8888, BlendNearest, 0x80FF0000, 0, NoGlobal, 0, Sample::Centre,
     0x7FFE0000},
    {"black half 888", F::Rgb888, BlendNearest, 0x80000000, 0, NoGlobal, 0x00FFFFFF, Sample::Centre,
     0xFF7E7E7E},
    {"white half 565", F::Rgb565, BlendNearest, 0x80FFFFFF, 0, NoGlobal, 0, Sample::Centre, 0x7BEF},
    {"black half 565", F::Rgb565, BlendNearest, 0x80000000, 0, NoGlobal, 0xFFFF, Sample::Centre,
     0x73AE},
    {"white half 555", F::Rgb555, BlendNearest, 0x80FFFFFF, 0, NoGlobal, 0x8000, Sample::Centre,
     0x3DEF},
    {"black half 555", F::Rgb555, BlendNearest, 0x80000000, 0, NoGlobal, 0xFFFF, Sample::Centre,
     0x39CE},
    {"coverage 0 888", F::Rgb888, BlendNearestGlobal, White, 0, GlobalAlpha(0), White,
     Sample::Centre, 0xFFFEFEFE},
    {"coverage 0 565", F::Rgb565, BlendNearestGlobal, White, 0, GlobalAlpha(0), 0xFFFF,
     Sample::Centre, 0xF7BE},
    {"coverage 0 555", F::Rgb555, BlendNearestGlobal, White, 0, GlobalAlpha(0), 0x7FFF,
     Sample::Centre, 0x7BDE},
    {"coverage 0 8888", F::Argb8888, BlendNearestGlobal, White, 0, GlobalAlpha(0), White,
     Sample::Centre, 0xFEFEFEFE},
    {"coverage 0 8888 half", F::Argb8888, BlendNearestGlobal, White, 0, GlobalAlpha(0), 0x80FFFFFF,
     Sample::Centre, 0x7FFEFEFE},
    {"global alpha 241 opaque", F::Rgb888, BlendNearestGlobal, 0xFF102030, 0, GlobalAlpha(241), 0,
     Sample::Centre, 0xFF0F1F2F},
    {"global alpha 240 mixes", F::Rgb888, BlendNearestGlobal, 0xFF102030, 0, GlobalAlpha(240),
     Black, Sample::Centre, 0xFF0E1C2B},
    {"blend global nearest",
     F::Argb8888,
     BlendNearestGlobal,
     White,
     0,
     {255, 255, 255, 128},
     0,
     Sample::Centre,
     0xFFFEFE7F},
    {"blend global filtered",
     F::Argb8888,
     BlendFilteredGlobal,
     White,
     0,
     {255, 255, 255, 128},
     0,
     Sample::Centre,
     0xFFFBFB7D},
    {"blend filter 8888", F::Argb8888, BlendFiltered, White, 0, NoGlobal, 0, Sample::Centre,
     0xFFFDFDFD},
    {"blend filter 888", F::Rgb888, BlendFiltered, White, 0, NoGlobal, 0, Sample::Centre,
     0xFFFDFDFD},
    {"blend outside leaves", F::Argb8888, BlendNearest, White, 0, NoGlobal, 0x12345678,
     Sample::Outside, 0x12345678},
    {"blend filter outside leaves", F::Rgb565, BlendFiltered, White, 0, NoGlobal, 0x1234,
     Sample::Outside, 0x1234},

    // Blended textures with vertex colour.
    {"bv white 8888", F::Argb8888, BlendNearestVertex, White, White, NoGlobal, 0, Sample::Centre,
     0xFFFEFEFE},
    {"bv white 888", F::Rgb888, BlendNearestVertex, White, White, NoGlobal, 0, Sample::Centre,
     0xFFFEFEFE},
    {"bv white 565", F::Rgb565, BlendNearestVertex, White, White, NoGlobal, 0, Sample::Centre,
     0xFFFF},
    {"bv filtered 8888", F::Argb8888, BlendFilteredVertex, White, White, NoGlobal, 0,
     Sample::Centre, 0xFFFBFBFB},
    {"bv filtered 565", F::Rgb565, BlendFilteredVertex, White, White, NoGlobal, 0, Sample::Centre,
     0xFFDF},
    {"bv texel alpha 8 leaves", F::Argb8888, BlendNearestVertex, 0x08FFFFFF, White, NoGlobal, Black,
     Sample::Centre, Black},
    {"bv texel alpha 9", F::Argb8888, BlendNearestVertex, 0x09FFFFFF, White, NoGlobal, Black,
     Sample::Centre, 0xFF070707},
    {"bv vertex 241", F::Argb8888, BlendNearestVertex, White, 0xF1FFFFFF, NoGlobal, Black,
     Sample::Centre, 0xFFFEFEFE},
    {"bv vertex 240", F::Argb8888, BlendNearestVertex, White, 0xF0FFFFFF, NoGlobal, Black,
     Sample::Centre, 0xFFEDEDED},
    {"bv filtered vertex 242", F::Argb8888, BlendFilteredVertex, White, 0xF2FFFFFF, NoGlobal, Black,
     Sample::Centre, 0xFFEEEEEE},
    {"bv filtered vertex 241", F::Argb8888, BlendFilteredVertex, White, 0xF1FFFFFF, NoGlobal, Black,
     Sample::Centre, 0xFFEDEDED},
    {"bv vertex 0 8888", F::Argb8888, BlendNearestVertex, White, 0x00FFFFFF, NoGlobal, 0xC8FFFFFF,
     Sample::Centre, 0xC7FEFEFE},
    {"bv vertex 0 888", F::Rgb888, BlendNearestVertex, White, 0x00FFFFFF, NoGlobal, White,
     Sample::Centre, 0xFFFEFEFE},
    {"bv vertex 0 565", F::Rgb565, BlendNearestVertex, White, 0x00FFFFFF, NoGlobal, 0xFFFF,
     Sample::Centre, 0xF7BE},
    {"bv vertex 0 555", F::Rgb555, BlendNearestVertex, White, 0x00FFFFFF, NoGlobal, 0xFFFF,
     Sample::Centre, 0x7BDE},
    {"bv half half black", F::Argb8888, BlendNearestVertex, 0x80FFFFFF, 0x80FFFFFF, NoGlobal, Black,
     Sample::Centre, 0xFF3F3F3F},
    {"bv half half clear", F::Argb8888, BlendNearestVertex, 0x80FFFFFF, 0x80FFFFFF, NoGlobal, 0,
     Sample::Centre, 0x3FFCFCFC},
    {"bv half half 565", F::Rgb565, BlendNearestVertex, 0x80FFFFFF, 0x80FFFFFF, NoGlobal, 0,
     Sample::Centre, 0x39E7},
    {"bv red over blue 8888", F::Argb8888, BlendNearestVertex, 0xFFFF0000, 0x80FFFFFF, NoGlobal,
     0xFF0000FF, Sample::Centre, 0xFF7E007F},
    {"bv red over blue 888", F::Rgb888, BlendNearestVertex, 0xFFFF0000, 0x80FFFFFF, NoGlobal,
     0xFF0000FF, Sample::Centre, 0xFF7E007F},
    {"bv filtered red over blue", F::Argb8888, BlendFilteredVertex, 0xFFFF0000, 0x80FFFFFF,
     NoGlobal, 0xFF0000FF, Sample::Centre, 0xFF7E007F},
    {"bv red vertex", F::Argb8888, BlendNearestVertex, White, 0xFFFF0000, NoGlobal, Black,
     Sample::Centre, 0xFFFE0000},
    {"bv global twice nearest", F::Argb8888, BlendNearestVertexGlobal, White, White,
     GlobalAlpha(128), Black, Sample::Centre, 0xFF3D3D3D},
    {"bv global twice filtered", F::Argb8888, BlendFilteredVertexGlobal, White, White,
     GlobalAlpha(128), Black, Sample::Centre, 0xFF3D3D3D},
    {"bv global blue nearest",
     F::Argb8888,
     BlendNearestVertexGlobal,
     White,
     White,
     {255, 255, 255, 128},
     0,
     Sample::Centre,
     0xFFFCFC3E},
    {"bv global blue filtered",
     F::Argb8888,
     BlendFilteredVertexGlobal,
     White,
     White,
     {255, 255, 255, 128},
     0,
     Sample::Centre,
     0xFFF7F73D},
    {"bv opaque 555 clears bit 15", F::Rgb555, BlendNearestVertex, White, White, NoGlobal, 0x8000,
     Sample::Centre, 0x7FFF},
    {"bv outside leaves", F::Rgb888, BlendNearestVertex, White, White, NoGlobal, 0x00123456,
     Sample::Outside, 0x00123456},
};

INSTANTIATE_TEST_SUITE_P(Members, MemberPixelTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<MemberCase>& info)
                         {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names. The cast matters because isalnum is undefined for negative
                             // char values.
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             // The index keeps names unique, since a text such as "global alpha
                             // 241 opaque" occurs twice. The first row becomes pack_8888_0.
                             return name + "_" + std::to_string(info.index);
                         });

} // namespace
} // namespace Vorn::Test
