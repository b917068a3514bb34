#pragma once

#include "framework/core/CriticalLock.h"
#include "framework/graphics/SharedImageEntry.h"
#include "framework/graphics/SharedImageHandle.h"

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace Vorn
{

// The application's shared pictures by (file name, variant), letter case folded. Lookups
// and the clean-up run under the display's lock; loading runs outside it.
class SharedImageMap
{
public:
    // Loads a picture from a file (null on failure); makes an empty picture to be filled
    // by its owner (names that begin with '!').
    using Loader = std::function<MemoryImage*(const std::string& fileName)>;
    using EmptyMaker = std::function<MemoryImage*()>;

    SharedImageMap(CriticalLock& lock, Loader load, EmptyMaker makeEmpty);
    SharedImageMap(const SharedImageMap&) = delete;
    SharedImageMap& operator=(const SharedImageMap&) = delete;
    // Deletes every remaining shared picture.
    ~SharedImageMap();

    SharedImageHandle GetSharedImage(const std::string& fileName, const std::string& variant,
                                     bool* isNew = nullptr);
    // Deletes the pictures no handle refers to, when a handle asked for it since.
    void Cleanup();

    void RequestCleanup() { cleanupPending = true; }
    bool CleanupPending() const { return cleanupPending; }
    size_t Size() const { return entries.size(); }

private:
    CriticalLock& lock;
    Loader load;
    EmptyMaker makeEmpty;
    std::map<std::pair<std::string, std::string>, SharedImageEntry> entries;
    bool cleanupPending = false;
};

} // namespace Vorn
