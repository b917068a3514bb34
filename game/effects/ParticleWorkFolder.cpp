#include "game/effects/ParticleWorkFolder.h"

#include "framework/core/Paths.h"
#include "platform/system/WarningOutput.h"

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
        // Files are written into it and deleted: never in a folder a link points to.
        std::string why;
        if (!CreateOwnFolder(path, &why))
        {
            Platform::WarningOutput::Write(why);
            return std::string();
        }
        std::replace(path.begin(), path.end(), '\\', '/');
        return path + "/";
    }();
    return folder;
}

} // namespace Vorn
