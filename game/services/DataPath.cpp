/*
 * Hands the question unchanged to the platform's path resolver.
 */
#include "game/services/DataPath.h"

#include "platform/system/PathResolver.h"

namespace Vorn
{

bool IsDataPath(const std::string& path)
{
    return Platform::PathResolver::IsDataPath(path);
}

} // namespace Vorn
