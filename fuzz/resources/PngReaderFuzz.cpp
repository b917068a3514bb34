// Decodes the input as a Png picture file.
#include "framework/resources/ImageLib.h"
#include "fuzz/resources/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzInputFile input(".png");
    ImageLib::ReadPng(input.Write(data, size));
    return 0;
}
