// Span filler speed in megapixels per second, beside pixman's bilinear transformed
// composite of the same texture at the same size.

#include "framework/rasterizer/Rasterizer.h"
#include "framework/rasterizer/TriangleStripRasterizer.h"
#include "framework/rasterizer/VectorTexelFetch.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{

using namespace Vorn;

constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;
constexpr int TextureSize = 256;
constexpr int QuadSize = 512;
constexpr int QuadX = 256;
constexpr int QuadY = 128;

// A picture with soft colour ramps and an opaque or partly translucent alpha.
std::vector<uint32_t> MakeTexture(bool translucent)
{
    std::vector<uint32_t> texels(TextureSize * TextureSize);
    for (int y = 0; y < TextureSize; ++y)
        for (int x = 0; x < TextureSize; ++x)
        {
            const uint32_t alpha = translucent ? 0x40 + ((x ^ y) & 0x7F) : 0xFF;
            texels[y * TextureSize + x] =
                alpha << 24 | uint32_t(x) << 16 | uint32_t(y) << 8 | uint32_t((x + y) & 0xFF);
        }
    return texels;
}

struct Screen
{
    std::vector<uint32_t> pixels = std::vector<uint32_t>(ScreenWidth * ScreenHeight, 0xFF204060);
    RasterTarget Target(RasterPixelFormat format = RasterPixelFormat::Argb8888)
    {
        return {pixels.data(), ScreenWidth * 4, format};
    }
};

void SetRate(benchmark::State& state, double pixelsPerIteration)
{
    state.counters["Mpix/s"] =
        benchmark::Counter(pixelsPerIteration * static_cast<double>(state.iterations()) / 1e6,
                           benchmark::Counter::kIsRate);
}

void DrawQuad(benchmark::State& state, bool filter, bool translucent, RasterPixelFormat format)
{
    InitRasterizerTable();
    const std::vector<uint32_t> texels = MakeTexture(translucent);
    const RasterStripTexture texture{
        {texels.data(), TextureSize, TextureSize * TextureSize}, TextureSize, translucent, false};
    const float x0 = QuadX, y0 = QuadY, x1 = QuadX + QuadSize, y1 = QuadY + QuadSize;
    const TexturedVertex quad[4] = {
        {x0, y0, 0, 0, 0}, {x1, y0, 1, 0, 0}, {x0, y1, 0, 1, 0}, {x1, y1, 1, 1, 0}};
    Screen screen;
    for (auto _ : state)
    {
        TriangleStripRasterizer::Draw(Rect(0, 0, ScreenWidth, ScreenHeight),
                                      Color(255, 255, 255, 255), quad, 4, &texture,
                                      screen.Target(format), filter, false);
        benchmark::DoNotOptimize(screen.pixels.data());
    }
    SetRate(state, QuadSize * QuadSize);
}

void BilinearQuad(benchmark::State& state)
{
    DrawQuad(state, true, false, RasterPixelFormat::Argb8888);
}
// The same with the vector fetch held to its eight-wide (AVX2) form, as on processors
// without AVX-512.
void BilinearQuadAvx2(benchmark::State& state)
{
    VectorTexelFetch::SetWideFormEnabled(false);
    DrawQuad(state, true, false, RasterPixelFormat::Argb8888);
    VectorTexelFetch::SetWideFormEnabled(true);
}
void NearestQuad(benchmark::State& state)
{
    DrawQuad(state, false, false, RasterPixelFormat::Argb8888);
}
void BlendedBilinearQuad(benchmark::State& state)
{
    DrawQuad(state, true, true, RasterPixelFormat::Argb8888);
}

// pixman: the same texture scaled by 2 onto the same place, bilinear, "over".
void PixmanQuad(benchmark::State& state, pixman_filter_t filter)
{
    std::vector<uint32_t> texels = MakeTexture(false);
    Screen screen;
    pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8r8g8b8, TextureSize, TextureSize,
                                                      texels.data(), TextureSize * 4);
    pixman_image_t* target = pixman_image_create_bits(PIXMAN_a8r8g8b8, ScreenWidth, ScreenHeight,
                                                      screen.pixels.data(), ScreenWidth * 4);
    pixman_transform_t scale;
    pixman_transform_init_scale(&scale, pixman_double_to_fixed(double(TextureSize) / QuadSize),
                                pixman_double_to_fixed(double(TextureSize) / QuadSize));
    pixman_image_set_transform(source, &scale);
    pixman_image_set_filter(source, filter, nullptr, 0);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_NONE);
    for (auto _ : state)
    {
        pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, target, 0, 0, 0, 0, QuadX, QuadY,
                                 QuadSize, QuadSize);
        benchmark::DoNotOptimize(screen.pixels.data());
    }
    SetRate(state, QuadSize * QuadSize);
    pixman_image_unref(source);
    pixman_image_unref(target);
}

void PixmanBilinearQuad(benchmark::State& state)
{
    PixmanQuad(state, PIXMAN_FILTER_BILINEAR);
}
void PixmanNearestQuad(benchmark::State& state)
{
    PixmanQuad(state, PIXMAN_FILTER_NEAREST);
}

