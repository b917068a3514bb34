/*
 * Checks the picture library by writing small files, reading them back and comparing the pixels as
 * 0xAARRGGBB words. The helpers at the top build pictures and raw TGA data; the tests then go
 * either through GetImage, which finds the file and merges alpha pictures, or straight to one
 * format's reader. Broken or oversized files must give null, and several tests also check the
 * warning lines. The alpha colour, the JPEG 2000 codec and the archive list are global state, so
 * the order of steps matters in the tests that change them.
 */
#include "framework/resources/ImageLib.h"
#include "framework/resources/PakInterface.h"
#include "framework/resources/PictureRoom.h"
#include "tests/framework/resources/GifWriter.h"
#include "tests/framework/resources/PictureFixtures.h"
#include "tests/framework/resources/TempFolder.h"
#include "tests/platform/system/WarningCapture.h"
#include "tools/PakWriter.h"

#include <gtest/gtest.h>

#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

using ImageLib::GetImage;
using ImageLib::Image;

namespace
{

// Copies the pixels out, so the result stays valid after a temporary image, as in
// Pixels(*GetImage(...)), is gone. The image must not be null.
std::vector<std::uint32_t> Pixels(const Image& image)
{
    return {image.GetBits(), image.GetBits() + image.PixelCount()};
}

// A picture of the given pixels, rows from the top.
std::unique_ptr<Image> Picture(int width, int height, std::vector<std::uint32_t> pixels)
{
    // The size must be one that Create accepts, and there must be no more pixels than width ×
    // height, because the copy goes by the length of the list.
    auto image = Image::Create(width, height);
    std::copy(pixels.begin(), pixels.end(), image->GetBits());
    return image;
}

// Lowest byte first, which is the blue, green, red, alpha order of TGA: 0x11223344 becomes 44 33
// 22 11.
std::string TgaPixels(const std::vector<std::uint32_t>& pixels)
{
    std::string bytes;
    for (std::uint32_t p : pixels)
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((p >> shift) & 0xFF);
    return bytes;
}

// Writes the one form the reader accepts: 32 bits per pixel, with the top-down bit 0x20 set in the
// descriptor byte.
void WriteTga(const std::string& path, int width, int height,
              const std::vector<std::uint32_t>& pixels)
{
    TempFolder::Write(path, PictureFixtures::Tga(width, height, 32, 0x28, TgaPixels(pixels)));
}

// The largest difference in any one channel, alpha included: 0xFF102030 against 0xFF0E2035 gives
// 5, from blue.
int ChannelDistance(std::uint32_t a, std::uint32_t b)
{
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

// Both members are built anew for each test. A test that checks warnings declares its own capture
// inside, which takes the lines while it lives.
class ImageLibTest : public ::testing::Test
{
protected:
    TempFolder folder;
    WarningCapture quiet; // broken files are reported; the tests that check it capture their own
};

// The name "a" exists as both .tga and .png with different colours, so the pixel that comes back
// shows which file was opened.
TEST_F(ImageLibTest, ProbesExtensionsInOrderAndKeepsTheListsSpelling)
{
    WriteTga("images/a.tga", 1, 1, {0xFF0000AA});
    ASSERT_TRUE(ImageLib::WritePng("images/a.png", *Picture(1, 1, {0xFF00BB00})));
    ASSERT_TRUE(ImageLib::WritePng("images/b.png", *Picture(1, 1, {0xFFCC0000})));
    TempFolder::Write("images/c.bmp", "BM");
    TempFolder::Write("images/d.tga", "not a picture"); // skipped for the next one that reads
    ASSERT_TRUE(ImageLib::WritePng("images/d.png", *Picture(1, 1, {0xFFDD0000})));

    const struct
    {
        const char* name;
        std::uint32_t pixel; // 0: nothing loads
    } cases[] = {
        {"images/a", 0xFF0000AA},     {"images/a.png", 0xFF00BB00},
        {"images/a.PNG", 0xFF00BB00}, {"images\\a.Tga", 0xFF0000AA},
        {"images/b", 0xFFCC0000},     {"images/D", 0xFFDD0000},
        {"images/c.bmp", 0},          {"images/c", 0},
        {"images/a.jpeg", 0},         {"images.d/a", 0},
    };
    // The bare name gives the .tga, so that extension is tried before .png. A name with an
    // extension does not fall back to another one: "images/a.jpeg" loads nothing although a.tga
    // and a.png are there. Case and backslashes in the asked name make no difference.
    for (const auto& c : cases)
    {
        auto image = GetImage(c.name, false);
        // Each picture written here has alpha 0xFF, so a pixel of 0 can stand for "no image"
        // without doubt.
        EXPECT_EQ(image ? image->GetBits()[0] : 0u, c.pixel) << c.name;
    }
}

TEST_F(ImageLibTest, MergesSeparateAlphaPictures)
{
    // The new alpha comes from the lowest byte of the alpha picture. The other bytes differ on
    // purpose: 0xFFFFFF11 must give 0x11, which taking red or an average would not.
    const std::vector<std::uint32_t> colour = {0xFF102030, 0xFF405060};
    const std::vector<std::uint32_t> alpha = {0xFF000080, 0xFFFFFF11};
    WriteTga("same.tga", 2, 1, colour);
    WriteTga("_same.tga", 2, 1, alpha);
    WriteTga("other.tga", 2, 1, colour);
    // 1 × 2 has as many pixels as 2 × 1, so this case needs the sides to be compared and not just
    // the pixel count.
    WriteTga("_other.tga", 1, 2, alpha);
    WriteTga("dir/late.tga", 2, 1, colour);
    WriteTga("dir/late_.tga", 2, 1, alpha);
    WriteTga("_lonely.tga", 2, 1, alpha);

    // The alpha picture may carry its underscore in front, as here, or at the end, as with
    // "dir/late_" below.
    EXPECT_EQ(Pixels(*GetImage("same", true)),
              (std::vector<std::uint32_t>{0x80102030, 0x11405060}));
    EXPECT_EQ(Pixels(*GetImage("same", false)), colour);
    EXPECT_EQ(Pixels(*GetImage("other", true)), colour) << "a different size changes nothing";
    EXPECT_EQ(Pixels(*GetImage("dir/late", true)),
              (std::vector<std::uint32_t>{0x80102030, 0x11405060}));
    // With no colour picture, the alpha picture supplies the alpha and gAlphaColor the colour,
    // white until it is changed.
    EXPECT_EQ(Pixels(*GetImage("lonely", true)),
              (std::vector<std::uint32_t>{0x80FFFFFF, 0x11FFFFFF}));

    ImageLib::gAlphaColor = 0x123456;
    EXPECT_EQ(Pixels(*GetImage("lonely", true)),
              (std::vector<std::uint32_t>{0x80123456, 0x11123456}));
    // The colour is global and outlives this test, so it is put back to the white that the first
    // check on "lonely" relied on.
    ImageLib::gAlphaColor = 0xFFFFFF;
    // Without the second argument no alpha picture is looked for, so a name that exists just as
    // "_lonely" is not found.
    EXPECT_EQ(GetImage("lonely", false), nullptr);
}

// Each refused case departs from the good one in a single respect, so that its refusal can be
// traced to one check.
TEST_F(ImageLibTest, ReadsOnlyTopDownThirtyTwoBitTga)
{
    // Two pixels make 8 bytes. That is enough for 2 × 1 at 24 bits too, so that case fails for its
    // depth and not for lack of data; the cut one has 7 bytes.
    const std::string pixels = TgaPixels({0x11223344, 0x55667788});
    const struct
    {
        const char* what;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"32 bits, top down", PictureFixtures::Tga(2, 1, 32, 0x28, pixels), true},
        {"24 bits", PictureFixtures::Tga(2, 1, 24, 0x28, pixels), false},
        {"bottom up", PictureFixtures::Tga(2, 1, 32, 0x08, pixels), false},
        {"pixels cut short", PictureFixtures::Tga(2, 1, 32, 0x28, pixels.substr(0, 7)), false},
        {"height past the data", PictureFixtures::Tga(2, 9000, 32, 0x28, pixels), false},
        {"zero width", PictureFixtures::Tga(0, 1, 32, 0x28, pixels), false},
        {"wider than 16384", PictureFixtures::Tga(16385, 1, 32, 0x28, std::string(16385 * 4, 'x')),
         false},
        {"header cut short", PictureFixtures::Tga(2, 1, 32, 0x28, "").substr(0, 17), false},
    };
    // The 16385-wide case brings all of its 65540 bytes, which leaves the side limit as the reason
    // to refuse it. The cut header has 17 of its 18 bytes.
    for (const auto& c : cases)
    {
        TempFolder::Write("case.tga", c.bytes);
        auto image = ImageLib::ReadTga("case.tga");
        ASSERT_EQ(image != nullptr, c.loads) << c.what;
        if (image)
        {
            EXPECT_EQ(Pixels(*image), (std::vector<std::uint32_t>{0x11223344, 0x55667788}));
        }
    }
}

// The same twelve indices are stored in five ways, and the expected pixels differ just where
// transparency is in force.
TEST_F(ImageLibTest, DecodesGifImages)
{
    const std::vector<std::uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    const std::vector<std::uint8_t> sixRows = {0, 1, 2, 3, 3, 3, 2, 1, 1, 1, 1, 1};
    auto opaque = [&](const std::vector<std::uint8_t>& indices)
    {
        std::vector<std::uint32_t> out;
        for (auto i : indices)
            out.push_back(0xFF000000 | palette[i]);
        return out;
    };
    GifWriter::Options plain;
    plain.width = 2;
    plain.height = 6;
    plain.palette = palette;
    GifWriter::Options local = plain;
    local.localTable = true;
    GifWriter::Options transparent = plain;
    transparent.transparent = 1;
    // The block still names index 1, but its flag is clear, so the index must be drawn as an
    // ordinary colour.
    GifWriter::Options flagOff = transparent;
    flagOff.transparencyFlag = false;
    GifWriter::Options wideCodes = plain;
    // Four colours would need codes based on 2 bits. Storing 8 makes the reader take the width
    // from the stream and not from the table's size.
    wideCodes.minCodeSize = 8;

    auto expectTransparent = opaque(sixRows);
    for (std::size_t i = 0; i < sixRows.size(); ++i)
    {
        // A transparent pixel becomes 0 as a whole word; the red of palette entry 1 is not kept
        // under the zero alpha.
        if (sixRows[i] == 1)
            expectTransparent[i] = 0;
    }

    const struct
    {
        const char* what;
        GifWriter::Options options;
        std::vector<std::uint32_t> expected;
    } cases[] = {
        {"global table", plain, opaque(sixRows)},
        {"local table", local, opaque(sixRows)},
        {"transparent index", transparent, expectTransparent},
        {"transparency bit clear", flagOff, opaque(sixRows)},
        {"eight-bit codes", wideCodes, opaque(sixRows)},
    };
    for (const auto& c : cases)
    {
        TempFolder::Write("case.gif", GifWriter::Build(c.options, sixRows));
        auto image = ImageLib::ReadGif("case.gif");
        ASSERT_NE(image, nullptr) << c.what;
        EXPECT_EQ(image->mWidth, 2);
        EXPECT_EQ(image->mHeight, 6);
        EXPECT_EQ(Pixels(*image), c.expected) << c.what;
    }
}

TEST_F(ImageLibTest, DecodesLongGifStreamsAcrossTableResets)
{
    // Runs make the encoder refer to the code it is defining; noise fills the table.
    std::vector<std::uint32_t> palette(256);
    // Entry 255 comes to 0x010100FD, more than 24 bits. The writer drops the top byte and the
    // expected word has 0xFF over it, so both sides still agree.
    for (int i = 0; i < 256; ++i)
        palette[i] = static_cast<std::uint32_t>(i * 0x010203);
    std::vector<std::uint8_t> indices;
    std::uint32_t seed = 7;
    // The first 3000 pixels are runs of up to 700 equal indices and the other 6216 are noise. With
    // 256 colours the table has room for 3838 strings, which the noise uses up, so the encoder has
    // to clear it on the way.
    for (int i = 0; i < 96 * 96; ++i)
    {
        seed = seed * 1103515245 + 12345;
        // The top byte is taken because the low bits of such a generator repeat after a short
        // cycle.
        indices.push_back(i < 3000 ? static_cast<std::uint8_t>(i / 700)
                                   : static_cast<std::uint8_t>(seed >> 24));
    }
    GifWriter::Options options;
    options.width = 96;
    options.height = 96;
    options.palette = palette;
    TempFolder::Write("long.gif", GifWriter::Build(options, indices));
    auto image = GetImage("long", false);
    ASSERT_NE(image, nullptr);
    for (std::size_t i = 0; i < indices.size(); ++i)
        ASSERT_EQ(image->GetBits()[i], 0xFF000000 | palette[indices[i]]) << i;
}

TEST_F(ImageLibTest, PlacesInterlacedGifRowsInTheirPasses)
{
    GifWriter::Options options;
    options.width = 1;
    options.height = 3;
    options.palette = {0x000000, 0x111111, 0x222222, 0x333333};
    options.interlaced = true;
    // Three rows fill just the first, third and fourth passes: the stored rows go to rows 0, 2 and
    // 1, so 1, 2, 3 must come back as 1, 3, 2.
    TempFolder::Write("three.gif", GifWriter::Build(options, {1, 2, 3}));
    auto three = ImageLib::ReadGif("three.gif");
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(Pixels(*three), (std::vector<std::uint32_t>{0xFF111111, 0xFF333333, 0xFF222222}));

    options.height = 10; // passes store rows 0, 8 | 4 | 2, 6 | 1, 3, 5, 7, 9
    // Each stored row holds the number of the row it belongs to, so after decoding, row n must
    // show colour n.
    std::vector<std::uint8_t> stored = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
    std::vector<std::uint32_t> palette(16);
    for (int i = 0; i < 16; ++i)
        palette[i] = 0x010101u * i;
    options.palette = palette;
    TempFolder::Write("ten.gif", GifWriter::Build(options, stored));
    auto ten = ImageLib::ReadGif("ten.gif");
    ASSERT_NE(ten, nullptr);
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(ten->GetBits()[row], 0xFF000000 | (0x010101u * row)) << row;
}

TEST_F(ImageLibTest, RefusesBrokenGifFiles)
{
    GifWriter::Options options;
    options.width = 4;
    options.height = 2;
    options.palette = {0x000000, 0xFFFFFF};
    const std::vector<std::uint8_t> indices = {0, 1, 1, 0, 1, 0, 0, 1};
    const std::string good = GifWriter::Build(options, indices);
    // 13 bytes of header and 6 of a two-colour table come first. Searching after them keeps a
    // table byte from being mistaken for the comma that starts the image descriptor.
    const std::size_t separator = good.find(',', 13 + 6);

    std::string zeroWidth = good;
    // Counted from the comma, the width is at 5 and 6 and the height at 7 and 8, low byte first.
    zeroWidth[separator + 5] = 0;
    zeroWidth[separator + 6] = 0;
    std::string negativeHeight = good;
    // The height becomes 0x8002, which is negative when read as a signed 16-bit number.
    negativeHeight[separator + 8] = static_cast<char>(0x80);
    std::string hugeWidth = good; // 16000 × 16000 from a few bytes of data
    hugeWidth[separator + 5] = static_cast<char>(0x80);
    hugeWidth[separator + 6] = 0x3E;
    hugeWidth[separator + 7] = static_cast<char>(0x80);
    hugeWidth[separator + 8] = 0x3E;
    std::string tooWide = good; // 16385 wide
    tooWide[separator + 5] = 0x01;
    tooWide[separator + 6] = 0x40;
    std::string badSignature = good;
    badSignature[4] = '8';
    // The end mark comes right after the colour table, ahead of the comment and the image, so a
    // reader that stops there has no picture.
    std::string trailerFirst = good.substr(0, 13 + 6) + ";" + good.substr(13 + 6);

    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"signature", badSignature},
        {"trailer before the image", trailerFirst},
        {"zero width", zeroWidth},
        {"negative height", negativeHeight},
        {"size beyond what the data can hold", hugeWidth},
        {"wider than 16384", tooWide},
        {"cut in the colour table", good.substr(0, 15)},
        {"cut in the image descriptor", good.substr(0, separator + 4)},
        {"empty", ""},
    };
    for (const auto& c : cases)
    {
        TempFolder::Write("bad.gif", c.bytes);
        EXPECT_EQ(ImageLib::ReadGif("bad.gif"), nullptr) << c.what;
    }

    // Image data cut short: the rows decoded so far, the rest left zero.
    TempFolder::Write("cut.gif", good.substr(0, good.size() - 4));
    // The cut takes the end mark, the closing zero block and the last two data bytes, so the block
    // is shorter than its length byte says.
    auto cut = ImageLib::ReadGif("cut.gif");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->mWidth, 4);
}

