#include "game/services/DataFile.h"

#include "platform/system/PathResolver.h"

#include <fstream>
#include <iterator>

namespace Vorn
{

std::optional<std::string> ReadDataFile(const std::string& path)
{
    const auto found = Platform::PathResolver::Shared().Find(path, Platform::PathSource::Data);
    if (!found)
        return std::nullopt;
    std::ifstream in(*found, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace Vorn
