/*
 * Makes the particle folder and returns its path in the form the library gets. The first call to
 * ParticleWorkFolder stores the result of MakeParticleWorkFolder, an empty one included, so a
 * failure is reported once and not tried again during the run.
 */
#include "game/effects/ParticleWorkFolder.h"

#include "framework/core/Paths.h"
#include "platform/system/WarningOutput.h"

#include <algorithm>

namespace Vorn
{

const std::string& ParticleWorkFolder()
{
    static const std::string folder = MakeParticleWorkFolder(GetAppDataFolder());
    return folder;
}

std::string MakeParticleWorkFolder(const std::string& base)
{
    if (base.empty())
        return std::string();
    std::string path = AddTrailingSlash(base) + "particles";
    // Files are written into it and deleted: never in a folder a link points to.
    std::string why;
    if (!CreateOwnFolder(path, &why))
    {
        Platform::WarningOutput::Write("the particle work folder cannot be made (" + why +
                                       "); particle effects go on without it, leaving out "
                                       "pictures stored inside a particle file");
        return std::string();
    }
    // Runs after the folder is made and also changes the backslashes that came with base.
    std::replace(path.begin(), path.end(), '\\', '/');
    return path + "/";
}

} // namespace Vorn
