// Decodes the input as a Tga picture file.
#include "framework/resources/ImageLib.h"
#include "fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInputFile input(".tga", data, size);
    ImageLib::ReadTga(input.Path());
    return 0;
}
