// Surface blits of a 256 x 256 picture onto a 1024 x 768 screen image, at 32 bits and
// 5-6-5, and the display's present of a full frame (draw surface to primary). Reports
// megapixels per second.

#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/DisplayHost.h"
#include "platform/display/MemoryScreen.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using namespace Vorn;

constexpr int kSize = 256;

// A memory screen that keeps nothing of what it shows.
class NullScreen : public Platform::MemoryScreen
{
public:
    bool Show(const Platform::Surface&, bool) override { return true; }
};

class BenchHost : public DisplayHost
{
public:
    explicit BenchHost(int depth)
    {
        options.width = 1024;
        options.height = 768;
        options.colorDepth = depth;
        display.StartDisplay(1, true);
    }
    ~BenchHost() override { display.Cleanup(); }
    void RegisterImage(MemoryImage*) override {}
    void UnregisterImage(MemoryImage*) override {}
    bool Is3DAccelerated() override { return false; }
    void DropImageTextures(MemoryImage*) override {}
    const NativeDisplay* GetDisplay() override { return &display; }
    bool CopyTexturesToImage(MemoryImage*) override { return false; }
    DisplayOptions GetDisplayOptions() override { return options; }

    DisplayOptions options;
    NullScreen screen;
    DDInterface display{this, &screen};
};

// A soft disc: opaque core, partial-alpha ring, transparent corners.
std::unique_ptr<DDImage> Sprite(DDInterface& display, bool opaque)
{
    std::vector<uint32_t> pixels(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const double r = std::hypot(x - 127.5, y - 127.5);
            const uint32_t a = opaque    ? 255
                               : r < 100 ? 255
                               : r < 127 ? uint32_t(255 * (127 - r) / 27)
                                         : 0;
            pixels[size_t(y) * kSize + size_t(x)] =
                (a << 24) | uint32_t((x * 7) << 16) | uint32_t(y << 8) | 0x40;
        }
    auto image = std::make_unique<DDImage>(&display);
    image->ReplacePixels(pixels.data(), kSize, kSize, true);
    return image;
}

enum Kind
{
    Copy,
    Alpha,
    Grey,
    Tinted,
    Additive,
    Rotated,
    Stretch
};

void BM_SurfaceBlit(benchmark::State& state)
{
    BenchHost host(int(state.range(0)));
    const Kind kind = Kind(state.range(1));
    auto sprite = Sprite(host.display, kind == Copy);
    DDImage* screen = host.display.ScreenImage();
    const Rect all(0, 0, kSize, kSize);
    const Rect clip(0, 0, 1024, 768);
    for (auto _ : state)
    {
        switch (kind)
        {
        case Copy:
        case Alpha:
            screen->BlitAt(sprite.get(), 100, 100, all, Color::White, BlendMode::Normal);
            break;
        case Grey:
            screen->BlitAt(sprite.get(), 100, 100, all, Color(128, 128, 128), BlendMode::Normal);
            break;
        case Tinted:
            screen->BlitAt(sprite.get(), 100, 100, all, Color(255, 128, 64, 200),
                           BlendMode::Normal);
            break;
        case Additive:
            screen->BlitAt(sprite.get(), 100, 100, all, Color::White, BlendMode::Additive);
            break;
        case Rotated:
            screen->BlitRotated(sprite.get(), 100, 100, all, clip, Color::White, BlendMode::Normal,
                                0.3, 128, 128);
            break;
        case Stretch:
            screen->BlitStretched(sprite.get(), Rect(100, 100, 512, 512), all, clip, Color::White,
                                  BlendMode::Normal, true);
            break;
        }
    }
    const int64_t pixels = kind == Stretch ? 512 * 512 : kSize * kSize;
    state.counters["Mpix/s"] = benchmark::Counter(double(pixels) * double(state.iterations()) / 1e6,
                                                  benchmark::Counter::kIsRate);
}

void BM_Present(benchmark::State& state)
{
    BenchHost host(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(host.display.Present());
    state.counters["Mpix/s"] = benchmark::Counter(1024.0 * 768.0 * double(state.iterations()) / 1e6,
                                                  benchmark::Counter::kIsRate);
}

BENCHMARK(BM_SurfaceBlit)
    ->ArgsProduct({{32, 16}, {Copy, Alpha, Grey, Tinted, Additive, Rotated, Stretch}});
BENCHMARK(BM_Present)->Arg(32)->Arg(16);

} // namespace

BENCHMARK_MAIN();
