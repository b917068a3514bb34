// Memory-image blits of a 256 x 256 picture onto a 1024 x 768 image, each beside the
// nearest pixman operation on the same pixels and a memcpy of the same bytes. Ends with
// a table of megapixels per second and the ratio to pixman (medians of the repetitions).

#include "bench/PixmanPixels.h"
#include "bench/RatioTable.h"
#include "framework/core/Color.h"
#include "framework/graphics/MemoryImage.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Vorn::BlendMode;
using Vorn::Color;
using Vorn::MemoryImage;
using Vorn::Rect;
using Vorn::Bench::Premultiplied;

// At 256, x and y each fill exactly one byte of a pixel in SpritePixels; a larger size would spill
// the red value into the alpha byte.
constexpr int kSourceSize = 256;
constexpr int kDestWidth = 1024;
constexpr int kDestHeight = 768;
// In radians, about 17 degrees; RunVorn and RunPixman both read it.
constexpr double kAngle = 0.3;

// A soft disc: opaque core, a ring of partial alpha, transparent corners.
std::vector<uint32_t> SpritePixels()
{
    std::vector<uint32_t> pixels(kSourceSize * kSourceSize);
    for (int y = 0; y < kSourceSize; ++y)
        for (int x = 0; x < kSourceSize; ++x)
        {
            // The centre lies at 127.5, between the two middle pixels, so that columns 0 and 255
            // are equally far from it and the disc is symmetric.
            const double r = std::hypot(x - 127.5, y - 127.5);
            // Alpha falls in a straight line over the 40 pixels between radius 80 and 120: at r =
            // 100 it is int(255 * 20 / 40) = 127.
            const int alpha = r < 80 ? 255 : r > 120 ? 0 : int(255 * (120 - r) / 40);
            pixels[size_t(y * kSourceSize + x)] = uint32_t(alpha) << 24 | uint32_t(x) << 16 |
                                                  uint32_t(y) << 8 | uint32_t((x + y) / 2);
        }
    return pixels;
}

std::vector<uint32_t> OpaquePixels()
{
    // Starting from the sprite's pixels and raising only the alpha keeps the colours the same, so
    // the opaque and alpha runs differ in nothing but alpha.
    std::vector<uint32_t> pixels = SpritePixels();
    for (uint32_t& p : pixels)
        p |= 0xFF000000;
    return pixels;
}

std::unique_ptr<MemoryImage> Image(int w, int h, const std::vector<uint32_t>& pixels)
{
    auto image = std::make_unique<MemoryImage>(nullptr);
    image->ReplacePixels(pixels.data(), w, h, true);
    return image;
}

std::unique_ptr<MemoryImage> Destination(bool opaque)
{
    std::vector<uint32_t> pixels(size_t(kDestWidth) * kDestHeight);
    // A multiplicative hash of the index gives a repeatable, uneven picture without a random
    // generator. Bits 8 to 31 of the product become the colour: index 1 gives 0x9E3779B1, so an
    // opaque pixel 1 is 0xFF9E3779. The mask keeps the hash out of the alpha byte.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (opaque ? 0xFF000000 : 0x80000000) | uint32_t(i * 2654435761u >> 8 & 0xFFFFFF);
    auto image = Image(kDestWidth, kDestHeight, pixels);
    // Only the opaque variant, whose pixels all have alpha 255, gets its flags set; the other one
    // holds alpha 128 throughout.
    if (opaque)
        image->ForceAlphaFlags(false, false);
    return image;
}

// Our operations.
enum class Op
{
    // The only operation whose source is OpaquePixels; the others draw the soft disc.
    Opaque,
    Alpha,
    // This one and Additive draw onto the destination of alpha 128, the rest onto an opaque one.
    // RunVorn and RunPixman each test for the pair, so a change to one must be made in the other.
    AlphaOntoAlpha,
    Additive,
    Tinted,
    Nearest,
    Filtered,
    Rotated,
};

const Color kTint(200, 150, 100, 200);

// Pixels credited to one iteration, the same for both libraries so that their rates can be
// divided. Stretches count the 512 x 512 pixels written; a rotation counts the picture's own area,
// which turning does not change, and not the larger box pixman is given.
int64_t PixelsOf(Op op)
{
    switch (op)
    {
    case Op::Nearest:
    case Op::Filtered:
        return 512 * 512;
    case Op::Rotated:
        return kSourceSize * kSourceSize;
    default:
        return kSourceSize * kSourceSize;
    }
}

