#pragma once

namespace Vorn
{

class MemoryImage;
class NativeDisplay;

// What a memory image needs of the application that owns it: the live-image set,
// the display, the 3-D state and the texture layer. The application implements it.
class ImageHost
{
public:
    virtual ~ImageHost() = default;

    virtual void RegisterImage(MemoryImage* image) = 0;
    virtual void UnregisterImage(MemoryImage* image) = 0;
    virtual bool Is3DAccelerated() = 0;
    virtual void DropImageTextures(MemoryImage* image) = 0;
    // The display whose pixel format discarded pixels are kept in; null without one.
    virtual const NativeDisplay* GetDisplay() = 0;
    // Fills the image's pixels from its textures; false when they cannot be read back.
    virtual bool CopyTexturesToImage(MemoryImage* image) = 0;

    // The host new images belong to by default; null while no application exists.
    static ImageHost* Current() { return current; }
    static void SetCurrent(ImageHost* host) { current = host; }

private:
    static inline ImageHost* current = nullptr;
};

} // namespace Vorn
