// The screen image's surface path: blits of a 256 x 256 picture onto a 1024 x 768 screen
// at 32 bits and at 5-6-5, each beside the same blit onto a memory image and pixman's
// nearest operation on a screen of the same format; a busy frame drawn as the game draws
// it (a background, alpha sprites, additive particles) on the screen image, on a memory
// image and through pixman; and the display's present of a full frame. Ends with tables
// of the ratios (medians of the repetitions). Then the plain surface blit (nearest scaling
// and the source colour key) beside pixman's SRC and OVER of the same pixels.

#include "bench/PixmanPixels.h"
#include "bench/RatioTable.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/DisplayHost.h"
#include "framework/graphics/Graphics.h"
#include "platform/display/MemoryScreen.h"
#include "platform/display/Surface.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Vorn;
using Bench::Premultiplied;

constexpr int kSize = 256;
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
// Both frames draw these 60 sprites of 128 x 128 and 200 particles of 32 x 32, which is 983040
// plus 204800 pixels on top of the 786432 of the background.
constexpr int kSpriteSize = 128;
constexpr int kSprites = 60;
constexpr int kParticleSize = 32;
constexpr int kParticles = 200;
const Color kTint(255, 128, 64, 200);
const Color kGrey(128, 128, 128);

// A memory screen that keeps nothing of what it shows.
class NullScreen : public Platform::MemoryScreen
{
public:
    // Nothing is copied here, so the Present runs time what the display does around this call and
    // not the cost of getting pixels to a window.
    bool Show(const Platform::Surface&, const std::vector<Platform::SurfaceRect>&, bool) override
    {
        return true;
    }
};

class BenchHost : public DisplayHost
{
public:
    // The options are filled in before StartDisplay because the display holds this host and can
    // ask it for them through GetDisplayOptions.
    explicit BenchHost(int depth)
    {
        options.width = kScreenWidth;
        options.height = kScreenHeight;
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
    // Declared last on purpose: the display is given pointers to the host and to the screen, so it
    // is built after options and screen and destroyed before them.
    DDInterface display{this, &screen};
};

// A soft disc of the given size: opaque core, partial-alpha ring, transparent corners.
std::vector<uint32_t> DiscPixels(int size, bool opaque)
{
    std::vector<uint32_t> pixels(size_t(size) * size_t(size));
    // For size 256 the centre is 127.5, the core ends at 99.84 and the edge at 126.976. A corner
    // lies about 180.3 away and gets alpha 0, and a pixel halfway through the ring gets 127.
    const double centre = (size - 1) / 2.0, core = size * 0.39, edge = size * 0.496;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const double r = std::hypot(x - centre, y - centre);
            const uint32_t a = opaque     ? 255
                               : r < core ? 255
                               : r < edge ? uint32_t(255 * (edge - r) / (edge - core))
                                          : 0;
            // The colour is straight, not multiplied by alpha, so the pixman runs pass these
            // pixels through Premultiplied first. Blue is 0x40 everywhere, which keeps every pixel
            // different from kKey.
            pixels[size_t(y) * size_t(size) + size_t(x)] =
                (a << 24) | uint32_t(((x * 7) & 0xFF) << 16) | uint32_t((y & 0xFF) << 8) | 0x40;
        }
    return pixels;
}

// The image is built on the given display, so callers declare their BenchHost first; the image is
// then destroyed before the display.
std::unique_ptr<DDImage> Picture(DDInterface& display, int size, bool opaque)
{
    const std::vector<uint32_t> pixels = DiscPixels(size, opaque);
    auto image = std::make_unique<DDImage>(&display);
    image->ReplacePixels(pixels.data(), size, size, true);
    return image;
}

// The opaque screen-sized memory image the memory forms draw into.
std::unique_ptr<MemoryImage> MemoryScreenImage()
{
    // This is the same fill word that PixmanBlit gives its screen, with alpha 0xFF in every pixel.
    std::vector<uint32_t> pixels(size_t(kScreenWidth) * kScreenHeight, 0xFF203040);
    auto image = std::make_unique<MemoryImage>(nullptr);
    image->ReplacePixels(pixels.data(), kScreenWidth, kScreenHeight, true);
    image->ForceAlphaFlags(false, false);
    return image;
}

