/*
 * Pools surfaces that pictures gave up. Keep takes a surface in with a record of what it copies;
 * TakeOwn looks for that exact record, while Take accepts any surface of matching size, format and
 * memory. A surface taken out leaves the pool, so it is handed out once.
 */
#include "framework/graphics/SpareSurfaces.h"

#include <algorithm>

namespace Vorn
{

void SpareSurfaces::Keep(Pointer surface, const Copy& of)
{
    // A surface someone else still holds is not spare.
    if (surface && surface.use_count() == 1 && !surface->IsLocked())
        kept.push_back({std::move(surface), of});
}

SpareSurfaces::Pointer SpareSurfaces::TakeOwn(const Copy& of, bool videoMemory)
{
    // An empty record means unknown contents, yet two of them would compare equal.
    if (!of.picture)
        return nullptr;
    const auto match = std::find_if(
        kept.begin(), kept.end(),
        [&](const Kept& k) { return k.of == of && k.surface->VideoMemory() == videoMemory; });
    if (match == kept.end())
        return nullptr;
    Pointer surface = std::move(match->surface);
    kept.erase(match);
    return surface;
}

SpareSurfaces::Pointer SpareSurfaces::Take(int32_t width, int32_t height,
                                           const Platform::PixelFormat& format, bool videoMemory)
{
    const auto match = std::find_if(kept.begin(), kept.end(),
                                    [&](const Kept& k)
                                    {
                                        const Platform::Surface& s = *k.surface;
                                        return s.Width() == width && s.Height() == height &&
                                               s.Format() == format &&
                                               s.VideoMemory() == videoMemory;
                                    });
    if (match == kept.end())
        return nullptr;
    Pointer surface = std::move(match->surface);
    kept.erase(match);
    // The key of the picture it last copied must not carry over to the new one.
    surface->ClearColorKey();
    return surface;
}

} // namespace Vorn
