// Reads the input as a profile file, writes the store back and reads that again: the second
// reading must find no damage and give the same bytes.
#include "game/story/ProfileManager.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Vorn::ProfileManager store(nullptr, "");
    store.Deserialize(std::string(reinterpret_cast<const char*>(data), size));
    const std::string written = store.Serialize();
    Vorn::ProfileManager again(nullptr, "");
    if (!again.Deserialize(written).empty() || again.Serialize() != written)
        std::abort();
    return 0;
}
