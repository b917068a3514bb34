/*
 * Packs values into a growing byte vector and unpacks them in the same order. Apart from PutBits
 * and GetBits, the writers come down to PutByte and the readers to GetByte, so integers and
 * strings also work at positions in mid-byte. The stream holds no type marks, so values must be
 * read with the calls that match the writes.
 */
#include "framework/core/Buffer.h"

#include <algorithm>

namespace Vorn
{

void Buffer::Reset()
{
    data.clear();
    bitSize = 0;
    readBitPos = 0;
    writeBitPos = 0;
}

void Buffer::Assign(const uint8_t* bytes, size_t count)
{
    data.assign(bytes, bytes + count);
    bitSize = int64_t(count) * 8;
}

// Gives the byte to OR new bits into, adding a zero byte when the position starts a new one. It
// looks at writeBitPos, so it must run before AdvanceWrite.
uint8_t& Buffer::LastByteForWrite()
{
    // Only a write after Assign of nothing in mid-byte finds no byte here.
    if (writeBitPos % 8 == 0 || data.empty())
        data.push_back(0);
    return data.back();
}

void Buffer::AdvanceWrite(int bits)
{
    writeBitPos += bits;
    bitSize = std::max(bitSize, writeBitPos);
}

void Buffer::PutBits(uint32_t value, int n)
{
    n = std::clamp(n, 0, 32);
    for (int i = 0; i < n; ++i)
    {
        uint8_t& byte = LastByteForWrite();
        if ((value >> i) & 1u)
            byte |= uint8_t(1u << (writeBitPos % 8));
        AdvanceWrite(1);
    }
}

void Buffer::PutByte(uint8_t b)
{
    const int r = int(writeBitPos % 8);
    if (r == 0)
    {
        data.push_back(b);
    }
    else
    {
        // In mid-byte the value is split over two bytes. With r = 3, 0xFF puts 0xF8 into the
        // current byte and 0x07 into a new one.
        LastByteForWrite() |= uint8_t(b << r);
        data.push_back(uint8_t(b >> (8 - r)));
    }
    AdvanceWrite(8);
}

void Buffer::PutBool(bool flag)
{
    PutByte(flag ? 1 : 0);
}

void Buffer::PutInt16(uint16_t v)
{
    PutByte(uint8_t(v));
    PutByte(uint8_t(v >> 8));
}

void Buffer::PutInt32(int32_t v)
{
    const uint32_t bits = uint32_t(v);
    for (int shift = 0; shift < 32; shift += 8)
        PutByte(uint8_t(bits >> shift));
}

void Buffer::PutBytes(const uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        PutByte(bytes[i]);
}

void Buffer::PutString(const std::string& s)
{
    PutInt16(uint16_t(s.size()));
    PutBytes(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

uint8_t Buffer::GetByte()
{
    // Rounding up gives the index of the last byte needed. With 2 bytes stored, position 8 gives 1
    // and is read, position 9 gives 2 and is refused.
    if (readBitPos < 0 || size_t((readBitPos + 7) / 8) >= data.size())
        return 0;
    const size_t i = size_t(readBitPos / 8);
    const int r = int(readBitPos % 8);
    readBitPos += 8;
    if (r == 0)
        return data[i];
    return uint8_t((data[i] >> r) | (data[i + 1] << (8 - r)));
}

uint32_t Buffer::GetBits(int n, bool signExtend)
{
    n = std::clamp(n, 0, 32);
    uint32_t result = 0;
    uint32_t lastBit = 0;
    for (int i = 0; i < n; ++i)
    {
        if (readBitPos < 0 || size_t(readBitPos / 8) >= data.size())
            break;
        lastBit = (data[size_t(readBitPos / 8)] >> (readBitPos % 8)) & 1u;
        result |= lastBit << i;
        ++readBitPos;
    }
    // Reading the 4 bits of 10 (binary 1010) ends on a 1 and gives 0xFFFFFFFA, which is -6. A
    // shift by 32 is undefined, hence the test of n.
    if (signExtend && lastBit && n < 32)
        result |= ~0u << n;
    return result;
}

uint16_t Buffer::GetInt16()
{
    // Separate statements fix the order of the two reads, which a single expression would leave
    // open.
    const uint8_t low = GetByte();
    const uint8_t high = GetByte();
    return uint16_t(low | (high << 8));
}

int32_t Buffer::GetInt32()
{
    uint32_t bits = 0;
    for (int shift = 0; shift < 32; shift += 8)
        bits |= uint32_t(GetByte()) << shift;
    return int32_t(bits);
}

void Buffer::GetBytes(uint8_t* destination, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        destination[i] = GetByte();
}

std::string Buffer::GetString()
{
    const int16_t length = int16_t(GetInt16());
    std::string s;
    if (length <= 0)
        return s;
    // The size comes from the stream; characters past the stored bytes are zeros.
    s.resize(size_t(length));
    for (char& c : s)
        c = char(GetByte());
    return s;
}

} // namespace Vorn
