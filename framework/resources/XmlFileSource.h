#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

namespace Vorn
{

// Characters for the XML reader from a file inside the data folder: UTF-8 with or
// without a byte-order mark, or UTF-16 (either byte order) with one. A malformed
// sequence, an unpaired surrogate or a lone last byte of UTF-16 is illegal and ends
// the input.
class XmlFileSource
{
public:
    // Null when the file cannot be opened or lies outside the data folder.
    static std::unique_ptr<XmlFileSource> Open(const std::string& path);

    // True with the next character; false at the end, with illegal set when the input
    // held something that does not decode.
    bool Next(wchar_t& character, bool& illegal);

private:
    enum class Encoding
    {
        Utf8,
        Utf16LittleEndian,
        Utf16BigEndian,
    };
    struct FileClose
    {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    explicit XmlFileSource(std::FILE* file);
    void ReadByteOrderMark();
    // The next byte, or -1 at the end.
    int NextByte();
    bool NextUtf8(char32_t& character);
    bool NextUtf16(char32_t& character);
    // The next 16-bit unit, or -1 at the end; a lone last byte is illegal.
    long NextUnit();
    // Marks the input illegal; false.
    bool Reject();

    std::unique_ptr<std::FILE, FileClose> file;
    Encoding encoding = Encoding::Utf8;
    std::array<unsigned char, 4096> buffer{};
    size_t position = 0;
    size_t filled = 0;
    bool illegal = false;
};

} // namespace Vorn