TEST_F(ImageLibTest, WritesPngAndReadsItBack)
{
    // The third pixel has colour under zero alpha. It must come back as it was, so the writer may
    // not multiply by alpha or blank such pixels.
    auto picture = Picture(2, 2, {0xFF112233, 0x80445566, 0x00778899, 0x01AABBCC});
    ASSERT_TRUE(ImageLib::WritePng("out.png", *picture));
    auto back = ImageLib::ReadPng("out.png");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Pixels(*back), Pixels(*picture));
    EXPECT_FALSE(ImageLib::WritePng("no-such-folder/out.png", *picture));
    // An image built without a size has no pixels to write and must be refused.
    EXPECT_FALSE(ImageLib::WritePng("empty.png", Image()));
}

// A room on the thread refuses larger pictures of every format before they are allocated,
// without a line, and notes it; pictures that fit, and reads without a room, are not touched.
TEST_F(ImageLibTest, PicturesLargerThanTheThreadsRoomAreRefusedBeforeTheyAreRead)
{
    const auto picture = Picture(4, 2, std::vector<std::uint32_t>(8, 0xFF102030));
    ASSERT_TRUE(ImageLib::WritePng("room.png", *picture));
    ASSERT_TRUE(ImageLib::WriteJpeg("room.jpg", *picture));
    WriteTga("room.tga", 4, 2, std::vector<std::uint32_t>(8, 0xFF102030));
    WarningCapture warnings;
    for (const char* name : {"room.png", "room.jpg", "room.tga"})
    {
        SCOPED_TRACE(name);
        {
            // The room is counted in bytes: 4 × 2 pixels of 4 bytes need 32, so 31 is one too few.
            ImageLib::PictureRoom room(4 * 2 * 4 - 1);
            EXPECT_EQ(ImageLib::GetImage(name, false), nullptr);
            EXPECT_TRUE(room.Refused());
            {
                // While it lives, the inner room replaces the outer one and is not limited by it:
                // 32 bytes are enough although the outer room allows 31. Its own refusal mark
                // starts clear.
                ImageLib::PictureRoom inner(4 * 2 * 4);
                EXPECT_NE(ImageLib::GetImage(name, false), nullptr);
                EXPECT_FALSE(inner.Refused());
            }
        }
        EXPECT_NE(ImageLib::GetImage(name, false), nullptr);
    }
    // A refusal for lack of room stays silent, unlike the size limits, which warn. This covers all
    // three formats at once.
    EXPECT_TRUE(warnings.lines.empty());
}

