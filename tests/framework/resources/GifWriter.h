/*
 * Turns a list of colour indices into the bytes of a one-picture GIF. Build lays down the header,
 * the colour table, a comment extension, an optional transparency block and the image descriptor,
 * then cuts the output of Lzw into length-prefixed blocks. The options move the table, set flags
 * or widen the codes, so a test can reach the different branches of a reader with the same
 * indices.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Builds small GIF files for the reader's tests: an LZW encoder that clears its table when full.
class GifWriter
{
public:
    struct Options
    {
        int width = 1;
        int height = 1;
        std::vector<std::uint32_t> palette; // 0xRRGGBB, 2^n entries
        bool localTable = false;
        bool interlaced = false;
        int transparent = -1;         // written in a graphic control block when >= 0
        bool transparencyFlag = true; // the block's bit 0
        int minCodeSize = 0;          // 0: taken from the palette size, at least 2
    };

    // indices: the colour index of every pixel in the order they are stored.
    static std::string Build(const Options& options, const std::vector<std::uint8_t>& indices)
    {
        // The smallest power of two that holds the palette, at least 2 entries; missing entries
        // are filled with black. Three colours give bits = 2 and a table of 4 entries, 12 bytes.
        int bits = 1;
        while ((1 << bits) < static_cast<int>(options.palette.size()))
            ++bits;
        std::string table;
        for (int i = 0; i < (1 << bits); ++i)
        {
            std::uint32_t c = i < static_cast<int>(options.palette.size()) ? options.palette[i] : 0;
            table += static_cast<char>(c >> 16);
            table += static_cast<char>(c >> 8);
            table += static_cast<char>(c);
        }
        // The top bit says that a table follows and the low bits hold its size as bits - 1, so 4
        // entries give 0x81.
        const auto packedTable = static_cast<char>(0x80 | (bits - 1));

        std::string out = "GIF89a";
        Put16(out, options.width);
        Put16(out, options.height);
        out += options.localTable ? '\0' : packedTable;
        out += '\0';
        out += '\0';
        if (!options.localTable)
            out += table;
        // The literal is split because a hex escape takes in all hex digits that follow: "\x03abc"
        // would be read as one character.
        out += "!\xFE\x03"
               "abc";
        out += '\0'; // a comment extension
        if (options.transparent >= 0)
        {
            out += "!\xF9\x04";
            out += static_cast<char>(options.transparencyFlag ? 1 : 0);
            out += '\0';
            out += '\0';
            out += static_cast<char>(options.transparent);
            out += '\0';
        }
        out += ',';
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, options.width);
        Put16(out, options.height);
        char packed = options.interlaced ? 0x40 : 0;
        if (options.localTable)
            packed = static_cast<char>(packed | packedTable);
        out += packed;
        if (options.localTable)
            out += table;
        int minCodeSize = options.minCodeSize > 0 ? options.minCodeSize : std::max(bits, 2);
        out += static_cast<char>(minCodeSize);
        std::string data = Lzw(minCodeSize, indices);
        // A block's length must fit in one byte, so 256 bytes become a block of 255 and a block of
        // 1. The zero byte after the loop ends the data.
        for (std::size_t i = 0; i < data.size(); i += 255)
        {
            std::string block = data.substr(i, 255);
            out += static_cast<char>(block.size());
            out += block;
        }
        out += '\0';
        out += ';';
        return out;
    }

    // Each index must be below 1 << minCodeSize, since the next two codes mean clear and end. With
    // minCodeSize 2, clear is 4, end is 5, the first string gets code 6 and codes start 3 bits
    // wide.
    static std::string Lzw(int minCodeSize, const std::vector<std::uint8_t>& indices)
    {
        const int clear = 1 << minCodeSize;
        std::string out;
        std::uint32_t bitBuffer = 0;
        int bitCount = 0;
        int codeSize = minCodeSize + 1;
        int nextFree = clear + 2;
        std::map<std::pair<int, int>, int> dictionary;
        auto emit = [&](int code)
        {
            // Codes are packed from the lowest bit up. At most 7 bits wait here between calls, so
            // a 12-bit code fits the buffer easily.
            bitBuffer |= static_cast<std::uint32_t>(code) << bitCount;
            bitCount += codeSize;
            while (bitCount >= 8)
            {
                out += static_cast<char>(bitBuffer & 0xFF);
                bitBuffer >>= 8;
                bitCount -= 8;
            }
        };
        auto grow = [&]()
        {
            // The comparison is > and not >= because a reader adds its entries one code later.
            // With 3-bit codes the width grows when nextFree reaches 9, just as the reader has
            // filled code 7.
            if (nextFree > (1 << codeSize) && codeSize < 12)
                ++codeSize;
        };
        emit(clear);
        if (!indices.empty())
        {
            int w = indices[0];
            for (std::size_t i = 1; i < indices.size(); ++i)
            {
                int k = indices[i];
                auto found = dictionary.find({w, k});
                if (found != dictionary.end())
                {
                    w = found->second;
                    continue;
                }
                emit(w);
                dictionary[{w, k}] = nextFree++;
                grow();
                if (nextFree == 4096)
                {
                    // The clear code must go out at the old width, before codeSize is reset,
                    // because the reader is still reading 12-bit codes.
                    emit(clear);
                    dictionary.clear();
                    nextFree = clear + 2;
                    codeSize = minCodeSize + 1;
                }
                w = k;
            }
            emit(w);
            ++nextFree; // the reader adds an entry for this code too
            grow();
        }
        emit(clear + 1);
        if (bitCount > 0)
            out += static_cast<char>(bitBuffer & 0xFF);
        return out;
    }

private:
    static void Put16(std::string& out, int value)
    {
        out += static_cast<char>(value & 0xFF);
        out += static_cast<char>((value >> 8) & 0xFF);
    }
};
