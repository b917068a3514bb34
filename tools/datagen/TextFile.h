#pragma once

#include <string>

namespace DataGen
{

// Text files of the data tree.
class TextFile
{
public:
    // UTF-16 little-endian with its signature (the game's Unicode text mode).
    static bool WriteUtf16(const std::string& path, const std::wstring& text);
    // Bytes as they are (XML in Windows-1251, animation files).
    static bool Write(const std::string& path, const std::string& bytes);
};

} // namespace DataGen
