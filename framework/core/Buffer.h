#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Vorn
{

// Growable byte array written and read as a stream of bits, with separate
// read and write positions. Stream bit k is bit (k mod 8) of byte k / 8, bit 0
// being the least significant; multi-byte values are stored low byte first.
// This order is that of the demo files.
//
// Writes always append. Reads are bounded by the stored bytes only (not by
// bitSize) and yield zeros past them.
class Buffer
{
public:
    Buffer() = default;
    virtual ~Buffer() = default;

    void Reset();
    void Rewind() { readBitPos = 0; }
    // Copies the bytes and marks all of their bits valid; leaves both positions.
    void Assign(const uint8_t* bytes, size_t count);

    const uint8_t* Data() const { return data.empty() ? nullptr : data.data(); }
    size_t ByteLength() const { return size_t((bitSize + 7) / 8); }
    bool AtEnd() const { return readBitPos >= bitSize; }

    // The n (0..32) lowest bits of value, bit 0 first.
    void PutBits(uint32_t value, int n);
    void PutByte(uint8_t b);
    // A whole byte, 1 or 0.
    void PutBool(bool flag);
    void PutInt16(uint16_t v);
    void PutInt32(int32_t v);
    void PutBytes(const uint8_t* bytes, size_t count);
    // The low 16 bits of the length, then the bytes; no terminator.
    void PutString(const std::string& s);

    // 0 without moving when the byte is not fully stored.
    uint8_t GetByte();
    // Up to n (0..32) bits; stops at the end of the stored bytes. With
    // signExtend, a last read bit of 1 sets bits n..31.
    uint32_t GetBits(int n, bool signExtend);
    bool GetBool() { return GetByte() != 0; }
    uint16_t GetInt16();
    int32_t GetInt32();
    void GetBytes(uint8_t* destination, size_t count);
    // A length that reads as 0 or negative gives the empty string.
    std::string GetString();

    std::vector<uint8_t> data;
    // Valid bits: the furthest write position since the last Reset or Assign.
    int64_t bitSize = 0;
    int64_t readBitPos = 0;
    int64_t writeBitPos = 0;

private:
    uint8_t& LastByteForWrite();
    void AdvanceWrite(int bits);
};

} // namespace Vorn
