/*
 * Reads JPEG 2000 pictures by handing the platform codec a source that wraps the open picture
 * file. The codec asks back through a size check, fills a vector of pixels, and these are copied
 * into a new picture.
 */
#include "framework/resources/ImageFile.h"
#include "framework/resources/ImageLib.h"
#include "platform/codecs/Jpeg2000Codec.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace ImageLib
{

namespace
{

class FileSource : public Vorn::Platform::Jpeg2000Source
{
public:
    // The length is measured once, here, from the file's current position, so the source is made
    // right after opening. It keeps a reference, and the file must outlive it.
    explicit FileSource(ImageFile& file) : mFile(file), mLength(file.Remaining()) {}

    std::size_t Read(void* buffer, std::size_t bytes) override { return mFile.Read(buffer, bytes); }
    bool Seek(std::uint64_t offset) override
    {
        // long may have only 32 bits; a larger offset is refused rather than cut short by the
        // cast.
        return offset <= static_cast<std::uint64_t>(std::numeric_limits<long>::max()) &&
               mFile.Seek(static_cast<long>(offset));
    }
    std::uint64_t Length() override { return mLength; }

private:
    ImageFile& mFile;
    std::uint64_t mLength;
};

} // namespace

bool LoadJ2kCodec()
{
    return Vorn::Platform::Jpeg2000Codec::Load();
}

void UnloadJ2kCodec()
{
    Vorn::Platform::Jpeg2000Codec::Unload();
}

std::unique_ptr<Image> ReadJ2k(const std::string& name)
{
    ImageFile file(name);
    if (!file.IsOpen())
        return nullptr;
    FileSource source(file);
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    // Lets the codec put the size to CheckSize, which reports a size outside the limits under this
    // file's name.
    auto sizeAllowed = [&name](std::int64_t w, std::int64_t h)
    { return Image::CheckSize(name, w, h); };
    if (!Vorn::Platform::Jpeg2000Codec::Decode(source, sizeAllowed, width, height, pixels))
        return nullptr;
    auto image = Image::Create(width, height);
    if (!image)
        return nullptr;
    std::copy(pixels.begin(), pixels.end(), image->GetBits());
    return image;
}

} // namespace ImageLib
