#include "framework/resources/ImageFile.h"
#include "framework/resources/ImageLib.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace ImageLib
{

namespace
{

constexpr int kMaxCodes = 4096;
constexpr int kMaxCodeBits = 12;
constexpr std::uint8_t kExtensionIntroducer = 0x21;
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kGraphicControlLabel = 0xF9;

using ColourTable = std::array<std::uint32_t, 256>;

// Reads a colour table of 2^((packed & 7) + 1) entries; entries it does not fill stay 0.
bool ReadColourTable(ImageFile& file, std::uint8_t packed, ColourTable& table)
{
    table.fill(0);
    int entries = 1 << ((packed & 7) + 1);
    std::uint8_t rgb[256 * 3];
    if (!file.ReadExactly(rgb, static_cast<std::size_t>(entries) * 3))
        return false;
    for (int i = 0; i < entries; ++i)
        table[i] = 0xFF000000u | (rgb[3 * i] << 16) | (rgb[3 * i + 1] << 8) | rgb[3 * i + 2];
    return true;
}

// Reads the sub-blocks of an extension; the first one's bytes go to firstBlock.
bool SkipSubBlocks(ImageFile& file, std::uint8_t* firstBlock, std::size_t* firstLength)
{
    bool first = true;
    for (;;)
    {
        std::uint8_t length = 0;
        std::uint8_t data[255];
        if (!file.ReadExactly(&length, 1))
            return false;
        if (length == 0)
            return true;
        if (!file.ReadExactly(data, length))
            return false;
        if (first && firstBlock != nullptr)
        {
            std::memcpy(firstBlock, data, length);
            *firstLength = length;
        }
        first = false;
    }
}

// Codes of the image data, least significant bit first, across the data sub-blocks.
class CodeReader
{
public:
    explicit CodeReader(ImageFile& file) : mFile(file) {}

    // The next code of the given width, or -1 when the sub-blocks run out.
    int Next(int bits)
    {
        while (mBitCount < bits)
        {
            if (mBlockPos == mBlockLength && !NextBlock())
                return -1;
            mBits |= static_cast<std::uint32_t>(mBlock[mBlockPos++]) << mBitCount;
            mBitCount += 8;
        }
        int code = static_cast<int>(mBits & ((1u << bits) - 1));
        mBits >>= bits;
        mBitCount -= bits;
        return code;
    }

private:
    bool NextBlock()
    {
        if (mEnded)
            return false;
        std::uint8_t length = 0;
        if (!mFile.ReadExactly(&length, 1) || length == 0 || !mFile.ReadExactly(mBlock, length))
        {
            mEnded = true;
            return false;
        }
        mBlockLength = length;
        mBlockPos = 0;
        return true;
    }

    ImageFile& mFile;
    std::uint8_t mBlock[256];
    int mBlockLength = 0;
    int mBlockPos = 0;
    std::uint32_t mBits = 0;
    int mBitCount = 0;
    bool mEnded = false;
};

// Places decoded pixels row by row, in the four passes of an interlaced image.
class RowWriter
{
public:
    RowWriter(Image& image, bool interlaced) : mImage(image), mInterlaced(interlaced) {}

    bool Done() const { return mRowsDone >= mImage.mHeight; }

    void Put(std::uint32_t pixel)
    {
        mImage.GetBits()[static_cast<std::size_t>(mRow) * mImage.mWidth + mColumn] = pixel;
        if (++mColumn < mImage.mWidth)
            return;
        mColumn = 0;
        ++mRowsDone;
        NextRow();
    }

private:
    void NextRow()
    {
        static const int kStart[] = {0, 4, 2, 1};
        static const int kStep[] = {8, 8, 4, 2};
        if (!mInterlaced)
        {
            ++mRow;
            return;
        }
        mRow += kStep[mPass];
        while (mRow >= mImage.mHeight && mPass < 3)
            mRow = kStart[++mPass];
    }

    Image& mImage;
    bool mInterlaced;
    int mRow = 0;
    int mColumn = 0;
    int mPass = 0;
    int mRowsDone = 0;
};

// Decodes the LZW data of one image into the row writer until it is full or the data ends.
void DecodeLzw(ImageFile& file, int minCodeSize, const ColourTable& colours, int transparent,
               RowWriter& rows)
{
    std::array<std::uint16_t, kMaxCodes> prefix{};
    std::array<std::uint8_t, kMaxCodes> suffix{};
    std::array<std::uint8_t, kMaxCodes + 1> stack{};
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    for (int i = 0; i < clear; ++i)
        suffix[i] = static_cast<std::uint8_t>(i);

    CodeReader codes(file);
    int codeSize = minCodeSize + 1;
    int nextFree = clear + 2;
    int previous = -1; // the stream starts as after a clear
    std::uint8_t firstChar = 0;

    auto emit = [&](std::uint8_t index)
    {
        if (!rows.Done())
            rows.Put(index == transparent ? 0u : colours[index]);
    };

    while (!rows.Done())
    {
        int code = codes.Next(codeSize);
        if (code < 0 || code == end || code > nextFree)
            return;
        if (code == clear)
        {
            codeSize = minCodeSize + 1;
            nextFree = clear + 2;
            previous = -1;
            continue;
        }
        if (previous < 0)
        {
            if (code >= clear)
                return; // no string to refer to yet
            firstChar = suffix[code];
            emit(firstChar);
            previous = code;
            continue;
        }

        std::size_t depth = 0;
        int walk = code;
        if (code == nextFree)
        {
            stack[depth++] = firstChar;
            walk = previous;
        }
        while (walk >= clear && depth < stack.size())
        {
            stack[depth++] = suffix[walk];
            walk = prefix[walk];
        }
        if (depth == stack.size())
            return;
        firstChar = suffix[walk];
        stack[depth++] = firstChar;
        while (depth > 0)
            emit(stack[--depth]);

        if (nextFree >= kMaxCodes)
            return;
        prefix[nextFree] = static_cast<std::uint16_t>(previous);
        suffix[nextFree] = firstChar;
        ++nextFree;
        if (nextFree == (1 << codeSize) && codeSize < kMaxCodeBits)
            ++codeSize;
        previous = code;
    }
}

// Bits and pixels of the codes from a clear code on.
struct LzwRun
{
    std::uint64_t bits = 0;
    std::uint64_t pixels = 0;
};

// The longest run of codes after a clear code that fits in the bits, ending early at the code
// that finds the table full (the decoder stops there). The k-th code of a run stands for at
// most k + 1 pixels, and codes widen as the table fills, as DecodeLzw reads them.
LzwRun LongestRun(int minCodeSize, std::uint64_t bits)
{
    LzwRun run;
    int codeSize = minCodeSize + 1;
    int nextFree = (1 << minCodeSize) + 2;
    for (std::uint64_t length = 1;; ++length)
    {
        if (bits - run.bits < static_cast<std::uint64_t>(codeSize))
            return run;
        run.bits += codeSize;
        run.pixels += length;
        if (length == 1)
            continue; // the first code adds no entry
        if (nextFree >= kMaxCodes)
            return run;
        ++nextFree;
        if (nextFree == (1 << codeSize) && codeSize < kMaxCodeBits)
            ++codeSize;
    }
}

// An upper bound of the pixels that LZW data of this many bytes can give: runs that each fill
// the table, then what is left, doubled as a margin for other ways of cutting the data.
std::uint64_t MaxLzwPixels(int minCodeSize, std::uint64_t bytes)
{
    const LzwRun full = LongestRun(minCodeSize, UINT64_MAX);
    const std::uint64_t bits = bytes * 8;
    return 2 *
           ((bits / full.bits) * full.pixels + LongestRun(minCodeSize, bits % full.bits).pixels);
}

// Decodes the image whose separator was just read.
std::unique_ptr<Image> ReadImage(const std::string& name, ImageFile& file,
                                 const ColourTable& globalColours, int transparent)
{
    std::uint8_t descriptor[9];
    if (!file.ReadExactly(descriptor, sizeof descriptor))
        return nullptr;
    auto width = static_cast<std::int16_t>(descriptor[4] | (descriptor[5] << 8));
    auto height = static_cast<std::int16_t>(descriptor[6] | (descriptor[7] << 8));
    std::uint8_t packed = descriptor[8];
    ColourTable localColours;
    if ((packed & 0x80) && !ReadColourTable(file, packed, localColours))
        return nullptr;
    const ColourTable& colours = (packed & 0x80) ? localColours : globalColours;

    std::uint8_t minCodeSize = 0;
    if (!Image::CheckSize(name, width, height) || !file.ReadExactly(&minCodeSize, 1) ||
        minCodeSize < 1 || minCodeSize >= kMaxCodeBits)
        return nullptr;
    const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
    if (const std::size_t present = file.Remaining(); pixels > MaxLzwPixels(minCodeSize, present))
    {
        Image::ReportProblem(name, "the picture claims " + std::to_string(width) + " x " +
                                       std::to_string(height) + " pixels, but its " +
                                       std::to_string(present) + " bytes of data cannot hold them");
        return nullptr;
    }
    auto image = Image::Create(width, height);
    if (!image)
        return nullptr;
    RowWriter rows(*image, (packed & 0x40) != 0);
    DecodeLzw(file, minCodeSize, colours, transparent, rows);
    return image;
}

} // namespace

std::unique_ptr<Image> ReadGif(const std::string& name)
{
    ImageFile file(name);
    std::uint8_t header[13];
    if (!file.IsOpen() || !file.ReadExactly(header, sizeof header) ||
        (std::memcmp(header, "GIF87", 5) != 0 && std::memcmp(header, "GIF89", 5) != 0))
        return nullptr;
    ColourTable globalColours{};
    if ((header[10] & 0x80) && !ReadColourTable(file, header[10], globalColours))
        return nullptr;

    int transparent = -1;
    for (;;)
    {
        std::uint8_t introducer = 0;
        if (!file.ReadExactly(&introducer, 1) || introducer == kTrailer)
            return nullptr;
        if (introducer == kImageSeparator)
            return ReadImage(name, file, globalColours, transparent);
        if (introducer != kExtensionIntroducer)
            continue;
        std::uint8_t label = 0;
        std::uint8_t block[255];
        std::size_t length = 0;
        if (!file.ReadExactly(&label, 1) || !SkipSubBlocks(file, block, &length))
            return nullptr;
        if (label == kGraphicControlLabel && length >= 4 && (block[0] & 1))
            transparent = block[3];
    }
}

} // namespace ImageLib