TEST_F(ImageLibTest, ReadsPngOfEveryColourTypeDepthAndInterlace)
{
    const std::vector<std::uint8_t> grey8 = {0x00, 0x40, 0x80, 0xFF};
    // Samples of 16 bits have the high byte first, and just that byte is kept: 0xABCD gives AB and
    // 0x00FF gives 00, where rounding would give 01.
    const std::vector<std::uint8_t> rgb16 = {0x12, 0x00, 0x34, 0x00, 0x56, 0x00, 0xAB, 0xCD,
                                             0xEF, 0x01, 0x00, 0xFF, 0,    0,    0,    0,
                                             0,    0,    9,    9,    8,    8,    7,    7};
    const std::vector<std::uint8_t> rgba8 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // Pairs of grey and alpha, 16 bits each: 0x8000 with 0x4000 becomes 0x40808080.
    const std::vector<std::uint8_t> greyAlpha16 = {0x80, 0, 0x40, 0, 0,    0, 0xFF, 0xFF,
                                                   0xFF, 0, 0x00, 0, 0x10, 0, 0x20, 0};
    const std::vector<std::uint8_t> palette = {10, 20, 30, 40, 50, 60};
    // Each row starts on a new byte, so the two pixels use the top two bits and the remaining six
    // are padding.
    const std::vector<std::uint8_t> indexed1 = {0x40, 0x80}; // rows "01", "10" at 1 bit per pixel

    const struct
    {
        const char* what;
        int colourType, bitDepth;
        bool interlaced;
        std::vector<std::uint8_t> samples, palette;
        std::vector<std::uint32_t> expected;
    } cases[] = {
        {"grey 8",
         PNG_COLOR_TYPE_GRAY,
         8,
         false,
         grey8,
         {},
         {0xFF000000, 0xFF404040, 0xFF808080, 0xFFFFFFFF}},
        {"grey 8 interlaced",
         PNG_COLOR_TYPE_GRAY,
         8,
         true,
         grey8,
         {},
         {0xFF000000, 0xFF404040, 0xFF808080, 0xFFFFFFFF}},
        {"rgb 16",
         PNG_COLOR_TYPE_RGB,
         16,
         false,
         rgb16,
         {},
         {0xFF123456, 0xFFABEF00, 0xFF000000, 0xFF090807}},
        {"rgb 16 interlaced",
         PNG_COLOR_TYPE_RGB,
         16,
         true,
         rgb16,
         {},
         {0xFF123456, 0xFFABEF00, 0xFF000000, 0xFF090807}},
        {"rgba 8",
         PNG_COLOR_TYPE_RGB_ALPHA,
         8,
         false,
         rgba8,
         {},
         {0x04010203, 0x08050607, 0x0C090A0B, 0x100D0E0F}},
        {"grey alpha 16",
         PNG_COLOR_TYPE_GRAY_ALPHA,
         16,
         true,
         greyAlpha16,
         {},
         {0x40808080, 0xFF000000, 0x00FFFFFF, 0x20101010}},
        {"palette 1 bit",
         PNG_COLOR_TYPE_PALETTE,
         1,
         false,
         indexed1,
         palette,
         {0xFF0A141E, 0xFF28323C, 0xFF28323C, 0xFF0A141E}},
    };
    // Every case is a 2 × 2 picture. The interlaced ones expect the pixels of their plain form,
    // since the order in the file must not show in the result.
    for (const auto& c : cases)
    {
        ASSERT_TRUE(PictureFixtures::WritePng("case.png", 2, 2, c.colourType, c.bitDepth,
                                              c.interlaced, c.samples, c.palette))
            << c.what;
        auto image = ImageLib::ReadPng("case.png");
        ASSERT_NE(image, nullptr) << c.what;
        EXPECT_EQ(Pixels(*image), c.expected) << c.what;
    }
}

