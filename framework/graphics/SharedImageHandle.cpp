/*
 * Counts references to shared entries: copying or assigning a handle raises the entry's refCount,
 * and Release, which the destructor and both assignments go through, lowers it. Reaching zero only
 * requests a clean-up from the owning map; the picture itself is deleted later, in
 * SharedImageMap::Cleanup.
 */
#include "framework/graphics/SharedImageHandle.h"

#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SharedImageEntry.h"
#include "framework/graphics/SharedImageMap.h"

namespace Vorn
{

SharedImageHandle::SharedImageHandle(const SharedImageHandle& other)
    : entry(other.entry), privateImage(other.privateImage)
{
    if (entry)
        ++entry->refCount;
}

SharedImageHandle::~SharedImageHandle()
{
    Release();
}

SharedImageHandle& SharedImageHandle::operator=(const SharedImageHandle& other)
{
    if (&other == this)
        return *this;
    SharedImageEntry* next = other.entry;
    // Counted before Release, so that when both handles share the entry its count never touches
    // zero and no clean-up is requested.
    if (next)
        ++next->refCount;
    Release();
    entry = next;
    return *this;
}

SharedImageHandle& SharedImageHandle::operator=(SharedImageEntry* given)
{
    if (given)
        ++given->refCount;
    Release();
    entry = given;
    return *this;
}

void SharedImageHandle::Release()
{
    if (ownsPrivate && privateImage)
        delete privateImage;
    privateImage = nullptr;
    ownsPrivate = false;
    if (entry)
    {
        if (--entry->refCount == 0 && entry->owner)
            entry->owner->RequestCleanup();
        entry = nullptr;
    }
}

Image* SharedImageHandle::GetImage() const
{
    return privateImage ? privateImage : GetSharedImage();
}

MemoryImage* SharedImageHandle::GetSharedImage() const
{
    return entry ? entry->image : nullptr;
}

} // namespace Vorn
