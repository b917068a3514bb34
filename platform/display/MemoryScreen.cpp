/*
 * Plays the part of a display in memory, answering from its public fields. For a show, BeginShow
 * sizes the picture, Upload converts changed rectangles into it, and Present copies it to the
 * frame that FramePixel reads. Pixels not uploaded keep their value from earlier shows.
 */
#include "platform/display/MemoryScreen.h"

#include "platform/display/Surface.h"

#include <bit>

namespace Vorn::Platform
{

namespace
{

uint32_t Widen(uint32_t value, uint32_t mask)
{
    // Without this check an empty mask would give a shift of 32, which is undefined for a 32-bit
    // value.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    uint32_t v = (value & mask) >> shift;
    // A mask may have at most eight bits, or this shift count goes negative. For the 5-bit value
    // 22, 22 << 3 is 176, and 176 >> 5 adds 5, giving 181; 31 becomes 255.
    v <<= (8 - bits);
    return v | (v >> bits);
}

} // namespace

uint32_t SurfacePixelToArgb(uint32_t value, const PixelFormat& format)
{
    return 0xFF000000u | (Widen(value, format.redMask) << 16) |
           (Widen(value, format.greenMask) << 8) | Widen(value, format.blueMask);
}

bool MemoryScreen::Create()
{
    return !failCreate;
}

ScreenSize MemoryScreen::DesktopSize()
{
    return desktop;
}

bool MemoryScreen::SetFullScreen(uint32_t, bool full)
{
    // Only entering full screen can be refused; leaving it succeeds even with the flag set.
    if (full && refuseFullScreen)
        return false;
    fullScreen = full;
    PictureLost();
    return true;
}

bool MemoryScreen::SetMode(int32_t width, int32_t height, int32_t bitCount)
{
    if (refuseMode)
        return false;
    modeWidth = width;
    modeHeight = height;
    modeBits = bitCount;
    // A new mode has a new texture.
    picture.clear();
    ForgetPicture();
    return true;
}

PixelFormat MemoryScreen::PrimaryFormat()
{
    if (forcedFormat.bitCount != 0)
        return forcedFormat;
    if (modeBits == 16)
        return use555 ? PixelFormat::Rgb555() : PixelFormat::Rgb565();
    return PixelFormat::Xrgb8888();
}

bool MemoryScreen::RefreshRate(int32_t& hertz)
{
    // The rate is written even when the call reports failure.
    hertz = refreshHertz;
    return !refreshFails;
}

ShowStart MemoryScreen::BeginShow(const Surface& primary, bool vsync)
{
    if (failShow)
        return ShowStart::Refused;
    lastVsync = vsync;
    // Cleared after the refusal check, so a refused show leaves the previous list in place.
    uploads.clear();
    if (primary.Width() != frameWidth || primary.Height() != frameHeight)
    {
        frameWidth = primary.Width();
        frameHeight = primary.Height();
        picture.clear();
        ForgetPicture();
    }
    // At an unchanged size this keeps the old pixels; after a clear it fills with zeros.
    picture.resize(size_t(frameWidth) * size_t(frameHeight), 0);
    return ShowStart::Go;
}

bool MemoryScreen::Upload(const Surface& primary, const SurfaceRect& area)
{
    if (failUpload)
        return false;
    uploads.push_back(area);
    for (int32_t y = area.top; y < area.bottom; ++y)
        for (int32_t x = area.left; x < area.right; ++x)
            picture[size_t(y) * size_t(frameWidth) + size_t(x)] =
                SurfacePixelToArgb(primary.PixelAt(x, y), primary.Format());
    return true;
}

bool MemoryScreen::Present(const Surface&, const std::vector<SurfaceRect>&, bool)
{
    ++shows;
    frame = picture;
    return true;
}

void MemoryScreen::Close()
{
    fullScreen = false;
}

uint32_t MemoryScreen::FramePixel(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= frameWidth || y >= frameHeight)
        return 0;
    return frame[size_t(y) * size_t(frameWidth) + size_t(x)];
}

} // namespace Vorn::Platform
