// Reads the input as a demo file of the game's version: a file is refused or its parts lie
// within the input.
#include "framework/app/DemoFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Vorn::DemoFile file;
    std::string error;
    if (!file.Decode(data, size, "1.0", error))
    {
        if (error.empty())
            std::abort();
        return 0;
    }
    std::size_t names = 0;
    for (const Vorn::DemoMarker& marker : file.markers)
        names += marker.name.size();
    if (file.stream.empty() || file.stream.size() + names > size)
        std::abort();
    return 0;
}
