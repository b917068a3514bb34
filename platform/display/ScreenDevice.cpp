/*
 * Takes a frame through the device's BeginShow, Upload and Present steps. Two flags carry over
 * between frames: one asks for a whole upload, the other for a present even when no pixels
 * changed. A failed upload or present sets both again, so the next frame starts from a full
 * picture.
 */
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

bool ScreenDevice::Show(const Surface& primary, const std::vector<SurfaceRect>& changed, bool vsync)
{
    presented = false;
    const ShowStart start = BeginShow(primary, vsync);
    if (start != ShowStart::Go)
    {
        // The device did not take the changes: it takes the whole frame next time.
        if (!changed.empty())
            ForgetPicture();
        return start == ShowStart::NothingToSee;
    }
    // The flag is cleared before the uploads, so a loss noted while they run still counts for the
    // next frame.
    const bool whole = std::exchange(pictureForgotten, false) || showEveryFrame;
    wholeFrame.clear();
    if (whole && primary.Width() > 0 && primary.Height() > 0)
        wholeFrame.push_back(SurfaceRect{0, 0, primary.Width(), primary.Height()});
    const std::vector<SurfaceRect>& uploads = whole ? wholeFrame : changed;
    const bool lost = std::exchange(pictureLost, false);
    if (uploads.empty() && !lost)
        return true;
    bool ok = true;
    for (const SurfaceRect& area : uploads)
    {
        ok = ok && Upload(primary, area);
        uploadedPixels += uint64_t(area.Width()) * uint64_t(area.Height());
    }
    ok = ok && Present(primary, uploads, lost);
    presentCount += ok;
    if (!ok)
        ForgetPicture();
    presented = ok;
    return ok;
}

} // namespace Vorn::Platform