enum Kind
{
    Copy,
    Alpha,
    Grey,
    Tinted,
    Additive,
    Stretch,
    Rotated,
};

const std::pair<const char*, Kind> kKinds[] = {
    {"Copy", Copy},         {"Alpha", Alpha},       {"Grey", Grey},       {"Tinted", Tinted},
    {"Additive", Additive}, {"Stretch2x", Stretch}, {"Rotated", Rotated},
};

int64_t PixelsOf(Kind kind)
{
    // Counts destination pixels: 262144 for the doubled picture and 65536 for the rest. OurBlit
    // and PixmanBlit use the same count for a kind, so the ratio of their rates is the ratio of
    // their times.
    return kind == Stretch ? 512 * 512 : kSize * kSize;
}

void DrawKind(Image& dest, Image* sprite, Kind kind)
{
    const Rect all(0, 0, kSize, kSize);
    const Rect clip(0, 0, kScreenWidth, kScreenHeight);
    switch (kind)
    {
    // Copy and Alpha make the same call. They differ in the sprite, which OurBlit builds opaque
    // for Copy and with the soft alpha ring for Alpha.
    case Copy:
    case Alpha:
        dest.BlitAt(sprite, 100, 100, all, Color::White, BlendMode::Normal);
        break;
    case Grey:
        dest.BlitAt(sprite, 100, 100, all, kGrey, BlendMode::Normal);
        break;
    case Tinted:
        dest.BlitAt(sprite, 100, 100, all, kTint, BlendMode::Normal);
        break;
    case Additive:
        dest.BlitAt(sprite, 100, 100, all, Color::White, BlendMode::Additive);
        break;
    case Stretch:
        // The doubled picture reaches from 100 to 612 in both directions, so it stays inside the
        // 1024 x 768 clip and no pixel counted by PixelsOf is cut away.
        dest.BlitStretched(sprite, Rect(100, 100, 512, 512), all, clip, Color::White,
                           BlendMode::Normal, true);
        break;
    case Rotated:
        dest.BlitRotated(sprite, 100, 100, all, clip, Color::White, BlendMode::Normal, 0.3, 128,
                         128);
        break;
    }
}

