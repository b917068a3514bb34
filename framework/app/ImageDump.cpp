/*
 * Writes an HTML table of images with the memory cost of their pixel forms, and a full picture and
 * a thumbnail beside it. Write first measures the images and adds up the column sums, then sorts
 * the rows by total cost, and only then writes cells and pictures. The position after sorting
 * numbers the files, so img0000.png belongs to the most costly image. Measure just looks at which
 * forms are present, and the pixels for the pictures come from a copy.
 */
#include "framework/app/ImageDump.h"

#include "framework/core/Strings.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/TextureGrid.h"
#include "framework/resources/Image.h"
#include "framework/resources/ImageLib.h"
#include "framework/resources/LooseFile.h"

#include <algorithm>
#include <cstdio>

namespace Vorn
{

namespace
{

// Fills a cell that has nothing to say, since some browsers draw an empty cell without its border.
constexpr const char* kNone = "&nbsp;";

// FormatWithCommas is given an int, so larger values are held at its maximum: 3,000,000,000 prints
// as 2,147,483,647 instead of turning negative.
std::string Commas(size_t value)
{
    return NarrowString(FormatWithCommas(int(std::min<size_t>(value, INT32_MAX))));
}

// The format must take exactly one int. Four digits are the minimum, not a limit: index 12345
// gives "img12345.png", which still fits the buffer.
std::string Numbered(const char* format, int number)
{
    char name[32];
    std::snprintf(name, sizeof(name), format, number);
    return name;
}

// A size cell: the column's name and its bytes, or a blank.
std::string SizeCell(const char* column, size_t bytes)
{
    if (bytes == 0)
        return std::string("<TD>") + kNone + "</TD>";
    return std::string("<TD>") + column + "<BR>" + Commas(bytes) + "</TD>";
}

std::string FlagCell(const char* name, bool on)
{
    return std::string("<TD>") + (on ? name : kNone) + "</TD>";
}

// Lines written as the page's text: each ends with CR LF.
class Page
{
public:
    // The file is borrowed: Page does not close it, Write does.
    explicit Page(std::FILE* file) : file(file) {}
    void Line(const std::string& text)
    {
        std::fputs(text.c_str(), file);
        // Write opens the file in binary mode, so this CR LF reaches the disk as it stands.
        std::fputs("\r\n", file);
    }

private:
    std::FILE* file;
};

// Keeps the measured sizes beside the image, so that sorting need not measure again and a row
// shows the same figures that went into the sums.
struct Row
{
    MemoryImage* image;
    ImageDump::Sizes sizes;
};

} // namespace

size_t ImageDump::Sizes::Total() const
{
    return bits + palettized + surface + texture + nativeAlpha + alphaRuns + additiveRuns;
}

// Costs are worked out from the pixel count and the forms present, not asked from an allocator. A
// 64 x 64 image has n = 4096: its bits count 16,384 bytes, its palettized form 4096 + 1024 =
// 5,120.
ImageDump::Sizes ImageDump::Measure(MemoryImage& image)
{
    const size_t n = image.PixelCount();
    Sizes sizes;
    if (image.bits)
        sizes.bits = 4 * n;
    if (image.colorTable)
        sizes.palettized = n + 1024;
    // The cast gives null for an image that is no DDImage, and its surface size then stays 0.
    const auto* surfaceImage = dynamic_cast<DDImage*>(&image);
    if (surfaceImage && surfaceImage->surface)
        sizes.surface = 4 * n;
    if (const TextureGrid* grid = image.textureRecord)
    {
        // textureBytes is signed; a negative value cast straight to size_t would become huge.
        sizes.texture = size_t(std::max<int64_t>(grid->textureBytes, 0));
        sizes.textureFormat = grid->format;
    }
    if (image.displayPixels)
        sizes.nativeAlpha = image.colorTable ? 1024 : 4 * n;
    // Runs count as one byte a pixel, whatever their real length.
    if (image.alphaRuns)
        sizes.alphaRuns = n;
    if (image.additiveRuns)
        sizes.additiveRuns = n;
    return sizes;
}

bool ImageDump::WritePicture(bool png, const std::string& path, const uint32_t* pixels, int width,
                             int height)
{
    // The picture borrows the pixels: they stay the caller's.
    ImageLib::Image picture;
    picture.mWidth = width;
    picture.mHeight = height;
    picture.mBits = const_cast<uint32_t*>(pixels);
    const bool written =
        png ? ImageLib::WritePng(path, picture) : ImageLib::WriteJpeg(path, picture);
    // Taken back before picture is destroyed, so that it no longer refers to the caller's pixels.
    picture.mBits = nullptr;
    return written;
}

// Width and height must be above 0, which Write ensures by skipping other images. The picture is
// stretched to a square, so its proportions are not kept.
std::vector<uint32_t> ImageDump::Thumbnail(const uint32_t* pixels, int width, int height)
{
    std::vector<uint32_t> thumbnail(size_t(kThumbnailSide) * kThumbnailSide);
    for (int y = 0; y < kThumbnailSide; ++y)
        for (int x = 0; x < kThumbnailSide; ++x)
        {
            // For width 640, x = 0 gives 320 / 64 = 5 and x = 63 gives 40640 / 64 = 635. The
            // result stays below the width, and a picture narrower than 64 repeats columns.
            const int sx = int((x + 0.5) * width) / kThumbnailSide;
            const int sy = int((y + 0.5) * height) / kThumbnailSide;
            thumbnail[size_t(y) * kThumbnailSide + size_t(x)] =
                pixels[size_t(sy) * size_t(width) + size_t(sx)];
        }
    return thumbnail;
}

const char* ImageDump::TextureFormatName(TextureFormat format)
{
    switch (format)
    {
    case TextureFormat::ARGB8888:
        return "A8R8G8B8";
    case TextureFormat::ARGB4444:
        return "A4R4G4B4";
    case TextureFormat::RGB565:
        return "R5G6B5";
    case TextureFormat::PAL8:
        return "Palette8";
    // An empty string rather than null, because Write appends the result to a std::string.
    default:
        return "";
    }
}

// Makes one pass over the input, so the ampersands it adds are not escaped again.
std::string ImageDump::EscapeHtml(const std::string& text)
{
    std::string escaped;
    for (char c : text)
    {
        switch (c)
        {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// The result speaks for the page alone: false when it can't be opened or closed properly. Results
// of the single pictures are not passed on.
bool ImageDump::Write(const std::string& folder, const std::vector<MemoryImage*>& images,
                      const std::string& time)
{
    const std::string prefix = folder + "\\";
    std::FILE* file = LooseFile::Open(prefix + "imagelist.html", "wb");
    if (file == nullptr)
        return false;
    Page page(file);

    std::vector<Row> rows;
    Sizes sums;
    for (MemoryImage* image : images)
    {
        if (image->width <= 0 || image->height <= 0)
            continue;
        const Sizes sizes = Measure(*image);
        rows.push_back({image, sizes});
        sums.bits += sizes.bits;
        sums.palettized += sizes.palettized;
        sums.surface += sizes.surface;
        sums.texture += sizes.texture;
        sums.nativeAlpha += sizes.nativeAlpha;
        sums.alphaRuns += sizes.alphaRuns;
        sums.additiveRuns += sizes.additiveRuns;
    }
    // A stable sort keeps images of equal cost in the caller's order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.sizes.Total() > b.sizes.Total(); });

    page.Line("<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>" + time);
    page.Line("</B></FONT><BR>");
    page.Line("Total Image Allocation: " + Commas(sums.Total()) + " bytes<BR>");
    page.Line("<TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4>");
    for (size_t i = 0; i < rows.size(); ++i)
    {
        MemoryImage& image = *rows[i].image;
        const Sizes& sizes = rows[i].sizes;
        const std::string imageName = Numbered("img%04d.png", int(i));
        const std::string thumbName = Numbered("thumb%04d.jpg", int(i));
        page.Line("<TR>");
        page.Line("<TD><A HREF=" + imageName + "><IMG SRC=" + thumbName +
                  " WIDTH=64 HEIGHT=64></A></TD>");
        page.Line("<TD ALIGN=RIGHT>" + std::to_string(image.width) + " x " +
                  std::to_string(image.height) + "<BR>" + Commas(sizes.Total()) + " bytes</TD>");
        page.Line(SizeCell("mBits", sizes.bits));
        page.Line(SizeCell("Palletized", sizes.palettized));
        page.Line(SizeCell("DDSurface", sizes.surface));
        // This cell has a line for the format as well, so SizeCell serves just for the blank.
        page.Line(sizes.texture == 0
                      ? SizeCell("Texture", 0)
                      : std::string("<TD>Texture<BR>") + TextureFormatName(sizes.textureFormat) +
                            "<BR>" + Commas(sizes.texture) + "</TD>");
        page.Line(FlagCell("Volatile", image.changesOften));
        page.Line(FlagCell("Forced", image.alphaFlagsForced));
        page.Line(FlagCell("HasAlpha", image.hasAlpha));
        page.Line(FlagCell("HasTrans", image.hasTransparency));
        page.Line(SizeCell("NativeAlpha", sizes.nativeAlpha));
        page.Line(SizeCell("RLAlpha", sizes.alphaRuns));
        page.Line(SizeCell("RLAdditive", sizes.additiveRuns));
        page.Line("<TD>" + (image.filePath.empty() ? kNone : EscapeHtml(image.filePath)) + "</TD>");
        page.Line("</TR>");

        // A copy, so that the image keeps the forms it has.
        MemoryImage copy(image);
        const uint32_t* pixels = copy.ArgbPixels();
        // The row is already written by now; an image without pixels just gets no picture files.
        if (pixels == nullptr)
            continue;
        const std::vector<uint32_t> thumbnail = Thumbnail(pixels, copy.width, copy.height);
        WritePicture(false, prefix + thumbName, thumbnail.data(), kThumbnailSide, kThumbnailSide);
        WritePicture(true, prefix + imageName, pixels, copy.width, copy.height);
    }
    // The totals fill the same 14 columns as an image row, so a column added above needs a cell
    // here too.
    page.Line("<TD>Totals</TD>");
    for (size_t sum : {sums.Total(), sums.bits, sums.palettized, sums.surface, sums.texture})
        page.Line("<TD>" + Commas(sum) + "</TD>");
    // Four blanks stand under the flag columns, Volatile to HasTrans, which have no sum.
    for (int i = 0; i < 4; ++i)
        page.Line(std::string("<TD>") + kNone + "</TD>");
    for (size_t sum : {sums.nativeAlpha, sums.alphaRuns, sums.additiveRuns})
        page.Line("<TD>" + Commas(sum) + "</TD>");
    page.Line(std::string("<TD>") + kNone + "</TD>");
    page.Line("</TABLE></CENTER></BODY></HTML>");
    // Closing flushes the buffered text, so a full disk may show up only here.
    return std::fclose(file) == 0;
}

} // namespace Vorn
