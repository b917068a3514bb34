// Particles on one core through the software path:
// - BM_ParticleFrame/N: one board frame with about N live particles: the particle clock's
//   10 ms advance of every emitter (our particle engine behind the wrapper) and every particle
//   drawn as two textured triangles through the drawing context into a 1024 x 768 screen;
// - BM_RasterizerAlone/N: the same triangles of one such frame drawn straight by the
//   triangle rasterizer, without engine, wrapper or drawing context;
// - BM_BoardAtEveryBound: a board at every bound: as many emitters as a board's files may
//   make, each at the bounds of one emitter (16 types, 5000 particles, a step of 1 ms), held
//   to the particles a board's emitters may keep alive; its update (the particle clock's 10 ms
//   advance) and, separately, its frame (the update and every particle drawn).
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/rasterizer/Rasterizer.h"
#include "framework/rasterizer/TriangleStripRasterizer.h"
#include "game/boards/base/BoardObjectBudget.h"
#include "game/effects/MP_Emitter.h"
#include "game/effects/MP_Manager.h"
#include "game/effects/ParticleImageHost.h"
#include "game/services/GameGlobals.h"
#include "platform/particles/EmitterDefinition.h"
#include "platform/particles/ParticleEngine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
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

// One particle type making `rate` particles a second that live one second.
std::string ParticleType(int rate)
{
    return R"(<type rate=")" + std::to_string(rate) +
           R"(" life_ms="1000" speed="20 80" size="1 0.5" spin="-90 90"
              shape="rect 800 600" color="FFFFFFFF 40FFFFFF" frames="spark.png"
              frame_size="16 16"/>)";
}

// An emitter of one type making `live` particles a second.
std::string OneTypeEmitter(int live)
{
    return R"(<emitter name="bench" seed="5" loop="1">)" + ParticleType(live) + "</emitter>";
}

// An emitter at every bound of one: 16 types, one on itself and one on each of 15 subs, 5000
// particles alive in all, stepped every millisecond.
std::string FullEmitter()
{
    const int rate = static_cast<int>(Vorn::Platform::EmitterLimits::kMaxParticles) /
                     static_cast<int>(Vorn::Platform::EmitterLimits::kMaxTypes);
    std::string text = R"(<emitter name="bench" seed="5" loop="1" update_ms="1">)";
    text += ParticleType(rate);
    for (size_t sub = 1; sub < Vorn::Platform::EmitterLimits::kMaxTypes; ++sub)
        text += "<sub>" + ParticleType(rate) + "</sub>";
    return text + "</emitter>";
}

// A board's particles: `copies` copies of the emitter, run for a second and a half so that
// the particles they keep alive have come.
class ParticleBoard
{
public:
    explicit ParticleBoard(const std::string& emitterText, int copies = 1)
    {
        Vorn::InitRasterizerTable();
        const fs::path file =
            fs::temp_directory_path() / ("vorn_particle_bench_" + std::to_string(getpid()));
        std::ofstream(file) << "<particles>" << emitterText << "</particles>";
        manager.Initialization(1, 0, false, nullptr);
        manager.LoadEmitters(file.c_str());
        fs::remove(file);
        manager.BuildAtlases("images/particles", 1024, 1024, 0, 0.1f);
        manager.CloseFiles();
        manager.StopAll();
        for (int copy = 0; copy < copies; ++copy)
        {
            MP_Emitter* emitter =
                manager.GetEmitter(manager.DuplicateEmitter(manager.FindEmitter("bench")));
            emitter->SetState(MP_Emitter::kPlaying);
            emitter->Move(Vorn::Vector3{512, 384, 0}, false);
            emitters.push_back(emitter);
        }
        screen.Allocate(kScreenWidth, kScreenHeight);
        // The context clips to the screen's size when it is made.
        graphics = std::make_unique<Vorn::Graphics>(&screen);
        Vorn::gParticleGraphics = graphics.get();
        for (int update = 0; update < 150; ++update)
            manager.UpdateAll(10);
    }
    ~ParticleBoard() { Vorn::gParticleGraphics = nullptr; }

    // One update of the particle clock.
    void Update() { manager.UpdateAll(10); }
    // One frame; answers the particles drawn.
    int Frame()
    {
        Update();
        int drawn = 0;
        for (MP_Emitter* emitter : emitters)
            drawn += emitter->Render();
        return drawn;
    }
    size_t LiveParticles() const { return manager.LiveParticles(); }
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
    std::vector<MP_Emitter*> emitters;
    CapturingScreen screen;
    std::unique_ptr<Vorn::Graphics> graphics;
};

void BM_ParticleFrame(benchmark::State& state)
{
    ParticleBoard board(OneTypeEmitter(static_cast<int>(state.range(0))));
    int drawn = 0;
    for (auto _ : state)
        drawn = board.Frame();
    state.counters["particles"] = drawn;
}
// Up to the most particles a board's emitters may keep alive.
constexpr int kMostAlive = static_cast<int>(MP_Manager::kMaxBoardParticles);

BENCHMARK(BM_ParticleFrame)->Arg(100)->Arg(1000)->Arg(kMostAlive)->Unit(benchmark::kMicrosecond);

void BM_RasterizerAlone(benchmark::State& state)
{
    ParticleBoard board(OneTypeEmitter(static_cast<int>(state.range(0))));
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
BENCHMARK(BM_RasterizerAlone)->Arg(100)->Arg(1000)->Arg(kMostAlive)->Unit(benchmark::kMicrosecond);

// Arg 0: the update alone; 1: the whole frame.
void BM_BoardAtEveryBound(benchmark::State& state)
{
    ParticleBoard board(FullEmitter(), static_cast<int>(Vorn::BoardObjectBudget::kMaxObjects));
    const bool draw = state.range(0) != 0;
    for (auto _ : state)
        if (draw)
            board.Frame();
        else
            board.Update();
    state.counters["particles"] = static_cast<double>(board.LiveParticles());
    state.SetLabel(draw ? "update and draw" : "update");
}
BENCHMARK(BM_BoardAtEveryBound)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
