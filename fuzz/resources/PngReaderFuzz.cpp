// Decodes the input as a Png picture file.
#include "framework/resources/ImageLib.h"
#include "fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInputFile input(".png", data, size);
    ImageLib::ReadPng(input.Path());
    return 0;
}