TEST_F(ImageLibTest, RefusesBrokenPngFiles)
{
    ASSERT_TRUE(
        ImageLib::WritePng("good.png", *Picture(3, 3, std::vector<std::uint32_t>(9, 0xFF0000FF))));
    const std::string good = TempFolder::Read("good.png");
    std::string badCrc = good;
    // Bytes 29 to 32 hold the checksum of the header chunk, so the size and colour fields stay
    // intact and just the checksum fails.
    badCrc[30] ^= 0x55; // inside the header chunk
    std::string huge = good;
    huge[16] = 0x01; // width 0x01000003

    // The cuts leave the signature alone, an end shortly after the 33 bytes of signature and
    // header, and an end before the closing chunk, which takes up the last 12 bytes.
    for (const std::string& bytes :
         {good.substr(0, 8), good.substr(0, 40), good.substr(0, good.size() - 20), badCrc, huge,
          std::string("not a png at all")})
    {
        TempFolder::Write("bad.png", bytes);
        EXPECT_EQ(ImageLib::ReadPng("bad.png"), nullptr) << bytes.size();
    }
}

// A side may be up to 16384 and the area up to 33554432 pixels. 16384 × 2048 is exactly that area,
// and one more row is refused although both sides are allowed.
TEST(ImageSizeTest, SidesAndAreaAreCapped)
{
    const struct
    {
        std::int64_t width, height;
        bool allowed;
    } cases[] = {
        {1, 1, true},        {16384, 2048, true},   {2048, 16384, true}, {16384, 2049, false},
        {8192, 8192, false}, {16385, 1, false},     {1, 16385, false},   {0, 5, false},
        {5, -1, false},      {1LL << 32, 1, false},
    };
    for (const auto& c : cases)
    {
        WarningCapture warnings;
        EXPECT_EQ(Image::CheckSize("p.png", c.width, c.height), c.allowed)
            << c.width << " x " << c.height;
        // Counted before Create is called below, so the single line comes from CheckSize alone.
        EXPECT_EQ(warnings.lines.size(), c.allowed ? 0u : 1u);
        // Create takes int, so a width that does not fit is left out here.
        if (!c.allowed && c.width <= INT32_MAX)
        {
            EXPECT_EQ(Image::Create(static_cast<int>(c.width), static_cast<int>(c.height)),
                      nullptr);
        }
    }
}

