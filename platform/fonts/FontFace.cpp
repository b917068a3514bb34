/*
 * Finds an installed font file through fontconfig, opens it with FreeType, and measures or draws
 * text with it. Open settles the match, the pixel size and the rounded line metrics. MeasureText
 * and DrawText then walk the string and both take their pen steps from Advance, so a measured
 * width equals the pen travel of the drawn text. One lock serialises this work, because the faces
 * share one FreeType library object and each face has a single glyph slot that a new load
 * overwrites.
 */
#include "platform/fonts/FontFace.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <strings.h>
#include <unordered_map>

namespace Vorn::Platform
{

namespace
{

// Faces the program asks for by name that are not installed on Linux desktops.
struct FaceAlias
{
    const char* asked;
    const char* installed;
};
constexpr std::array<FaceAlias, 2> kFaceAliases{{
    {"Arial Unicode MS", "DejaVu Sans"},
    {"Tahoma", "DejaVu Sans"},
}};

// The comparison ignores case, so "tahoma" gives "DejaVu Sans". A name outside the table passes
// through unchanged, and fontconfig then picks its nearest match.
std::string InstalledFamily(const std::string& family)
{
    for (const FaceAlias& alias : kFaceAliases)
    {
        if (strcasecmp(alias.asked, family.c_str()) == 0)
        {
            return alias.installed;
        }
    }
    return family;
}

// FreeType and fontconfig objects are not thread-safe; every call goes through here.
std::recursive_mutex& LibraryLock()
{
    static std::recursive_mutex lock;
    return lock;
}

// Starts FreeType on the first call. A failed start is remembered as null, so Open keeps failing
// afterwards instead of trying again.
FT_Library Library()
{
    static FT_Library library = []
    {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0)
        {
            made = nullptr;
        }
        return made;
    }();
    return library;
}

struct FaceFile
{
    std::string path;
    // Which face inside the file, as one font collection can hold several.
    int index = 0;
    // The family that was matched, which can differ from the one asked for.
    std::string family;
};

// Fills out with the installed font closest to the wanted family, weight and slant. fontconfig
// also answers when the family is not installed, so true does not mean that the family itself was
// found; out.family tells which one was.
bool FindFaceFile(const std::string& family, bool bold, bool italic, FaceFile& out)
{
    static const bool ready = []
    {
        if (FcInit() == FcFalse)
        {
            return false;
        }
        // Frees fontconfig's caches at exit; nothing of it is kept past a lookup.
        std::atexit(FcFini);
        return true;
    }();
    if (!ready)
    {
        return false;
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // A pattern must have the configuration's substitutions and then the defaults applied before
    // FcFontMatch can match it properly.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr)
    {
        return false;
    }
    // Both strings belong to the match, so they are copied into out before the match is destroyed.
    FcChar8* file = nullptr;
    FcChar8* name = nullptr;
    bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (found)
    {
        out.path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &out.index) != FcResultMatch)
        {
            out.index = 0;
        }
        if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
        {
            out.family = reinterpret_cast<const char*>(name);
        }
    }
    FcPatternDestroy(match);
    return found;
}

// Rounds a 26.6 fixed point value (64 units to a pixel) up to whole pixels: 64 gives 1, 65 gives
// (65 + 63) >> 6 = 2.
int32_t CeilPixels(FT_Pos value)
{
    return static_cast<int32_t>((value + 63) >> 6);
}

} // namespace

// Owns the FreeType face and keeps FreeType's types out of the header. Its destructor calls into
// FreeType, so it has to run with the library lock held.
struct FontFace::Impl
{
    FT_Face face = nullptr;
    // Advance widths already worked out, by character. Mutable because const methods fill it;
    // entries stay right because the pixel size is set once, in Open.
    mutable std::unordered_map<wchar_t, int32_t> advances;

