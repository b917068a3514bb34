// Decodes the input as a Gif picture file.
#include "framework/resources/ImageLib.h"
#include "fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInputFile input(".gif", data, size);
    ImageLib::ReadGif(input.Path());
    return 0;
}