TEST_F(ImageLibTest, RefusesPicturesClaimingHugeSizesFromTheirHeaders)
{
    // Small valid files whose headers are then changed to claim other sizes, so that the data
    // behind them stays far too short.
    ASSERT_TRUE(ImageLib::WritePng("small.png", *Picture(2, 2, {1, 2, 3, 4})));
    ASSERT_TRUE(ImageLib::WriteJpeg("small.jpg", *Picture(8, 8, std::vector<std::uint32_t>(64))));
    ASSERT_TRUE(PictureFixtures::WriteJ2k("small.j2k", 2, 2, false, std::vector<std::uint8_t>(12)));
    GifWriter::Options gif;
    gif.palette = {0x000000, 0xFFFFFF};
    const std::string oneDot = GifWriter::Build(gif, {1});
    auto gifClaiming = [&](int width, int height)
    {
        std::string bytes = oneDot;
        const std::size_t descriptor = bytes.find(',', 13 + 6);
        // A GIF gives its size twice, at byte 6 for the screen and 5 bytes after the comma for the
        // image. Both are changed so that they agree.
        for (std::size_t at : {std::size_t{6}, descriptor + 5})
        {
            bytes[at] = static_cast<char>(width & 0xFF);
            bytes[at + 1] = static_cast<char>(width >> 8);
            bytes[at + 2] = static_cast<char>(height & 0xFF);
            bytes[at + 3] = static_cast<char>(height >> 8);
        }
        return bytes;
    };
    const std::string tooMany = "more than the 33554432 a picture may have";
    const std::string tooShort = "cannot hold them";

    const struct
    {
        const char* file;
        std::string bytes;
        std::unique_ptr<Image> (*read)(const std::string&);
        std::string says;
    } cases[] = {
        {"huge.png", PictureFixtures::PngClaiming(TempFolder::Read("small.png"), 16384, 16384),
         ImageLib::ReadPng, tooMany},
        {"wide.png", PictureFixtures::PngClaiming(TempFolder::Read("small.png"), 100000, 1),
         ImageLib::ReadPng, "a side may be at most 16384"},
        {"huge.jpg", PictureFixtures::JpegClaiming(TempFolder::Read("small.jpg"), 16384, 16384),
         ImageLib::ReadJpeg, tooMany},
        {"huge.j2k", PictureFixtures::J2kClaiming(TempFolder::Read("small.j2k"), 16384, 16384),
         ImageLib::ReadJ2k, tooMany},
        {"huge.gif", gifClaiming(16384, 16384), ImageLib::ReadGif, tooMany},
        {"short.gif", gifClaiming(8192, 4096), ImageLib::ReadGif, tooShort},
        {"huge.tga", PictureFixtures::Tga(16384, 16384, 32, 0x28, "abcd"), ImageLib::ReadTga,
         tooMany},
        {"short.tga", PictureFixtures::Tga(4096, 4096, 32, 0x28, "abcd"), ImageLib::ReadTga,
         "need 67108864 bytes, but the file holds 4"},
    };
    // The JPEG 2000 case has to reach the size check, and without the codec it would fail earlier.
    ASSERT_TRUE(ImageLib::LoadJ2kCodec());
    for (const auto& c : cases)
    {
        TempFolder::Write(c.file, c.bytes);
        WarningCapture warnings;
        EXPECT_EQ(c.read(c.file), nullptr) << c.file;
        ASSERT_EQ(warnings.lines.size(), 1u) << c.file;
        // Searching backwards from position 0 can match at the start alone, so the line must begin
        // with the file's name.
        EXPECT_EQ(warnings.lines[0].rfind(std::string(c.file) + ": ", 0), 0u) << warnings.lines[0];
        EXPECT_NE(warnings.lines[0].find(c.says), std::string::npos) << warnings.lines[0];
    }
}

