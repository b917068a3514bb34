/*
 * Stands in for the application around a display: it answers the display's callbacks from plain
 * fields that a test sets, and stores what the display reports in other fields for the test to
 * read. A test adjusts options, screen or registry, calls Start, then makes images bound to the
 * display. Images point at the host's display, so they must be destroyed before the host.
 */
#pragma once

#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/DisplayHost.h"
#include "platform/display/MemoryScreen.h"
#include "platform/system/MemoryRegistryStore.h"

#include <memory>
#include <vector>

namespace Vorn
{

// An application stand-in that owns a display over a memory screen.
class DisplayTestHost : public DisplayHost
{
public:
    DisplayOptions options;
    Platform::MemoryScreen screen;
    bool popup = false;
    bool tooSlow = false;
    Rect placement;
    // Registered images, not owned here; UnregisterImage takes them out again.
    std::vector<MemoryImage*> live;
    std::vector<std::string> runtimeErrors;
    bool minimised = false;
    // The 3-D test's record and the demo stream it talks to.
    Platform::MemoryRegistryStore registry;
    std::string registryKey = "SOFTWARE\\Tavik";
    bool playing = false;
    std::vector<std::string> demoTexts;
    bool demoFlag = false;
    int newVerdicts = 0;
    // Declared after options and screen, so both are already built when its constructor receives
    // this host and the screen.
    DDInterface display;

    explicit DisplayTestHost(Platform::Device3D* device3D = nullptr)
        : display(this, &screen, device3D)
    {
        options.width = 64;
        options.height = 48;
        options.colorDepth = 32;
    }
    // Cleanup runs here while all fields still exist. The debug list is declared after display and
    // so is destroyed before it, too early for a callback made from the display's own destructor.
    ~DisplayTestHost() override { display.Cleanup(); }

    // Starts windowed at 32 bits, or 16 bits as 565 or 555.
    DisplayInitResult Start(const Platform::PixelFormat& format, bool windowed = true)
    {
        options.colorDepth = format.bitCount;
        // Set on each start, so starting with 565 after 555 turns it off again.
        screen.use555 = format == Platform::PixelFormat::Rgb555();
        if (format.bitCount == 32 && !(format == Platform::PixelFormat::Xrgb8888()))
            screen.forcedFormat = format;
        return display.StartDisplay(1, windowed);
    }

    // No count is passed on, so pixels must hold at least w * h values.
    std::unique_ptr<DDImage> MakeImage(int w, int h, const std::vector<uint32_t>& pixels)
    {
        auto image = std::make_unique<DDImage>(&display);
        image->ReplacePixels(pixels.data(), w, h, true);
        return image;
    }
    std::unique_ptr<DDImage> MakeFilled(int w, int h, uint32_t value)
    {
        // The sides are widened before multiplying, so a large image does not overflow int.
        return MakeImage(w, h, std::vector<uint32_t>(size_t(w) * size_t(h), value));
    }

    void RegisterImage(MemoryImage* image) override { live.push_back(image); }
    // As the application does: a dying image's textures go with it.
    void UnregisterImage(MemoryImage* image) override
    {
        std::erase(live, image);
        display.ReleaseImageTextures(image);
    }
    bool Is3DAccelerated() override { return display.is3D; }
    void DropImageTextures(MemoryImage* image) override { display.ReleaseImageTextures(image); }
    const NativeDisplay* GetDisplay() override { return &display; }
    bool CopyTexturesToImage(MemoryImage* image) override
    {
        // d3d is used without a check, so the display must have one before this is called.
        return display.d3d->CopyTexturesToImage(image);
    }
    DisplayOptions GetDisplayOptions() override { return options; }
    bool IsPopupActive() override { return popup; }
    void SetTooSlowForVSync(bool slow) override { tooSlow = slow; }
    void SetPlacement(const Rect& r) override { placement = r; }
    void DebugOutput(const std::string& text) override { debug.push_back(text); }
    bool IsMinimisedRaw() override { return minimised; }
    void WriteRuntimeError(const std::string& text) override { runtimeErrors.push_back(text); }
    void OnNew3DVerdict() override { ++newVerdicts; }
    // The key goes out through the parameter, and the store returned still belongs to the host.
    Platform::RegistryStore* TestRecordStore(std::string& key) override
    {
        key = registryKey;
        return &registry;
    }
    bool IsPlayingDemo() override { return playing; }
    // Playing, the recorded texts (in order) replace the test's; else they are recorded.
    void DemoSyncString(std::string& text) override
    {
        // Playback takes texts first in, first out: after recording "a" and "b" it gives "a", then
        // "b". Once the list is empty, text keeps the value the caller passed.
        if (!playing)
            demoTexts.push_back(text);
        else if (!demoTexts.empty())
            text = demoTexts.front(), demoTexts.erase(demoTexts.begin());
    }
    void DemoSyncBool(bool& value) override
    {
        // One flag serves every call: the last value recorded is what each playback call gives.
        if (playing)
            value = demoFlag;
        else
            demoFlag = value;
    }

    std::vector<std::string> debug;
};

// The raw surface value of an image's pixel.
inline uint32_t SurfaceValue(DDImage& image, int x, int y)
{
    return image.surface ? image.surface->PixelAt(x, y) : 0xDEADBEEF;
}

} // namespace Vorn