    ~Impl()
    {
        if (face != nullptr)
        {
            FT_Done_Face(face);
        }
    }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl(std::move(impl)) {}

FontFace::~FontFace()
{
    // The Impl is released by hand while the guard lives; left to the member's own destruction,
    // FT_Done_Face would run after the lock was given up.
    std::lock_guard guard(LibraryLock());
    impl.reset();
}

std::unique_ptr<FontFace> FontFace::Open(const std::string& family, int32_t pixelSize, bool bold,
                                         bool italic, bool underline)
{
    if (pixelSize < 1)
    {
        return nullptr;
    }
    // Taken before impl is made, so that an early return below destroys impl, and the face in it,
    // still under the lock.
    std::lock_guard guard(LibraryLock());
    FaceFile file;
    if (Library() == nullptr || !FindFaceFile(InstalledFamily(family), bold, italic, file))
    {
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    if (FT_New_Face(Library(), file.path.c_str(), file.index, &impl->face) != 0)
    {
        // Keeps the destructor from releasing a face that was never opened.
        impl->face = nullptr;
        return nullptr;
    }
    if (FT_Set_Pixel_Sizes(impl->face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
    {
        return nullptr;
    }
    // The metrics live in the FreeType face, not in the pointer, so this reference stays good
    // after impl is moved from below.
    const FT_Size_Metrics& metrics = impl->face->size->metrics;
    std::unique_ptr<FontFace> made(new FontFace(std::move(impl)));
    made->familyName = file.family;
    made->filePath = file.path;
    made->pixelSize = pixelSize;
    made->ascent = CeilPixels(metrics.ascender);
    // The descender is negative below the baseline, hence the sign. Each part is rounded up by
    // itself: an ascender of 742 and a descender of -189 units give 12 + 3 = 15 pixels.
    made->height = made->ascent + CeilPixels(-metrics.descender);
    made->underline = underline;
    return made;
}

// The caller must hold the library lock, since a first look at a character changes the cache and
// overwrites the glyph slot. A character that cannot be loaded is remembered as 0 wide.
int32_t FontFace::Advance(wchar_t c) const
{
    auto known = impl->advances.find(c);
    if (known != impl->advances.end())
    {
        return known->second;
    }
    int32_t advance = 0;
    if (FT_Load_Char(impl->face, static_cast<FT_ULong>(c), FT_LOAD_DEFAULT) == 0)
    {
        // Rounds to the nearest pixel: 600 units (9.375 pixels) give 632 >> 6 = 9.
        advance = static_cast<int32_t>((impl->face->glyph->advance.x + 32) >> 6);
    }
    impl->advances.emplace(c, advance);
    return advance;
}

int32_t FontFace::MeasureText(std::wstring_view text) const
{
    std::lock_guard guard(LibraryLock());
    int32_t width = 0;
    for (wchar_t c : text)
    {
        width += Advance(c);
    }
    return width;
}

uint32_t FontFace::CoverPixel(uint32_t pixel, uint32_t rgb, uint32_t coverage)
{
    rgb &= 0xFFFFFFu;
    if (coverage == 0)
    {
        return pixel;
    }
    if (coverage >= 255)
    {
        return 0xFF000000u | rgb;
    }
    // What still shows of the old pixel: its alpha scaled by the uncovered share. The channels are
    // then averaged with the weights coverage and under. White at coverage 128 over opaque black
    // has under 127, alpha 255 and channels of 255 * 128 / 255 = 128. Coverage is at least 1 here,
    // so alpha is never a zero divisor.
    const uint32_t under = (pixel >> 24) * (255 - coverage) / 255;
    const uint32_t alpha = coverage + under;
    uint32_t result = alpha << 24;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const uint32_t source = (rgb >> shift) & 0xFF;
        const uint32_t below = (pixel >> shift) & 0xFF;
        result |= ((source * coverage + below * under) / alpha) << shift;
    }
    return result;
}

namespace
{

// A pixel inside the returned box is inside the buffer too. The box comes out empty or inverted
// when the two do not overlap, which DrawText tests for.
ClipBox ClipToBuffer(const PixelBuffer& target, const ClipBox& clip)
{
    return ClipBox{std::max(clip.left, 0), std::max(clip.top, 0),
                   std::min(clip.right, target.width), std::min(clip.bottom, target.height)};
}

uint32_t BitmapCoverage(const FT_Bitmap& bitmap, uint32_t column, uint32_t row)
{
    const unsigned char* line = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
    {
        // One bit per pixel, the leftmost in the highest bit: column 10 is in byte 1 under mask
        // 0x20.
        return (line[column >> 3] & (0x80 >> (column & 7))) != 0 ? 255u : 0u;
    }
    // Stretches the bitmap's grey levels to 0..255: with 256 levels a value stays as it is, with
    // 17 levels 8 becomes 8 * 255 / 16 = 127.
    const uint32_t levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
    return line[column] * 255u / levels;
}

// left and top place the bitmap's upper left corner in the buffer and may lie outside it, since
// pixels are tested one by one against the box. Other pixel modes, such as colour glyphs, draw
// nothing, but the pen still moves past them.
void DrawBitmap(const PixelBuffer& target, const ClipBox& box, const FT_Bitmap& bitmap,
                int64_t left, int64_t top, uint32_t rgb)
{
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
    {
        return;
    }
    for (uint32_t row = 0; row < bitmap.rows; ++row)
    {
        const int64_t y = top + row;
        if (y < box.top || y >= box.bottom)
        {
            continue;
        }
        uint32_t* line = target.pixels + y * target.stride;
        for (uint32_t column = 0; column < bitmap.width; ++column)
        {
            const int64_t x = left + column;
            if (x >= box.left && x < box.right)
            {
                line[x] = FontFace::CoverPixel(line[x], rgb, BitmapCoverage(bitmap, column, row));
            }
        }
    }
}

} // namespace

void FontFace::DrawText(const PixelBuffer& target, const ClipBox& clip, int32_t x, int32_t top,
                        std::wstring_view text, uint32_t rgb) const
{
    const ClipBox box = ClipToBuffer(target, clip);
    if (target.pixels == nullptr || box.left >= box.right || box.top >= box.bottom)
    {
        return;
    }
    std::lock_guard guard(LibraryLock());
    const int32_t baseline = top + ascent;
    int64_t pen = x;
    for (wchar_t c : text)
    {
        if (FT_Load_Char(impl->face, static_cast<FT_ULong>(c), FT_LOAD_RENDER) == 0)
        {
            const FT_GlyphSlot glyph = impl->face->glyph;
            // bitmap_top counts upwards from the baseline while buffer rows grow downwards, so it
            // is subtracted.
            DrawBitmap(target, box, glyph->bitmap, pen + glyph->bitmap_left,
                       static_cast<int64_t>(baseline) - glyph->bitmap_top, rgb);
        }
        // Must follow the drawing: for a character not yet cached, Advance loads the glyph again
        // into the same slot, replacing the rendered bitmap.
        pen += Advance(c);
    }
    if (underline)
    {
        DrawUnderline(target, box, x, static_cast<int32_t>(pen - x), baseline, rgb);
    }
}

void FontFace::DrawUnderline(const PixelBuffer& target, const ClipBox& box, int32_t x,
                             int32_t width, int32_t baseline, uint32_t rgb) const
{
    // The underline metrics are in font units; y_scale turns them into 26.6 pixels, which are then
    // rounded to the nearest whole one.
    const FT_Fixed scale = impl->face->size->metrics.y_scale;
    const int32_t position =
        static_cast<int32_t>((FT_MulFix(impl->face->underline_position, scale) + 32) >> 6);
    // At least one pixel, or the line would vanish at small sizes.
    const int32_t thickness = std::max<int32_t>(
        1, static_cast<int32_t>((FT_MulFix(impl->face->underline_thickness, scale) + 32) >> 6));
    // The position marks the middle of the stroke and is negative below the baseline. With
    // baseline 20, position -2 and thickness 2 the line covers rows 21 and 22.
    const int64_t first = static_cast<int64_t>(baseline) - position - thickness / 2;
    for (int64_t y = std::max<int64_t>(first, box.top);
         y < std::min<int64_t>(first + thickness, box.bottom); ++y)
    {
        uint32_t* line = target.pixels + y * target.stride;
        for (int64_t column = std::max<int64_t>(x, box.left);
             column < std::min<int64_t>(static_cast<int64_t>(x) + width, box.right); ++column)
        {
            line[column] = 0xFF000000u | (rgb & 0xFFFFFFu);
        }
    }
}

} // namespace Vorn::Platform
