#pragma once

namespace Vorn
{

class Image;
class MemoryImage;
struct SharedImageEntry;

// A counted reference to a shared picture, optionally carrying a private image that is
// returned in its place. Handles are made, copied and released on the main thread.
class SharedImageHandle
{
public:
    SharedImageEntry* entry = nullptr;
    Image* privateImage = nullptr;
    bool ownsPrivate = false;

    SharedImageHandle() = default;
    // Refers to the same entry and private image; the copy never deletes that image.
    SharedImageHandle(const SharedImageHandle& other);
    ~SharedImageHandle();

    // Refers to the other's entry; its private image is not taken over.
    SharedImageHandle& operator=(const SharedImageHandle& other);
    // Refers to the given entry (handed out by the shared-image map).
    SharedImageHandle& operator=(SharedImageEntry* given);

    // Deletes an owned private image and drops the reference to the entry.
    void Release();

    Image* GetImage() const;
    MemoryImage* GetSharedImage() const;
};

} // namespace Vorn
