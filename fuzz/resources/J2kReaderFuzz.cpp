// Decodes the input as a J2k picture file.
#include "framework/resources/ImageLib.h"
#include "fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool loaded = ImageLib::LoadJ2kCodec();
    const FuzzInputFile input(".j2k", data, size);
    if (loaded)
        ImageLib::ReadJ2k(input.Path());
    return 0;
}
