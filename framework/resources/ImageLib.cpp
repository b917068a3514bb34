/*
 * Finds and reads a picture by name, trying the format readers in table order, and joins it with a
 * separate alpha picture when asked. Candidates turns a name into parallel lists of readers and
 * file names; ReadAnyFormat walks them to load, and WhyNotRead uses the same lists to explain a
 * failure. GetImage sits on top and calls itself for the alpha picture.
 */
#include "framework/resources/ImageLib.h"

#include "framework/resources/PakFile.h"
#include "platform/system/PathResolver.h"

#include <cstddef>
#include <filesystem>
#include <vector>

namespace ImageLib
{

std::uint32_t gAlphaColor = 0xFFFFFF;

namespace
{

struct Reader
{
    const char* extension;
    std::unique_ptr<Image> (*read)(const std::string& name);
};

// Tried in this order for a name without extension.
const Reader kReaders[] = {
    {".tga", ReadTga}, {".jpg", ReadJpeg}, {".png", ReadPng},
    {".gif", ReadGif}, {".j2k", ReadJ2k},  {".jp2", ReadJ2k},
};

std::size_t FilePartStart(const std::string& name)
{
    std::size_t separator = name.find_last_of("\\/");
    return separator == std::string::npos ? 0 : separator + 1;
}

bool EqualIgnoringCase(const std::string& a, const char* b)
{
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
    {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    // Both strings must end together, otherwise ".jp" would match ".jpg".
    return i == a.size() && b[i] == '\0';
}

// The readers a name may be read with and the file names they read, in the order tried.
void Candidates(const std::string& name, std::vector<const Reader*>& readers,
                std::vector<std::string>& names)
{
    std::size_t dot = name.rfind('.');
    // A dot in a folder name is no extension: in "a.b/pic" the dot is at 1 but the file part
    // starts at 4.
    bool hasExtension = dot != std::string::npos && dot >= FilePartStart(name);
    std::string extension = hasExtension ? name.substr(dot) : std::string();
    std::string base = hasExtension ? name.substr(0, dot) : name;
    for (const Reader& reader : kReaders)
    {
        // Without an extension all the readers stay in; with an unknown one both lists stay empty.
        if (!extension.empty() && !EqualIgnoringCase(extension, reader.extension))
            continue;
        readers.push_back(&reader);
        // The name takes the table's spelling of the extension, so "pic.PNG" is looked up as
        // "pic.png".
        names.push_back(base + reader.extension);
    }
}

std::unique_ptr<Image> ReadAnyFormat(const std::string& name)
{
    std::vector<const Reader*> readers;
    std::vector<std::string> names;
    Candidates(name, readers, names);
    // Only the names that exist are read; one that does not read moves on to the next.
    while (!names.empty())
    {
        const std::size_t first = PakFirstOfData(names);
        // An index equal to the list's size means that none of the remaining names exists.
        if (first == names.size())
            return nullptr;
        if (auto image = readers[first]->read(names[first]))
            return image;
        // Drops the name that failed and the missing ones before it, from both lists alike,
        // because a reader and its name are paired by index. With first = 2, three entries go.
        readers.erase(readers.begin(), readers.begin() + std::ptrdiff_t(first) + 1);
        names.erase(names.begin(), names.begin() + std::ptrdiff_t(first) + 1);
    }
    return nullptr;
}

void MergeAlpha(Image& colour, const Image& alpha)
{
    // Pixels are matched by index, so an alpha picture of another size is ignored and the colour
    // picture stays as it was.
    if (colour.mWidth != alpha.mWidth || colour.mHeight != alpha.mHeight)
        return;
    std::uint32_t* pixels = colour.GetBits();
    const std::uint32_t* alphas = alpha.GetBits();
    // The new alpha is the lowest byte of the alpha picture's word, its blue; that picture's own
    // alpha is not used. 0xFF123456 with 0xFF808080 gives 0x80123456.
    for (std::size_t i = 0, n = colour.PixelCount(); i < n; ++i)
        pixels[i] = (pixels[i] & 0x00FFFFFF) | ((alphas[i] & 0xFF) << 24);
}

void AlphaOverColour(Image& alpha, std::uint32_t colour)
{
    std::uint32_t* pixels = alpha.GetBits();
    for (std::size_t i = 0, n = alpha.PixelCount(); i < n; ++i)
        pixels[i] = ((pixels[i] & 0xFF) << 24) | (colour & 0x00FFFFFF);
}

} // namespace

std::string WhyNotRead(const std::string& name, bool& inFolder)
{
    inFolder = false;
    std::vector<const Reader*> readers;
    std::vector<std::string> names;
    Candidates(name, readers, names);
    auto& resolver = Vorn::Platform::PathResolver::Shared();
    const std::size_t first = PakFirstOfData(names);
    if (first == names.size())
    {
        const std::string why =
            names.empty() ? "the game reads no picture of that kind"
                          : resolver.WhyNotFound(names.front(), Vorn::Platform::PathSource::Data);
        inFolder = why != Vorn::Platform::PathResolver::kNoSuchFile;
        return why;
    }
    std::error_code error;
    const auto host = resolver.Find(names[first], Vorn::Platform::PathSource::Data);
    // The error code form of file_size does not throw; if the size cannot be had, the general
    // reason below is given.
    if (host && std::filesystem::file_size(*host, error) == 0 && !error)
        return "the file is empty";
    return "the file is not a picture the game can read";
}

std::unique_ptr<Image> GetImage(const std::string& name, bool lookForAlpha)
{
    std::unique_ptr<Image> image = ReadAnyFormat(name);
    if (!lookForAlpha)
        return image;

    std::size_t filePart = FilePartStart(name);
    // The underscore goes before the file part, not the folder: "art/pic" looks for "art/_pic",
    // then "art/pic_". Passing false keeps the inner call from looking for an alpha picture of its
    // own.
    std::unique_ptr<Image> alpha =
        GetImage(name.substr(0, filePart) + "_" + name.substr(filePart), false);
    if (!alpha)
        alpha = GetImage(name + "_", false);
    if (!alpha)
        return image;
    if (image)
    {
        MergeAlpha(*image, *alpha);
        return image;
    }
    // There is an alpha picture but no colour picture, so the result is one flat colour with
    // varying alpha.
    AlphaOverColour(*alpha, gAlphaColor);
    return alpha;
}

} // namespace ImageLib
