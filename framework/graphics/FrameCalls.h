#pragma once

#include <cstddef>
#include <cstdint>

namespace Vorn
{

// A digest of the drawing calls that make a frame, to tell a frame that repeats the one
// before call for call. Drawing the same calls again draws the same picture as long as each
// frame covers what it blends over, as the widget manager's redraws do; a texture given
// new texels makes the frame new whatever the calls.
class FrameCalls
{
public:
    void Add(const void* data, size_t bytes);
    template <class T> void AddValue(const T& value) { Add(&value, sizeof value); }
    void TextureChanged() { texturesChanged = true; }
    // Ends the frame: true when it repeated the frame before and no texture changed since.
    bool EndFrame();
    // The next frame counts as new.
    void Forget() { haveLast = false; }

    // While paused (drawing on the screen for a present), calls are not part of the frame.
    bool paused = false;

private:
    static constexpr uint64_t kSeed = 0x9E3779B97F4A7C15ull;

    uint64_t digest = kSeed;
    uint64_t last = 0;
    bool haveLast = false;
    bool texturesChanged = false;
};

} // namespace Vorn
