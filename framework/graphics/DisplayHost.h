#pragma once

#include "framework/core/Ratio.h"
#include "framework/core/Rect.h"
#include "framework/graphics/ImageHost.h"

#include <cstdint>
#include <string>

namespace Vorn
{

// The application's choices that a display start reads.
struct DisplayOptions
{
    int32_t width = 640;
    int32_t height = 480;
    int32_t colorDepth = 16;
    bool wholeScreenDisplay = false;
    bool keepAspectRatio = false;
    Ratio aspectRatio{4, 3};
    bool pageFlipping = true;
    bool waitForVSync = false;
    bool timedVSyncInWindow = true;
};

// What the display needs of the application that owns it, besides the image services.
class DisplayHost : public ImageHost
{
public:
    virtual DisplayOptions GetDisplayOptions() = 0;
    // A popup is showing: full-screen presents blit instead of flipping.
    virtual bool IsPopupActive() { return false; }
    virtual void SetTooSlowForVSync(bool slow) {}
    // Where the draw buffer lies within the application's logical screen.
    virtual void SetPlacement(const Rect& placement) {}
    virtual void DebugOutput(const std::string& text) {}
};

} // namespace Vorn
