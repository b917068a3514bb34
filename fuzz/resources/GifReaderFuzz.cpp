// Decodes the input as a Gif picture file.
#include "framework/resources/ImageLib.h"
#include "fuzz/resources/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzInputFile input(".gif");
    ImageLib::ReadGif(input.Write(data, size));
    return 0;
}
