#pragma once

#include <cstdint>

namespace Vorn
{

class MemoryImage;
class SharedImageMap;

// One picture shared by many handles; the map deletes it once no handle refers to it.
struct SharedImageEntry
{
    MemoryImage* image = nullptr; // owned; null when loading failed
    int32_t refCount = 0;
    SharedImageMap* owner = nullptr; // told when the last handle lets go
};

} // namespace Vorn