TEST_F(ImageLibTest, GifDataBoundKeepsPicturesThatCompressWell)
{
    // One colour throughout: the encoder's longest strings, the most pixels per byte there is.
    GifWriter::Options options;
    options.width = 2048;
    options.height = 1024;
    options.palette = {0x000000, 0x123456};
    // In a single colour each code covers one pixel more than the one before, so k codes cover
    // k(k+1)/2. The 2097152 pixels take 2048 codes of at most 12 bits, about 3 KB, and a limit on
    // pixels per byte must still let this through.
    TempFolder::Write("flat.gif",
                      GifWriter::Build(options, std::vector<std::uint8_t>(2048 * 1024, 1)));
    WarningCapture warnings;
    auto image = ImageLib::ReadGif("flat.gif");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetBits()[2048 * 1024 - 1], 0xFF123456u);
    EXPECT_TRUE(warnings.lines.empty());
}

TEST_F(ImageLibTest, WritesJpegAndReadsItBack)
{
    // Two colours in whole 16-row blocks; the rows next to the edge take blurred colour.
    std::vector<std::uint32_t> pixels(16 * 32);
    for (int i = 0; i < 16 * 32; ++i)
        pixels[i] = (i < 16 * 16 ? 0x40C03080u : 0x20208040u); // alpha is dropped
    auto picture = Picture(16, 32, pixels);
    ASSERT_TRUE(ImageLib::WriteJpeg("out.jpg", *picture));
    auto back = GetImage("out", false);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->mWidth, 16);
    ASSERT_EQ(back->mHeight, 32);
    for (int i = 0; i < 16 * 32; ++i)
    {
        // i / 16 is the row; rows 12 to 19, four on each side of the border, are left out.
        if (i / 16 >= 12 && i / 16 < 20)
            continue;
        // The expected alpha is forced to 0xFF, as JPEG keeps none. The distance of 12 allows for
        // the loss in compression.
        ASSERT_LE(ChannelDistance(back->GetBits()[i], 0xFF000000 | pixels[i]), 12) << i;
    }
    EXPECT_FALSE(ImageLib::WriteJpeg("no-such-folder/out.jpg", *picture));
}

