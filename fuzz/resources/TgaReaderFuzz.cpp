// Decodes the input as a Tga picture file.
#include "framework/resources/ImageLib.h"
#include "fuzz/resources/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzInputFile input(".tga");
    ImageLib::ReadTga(input.Write(data, size));
    return 0;
}
