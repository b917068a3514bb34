/*
 * Pins down a bit stream with separate read and write positions. Puts append at writeBitPos,
 * filling bytes from the lowest bit up, and gets take from readBitPos, so values must be read in
 * the order and widths in which they were written. Writing moves bitSize along, while Assign
 * replaces the content and its size but not the write position. Reads that run out of data yield
 * zeros instead of failing.
 */
#include "framework/core/Buffer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

using ::testing::ElementsAre;
using Vorn::Buffer;

namespace
{

Buffer WithBytes(std::vector<uint8_t> bytes)
{
    Buffer b;
    b.Assign(bytes.data(), bytes.size());
    return b;
}

} // namespace

TEST(BufferTest, WorkedExamplePacksBitsLowFirst)
{
    Buffer b;
    b.PutBits(0, 4);
    b.PutBits(0, 1);
    // 18 is 10010 in binary and starts at bit 5: its low three bits make the first byte 0x40, and
    // its top two put 2 into the next. 0xAB then starts at bit 10; shifted by 2 it is 0x2AC, which
    // gives 0xAE with that 2, and 0x02.
    b.PutBits(18, 5);
    b.PutByte(0xAB);
    EXPECT_THAT(b.data, ElementsAre(0x40, 0xAE, 0x02));
    EXPECT_EQ(b.writeBitPos, 18);
    EXPECT_EQ(b.bitSize, 18);
    EXPECT_EQ(b.ByteLength(), 3u);

    EXPECT_EQ(b.GetBits(4, false), 0u);
    EXPECT_EQ(b.GetBits(1, false), 0u);
    EXPECT_EQ(b.GetBits(5, false), 18u);
    EXPECT_EQ(b.GetByte(), 0xAB);
    EXPECT_TRUE(b.AtEnd());
}

TEST(BufferTest, EmptyBufferReadsZeroWithoutMoving)
{
    Buffer b;
    EXPECT_EQ(b.Data(), nullptr);
    EXPECT_EQ(b.ByteLength(), 0u);
    EXPECT_TRUE(b.AtEnd());
    EXPECT_EQ(b.GetByte(), 0);
    EXPECT_EQ(b.GetBits(7, true), 0u);
    EXPECT_EQ(b.GetString(), "");
    EXPECT_EQ(b.readBitPos, 0);
}

TEST(BufferTest, TruncatedReads)
{
    // A byte straddling into a missing byte is not read, though bits remain.
    Buffer one = WithBytes({0xFF});
    one.readBitPos = 3;
    EXPECT_EQ(one.GetByte(), 0);
    EXPECT_EQ(one.readBitPos, 3);

    // Bits stop at the end of storage; sign extension fills from bit n up.
    Buffer high = WithBytes({0x80});
    // Bit 7, the last one present, is set and decides the sign. Ones go in from bit 12 up, while
    // the missing bits 8 to 11 stay 0.
    EXPECT_EQ(high.GetBits(12, true), 0xFFFFF080u);
    EXPECT_EQ(high.readBitPos, 8);

    Buffer partial = WithBytes({0x0F});
    // Two bits are left from here, both 0 in 0x0F, and the position stops at 8 rather than 14.
    partial.readBitPos = 6;
    EXPECT_EQ(partial.GetBits(8, false), 0u);
    EXPECT_EQ(partial.readBitPos, 8);

    // A whole 32-bit field read at the very end yields zeros.
    Buffer three = WithBytes({1, 2, 3});
    EXPECT_EQ(three.GetInt32(), 0x030201);
}

TEST(BufferTest, SignExtension)
{
    // The top bit of the field decides: 111110 is -2 when extended and 62 when not, while 011110
    // stays 30. A width of 0 gives 0.
    struct Case
    {
        uint32_t stored;
        int bits;
        bool signExtend;
        uint32_t want;
    } cases[] = {
        {0b111110, 6, true, uint32_t(-2)},  {0b111110, 6, false, 62}, {0b011110, 6, true, 30},
        {0xFFFFFFFF, 32, true, 0xFFFFFFFF}, {1, 1, true, 0xFFFFFFFF}, {0, 0, true, 0},
    };
    for (const Case& c : cases)
    {
        Buffer b;
        b.PutBits(c.stored, c.bits);
        EXPECT_EQ(b.GetBits(c.bits, c.signExtend), c.want) << c.stored << "/" << c.bits;
    }
}

