// A busy frame: a 1024 x 768 background, 60 alpha sprites of 128 x 128 and 200 additive
// particles of 32 x 32, drawn into the screen image and presented, once through the
// software path and once through the 3-D device, on a window of the video driver of the
// moment (SDL_VIDEODRIVER; under X or Xvfb the renderer is OpenGL where Mesa or a driver
// is installed, else SDL's software one). Prints frames per second side by side.

#include "framework/core/Color.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/DisplayHost.h"
#include "framework/graphics/Graphics.h"
#include "platform/device3d/SdlDevice3D.h"
#include "platform/display/SdlScreen.h"
#include "platform/window/SdlWindowSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Vorn;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSprites = 60;
constexpr int kParticles = 200;

class BenchHost : public DisplayHost
{
public:
    DisplayOptions GetDisplayOptions() override
    {
        DisplayOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.colorDepth = 32;
        return options;
    }
    void RegisterImage(MemoryImage*) override {}
    void UnregisterImage(MemoryImage* image) override
    {
        if (display)
            display->ReleaseImageTextures(image);
    }
    bool Is3DAccelerated() override { return display && display->is3D; }
    void DropImageTextures(MemoryImage* image) override { UnregisterImage(image); }
    const NativeDisplay* GetDisplay() override { return display; }
    bool CopyTexturesToImage(MemoryImage* image) override
    {
        return display && display->d3d->CopyTexturesToImage(image);
    }

    DDInterface* display = nullptr;
};

std::vector<uint32_t> Picture(int size, bool additive)
{
    std::vector<uint32_t> pixels(size_t(size * size));
    const float centre = float(size - 1) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float d = std::hypot(float(x) - centre, float(y) - centre) / centre;
            const uint32_t a = uint32_t(std::clamp(1.0f - d, 0.0f, 1.0f) * 255.0f);
            const uint32_t rgb =
                additive ? 0x00603010u : (uint32_t(x * 2) << 16) | (uint32_t(y * 2) << 8) | 0x40;
            pixels[size_t(y * size + x)] =
                (additive ? 0xFF000000u : a << 24) |
                (additive ? ((rgb >> 16 & 0xFF) * a / 255) << 16 |
                                ((rgb >> 8 & 0xFF) * a / 255) << 8 | ((rgb & 0xFF) * a / 255)
                          : rgb);
        }
    return pixels;
}

std::vector<uint32_t> Background()
{
    std::vector<uint32_t> pixels(size_t(kWidth * kHeight));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels[size_t(y * kWidth + x)] = 0xFF000000u | uint32_t(x / 4) << 16 |
                                             uint32_t(y / 3) << 8 | uint32_t((x ^ y) & 0xFF);
    return pixels;
}

// One window system for the program: starting the video system again for every run fails
// now and then under an X server, and a failed run among repetitions aborts the library.
Platform::SdlWindowSystem& Windows()
{
    static Platform::SdlWindowSystem windows;
    return windows;
}

struct Frame
{
    BenchHost host;
    Platform::SdlWindowSystem& windows = Windows();
    Platform::WindowHandle window = 0;
    Platform::SdlScreen screen;
    Platform::SdlDevice3D device;
    std::unique_ptr<DDInterface> display;
    std::unique_ptr<DDImage> background;
    std::unique_ptr<DDImage> sprite;
    std::unique_ptr<DDImage> particle;
    std::string renderer;

    // Empty when the window and the display are up, else what failed.
    std::string Start(bool accelerated)
    {
        Platform::WindowParams params;
        params.titleUtf8 = "busy frame";
        params.width = kWidth;
        params.height = kHeight;
        window = windows.CreateWindow(params);
        if (!window)
            return "no window";
        display = std::make_unique<DDInterface>(&host, &screen, &device);
        host.display = display.get();
        display->is3D = accelerated;
        if (display->StartDisplay(window, true) != DisplayInitResult::Ok)
            return "the display did not start: " + display->errorText;
        renderer = accelerated ? device.Info().description : "software path";
        background = Make(kWidth, kHeight, Background());
        sprite = Make(128, 128, Picture(128, false));
        particle = Make(32, 32, Picture(32, true));
        return "";
    }
    std::unique_ptr<DDImage> Make(int w, int h, const std::vector<uint32_t>& pixels)
    {
        auto image = std::make_unique<DDImage>(display.get());
        image->ReplacePixels(pixels.data(), w, h, true);
        return image;
    }
    void Draw(int frame)
    {
        Graphics g(display->ScreenImage());
        g.DrawImageAt(background.get(), 0, 0);
        for (int i = 0; i < kSprites; ++i)
            g.DrawImageAt(sprite.get(), (i * 157 + frame * 3) % (kWidth - 128),
                          (i * 97 + frame * 2) % (kHeight - 128));
        g.SetBlendMode(BlendMode::Additive);
        for (int i = 0; i < kParticles; ++i)
            g.DrawImageAt(particle.get(), (i * 211 + frame * 5) % (kWidth - 32),
                          (i * 131 + frame * 7) % (kHeight - 32));
        display->Present();
        if (display->is3D)
        {
            // The device has finished the frame once a pixel of it can be read.
            Platform::PixelReadBack pixel;
            device.ReadPixels(0, 0, 1, 1, pixel);
        }
    }
    ~Frame()
    {
        sprite.reset();
        particle.reset();
        background.reset();
        display.reset();
        if (window)
            windows.DestroyWindow(window);
    }
};

void BusyFrame(benchmark::State& state, bool accelerated)
{
    Frame frame;
    const std::string failed = frame.Start(accelerated);
    if (!failed.empty())
    {
        state.SkipWithError(failed.c_str());
        return;
    }
    state.SetLabel(frame.renderer);
    int n = 0;
    for (auto _ : state)
        frame.Draw(n++);
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// A set number of frames, the same in every repetition: the library aborts its statistics
// over repetitions of different counts (a frame on a software OpenGL renderer takes 20 to
// 600 ms).
constexpr int kFrames = 40;
BENCHMARK_CAPTURE(BusyFrame, software, false)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BusyFrame, device3d, true)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
