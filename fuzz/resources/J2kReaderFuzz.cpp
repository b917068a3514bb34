// Decodes the input as a J2k picture file.
#include "framework/resources/ImageLib.h"
#include "fuzz/resources/FuzzInputFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ImageLib::LoadJ2kCodec();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzInputFile input(".j2k");
    ImageLib::ReadJ2k(input.Write(data, size));
    return 0;
}
