#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace Vorn::Platform
{

// Where the JPEG 2000 decoder takes its bytes from.
class Jpeg2000Source
{
public:
    virtual ~Jpeg2000Source() = default;
    // Bytes read into the buffer, 0 at the end.
    virtual std::size_t Read(void* buffer, std::size_t bytes) = 0;
    // Moves to an offset from the start.
    virtual bool Seek(std::uint64_t offset) = 0;
    virtual std::uint64_t Length() = 0;
};

// The JPEG 2000 codec (OpenJPEG), opened by name at run time; without it nothing decodes.
class Jpeg2000Codec
{
public:
    // Opens the library; true when it is there.
    static bool Load();
    static void Unload();

    // Asked with the size a file claims before anything of that size is allocated.
    using SizeCheck = std::function<bool(std::int64_t width, std::int64_t height)>;

    // Decodes a codestream or JP2 file into 0xAARRGGBB words with alpha 255, rows from the top.
    // False without the library, for a size sizeAllowed refuses or on any decoding error.
    static bool Decode(Jpeg2000Source& source, const SizeCheck& sizeAllowed, int& width,
                       int& height, std::vector<std::uint32_t>& pixels);
};

} // namespace Vorn::Platform
