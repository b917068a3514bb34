#pragma once

#include <cstddef>
#include <cstdint>

// Layout of the archive "main.pak", shared by the reader and the pack tool. Every byte of the
// file is stored XOR-ed with kPakScrambleByte; the values below are those of the plain bytes.
constexpr std::uint32_t kPakMagic = 0xBAC04AC0;
constexpr std::uint32_t kPakVersion = 0;
constexpr std::uint8_t kPakEndFlag = 0x80; // flags bit that marks the end record
constexpr std::uint8_t kPakScrambleByte = 0xF7;
constexpr std::size_t kPakHeaderSize = 8;      // magic and version
constexpr std::size_t kPakMaxNameLength = 255; // the name length is one byte
