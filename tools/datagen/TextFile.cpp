/*
 * Writes byte strings to disk, making the folders on the way; the UTF-16 form encodes its text
 * first and goes through the same write.
 */
#include "tools/datagen/TextFile.h"

#include "platform/system/TextEncoding.h"

#include <filesystem>
#include <fstream>

namespace DataGen
{

bool TextFile::WriteUtf16(const std::string& path, const std::wstring& text)
{
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : Vorn::Platform::WideToUtf16(text))
    {
        // Low byte first: 0x0416 goes out as 16 04.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return Write(path, bytes);
}

bool TextFile::Write(const std::string& path, const std::string& bytes)
{
    std::error_code error;
    // The error goes unread: a bare file name has an empty parent, and a folder that could not be
    // made shows when the stream fails to open.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace DataGen
