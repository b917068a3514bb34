/*
 * Keeps one entry per (file name, variant) pair, folded to upper case, and hands out counted
 * handles to it. The call that inserts an entry also loads its picture; later calls get the same
 * entry. Entries no handle refers to stay until Cleanup finds a pending request.
 */
#include "framework/graphics/SharedImageMap.h"

#include "framework/core/CriticalLockGuard.h"
#include "framework/core/Strings.h"
#include "framework/graphics/MemoryImage.h"

namespace Vorn
{

SharedImageMap::SharedImageMap(CriticalLock& lock, Loader load, EmptyMaker makeEmpty)
    : lock(lock), load(std::move(load)), makeEmpty(std::move(makeEmpty))
{
}

SharedImageMap::~SharedImageMap()
{
    CriticalLockGuard guard(lock);
    // The entries go with the map, so handles must be released before it.
    for (auto& [key, entry] : entries)
        delete entry.image;
}

SharedImageHandle SharedImageMap::GetSharedImage(const std::string& fileName,
                                                 const std::string& variant, bool* isNew)
{
    SharedImageHandle handle;
    bool inserted = false;
    SharedImageEntry* entry = nullptr;
    {
        CriticalLockGuard guard(lock);
        auto [at, added] =
            entries.try_emplace({UpperCaseCp1251(fileName), UpperCaseCp1251(variant)});
        inserted = added;
        entry = &at->second;
        entry->owner = this;
        // Counted while the lock is held, so Cleanup cannot erase the entry during the load below.
        handle = entry;
    }
    if (isNew)
        *isNew = inserted;
    if (inserted)
    {
        // A failed load leaves a null image, not retried while the entry exists.
        if (!fileName.empty() && fileName[0] == '!')
            entry->image = makeEmpty ? makeEmpty() : nullptr;
        else
            entry->image = load ? load(fileName) : nullptr;
    }
    return handle;
}

void SharedImageMap::Cleanup()
{
    CriticalLockGuard guard(lock);
    if (!cleanupPending)
        return;
    for (auto at = entries.begin(); at != entries.end();)
    {
        if (at->second.refCount == 0)
        {
            delete at->second.image;
            at = entries.erase(at);
        }
        else
        {
            ++at;
        }
    }
    cleanupPending = false;
}

} // namespace Vorn
