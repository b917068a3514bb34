// Span filler speed in megapixels per second, beside pixman's transformed composite of
// the same texels at the same size: opaque and blended textured quads, nearest and
// bilinear, on memory images (0x8888) and the 32-bit screen (0x888). Ends with a table
// of the ratios (medians of the repetitions).

#include "bench/PixmanPixels.h"
#include "bench/RatioTable.h"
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
// The texture is drawn at twice its size, from 256 to 768 across and 128 to 640 down. That is the
// middle of the screen, so nothing is clipped.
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
            // The translucent alpha runs from 0x40 to 0xBF, so no texel is fully opaque or fully
            // transparent and a filler can't skip or plainly copy a pixel.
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
        // The target points into this object's pixels, so the Screen must outlive its use. A row
        // is 4096 bytes in both formats used here, as each takes 4 bytes per pixel.
        return {pixels.data(), ScreenWidth * 4, format};
    }
};

void SetRate(benchmark::State& state, double pixelsPerIteration)
{
    // kIsRate divides the total by the elapsed time. It needs the final iteration count, so call
    // this after the timed loop. One quad is 262144 pixels, or about 0.26 Mpix per iteration.
    state.counters["Mpix/s"] =
        benchmark::Counter(pixelsPerIteration * static_cast<double>(state.iterations()) / 1e6,
                           benchmark::Counter::kIsRate);
}

// A vertexColour of 0 stands for no vertex colours at all: the value goes into the vertices, and c
// != 0 becomes the last argument of Draw.
void DrawQuad(benchmark::State& state, bool filter, bool translucent, RasterPixelFormat format,
              uint32_t vertexColour = 0)
{
    // Set up ahead of the first Draw and outside the timed loop.
    InitRasterizerTable();
    const std::vector<uint32_t> texels = MakeTexture(translucent);
    // Holds a bare pointer to the texels, so the vector must live as long as the texture is drawn.
    const RasterStripTexture texture{
        {texels.data(), TextureSize, TextureSize * TextureSize}, TextureSize, translucent, false};
    const float x0 = QuadX, y0 = QuadY, x1 = QuadX + QuadSize, y1 = QuadY + QuadSize;
    const uint32_t c = vertexColour;
    // Strip order: top left, top right, bottom left, bottom right, so that the two triangles share
    // the diagonal. Texture coordinates from 0 to 1 spread the 256 texels over 512 pixels.
    const TexturedVertex quad[4] = {
        {x0, y0, 0, 0, c}, {x1, y0, 1, 0, c}, {x0, y1, 0, 1, c}, {x1, y1, 1, 1, c}};
    Screen screen;
    for (auto _ : state)
    {
        TriangleStripRasterizer::Draw(Rect(0, 0, ScreenWidth, ScreenHeight),
                                      Color(255, 255, 255, 255), quad, 4, &texture,
                                      screen.Target(format), filter, c != 0);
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
    // The switch is static and holds for the whole process. It is turned back on after the draw,
    // as the benchmarks that follow would otherwise run in the narrower form too.
    VectorTexelFetch::SetWideFormEnabled(false);
    DrawQuad(state, true, false, RasterPixelFormat::Argb8888);
    VectorTexelFetch::SetWideFormEnabled(true);
}
void NearestQuad(benchmark::State& state)
{
    DrawQuad(state, false, false, RasterPixelFormat::Argb8888);
}
// pixman: the same texels (premultiplied) scaled by 2 onto the same place.
void PixmanQuad(benchmark::State& state, pixman_filter_t filter, bool translucent, pixman_op_t op,
                pixman_format_code_t screenFormat)
{
    std::vector<uint32_t> texels = Bench::Premultiplied(MakeTexture(translucent));
    Screen screen;
    // pixman only wraps the two vectors and does not own them, so both images are released at the
    // end of the function, before the vectors are destroyed.
    pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8r8g8b8, TextureSize, TextureSize,
                                                      texels.data(), TextureSize * 4);
    pixman_image_t* target = pixman_image_create_bits(screenFormat, ScreenWidth, ScreenHeight,
                                                      screen.pixels.data(), ScreenWidth * 4);
    pixman_transform_t scale;
    // The transform leads from destination to source, so drawing at double size takes 256 / 512 =
    // 0.5.
    pixman_transform_init_scale(&scale, pixman_double_to_fixed(double(TextureSize) / QuadSize),
                                pixman_double_to_fixed(double(TextureSize) / QuadSize));
    pixman_image_set_transform(source, &scale);
    pixman_image_set_filter(source, filter, nullptr, 0);
    // Samples outside the texture count as transparent. With the bilinear filter the first column
    // reads at 0.25, a quarter of a texel before the first texel's centre, so the quad's rim
    // blends slightly even with opaque texels.
    pixman_image_set_repeat(source, PIXMAN_REPEAT_NONE);
    for (auto _ : state)
    {
        pixman_image_composite32(op, source, nullptr, target, 0, 0, 0, 0, QuadX, QuadY, QuadSize,
                                 QuadSize);
        benchmark::DoNotOptimize(screen.pixels.data());
    }
    SetRate(state, QuadSize * QuadSize);
    pixman_image_unref(source);
    pixman_image_unref(target);
}

void PixmanBilinearQuad(benchmark::State& state)
{
    PixmanQuad(state, PIXMAN_FILTER_BILINEAR, false, PIXMAN_OP_OVER, PIXMAN_a8r8g8b8);
}
void PixmanNearestQuad(benchmark::State& state)
{
    PixmanQuad(state, PIXMAN_FILTER_NEAREST, false, PIXMAN_OP_OVER, PIXMAN_a8r8g8b8);
}

