/*
 * Sends a folder through the installed finder, or returns it unchanged when none is set.
 */
#include "platform/system/SaveFolderPlace.h"

#include <mutex>

namespace Vorn::Platform
{

namespace
{

std::mutex gFinderGuard;
SaveFolderPlace::Finder gFinder;

} // namespace

void SaveFolderPlace::SetFinder(Finder finder)
{
    const std::lock_guard<std::mutex> lock(gFinderGuard);
    gFinder = std::move(finder);
}

std::string SaveFolderPlace::Now(const std::string& folder)
{
    const std::lock_guard<std::mutex> lock(gFinderGuard);
    // The finder runs with the lock held, so it must not call SetFinder or Now: the mutex is not
    // recursive.
    return gFinder ? gFinder(folder) : folder;
}

} // namespace Vorn::Platform