void RunVorn(benchmark::State& state, Op op)
{
    auto source =
        Image(kSourceSize, kSourceSize, op == Op::Opaque ? OpaquePixels() : SpritePixels());
    auto dest = Destination(op != Op::AlphaOntoAlpha && op != Op::Additive);
    const Rect all(0, 0, kSourceSize, kSourceSize);
    const Rect clip(0, 0, kDestWidth, kDestHeight);
    // Called ahead of the loop so that its cost stays out of the timing.
    source->AlphaRunTable();
    // The destination is not restored between iterations, so each blit lands on the result of the
    // one before.
    for (auto _ : state)
    {
        switch (op)
        {
        case Op::Opaque:
        case Op::Alpha:
        case Op::AlphaOntoAlpha:
            dest->BlitAt(source.get(), 300, 200, all, Color::White, BlendMode::Normal);
            break;
        case Op::Additive:
            dest->BlitAt(source.get(), 300, 200, all, Color::White, BlendMode::Additive);
            break;
        case Op::Tinted:
            dest->BlitAt(source.get(), 300, 200, all, kTint, BlendMode::Normal);
            break;
        case Op::Nearest:
        case Op::Filtered:
            dest->BlitStretched(source.get(), Rect(200, 100, 512, 512), all, clip, Color::White,
                                BlendMode::Normal, op == Op::Nearest);
            break;
        case Op::Rotated:
            dest->BlitRotated(source.get(), 300.5f, 200.25f, all, clip, Color::White,
                              BlendMode::Normal, kAngle, 128, 128);
            break;
        }
        // Together these two make the compiler treat the pixels as read and memory as changed, so
        // that no blit can be dropped or moved out of the loop.
        benchmark::DoNotOptimize(dest->bits.get());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * PixelsOf(op));
}

// A pixman view of a memory image's pixels, so that both sides work on buffers placed
// alike.
struct PixmanImage
{
    // Pixman only borrows these pixels, so they must outlive the view. The destructor's body
    // releases the view before the members are destroyed, and the unique_ptr keeps the struct from
    // being copied, which would release the view twice.
    std::unique_ptr<MemoryImage> owner;
    pixman_image_t* image = nullptr;

    PixmanImage(pixman_format_code_t format, std::unique_ptr<MemoryImage> pixels)
        : owner(std::move(pixels))
    {
        // Reads through owner, since the parameter is already null after the move. The stride is
        // in bytes and assumes rows without padding: 256 pixels make 1024.
        image = pixman_image_create_bits(format, owner->width, owner->height, owner->bits.get(),
                                         owner->width * 4);
    }
    ~PixmanImage() { pixman_image_unref(image); }
};