// Many small untextured triangles with translucent vertex colours, like particles.
void VertexColouredTriangles(benchmark::State& state)
{
    InitRasterizerTable();
    std::mt19937 random(1);
    std::vector<TexturedVertex> triangles;
    for (int i = 0; i < 5000; ++i)
    {
        const float x = float(random() % (ScreenWidth - 32)),
                    y = float(random() % (ScreenHeight - 32));
        const auto colour = [&random] { return 0x60000000u | uint32_t(random() & 0xFFFFFF); };
        triangles.push_back({x, y, 0, 0, colour()});
        triangles.push_back({x + 32, y + 4, 0, 0, colour()});
        triangles.push_back({x + 8, y + 32, 0, 0, colour()});
    }
    // Pixels per pass: each triangle counted once, drawn opaque into a cleared buffer.
    double covered = 0;
    Screen count;
    for (size_t i = 0; i < triangles.size(); i += 3)
    {
        std::fill(count.pixels.begin(), count.pixels.end(), 0u);
        TexturedVertex opaque[3] = {triangles[i], triangles[i + 1], triangles[i + 2]};
        for (TexturedVertex& p : opaque)
            p.color = 0xFFFFFFFF;
        TriangleStripRasterizer::Draw(Rect(0, 0, ScreenWidth, ScreenHeight),
                                      Color(255, 255, 255, 255), opaque, 3, nullptr, count.Target(),
                                      false, true);
        covered += double(std::count(count.pixels.begin(), count.pixels.end(), 0xFFFFFFFFu));
    }
    Screen screen;
    for (auto _ : state)
    {
        for (size_t i = 0; i < triangles.size(); i += 3)
            TriangleStripRasterizer::Draw(Rect(0, 0, ScreenWidth, ScreenHeight),
                                          Color(255, 255, 255, 255), &triangles[i], 3, nullptr,
                                          screen.Target(), false, true);
        benchmark::DoNotOptimize(screen.pixels.data());
    }
    SetRate(state, covered);
    state.counters["triangles/s"] = benchmark::Counter(
        double(triangles.size() / 3) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// A translucent texture over the whole screen: every pixel mixes.
void BlendedScreen(benchmark::State& state, RasterPixelFormat format)
{
    InitRasterizerTable();
    const std::vector<uint32_t> texels = MakeTexture(true);
    const RasterStripTexture texture{
        {texels.data(), TextureSize, TextureSize * TextureSize}, TextureSize, true, false};
    const float w = ScreenWidth, h = ScreenHeight;
    const TexturedVertex quad[4] = {
        {0, 0, 0, 0, 0}, {w, 0, 1, 0, 0}, {0, h, 0, 1, 0}, {w, h, 1, 1, 0}};
    Screen screen;
    for (auto _ : state)
    {
        TriangleStripRasterizer::Draw(Rect(0, 0, ScreenWidth, ScreenHeight),
                                      Color(255, 255, 255, 255), quad, 4, &texture,
                                      screen.Target(format), false, false);
        benchmark::DoNotOptimize(screen.pixels.data());
    }
    SetRate(state, double(ScreenWidth) * ScreenHeight);
}

void BlendedScreen8888(benchmark::State& state)
{
    BlendedScreen(state, RasterPixelFormat::Argb8888);
}
void BlendedScreen888(benchmark::State& state)
{
    BlendedScreen(state, RasterPixelFormat::Rgb888);
}

BENCHMARK(BilinearQuad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BilinearQuadAvx2)->Unit(benchmark::kMicrosecond);
BENCHMARK(PixmanBilinearQuad)->Unit(benchmark::kMicrosecond);
BENCHMARK(NearestQuad)->Unit(benchmark::kMicrosecond);
BENCHMARK(PixmanNearestQuad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BlendedBilinearQuad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BlendedScreen8888)->Unit(benchmark::kMicrosecond);
BENCHMARK(BlendedScreen888)->Unit(benchmark::kMicrosecond);
BENCHMARK(VertexColouredTriangles)->Unit(benchmark::kMicrosecond);

// Keeps every run's megapixels per second for the ratio printed at the end.
class RateReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            const auto found = run.counters.find("Mpix/s");
            if (found != run.counters.end())
                rates[run.benchmark_name()] = found->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatio(const char* ours, const char* theirs) const
    {
        const auto a = rates.find(ours), b = rates.find(theirs);
        if (a == rates.end() || b == rates.end() || b->second <= 0)
            return;
        std::printf("%s %.1f Mpix/s, %s %.1f Mpix/s, ratio %.2f\n", ours, a->second, theirs,
                    b->second, a->second / b->second);
    }

private:
    std::map<std::string, double> rates;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BilinearQuad", "PixmanBilinearQuad");
    reporter.PrintRatio("BilinearQuadAvx2", "PixmanBilinearQuad");
    reporter.PrintRatio("NearestQuad", "PixmanNearestQuad");
    benchmark::Shutdown();
    return 0;
}
