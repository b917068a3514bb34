#include "platform/display/ScreenDevice.h"

#include "platform/display/Surface.h"

#include <utility>

namespace Vorn::Platform
{

void ScreenDevice::ForgetPicture()
{
    pictureForgotten = true;
    pictureLost = true;
}

bool ScreenDevice::Show(const Surface& primary, bool vsync)
{
    presented = false;
    const ShowStart start = BeginShow(primary, vsync);
    if (start != ShowStart::Go)
        return start == ShowStart::NothingToSee;
    if (std::exchange(pictureForgotten, false) || showEveryFrame)
        changes.Forget();
    const bool lost = std::exchange(pictureLost, false);
    const std::vector<SurfaceRect>& changed = changes.Find(primary);
    if (changed.empty() && !lost)
        return true;
    bool ok = true;
    for (const SurfaceRect& area : changed)
    {
        ok = ok && Upload(primary, area);
        uploadedPixels += uint64_t(area.Width()) * uint64_t(area.Height());
    }
    ok = ok && Present(primary, changed, lost);
    presentCount += ok;
    if (!ok)
        ForgetPicture();
    presented = ok;
    return ok;
}

} // namespace Vorn::Platform