TEST(BufferTest, BytesBoolsAndStrings)
{
    Buffer flag;
    flag.PutBool(true);
    EXPECT_EQ(flag.GetBits(8, false), 1u);

    Buffer text;
    // A string is stored as a 16-bit length, low byte first, then its characters with no
    // terminator.
    text.PutString("abc");
    EXPECT_THAT(text.data, ElementsAre(0x03, 0x00, 'a', 'b', 'c'));
    EXPECT_EQ(text.GetString(), "abc");

    // A length of 0x8000 or more reads as empty and leaves the characters unread.
    Buffer huge = WithBytes({0x00, 0x80, 'x'});
    EXPECT_EQ(huge.GetString(), "");
    EXPECT_EQ(huge.readBitPos, 16);

    Buffer numbers;
    numbers.PutInt16(0xBEEF);
    numbers.PutInt32(-2);
    EXPECT_THAT(numbers.data, ElementsAre(0xEF, 0xBE, 0xFE, 0xFF, 0xFF, 0xFF));
    EXPECT_EQ(numbers.GetInt16(), 0xBEEF);
    EXPECT_EQ(numbers.GetInt32(), -2);
}

TEST(BufferTest, ValuesOffByteBoundariesRoundTrip)
{
    Buffer b;
    // These three bits push all later values off the byte boundaries.
    b.PutBits(5, 3);
    b.PutInt32(0x12345678);
    b.PutString("hi");
    const uint8_t raw[] = {0xA5, 0x00};
    b.PutBytes(raw, 2);
    b.PutBool(false);
    EXPECT_EQ(b.GetBits(3, false), 5u);
    EXPECT_EQ(b.GetInt32(), 0x12345678);
    EXPECT_EQ(b.GetString(), "hi");
    uint8_t back[2] = {};
    b.GetBytes(back, 2);
    EXPECT_EQ(back[0], 0xA5);
    EXPECT_EQ(back[1], 0x00);
    EXPECT_FALSE(b.GetBool());
    EXPECT_TRUE(b.AtEnd());
}

TEST(BufferTest, MixedWidthStreamKeepsTheWriteInvariant)
{
    // The fixed seed repeats the same stream on each run, so a failure can be reproduced.
    std::mt19937 random(12345);
    Buffer b;
    std::vector<std::pair<uint32_t, int>> written;
    for (int i = 0; i < 500; ++i)
    {
        const int n = int(random() % 33);
        // Width 32 needs its own mask, because shifting a 32-bit 1 by 32 is undefined in C++.
        const uint32_t value = uint32_t(random()) & (n == 32 ? ~0u : (1u << n) - 1);
        if (i % 7 == 3)
        {
            b.PutByte(uint8_t(value));
            written.push_back({value & 0xFF, 8});
        }
        else
        {
            // Bits above n must be ignored.
            b.PutBits(n < 32 ? value | (1u << n) : value, n);
            written.push_back({value, n});
        }

        // Storage is just long enough: 18 bits take (18 + 7) / 8 = 3 bytes. The unused top bits
        // must be 0 because the next write shares that byte.
        ASSERT_EQ(int64_t(b.data.size()), (b.writeBitPos + 7) / 8);
        ASSERT_EQ(b.bitSize, b.writeBitPos);
        const int used = int(b.writeBitPos % 8);
        if (used != 0)
        {
            ASSERT_EQ(b.data.back() >> used, 0) << "bits above the write position are 0";
        }
    }
    for (const auto& [value, n] : written)
        ASSERT_EQ(b.GetBits(n, false), value);
    EXPECT_TRUE(b.AtEnd());
}

TEST(BufferTest, HousekeepingPositions)
{
    Buffer b;
    b.PutBits(0x3FF, 10);
    b.GetBits(4, false);
    b.Rewind();
    EXPECT_EQ(b.readBitPos, 0);
    EXPECT_EQ(b.writeBitPos, 10);

    b.Reset();
    const uint8_t bytes[] = {1, 2, 3, 4, 5};
    b.Assign(bytes, 5);
    EXPECT_EQ(b.bitSize, 40);
    EXPECT_EQ(b.readBitPos, 0);
    EXPECT_EQ(b.writeBitPos, 0);
    EXPECT_EQ(b.ByteLength(), 5u);
    ASSERT_NE(b.Data(), nullptr);
    EXPECT_EQ(b.Data()[4], 5);
    // Reading is bounded by bitSize, not by the write position, which is 0 here; 32 of the 40 bits
    // are used up.
    EXPECT_EQ(b.GetInt32(), 0x04030201);
    EXPECT_FALSE(b.AtEnd());
}

TEST(BufferTest, WritingInMidByteAfterAssigningNothingStaysInBounds)
{
    Buffer b;
    b.PutBits(1, 3);
    // The storage is now empty but writeBitPos is still 3, so the next write begins inside a byte
    // that must first be created. 0xFF shifted by 3 gives 0xF8 and 0x07, and the last bit, at
    // position 11, makes 0x07 into 0x0F.
    b.Assign(nullptr, 0);
    b.PutByte(0xFF);
    b.PutBits(1, 1);
    EXPECT_THAT(b.data, ElementsAre(0xF8, 0x0F));
    EXPECT_EQ(b.writeBitPos, 12);
    EXPECT_EQ(b.bitSize, 12);
}
