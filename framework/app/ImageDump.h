#pragma once

#include "framework/graphics/TextureFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Vorn
{

class MemoryImage;

// The developer's picture of the image memory: a page "imagelist.html" listing every live
// image, largest first, with what each of its pixel forms costs, a 64 x 64 thumbnail
// ("thumbNNNN.jpg") and the full picture ("imgNNNN.png"). Images of width or height 0
// are left out. The caller keeps the images alive (the display lock) while it runs.
class ImageDump
{
public:
    static constexpr int kThumbnailSide = 64;

    // What one image's pixel forms cost, in bytes (0: the form is absent).
    struct Sizes
    {
        size_t bits = 0;
        size_t palettized = 0;
        size_t surface = 0;
        size_t texture = 0;
        TextureFormat textureFormat = TextureFormat::None;
        size_t nativeAlpha = 0;
        size_t alphaRuns = 0;
        size_t additiveRuns = 0;

        size_t Total() const;
    };

    static Sizes Measure(MemoryImage& image);
    // Writes the page and the pictures into the folder (which must exist).
    static bool Write(const std::string& folder, const std::vector<MemoryImage*>& images,
                      const std::string& time);
    // Nearest pixels at the centres of a 64 x 64 grid over the picture.
    static std::vector<uint32_t> Thumbnail(const uint32_t* pixels, int width, int height);
    // Writes borrowed ARGB pixels as a PNG file, or as a JPEG file (alpha dropped).
    static bool WritePicture(bool png, const std::string& path, const uint32_t* pixels, int width,
                             int height);
    // "A8R8G8B8", "A4R4G4B4", "R5G6B5", "Palette8"; empty for another format.
    static const char* TextureFormatName(TextureFormat format);
    // The text with "&", "<", ">" and '"' written as entities.
    static std::string EscapeHtml(const std::string& text);
};

} // namespace Vorn
