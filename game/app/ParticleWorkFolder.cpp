/*
 * Works out the path in a function-local static, so the folder is created on the first call and
 * later calls return the same string, even an empty one.
 */
#include "game/app/ParticleWorkFolder.h"

#include "framework/core/Paths.h"

#include <algorithm>

namespace Vorn
{

const std::string& ParticleWorkFolder()
{
    static const std::string folder = []
    {
        const std::string base = GetAppDataFolder();
        if (base.empty())
            return std::string();
        std::string path = AddTrailingSlash(base) + "particles";
        CreateDirectories(path);
        std::replace(path.begin(), path.end(), '\\', '/');
        return path + "/";
    }();
    return folder;
}

} // namespace Vorn
