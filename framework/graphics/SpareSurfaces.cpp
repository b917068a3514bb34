#include "framework/graphics/SpareSurfaces.h"

#include <algorithm>

namespace Vorn
{

void SpareSurfaces::Keep(Pointer surface)
{
    // A surface someone else still holds is not spare.
    if (surface && surface.use_count() == 1 && !surface->IsLocked())
        kept.push_back(std::move(surface));
}

SpareSurfaces::Pointer SpareSurfaces::Take(int32_t width, int32_t height,
                                           const Platform::PixelFormat& format, bool videoMemory)
{
    const auto match = std::find_if(kept.begin(), kept.end(),
                                    [&](const Pointer& s)
                                    {
                                        return s->Width() == width && s->Height() == height &&
                                               s->Format() == format &&
                                               s->VideoMemory() == videoMemory;
                                    });
    if (match == kept.end())
        return nullptr;
    Pointer surface = std::move(*match);
    kept.erase(match);
    surface->ClearColorKey();
    return surface;
}

} // namespace Vorn
