// Decodes the input as a Jpeg picture file.
#include "framework/resources/ImageLib.h"
#include "fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInputFile input(".jpeg", data, size);
    ImageLib::ReadJpeg(input.Path());
    return 0;
}
