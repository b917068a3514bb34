// Particles on one core through the software path:
// - BM_ParticleFrame/N: one board frame with about N live particles: the particle clock's
//   10 ms advance of every emitter (our particle engine behind the wrapper) and every particle
//   drawn as two textured triangles through the drawing context into a 1024 x 768 screen;
// - BM_RasterizerAlone/N: the same triangles of one such frame drawn straight by the
//   triangle rasterizer, without engine, wrapper or drawing context.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/rasterizer/Rasterizer.h"
#include "framework/rasterizer/TriangleStripRasterizer.h"
#include "game/effects/MP_Emitter.h"
#include "game/effects/MP_Manager.h"
#include "game/effects/ParticleImageHost.h"
#include "game/services/GameGlobals.h"
#include "platform/particles/ParticleEngine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// Atlases in memory; every frame picture a soft 16 x 16 disc.
class MemoryParticleImages : public Vorn::ParticleImageHost
{
public:
    std::unique_ptr<Vorn::MemoryImage> MakeAtlasImage() override
    {
        return std::make_unique<Vorn::MemoryImage>();
    }
    std::unique_ptr<Vorn::Image> LoadFramePicture(const std::string&) override
    {
        std::vector<uint32_t> pixels(16 * 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
            {
                const double distance = std::hypot(x - 7.5, y - 7.5) / 8;
                const auto alpha = static_cast<uint32_t>(255 * std::max(0.0, 1 - distance));
                pixels[static_cast<size_t>(y * 16 + x)] = alpha << 24 | 0xFFE0A0;
            }
        auto picture = std::make_unique<Vorn::MemoryImage>();
        picture->ReplacePixels(pixels.data(), 16, 16, true);
        return picture;
    }
};

// Keeps the triangles drawn into it besides drawing them.
class CapturingScreen : public Vorn::MemoryImage
{
public:
    bool capture = false;
    std::vector<Vorn::TexturedVertex> triangles;

    void BlitTexturedTriangles(Vorn::Image* image, const Vorn::TexturedVertex* vertices, int count,
                               const Vorn::Rect& clip, const Vorn::Color& color,
                               Vorn::BlendMode mode, float tx, float ty, bool bilinear) override
    {
        if (capture)
            triangles.insert(triangles.end(), vertices, vertices + 3 * count);
        MemoryImage::BlitTexturedTriangles(image, vertices, count, clip, color, mode, tx, ty,
                                           bilinear);
    }
};

// A board's particles: one emitter making `live` particles a second that live one second,
// run for a second and a half so that about `live` are alive.
class ParticleBoard
{
public:
    explicit ParticleBoard(int live)
    {
        Vorn::InitRasterizerTable();
        const fs::path file =
            fs::temp_directory_path() / ("vorn_particle_bench_" + std::to_string(getpid()));
        std::ofstream(file) << R"(<particles><emitter name="bench" seed="5" loop="1">
            <type rate=")" << live
                            << R"(" life_ms="1000" speed="20 80" size="1 0.5" spin="-90 90"
              shape="rect 800 600" color="FFFFFFFF 40FFFFFF" frames="spark.png"
              frame_size="16 16"/></emitter></particles>)";
        manager.Initialization(1, 0, false, nullptr);
        manager.LoadEmitters(file.c_str());
        fs::remove(file);
        manager.BuildAtlases("images/particles", 1024, 1024, 0, 0.1f);
        manager.CloseFiles();
        manager.StopAll();
        emitter = manager.GetEmitter(manager.DuplicateEmitter(manager.FindEmitter("bench")));
        emitter->SetState(MP_Emitter::kPlaying);
        emitter->Move(Vorn::Vector3{512, 384, 0}, false);
        screen.Allocate(kScreenWidth, kScreenHeight);
        // The context clips to the screen's size when it is made.
        graphics = std::make_unique<Vorn::Graphics>(&screen);
        Vorn::gParticleGraphics = graphics.get();
        for (int update = 0; update < 150; ++update)
            manager.UpdateAll(10);
    }
    ~ParticleBoard() { Vorn::gParticleGraphics = nullptr; }

    // One frame; answers the particles drawn.
    int Frame()
    {
        manager.UpdateAll(10);
        return emitter->Render();
    }
    // The triangles of the next frame.
    std::vector<Vorn::TexturedVertex> CaptureFrame()
    {
        screen.capture = true;
        Frame();
        screen.capture = false;
        return std::move(screen.triangles);
    }
    Vorn::MemoryImage* Atlas() const
    {
        return dynamic_cast<Vorn::MemoryImage*>(manager.GetAtlasImage(0));
    }
    CapturingScreen& Screen() { return screen; }

private:
    Vorn::Platform::ParticleEngine engine;
    MemoryParticleImages images;
    MP_Manager manager{engine, images};
    MP_Emitter* emitter = nullptr;
    CapturingScreen screen;
    std::unique_ptr<Vorn::Graphics> graphics;
};

void BM_ParticleFrame(benchmark::State& state)
{
    ParticleBoard board(static_cast<int>(state.range(0)));
    int drawn = 0;
    for (auto _ : state)
        drawn = board.Frame();
    state.counters["particles"] = drawn;
}
BENCHMARK(BM_ParticleFrame)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_RasterizerAlone(benchmark::State& state)
{
    ParticleBoard board(static_cast<int>(state.range(0)));
    const std::vector<Vorn::TexturedVertex> triangles = board.CaptureFrame();
    Vorn::MemoryImage* atlas = board.Atlas();
    atlas->RecomputeAlphaFlags();
    Vorn::RasterStripTexture texture;
    texture.texels = {atlas->ArgbPixels(), static_cast<uint32_t>(atlas->Width()),
                      static_cast<uint32_t>(atlas->Width() * atlas->Height())};
    texture.height = static_cast<uint32_t>(atlas->Height());
    texture.hasAlpha = atlas->hasAlpha;
    texture.hasTransparency = atlas->hasTransparency;
    Vorn::MemoryImage& screen = board.Screen();
    const Vorn::RasterTarget target{screen.ArgbPixels(), kScreenWidth * 4,
                                    Vorn::RasterPixelFormat::Argb8888};
    const Vorn::Rect clip(0, 0, kScreenWidth, kScreenHeight);
    for (auto _ : state)
    {
        for (size_t t = 0; t + 3 <= triangles.size(); t += 3)
            Vorn::TriangleStripRasterizer::Draw(clip, Vorn::Color(255, 255, 255, 255),
                                                &triangles[t], 3, &texture, target, false, true);
        benchmark::DoNotOptimize(screen.ArgbPixels());
    }
    state.counters["particles"] = static_cast<double>(triangles.size() / 6);
}
BENCHMARK(BM_RasterizerAlone)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
