/*
 * Builds a texture atlas in memory and copies frame pictures into it, resized to the nearest
 * pixel. LoadTexture asks PicturePath where a frame's picture lies; bytes stored in the record are
 * first written to the work folder, so that both kinds load by path, and that file is removed
 * afterwards. The image host is kept by reference and must outlive the atlas.
 */
#include "game/effects/MP_Atlas_WRAP.h"

#include "framework/core/Paths.h"
#include "framework/graphics/MemoryImage.h"
#include "game/effects/ParticleImageHost.h"
#include "platform/particles/ParticleLibrary.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/PathResolver.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <vector>

MP_Atlas_WRAP::MP_Atlas_WRAP(int atlasWidth, int atlasHeight, Vorn::ParticleImageHost& imageHost,
                             std::string folder)
    : width(std::max(0, atlasWidth)), height(std::max(0, atlasHeight)),
      image(imageHost.MakeAtlasImage()), host(imageHost), workFolder(std::move(folder))
{
    // Negative sizes were raised to 0 above, so the product cannot wrap to a huge one.
    const std::vector<uint32_t> clear(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    image->ReplacePixels(clear.data(), width, height, true);
    image->ClearRectangle(Vorn::Rect(0, 0, width, height));
}

MP_Atlas_WRAP::~MP_Atlas_WRAP() = default;

std::string MP_Atlas_WRAP::PicturePath(const Vorn::Platform::ParticleTexture& record,
                                       const char* folder, std::string& written) const
{
    const std::string name = record.fileName ? record.fileName : "";
    if (record.storedBytes && record.storedLength > 0)
    {
        // Only the file name: a stored picture never lands outside the work folder.
        if (workFolder.empty())
            return "";
        // Set before the write is tried, so the caller looks for a file to remove even when
        // writing fails.
        written = workFolder + Vorn::GetFileName(name);
        const auto file = Vorn::Platform::PathResolver::Shared().ForCreate(written);
        if (!file || !Vorn::Platform::WriteFileAtomically(
                         *file, std::string_view(record.storedBytes,
                                                 static_cast<size_t>(record.storedLength))))
            return "";
        return written;
    }
    // Joined without a separator, so folder must end in its own; the same holds for workFolder.
    return (folder ? std::string(folder) : std::string()) + name;
}

void MP_Atlas_WRAP::LoadTexture(const Vorn::Platform::ParticleTexture* record, const char* folder)
{
    if (!record)
        return;
    std::string written;
    const std::string path = PicturePath(*record, folder, written);
    // LoadFramePicture gets the path without its last four characters, a dot and three letters:
    // "a.png" becomes "a". Anything of four characters or fewer loads nothing.
    std::unique_ptr<Vorn::Image> loaded =
        path.size() > 4 ? host.LoadFramePicture(path.substr(0, path.size() - 4)) : nullptr;
    if (!written.empty())
        if (const auto file = Vorn::Platform::PathResolver::Shared().Find(written))
        {
            std::error_code ignored;
            std::filesystem::remove(*file, ignored);
        }
    // The copy needs direct access to the pixels, so an image of another kind is skipped like a
    // missing one.
    auto* picture = dynamic_cast<Vorn::MemoryImage*>(loaded.get());
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0 || !picture->ArgbPixels())
        return; // a missing frame stays transparent

    // Target size over source size, so source = target / scale: a picture 128 wide in a frame of
    // 64 gives 0.5, and column 10 reads column 20.
    const float scaleX =
        static_cast<float>(record->frameWidth) / static_cast<float>(picture->Width());
    const float scaleY =
        static_cast<float>(record->frameHeight) / static_cast<float>(picture->Height());
    // The edges are fractions of the atlas: 0.25 of a width of 512 is 128. Taking the smaller one
    // finds the corner even when left and right are swapped.
    const int left =
        static_cast<int>(static_cast<float>(width) * std::min(record->left, record->right));
    const int top =
        static_cast<int>(static_cast<float>(height) * std::min(record->top, record->bottom));
    const uint32_t* source = picture->ArgbPixels();
    uint32_t* target = image->ArgbPixels();
    for (int i = 0; i < record->frameWidth; ++i)
        for (int j = 0; j < record->frameHeight; ++j)
        {
            const int x = left + i, y = top + j;
            const int sx = static_cast<int>(static_cast<float>(i) / scaleX);
            const int sy = static_cast<int>(static_cast<float>(j) / scaleY);
            // Clips frames that reach past the atlas, and source positions that float rounding
            // pushes past the last pixel.
            if (x < 0 || y < 0 || x >= width || y >= height || sx >= picture->Width() ||
                sy >= picture->Height())
                continue;
            target[y * width + x] = source[sy * picture->Width() + sx];
        }
    // The pixels were written straight into the image's memory, so it has to be told of the
    // change.
    image->MarkPixelsChanged();
}