TEST_F(ImageLibTest, ReadsGreyJpegAndRefusesCmyk)
{
    std::vector<std::uint8_t> grey(8 * 8);
    for (int i = 0; i < 64; ++i)
        grey[i] = static_cast<std::uint8_t>(i * 4);
    ASSERT_TRUE(PictureFixtures::WriteJpeg("grey.jpg", 8, 8, 1, JCS_GRAYSCALE, grey));
    auto image = ImageLib::ReadJpeg("grey.jpg");
    ASSERT_NE(image, nullptr);
    for (int i = 0; i < 64; ++i)
    {
        // Grey must fill all three colour channels equally. The equality is exact, while the level
        // itself may be off by 6 after compression.
        std::uint32_t p = image->GetBits()[i];
        EXPECT_EQ(p >> 24, 0xFFu);
        EXPECT_EQ(p & 0xFF, (p >> 8) & 0xFF);
        EXPECT_EQ(p & 0xFF, (p >> 16) & 0xFF);
        EXPECT_LE(std::abs(int(p & 0xFF) - grey[i]), 6) << i;
    }

    ASSERT_TRUE(PictureFixtures::WriteJpeg("cmyk.jpg", 8, 8, 4, JCS_CMYK,
                                           std::vector<std::uint8_t>(8 * 8 * 4, 0x30)));
    EXPECT_EQ(ImageLib::ReadJpeg("cmyk.jpg"), nullptr);
}

// The file decoded to RGB samples by libjpeg alone, packed as 0xFFRRGGBB words.
std::vector<std::uint32_t> DecodedToRgb(const std::string& path)
{
    // The file must exist and be a whole JPEG: the open is not checked, and libjpeg's standard
    // error handler ends the process on a fatal error.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    // The error handler must be in place before the decompressor is created, because creating it
    // can already report errors.
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // This has to come after the header is read, which sets a default, and before decompression
    // starts. It makes a grey file give three equal samples per pixel too, so one loop serves both
    // kinds.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    std::vector<std::uint32_t> pixels;
    std::vector<JSAMPLE> row(std::size_t{info.output_width} * 3);
    // Each call to jpeg_read_scanlines moves output_scanline on, which ends the loop.
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW rows[] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        for (std::size_t x = 0; x < info.output_width; ++x)
            pixels.push_back(0xFF000000u | std::uint32_t(row[3 * x]) << 16 |
                             std::uint32_t(row[3 * x + 1]) << 8 | row[3 * x + 2]);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return pixels;
}

// Colour and grey pictures of noise, larger than the reader's blocks: the same words as
// libjpeg's own RGB samples give.
TEST_F(ImageLibTest, ReadsLargeJpegAsLibjpegDecodesIt)
{
    constexpr int Width = 1024, Height = 640;
    for (const int components : {3, 1})
    {
        std::vector<std::uint8_t> samples(std::size_t{Width} * Height * components);
        std::uint32_t seed = 7;
        // Noise compresses badly, which keeps the file above the 256 KB asserted below. The seed
        // starts anew for each component count, so a run can be repeated.
        for (auto& sample : samples)
            sample = static_cast<std::uint8_t>((seed = seed * 1664525 + 1013904223) >> 24);
        ASSERT_TRUE(PictureFixtures::WriteJpeg("large.jpg", Width, Height, components,
                                               components == 3 ? JCS_RGB : JCS_GRAYSCALE, samples));
        ASSERT_GT(std::filesystem::file_size("large.jpg"), 256u * 1024);
        auto image = ImageLib::ReadJpeg("large.jpg");
        ASSERT_NE(image, nullptr);
        // No tolerance is needed: the loss happened when the file was written, and both sides
        // decode the same bytes.
        EXPECT_EQ(Pixels(*image), DecodedToRgb("large.jpg")) << components << " components";
    }
}

