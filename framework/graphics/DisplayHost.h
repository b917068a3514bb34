#pragma once

#include "framework/core/Ratio.h"
#include "framework/core/Rect.h"
#include "framework/graphics/ImageHost.h"

#include <cstdint>
#include <string>

namespace Vorn::Platform
{
class RegistryStore;
}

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
    // The 3-D test runs when either is on; auto-enable turns 3-D on when it passes.
    bool autoEnable3D = false;
    bool test3D = false;
    int32_t minVideoMemory = 6;
    int32_t recommendedVideoMemory = 14;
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

    // The 3-D path's needs.
    // The window is minimised (as its size messages said): no scene opens.
    virtual bool IsMinimisedRaw() { return false; }
    // A failed 3-D call's text, kept in the settings as "Test3D\\RuntimeError".
    virtual void WriteRuntimeError(const std::string& text) {}
    // The 3-D test reached a verdict that no stored record gave.
    virtual void OnNew3DVerdict() {}
    // Where the 3-D test keeps its record: the store and the application's key
    // ("SOFTWARE\\<name>"); null or an empty key keeps none.
    virtual Platform::RegistryStore* TestRecordStore(std::string& key) { return nullptr; }
    // Demo playback replays the test's verdict instead of running it.
    virtual bool IsPlayingDemo() { return false; }
    virtual void DemoSyncString(std::string& text) {}
    virtual void DemoSyncBool(bool& value) {}
};

} // namespace Vorn