void RunPixman(benchmark::State& state, Op op)
{
    const bool opaqueSource = op == Op::Opaque;
    // Pixman's operators expect colour already multiplied by alpha, whereas the memory images are
    // filled with plain colour.
    PixmanImage source(PIXMAN_a8r8g8b8,
                       Image(kSourceSize, kSourceSize,
                             Premultiplied(opaqueSource ? OpaquePixels() : SpritePixels())));
    const bool opaqueDest = op != Op::AlphaOntoAlpha && op != Op::Additive;
    // The x8 format makes pixman ignore the top byte and take the target as opaque; a8 makes it
    // read and write alpha.
    PixmanImage target(opaqueDest ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, Destination(opaqueDest));
    pixman_image_t* mask = nullptr;
    // SRC replaces the target without blending, which suits a source of alpha 255 throughout; OVER
    // blends by the source's alpha.
    pixman_op_t pixmanOp = opaqueSource ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
    int w = kSourceSize;
    int h = kSourceSize;
    int dx = 300;
    int dy = 200;
    pixman_transform_t transform;
    switch (op)
    {
    case Op::Additive:
        pixmanOp = PIXMAN_OP_ADD;
        break;
    case Op::Tinted:
    {
        // Pixman's colours have 16 bits a channel and are premultiplied. The factor 257 maps 255
        // to 65535; a channel of 200 under alpha 200 becomes 200 * 257 * 200 / 255 = 40313.
        const pixman_color_t tint{uint16_t(kTint.red * 257 * kTint.alpha / 255),
                                  uint16_t(kTint.green * 257 * kTint.alpha / 255),
                                  uint16_t(kTint.blue * 257 * kTint.alpha / 255),
                                  uint16_t(kTint.alpha * 257)};
        mask = pixman_image_create_solid_fill(&tint);
        // Lets each channel of the mask scale the same channel of the source; otherwise only the
        // mask's alpha would count and the tint's colour would be lost.
        pixman_image_set_component_alpha(mask, 1);
        break;
    }
    case Op::Nearest:
    case Op::Filtered:
        // The transform leads from destination to source, so 0.5 doubles the size: step 400 across
        // the target reads 200 across the picture.
        pixman_transform_init_scale(&transform, pixman_double_to_fixed(0.5),
                                    pixman_double_to_fixed(0.5));
        pixman_image_set_transform(source.image, &transform);
        pixman_image_set_filter(source.image,
                                op == Op::Nearest ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR,
                                nullptr, 0);
        w = h = 512;
        dx = 200;
        dy = 100;
        break;
    case Op::Rotated:
    {
        // Destination to source: about the picture's centre.
        pixman_f_transform_t f;
        pixman_f_transform_init_translate(&f, -128, -128);
        pixman_f_transform_rotate(&f, nullptr, std::cos(kAngle), -std::sin(kAngle));
        pixman_f_transform_translate(&f, nullptr, 128 + 40, 128 + 40);
        // The matrix is put together in doubles and rounded once, here, to the fixed point that
        // the image takes.
        pixman_transform_from_pixman_f_transform(&transform, &f);
        pixman_image_set_transform(source.image, &transform);
        pixman_image_set_filter(source.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        w = h = 336;
        break;
    }
    default:
        break;
    }
    for (auto _ : state)
    {
        pixman_image_composite32(pixmanOp, source.image, mask, target.image, 0, 0, 0, 0, dx, dy, w,
                                 h);
        benchmark::DoNotOptimize(target.owner->bits.get());
        benchmark::ClobberMemory();
    }
    // Only the tinted run creates a mask; for the others a null one tells pixman to use none.
    if (mask)
        pixman_image_unref(mask);
    state.SetItemsProcessed(state.iterations() * PixelsOf(op));
}

void RunMemcpy(benchmark::State& state)
{
    const std::vector<uint32_t> source = OpaquePixels();
    std::vector<uint32_t> dest(size_t(kDestWidth) * kDestHeight);
    for (auto _ : state)
    {
        // One copy of 1024 bytes for each row, since the rows are contiguous in the source but
        // 1024 pixels apart in the destination. The first starts at index 200 * 1024 + 300, the
        // place where the unscaled blits land.
        for (int y = 0; y < kSourceSize; ++y)
            std::memcpy(&dest[size_t(200 + y) * kDestWidth + 300], &source[size_t(y) * kSourceSize],
                        kSourceSize * 4);
        benchmark::DoNotOptimize(dest.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSourceSize * kSourceSize);
}

// The name is the first half of the benchmark names that main registers and later looks up, so it
// must be unique.
const std::pair<const char*, Op> kOps[] = {
    {"Opaque", Op::Opaque},
    {"Alpha", Op::Alpha},
    {"AlphaOntoAlpha", Op::AlphaOntoAlpha},
    {"Additive", Op::Additive},
    {"Tinted", Op::Tinted},
    {"NearestStretch2x", Op::Nearest},
    {"FilteredStretch2x", Op::Filtered},
    {"Rotated", Op::Rotated},
};

} // namespace

int main(int argc, char** argv)
{
    for (const auto& [name, op] : kOps)
    {
        // A plain copy, because C++17 does not let a lambda capture a structured binding.
        const Op which = op;
        benchmark::RegisterBenchmark((std::string(name) + "/vorn").c_str(),
                                     [which](benchmark::State& s) { RunVorn(s, which); });
        benchmark::RegisterBenchmark((std::string(name) + "/pixman").c_str(),
                                     [which](benchmark::State& s) { RunPixman(s, which); });
    }
    benchmark::RegisterBenchmark("memcpy", RunMemcpy);
    benchmark::Initialize(&argc, argv);
    // The counter that SetItemsProcessed fills in; without that call a run would have no such
    // value to tabulate.
    Vorn::Bench::RatioTable table("items_per_second");
    // The table is passed as the reporter and so receives the results as they come; it can be
    // printed only after this returns.
    benchmark::RunSpecifiedBenchmarks(&table);
    std::vector<Vorn::Bench::RatioTable::Line> lines;
    // These strings must match the registered names exactly, suffixes included.
    for (const auto& [name, op] : kOps)
        lines.push_back({name, std::string(name) + "/vorn", std::string(name) + "/pixman"});
    // Here memcpy takes the place that the pixman run has in the other lines.
    lines.push_back({"Opaque against memcpy", "Opaque/vorn", "memcpy"});
    table.Print("Memory-image blits against pixman (Mpix/s)", "vorn", "pixman", lines);
    benchmark::Shutdown();
    return 0;
}