// depth 0 draws onto a memory image instead of the screen.
void OurBlit(benchmark::State& state, Kind kind, int depth)
{
    // A display is needed even for the memory form, because the sprite is a DDImage made on it;
    // depth 0 therefore starts a 32-bit one. Being declared first, the host outlives the sprite.
    BenchHost host(depth == 0 ? 32 : depth);
    auto sprite = Picture(host.display, kSize, kind == Copy);
    std::unique_ptr<MemoryImage> memory = depth == 0 ? MemoryScreenImage() : nullptr;
    // The reference owns nothing: the target belongs either to the local memory pointer or to the
    // display, and both live until the function ends.
    Image& dest = memory ? static_cast<Image&>(*memory) : *host.display.ScreenImage();
    for (auto _ : state)
    {
        // The destination is not cleared between iterations, so each blit lands on the result of
        // the one before. PixmanBlit works the same way.
        DrawKind(dest, sprite.get(), kind);
        // Makes the compiler assume that all memory may be read here, so the blit's stores can't
        // be dropped as unused.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * PixelsOf(kind));
}

// A pixman image over its own pixels.
struct PixmanPicture
{
    std::vector<uint32_t> pixels;
    pixman_image_t* image = nullptr;

    PixmanPicture(pixman_format_code_t format, int w, int h, std::vector<uint32_t> from)
        : pixels(std::move(from))
    {
        // Bytes per row, rounded up to the multiple of 4 that pixman requires. A 5-6-5 row of 1024
        // pixels takes 2048 bytes, and one of 3 pixels would take 8 instead of 6.
        const int stride = (w * PIXMAN_FORMAT_BPP(format) / 8 + 3) & ~3;
        // Must come before data() is taken, since a resize can move the buffer that pixman goes on
        // using. It also fits the vector to the format: an empty one grows with zeros, and a 1024
        // x 768 one for 5-6-5 shrinks from 786432 words to 393216.
        pixels.resize(size_t(stride / 4) * size_t(h));
        image = pixman_image_create_bits(format, w, h, pixels.data(), stride);
    }
    // The body runs before the members are destroyed, so pixman lets go of the image while its
    // pixels still exist. Each object drops exactly one reference, so a picture is built in place
    // and not copied.
    ~PixmanPicture() { pixman_image_unref(image); }
};

pixman_image_t* SolidMask(const Color& tint)
{
    // pixman takes 16-bit premultiplied channels, and 257 stretches 255 to 65535. kTint (255, 128,
    // 64, 200) becomes red 51400, green 25800, blue 12900 and alpha 51400.
    const pixman_color_t colour{
        uint16_t(tint.red * 257 * tint.alpha / 255), uint16_t(tint.green * 257 * tint.alpha / 255),
        uint16_t(tint.blue * 257 * tint.alpha / 255), uint16_t(tint.alpha * 257)};
    pixman_image_t* mask = pixman_image_create_solid_fill(&colour);
    // With component alpha each source channel is multiplied by the mask's own channel. Without it
    // only the mask's alpha would count and the tint's colour would be lost. The caller owns the
    // returned reference and must unref it.
    pixman_image_set_component_alpha(mask, 1);
    return mask;
}

void PixmanBlit(benchmark::State& state, Kind kind, int depth)
{
    // pixman's operators work on premultiplied colour, so the straight pixels of DiscPixels are
    // converted once, before the timed loop.
    PixmanPicture sprite(PIXMAN_a8r8g8b8, kSize, kSize,
                         Premultiplied(DiscPixels(kSize, kind == Copy)));
    PixmanPicture screen(depth == 32 ? PIXMAN_x8r8g8b8 : PIXMAN_r5g6b5, kScreenWidth, kScreenHeight,
                         std::vector<uint32_t>(size_t(kScreenWidth) * kScreenHeight, 0xFF203040));
    pixman_image_t* mask = nullptr;
    // Copy has an opaque sprite and can overwrite with SRC. The others start from OVER, and
    // Additive switches to ADD below.
    pixman_op_t op = kind == Copy ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
    int w = kSize, h = kSize;
    pixman_transform_t transform;
    switch (kind)
    {
    case Grey:
        mask = SolidMask(kGrey);
        break;
    case Tinted:
        mask = SolidMask(kTint);
        break;
    case Additive:
        op = PIXMAN_OP_ADD;
        break;
    case Stretch:
        // A pixman transform maps destination positions to source positions, so doubling the
        // picture takes a factor of 0.5: destination column 400 reads around source column 200.
        pixman_transform_init_scale(&transform, pixman_double_to_fixed(0.5),
                                    pixman_double_to_fixed(0.5));
        pixman_image_set_transform(sprite.image, &transform);
        pixman_image_set_filter(sprite.image, PIXMAN_FILTER_NEAREST, nullptr, 0);
        w = h = 512;
        break;
    case Rotated:
    {
        pixman_f_transform_t f;
        pixman_f_transform_init_translate(&f, -128, -128);
        pixman_f_transform_rotate(&f, nullptr, std::cos(0.3), -std::sin(0.3));
        pixman_f_transform_translate(&f, nullptr, 128 + 40, 128 + 40);
        pixman_transform_from_pixman_f_transform(&transform, &f);
        pixman_image_set_transform(sprite.image, &transform);
        pixman_image_set_filter(sprite.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        w = h = 336;
        break;
    }
    // Copy and Alpha come here and need neither a mask nor a transform.
    default:
        break;
    }
    for (auto _ : state)
    {
        // A null mask means no tinting. The position 100, 100 is the one DrawKind uses.
        pixman_image_composite32(op, sprite.image, mask, screen.image, 0, 0, 0, 0, 100, 100, w, h);
        benchmark::ClobberMemory();
    }
    if (mask)
        pixman_image_unref(mask);
    state.SetItemsProcessed(state.iterations() * PixelsOf(kind));
}

// Where the frame's sprites and particles go: spread over the screen, none clipped.
struct Placements
{
    std::vector<std::pair<int, int>> sprites;
    std::vector<std::pair<int, int>> particles;

    Placements()
    {
        // The fixed seed gives OurFrame and PixmanFrame the same placements although each builds
        // its own object, so both draw the same overlaps.
        uint32_t seed = 12345;
        const auto next = [&seed](int range)
        {
            // The unsigned product wraps modulo 2^32 by design. The lowest bits of such a
            // generator repeat quickly, so the next line shifts 8 of them away. From 12345 the
            // seed becomes 87628868, the shift leaves 342300, and a range of 896 gives 28.
            seed = seed * 1664525 + 1013904223;
            return int((seed >> 8) % uint32_t(range));
        };
        for (int i = 0; i < kSprites; ++i)
            sprites.emplace_back(next(kScreenWidth - kSpriteSize),
                                 next(kScreenHeight - kSpriteSize));
        for (int i = 0; i < kParticles; ++i)
            particles.emplace_back(next(kScreenWidth - kParticleSize),
                                   next(kScreenHeight - kParticleSize));
    }
};

std::vector<uint32_t> BackgroundPixels()
{
    std::vector<uint32_t> pixels(size_t(kScreenWidth) * kScreenHeight);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000 | uint32_t(i * 2654435761u >> 8 & 0xFFFFFF);
    return pixels;
}

// The busy frame through a drawing context, as the game draws its boards: the
// background copied, the sprites put over, the particles added. depth 0 is a memory image.
void OurFrame(benchmark::State& state, int depth)
{
    BenchHost host(depth == 0 ? 32 : depth);
    const std::vector<uint32_t> backgroundPixels = BackgroundPixels();
    DDImage background(&host.display);
    background.ReplacePixels(backgroundPixels.data(), kScreenWidth, kScreenHeight, true);
    auto sprite = Picture(host.display, kSpriteSize, false);
    auto particle = Picture(host.display, kParticleSize, false);
    std::unique_ptr<MemoryImage> memory = depth == 0 ? MemoryScreenImage() : nullptr;
    // The context draws into an image it is only lent, so it is declared after the memory image
    // and the host and goes away before them.
    Graphics g(memory ? static_cast<Image*>(memory.get()) : host.display.ScreenImage());
    const Placements at;
    for (auto _ : state)
    {
        // Needed in every iteration: the previous one ended in Additive mode, and without the
        // reset the background and the sprites would be added to the old frame.
        g.SetBlendMode(BlendMode::Normal);
        g.DrawImageAt(&background, 0, 0);
        for (const auto& [x, y] : at.sprites)
            g.DrawImageAt(sprite.get(), x, y);
        g.SetBlendMode(BlendMode::Additive);
        for (const auto& [x, y] : at.particles)
            g.DrawImageAt(particle.get(), x, y);
        benchmark::ClobberMemory();
    }
    // One item is a whole frame here, not a pixel, so the rate comes out in frames per second.
    state.SetItemsProcessed(state.iterations());
}

// The same frame as pixman's SRC, OVER and ADD of premultiplied copies of the pictures.
void PixmanFrame(benchmark::State& state)
{
    // The x8r8g8b8 format makes pixman ignore the alpha byte, so the background needs no
    // premultiplying, unlike the sprite and the particle below.
    PixmanPicture background(PIXMAN_x8r8g8b8, kScreenWidth, kScreenHeight, BackgroundPixels());
    PixmanPicture sprite(PIXMAN_a8r8g8b8, kSpriteSize, kSpriteSize,
                         Premultiplied(DiscPixels(kSpriteSize, false)));
    PixmanPicture particle(PIXMAN_a8r8g8b8, kParticleSize, kParticleSize,
                           Premultiplied(DiscPixels(kParticleSize, false)));
    PixmanPicture screen(PIXMAN_x8r8g8b8, kScreenWidth, kScreenHeight,
                         std::vector<uint32_t>(size_t(kScreenWidth) * kScreenHeight));
    const Placements at;
    for (auto _ : state)
    {
        // SRC over the full screen replaces everything, so nothing of the previous iteration's
        // additions carries over.
        pixman_image_composite32(PIXMAN_OP_SRC, background.image, nullptr, screen.image, 0, 0, 0, 0,
                                 0, 0, kScreenWidth, kScreenHeight);
        for (const auto& [x, y] : at.sprites)
            pixman_image_composite32(PIXMAN_OP_OVER, sprite.image, nullptr, screen.image, 0, 0, 0,
                                     0, x, y, kSpriteSize, kSpriteSize);
        for (const auto& [x, y] : at.particles)
            pixman_image_composite32(PIXMAN_OP_ADD, particle.image, nullptr, screen.image, 0, 0, 0,
                                     0, x, y, kParticleSize, kParticleSize);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void Present(benchmark::State& state, int depth)
{
    BenchHost host(depth);
    for (auto _ : state)
        benchmark::DoNotOptimize(host.display.Present());
    state.SetItemsProcessed(state.iterations() * kScreenWidth * kScreenHeight);
}

// The plain surface blits: a full frame scaled by 1.25 as a windowed present scales it,
// and the picture with its keyed corners one to one and doubled.
enum PlainKind
{
    Scaled,
    Keyed,
    Keyed2x,
};

const std::pair<const char*, PlainKind> kPlainKinds[] = {
    {"PlainScaled", Scaled}, {"PlainKeyed", Keyed}, {"PlainKeyed2x", Keyed2x}};

// No picture pixel can be mistaken for the key: DiscPixels sets blue to 0x40, while the key's blue
// is 0xFF. That still holds in 5-6-5, where the blues are 8 and 31.
constexpr uint32_t kKey = 0xFF00FF;

// The source pixels of a plain blit as ARGB words; alpha 0 marks the keyed ones.
std::vector<uint32_t> PlainSource(PlainKind kind)
{
    if (kind == Scaled)
        return BackgroundPixels();
    std::vector<uint32_t> pixels = DiscPixels(kSize, false);
    for (uint32_t& p : pixels)
        p = (p >> 24) == 0 ? kKey : (0xFF000000 | (p & 0xFFFFFF));
    return pixels;
}

struct PlainShape
{
    int sourceWidth;
    int sourceHeight;
    int destWidth;
    int destHeight;
};

PlainShape ShapeOf(PlainKind kind)
{
    switch (kind)
    {
    case Scaled:
        // Gives 1280 x 960. Both screen sizes divide by 4, so the factor of 1.25 is exact.
        return {kScreenWidth, kScreenHeight, kScreenWidth * 5 / 4, kScreenHeight * 5 / 4};
    case Keyed:
        return {kSize, kSize, kSize, kSize};
    case Keyed2x:
        return {kSize, kSize, 2 * kSize, 2 * kSize};
    }
    // Reached only by a value outside the enum, and yields an empty shape.
    return {};
}

uint32_t InFormat(uint32_t argb, int depth)
{
    if (depth == 32)
        return argb & 0xFFFFFF;
    // Keeps the top 5, 6 and 5 bits of red, green and blue and cuts the rest off without rounding.
    // 0xFF203040 becomes 0x2188 and kKey becomes 0xF81F.
    return ((argb >> 8) & 0xF800) | ((argb >> 5) & 0x07E0) | ((argb >> 3) & 0x1F);
}

void PlainBlit(benchmark::State& state, PlainKind kind, int depth)
{
    const Platform::PixelFormat format =
        depth == 32 ? Platform::PixelFormat::Xrgb8888() : Platform::PixelFormat::Rgb565();
    const PlainShape shape = ShapeOf(kind);
    Platform::Surface source(shape.sourceWidth, shape.sourceHeight, format);
    const std::vector<uint32_t> pixels = PlainSource(kind);
    Platform::SurfaceDesc desc;
    // The surface's memory is reached through the descriptor filled in here. Filling ends with
    // Unlock, before the first Blit reads the surface.
    source.Lock(desc);
    for (int y = 0; y < shape.sourceHeight; ++y)
        for (int x = 0; x < shape.sourceWidth; ++x)
        {
            const uint32_t value =
                InFormat(pixels[size_t(y) * size_t(shape.sourceWidth) + x], depth);
            // The pitch is in bytes and is applied to a byte pointer; only then is the row cast to
            // the pixel's type. Rows are stepped by the pitch and not by the width, so padding at
            // a row's end would do no harm.
            uint8_t* row = desc.bits + ptrdiff_t(y) * desc.pitch;
            if (depth == 32)
                reinterpret_cast<uint32_t*>(row)[x] = value;
            else
                reinterpret_cast<uint16_t*>(row)[x] = uint16_t(value);
        }
    source.Unlock();
    // The key goes through the same conversion as the pixels, so that the two compare equal at
    // either depth. It is set for Scaled as well, but that blit passes false for keying.
    source.SetColorKey(InFormat(kKey, depth));
    // The scaled frame is larger than the usual screen and needs 1280 x 960. The doubled picture
    // ends at 612 and fits into 1024 x 768.
    Platform::Surface screen(std::max(kScreenWidth, shape.destWidth),
                             std::max(kScreenHeight, shape.destHeight), format);
    // The scaled frame fills its screen completely and leaves no room for an offset.
    const int at = kind == Scaled ? 0 : 100;
    // The rectangle holds edges, not a size: left, top, right and bottom, here 100, 100, 612, 612
    // for the doubled picture.
    const Platform::SurfaceRect dest{at, at, at + shape.destWidth, at + shape.destHeight};
    const Platform::SurfaceRect from{0, 0, shape.sourceWidth, shape.sourceHeight};
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(screen.Blit(dest, source, from, kind != Scaled));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * shape.destWidth * shape.destHeight);
}

// The same work in pixman: SRC of the frame, OVER of the picture whose keyed pixels are
// transparent, both sampled nearest.
void PixmanPlainBlit(benchmark::State& state, PlainKind kind, int depth)
{
    const PlainShape shape = ShapeOf(kind);
    const pixman_format_code_t screenFormat = depth == 32 ? PIXMAN_x8r8g8b8 : PIXMAN_r5g6b5;
    std::vector<uint32_t> pixels = PlainSource(kind);
    if (kind != Scaled)
        for (uint32_t& p : pixels)
            p = p == kKey ? 0 : p;
    // The scaled frame is held in the screen's own format, as the surface side holds it. The keyed
    // picture stays a8r8g8b8 even for a 16-bit screen, because 5-6-5 has no alpha to mark the
    // transparent pixels.
    PixmanPicture source(kind == Scaled ? screenFormat : PIXMAN_a8r8g8b8, shape.sourceWidth,
                         shape.sourceHeight, std::vector<uint32_t>());
    PixmanPicture wide(PIXMAN_a8r8g8b8, shape.sourceWidth, shape.sourceHeight, std::move(pixels));
    // Converts the ARGB words into the source's format once, outside the timed loop.
    pixman_image_composite32(PIXMAN_OP_SRC, wide.image, nullptr, source.image, 0, 0, 0, 0, 0, 0,
                             shape.sourceWidth, shape.sourceHeight);
    PixmanPicture screen(screenFormat, std::max(kScreenWidth, shape.destWidth),
                         std::max(kScreenHeight, shape.destHeight), std::vector<uint32_t>());
    if (shape.destWidth != shape.sourceWidth)
    {
        pixman_transform_t transform;
        // Source size over destination size in 16.16 fixed point. The doubled picture gives 32768,
        // exactly 0.5; the scaled frame gives 67108864 / 1280 = 52428, just under 0.8 because the
        // division truncates.
        pixman_transform_init_scale(&transform,
                                    pixman_int_to_fixed(shape.sourceWidth) / shape.destWidth,
                                    pixman_int_to_fixed(shape.sourceHeight) / shape.destHeight);
        pixman_image_set_transform(source.image, &transform);
        pixman_image_set_filter(source.image, PIXMAN_FILTER_NEAREST, nullptr, 0);
    }
    const pixman_op_t op = kind == Scaled ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
    const int at = kind == Scaled ? 0 : 100;
    for (auto _ : state)
    {
        pixman_image_composite32(op, source.image, nullptr, screen.image, 0, 0, 0, 0, at, at,
                                 shape.destWidth, shape.destHeight);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * shape.destWidth * shape.destHeight);
}

// Registration and the tables both build their run names here, for instance Copy/surface32. A
// suffix changed in one place must be changed in the other, or a table asks for a run that does
// not exist.
std::string Name(const char* kind, const char* where)
{
    return std::string(kind) + "/" + where;
}

} // namespace

int main(int argc, char** argv)
{
    for (const auto& [name, kind] : kKinds)
    {
        // A plain copy for the lambdas, since capturing a structured binding is not allowed before
        // C++20. They capture by value because they run long after this loop has ended.
        const Kind k = kind;
        benchmark::RegisterBenchmark(Name(name, "memory").c_str(),
                                     [k](benchmark::State& s) { OurBlit(s, k, 0); });
        for (const int depth : {32, 16})
        {
            const std::string suffix = std::to_string(depth);
            benchmark::RegisterBenchmark(Name(name, ("surface" + suffix).c_str()).c_str(),
                                         [k, depth](benchmark::State& s) { OurBlit(s, k, depth); });
            benchmark::RegisterBenchmark(Name(name, ("pixman" + suffix).c_str()).c_str(),
                                         [k, depth](benchmark::State& s)
                                         { PixmanBlit(s, k, depth); });
        }
    }
    benchmark::RegisterBenchmark("Frame/screen32", [](benchmark::State& s) { OurFrame(s, 32); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Frame/screen16", [](benchmark::State& s) { OurFrame(s, 16); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Frame/memory", [](benchmark::State& s) { OurFrame(s, 0); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Frame/pixman", PixmanFrame)->Unit(benchmark::kMicrosecond);
    for (const auto& [name, kind] : kPlainKinds)
        for (const int depth : {32, 16})
        {
            const PlainKind k = kind;
            const std::string suffix = std::to_string(depth);
            benchmark::RegisterBenchmark(Name(name, ("surface" + suffix).c_str()).c_str(),
                                         [k, depth](benchmark::State& s)
                                         { PlainBlit(s, k, depth); });
            benchmark::RegisterBenchmark(Name(name, ("pixman" + suffix).c_str()).c_str(),
                                         [k, depth](benchmark::State& s)
                                         { PixmanPlainBlit(s, k, depth); });
        }
    // These runs have no counterpart and appear in none of the ratio tables below.
    benchmark::RegisterBenchmark("Present/32", [](benchmark::State& s) { Present(s, 32); });
    benchmark::RegisterBenchmark("Present/16", [](benchmark::State& s) { Present(s, 16); });

    benchmark::Initialize(&argc, argv);
    // The counter that SetItemsProcessed produces: pixels per second for the blits and frames per
    // second for the frames.
    Vorn::Bench::RatioTable table("items_per_second");
    // The table acts as the reporter and receives the results during the run, so the Print calls
    // have to come after it.
    benchmark::RunSpecifiedBenchmarks(&table);

    std::vector<Vorn::Bench::RatioTable::Line> againstMemory, againstPixman;
    for (const auto& [name, kind] : kKinds)
        for (const char* depth : {"32", "16"})
        {
            const std::string label = std::string(name) + " " + depth + "-bit";
            const std::string surface = Name(name, (std::string("surface") + depth).c_str());
            // Each kind has a single memory run, so its 32-bit and 16-bit lines share the same
            // reference.
            againstMemory.push_back({label, surface, Name(name, "memory")});
            againstPixman.push_back(
                {label, surface, Name(name, (std::string("pixman") + depth).c_str())});
        }
    table.Print("Surface blits against the same blit on a memory image (Mpix/s)", "surface",
                "memory", againstMemory);
    table.Print("Surface blits against pixman on the same screen format (Mpix/s)", "surface",
                "pixman", againstPixman);
    std::vector<Vorn::Bench::RatioTable::Line> plain;
    for (const auto& [name, kind] : kPlainKinds)
        for (const char* depth : {"32", "16"})
            plain.push_back({std::string(name) + " " + depth + "-bit",
                             Name(name, (std::string("surface") + depth).c_str()),
                             Name(name, (std::string("pixman") + depth).c_str())});
    table.Print("Plain surface blits against pixman on the same work (Mpix/s)", "surface", "pixman",
                plain);
    std::printf("Goal: the plain scaled/keyed and the rotated surface blits >= 1.00x pixman\n");
    // All three forms are set against the one pixman frame, which is 32-bit, so the 16-bit line
    // compares different screen formats.
    table.Print("Busy frame (frames/s)", "ours", "pixman",
                {{"screen image, 32-bit", "Frame/screen32", "Frame/pixman"},
                 {"screen image, 16-bit", "Frame/screen16", "Frame/pixman"},
                 {"memory image", "Frame/memory", "Frame/pixman"}},
                1);
    benchmark::Shutdown();
    return 0;
}