TEST_F(ImageLibTest, HandlesBrokenJpegFiles)
{
    std::vector<std::uint32_t> noise(64 * 64);
    std::uint32_t seed = 1;
    for (auto& p : noise)
        p = seed = seed * 1664525 + 1013904223;
    ASSERT_TRUE(ImageLib::WriteJpeg("good.jpg", *Picture(64, 64, noise)));
    const std::string good = TempFolder::Read("good.jpg");
    // Makes sure that half of the file, used for the last case, reaches past the headers and into
    // the image data.
    ASSERT_GT(good.size(), 2000u);
    // An empty file, the start marker alone, a cut inside the headers and a start marker followed
    // by junk: none of them gets as far as image data.
    for (const std::string& bytes :
         {std::string(), good.substr(0, 2), good.substr(0, 100), std::string("\xFF\xD8garbage", 9)})
    {
        TempFolder::Write("bad.jpg", bytes);
        EXPECT_EQ(ImageLib::ReadJpeg("bad.jpg"), nullptr) << bytes.size();
    }
    // Cut inside the image data: the end of image is made up and the picture keeps its size.
    TempFolder::Write("cut.jpg", good.substr(0, good.size() / 2));
    auto cut = ImageLib::ReadJpeg("cut.jpg");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->mWidth, 64);
}

TEST_F(ImageLibTest, ReadsJpeg2000ThroughTheCodecLibrary)
{
    // The pixels are compared exactly below, so the samples must pass through the writing without
    // loss.
    std::vector<std::uint8_t> rgb;
    std::vector<std::uint32_t> expected;
    for (int i = 0; i < 5 * 3; ++i)
    {
        std::uint8_t r = static_cast<std::uint8_t>(i * 17), g = static_cast<std::uint8_t>(255 - i),
                     b = static_cast<std::uint8_t>(i * 3);
        rgb.insert(rgb.end(), {r, g, b});
        expected.push_back(0xFF000000u | (r << 16) | (g << 8) | b);
    }
    ASSERT_TRUE(PictureFixtures::WriteJ2k("pic.j2k", 5, 3, false, rgb));
    ASSERT_TRUE(PictureFixtures::WriteJ2k("other.jp2", 5, 3, true, rgb));
    TempFolder::Write("bad.j2k", TempFolder::Read("pic.j2k").substr(0, 40));

    // The codec is global. It is unloaded first to show that a good file cannot be read without
    // it, then loaded again for the rest of the test.
    ImageLib::UnloadJ2kCodec();
    EXPECT_EQ(GetImage("pic", false), nullptr) << "no codec, no JPEG 2000";
    ASSERT_TRUE(ImageLib::LoadJ2kCodec());
    auto codestream = GetImage("pic", false);
    ASSERT_NE(codestream, nullptr);
    EXPECT_EQ(Pixels(*codestream), expected);
    auto jp2 = GetImage("other", false);
    ASSERT_NE(jp2, nullptr);
    EXPECT_EQ(Pixels(*jp2), expected);
    EXPECT_EQ(ImageLib::ReadJ2k("bad.j2k"), nullptr);
    // Nothing in this test writes this file, so it checks a missing file with the codec loaded.
    EXPECT_EQ(ImageLib::ReadJ2k("grey.j2k"), nullptr);
}

TEST_F(ImageLibTest, ReadsPicturesFromTheArchive)
{
    ASSERT_TRUE(ImageLib::WritePng("source.png", *Picture(1, 2, {0xFF010203, 0x80040506})));
    GifWriter::Options gif;
    gif.palette = {0x000000, 0xABCDEF};
    Vorn::Tools::PakWriter writer;
    // The archive names use backslashes and lower case, while the lookups below vary both and must
    // still find the entries.
    writer.Add("packed\\pics\\p.png", TempFolder::Read("source.png"));
    writer.Add("packed\\pics\\_p.tga",
               PictureFixtures::Tga(1, 2, 32, 0x28, TgaPixels({0xFF000011, 0xFF000022})));
    writer.Add("packed\\pics\\g.gif", GifWriter::Build(gif, {1}));
    writer.Add("packed\\pics\\q.png", TempFolder::Read("source.png"));
    ASSERT_TRUE(writer.Write("images.pak"));
    ASSERT_TRUE(gPakInterface->AddPakFile("images.pak"));

    // The alpha picture is found inside the archive as well. Its values replace the old alpha and
    // are not multiplied with it: the second pixel goes from 0x80 to 0x22.
    auto merged = GetImage("Packed/Pics/P", true);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(Pixels(*merged), (std::vector<std::uint32_t>{0x11010203, 0x22040506}));
    auto single = GetImage("packed\\pics\\g.gif", true);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(Pixels(*single), (std::vector<std::uint32_t>{0xFFABCDEF}));
    // The path would have to climb out of its folder and back in; it is not matched to the
    // archive's entry.
    EXPECT_EQ(GetImage("../packed/pics/p", false), nullptr);

    // Extensions keep their order across the archive and loose files: a loose ".tga" comes
    // before an archived ".png".
    WriteTga("packed/pics/q.tga", 1, 1, {0xFF0000EE});
    auto loose = GetImage("packed/pics/q", false);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(Pixels(*loose), (std::vector<std::uint32_t>{0xFF0000EE}));
}

} // namespace