// A translucent texture drawn blended, nearest or filtered, onto a memory image with
// alpha (0x8888) or the 32-bit screen (0x888); with vertex colours as particles are.
void BlendedQuad(benchmark::State& state)
{
    // The indices follow the order of ArgNames and ArgsProduct at the registration below. The
    // third argument differs from that of PixmanBlendedQuad, where it selects ADD.
    const bool filter = state.range(0), screen = state.range(1), vertexColour = state.range(2);
    DrawQuad(state, filter, true, screen ? RasterPixelFormat::Rgb888 : RasterPixelFormat::Argb8888,
             vertexColour ? 0xC0FFC080u : 0u);
}

// pixman's OVER and ADD of the same translucent texels onto the same destinations.
void PixmanBlendedQuad(benchmark::State& state)
{
    const bool filter = state.range(0), screen = state.range(1), add = state.range(2);
    PixmanQuad(state, filter ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, true,
               add ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, screen ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8);
}

// Many small untextured triangles with translucent vertex colours, like particles.
void VertexColouredTriangles(benchmark::State& state)
{
    InitRasterizerTable();
    // A fixed seed, so every run draws the same triangles.
    std::mt19937 random(1);
    std::vector<TexturedVertex> triangles;
    for (int i = 0; i < 5000; ++i)
    {
        // x is at most 991 and y at most 735. The corners reach 32 further, to 1023 and 767, so
        // all triangles lie fully on the screen.
        const float x = float(random() % (ScreenWidth - 32)),
                    y = float(random() % (ScreenHeight - 32));
        const auto colour = [&random] { return 0x60000000u | uint32_t(random() & 0xFFFFFF); };
        // Each triangle has corners at (0, 0), (32, 4) and (8, 32) from its position, an area of
        // 496 pixels, so the 5000 of them cover about 2.5 million pixels per pass.
        triangles.push_back({x, y, 0, 0, colour()});
        triangles.push_back({x + 32, y + 4, 0, 0, colour()});
        triangles.push_back({x + 8, y + 32, 0, 0, colour()});
    }
    // Pixels per pass: each triangle counted once, drawn opaque into a cleared buffer.
    double covered = 0;
    Screen count;
    for (size_t i = 0; i < triangles.size(); i += 3)
    {
        // Cleared for each triangle, so that pixels shared by overlapping triangles are counted
        // for each of them, just as the timed loop draws them each time.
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
    // The rate in triangles is a second counter beside Mpix/s; three vertices make one triangle,
    // so a pass adds 5000.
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
    // The texture is stretched four times across and three times down to fill the screen. The
    // vertex colours are 0 and unused, as the last argument of Draw is false.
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

// The function's name becomes the run's name, and the strings in main must match it exactly.
BENCHMARK(BilinearQuad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BilinearQuadAvx2)->Unit(benchmark::kMicrosecond);
BENCHMARK(PixmanBilinearQuad)->Unit(benchmark::kMicrosecond);
BENCHMARK(NearestQuad)->Unit(benchmark::kMicrosecond);
BENCHMARK(PixmanNearestQuad)->Unit(benchmark::kMicrosecond);
// Makes 8 runs, one for each combination, with names such as
// BlendedQuad/filter:0/screen:1/vertexColour:0. The argument names are thus part of what main
// looks up.
BENCHMARK(BlendedQuad)
    ->ArgNames({"filter", "screen", "vertexColour"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(PixmanBlendedQuad)
    ->ArgNames({"filter", "screen", "add"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
// The two full-screen runs and the triangles below have no pixman partner and are left out of the
// ratio table.
BENCHMARK(BlendedScreen8888)->Unit(benchmark::kMicrosecond);
BENCHMARK(BlendedScreen888)->Unit(benchmark::kMicrosecond);
BENCHMARK(VertexColouredTriangles)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Must be the counter name that SetRate uses.
    Vorn::Bench::RatioTable table("Mpix/s");
    benchmark::RunSpecifiedBenchmarks(&table);
    std::vector<Vorn::Bench::RatioTable::Line> lines = {
        {"opaque bilinear", "BilinearQuad", "PixmanBilinearQuad"},
        {"opaque bilinear, AVX2", "BilinearQuadAvx2", "PixmanBilinearQuad"},
        {"opaque nearest", "NearestQuad", "PixmanNearestQuad"},
    };
    for (const char* filter : {"0", "1"})
        for (const char* screen : {"0", "1"})
            for (const char* add : {"0", "1"})
            {
                const std::string label = std::string(filter[0] == '1' ? "bilinear" : "nearest") +
                                          (screen[0] == '1' ? " 888" : " 8888") +
                                          (add[0] == '1' ? " vs ADD" : " vs OVER");
                // Only the runs without vertex colours are compared, since the pixman side draws
                // with no tint. Each of them appears in two lines, once against OVER and once
                // against ADD.
                const std::string ours = std::string("BlendedQuad/filter:") + filter +
                                         "/screen:" + screen + "/vertexColour:0";
                const std::string theirs = std::string("PixmanBlendedQuad/filter:") + filter +
                                           "/screen:" + screen + "/add:" + add;
                lines.push_back({"blended " + label, ours, theirs});
            }
    table.Print("Textured quads against pixman (Mpix/s; the rasterizer's blend has no additive "
                "form, so both pixman operations face the same spans)",
                "ours", "pixman", lines, 1);
    benchmark::Shutdown();
    return 0;
}
