#include "DisplayTestHost.h"
#include "VectorWidths.h"
#include "framework/graphics/RotatedBlit.h"
#include "framework/graphics/SurfaceTransformer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace Vorn
{
namespace
{

using Platform::PixelFormat;

struct RotatedFormatCase
{
    const char* name;
    PixelFormat format;
};

class SurfaceRotatedTest : public testing::TestWithParam<RotatedFormatCase>
{
protected:
    static constexpr int32_t kWidth = 61;
    static constexpr int32_t kHeight = 47;

    void SetUp() override { ASSERT_EQ(host.Start(GetParam().format), DisplayInitResult::Ok); }

    // A target of kWidth x kHeight over pixels, whose rows are padded by three pixels.
    SurfaceTarget Target(std::vector<uint8_t>& pixels)
    {
        Platform::SurfaceDesc desc;
        desc.format = GetParam().format;
        desc.width = kWidth;
        desc.height = kHeight;
        desc.pitch = (kWidth + 3) * (desc.format.bitCount / 8);
        desc.bits = pixels.data();
        return SurfaceTarget(desc, host.display);
    }

    DisplayTestHost host;
};

// Texels of every alpha class (0, 255 and any) over a destination of any bytes.
std::vector<uint32_t> Texels(int n, std::mt19937& random)
{
    std::vector<uint32_t> out;
    const uint32_t alphas[] = {0, 255};
    for (int i = 0; i < n; ++i)
    {
        const uint32_t pick = random() % 4;
        out.push_back((pick < 2 ? alphas[pick] : random() & 0xFF) << 24 | (random() & 0xFFFFFF));
    }
    return out;
}

// Odd source sizes and source rectangles inside them, at edge angles (none, quarter turns,
// nearly none) and others, placed inside the target and across its edges, drawn by each
// vector width: the same bytes as the plain loop.
TEST_P(SurfaceRotatedTest, VectorFormsMatchThePlainLoop)
{
    struct Case
    {
        int32_t sourceWidth;
        int32_t sourceHeight;
        Rect sourceRect;
        float x;
        float y;
    };
    const Case cases[] = {
        {37, 23, Rect(0, 0, 37, 23), 12.0f, 10.0f},  {37, 23, Rect(3, 2, 31, 19), 12.5f, 9.25f},
        {67, 5, Rect(0, 0, 67, 5), -20.0f, 30.0f},   {2, 2, Rect(0, 0, 2, 2), 30.0f, 20.0f},
        {40, 40, Rect(1, 1, 38, 38), 35.0f, -12.0f}, {33, 65, Rect(0, 0, 33, 65), 5.0f, -10.0f},
    };
    const double angles[] = {0.0,       1e-4, -1e-4,           0.3,        -0.3,
                             M_PI / 4,  2.5,  M_PI / 2,        M_PI,       3 * M_PI / 2,
                             -M_PI / 2, -2.0, M_PI / 2 + 1e-3, M_PI - 1e-5};
    const Rect clips[] = {Rect(0, 0, kWidth, kHeight), Rect(-30, -30, kWidth + 60, kHeight + 60),
                          Rect(7, 5, 40, 31)};
    std::mt19937 random(5);
    for (const Case& c : cases)
    {
        MemoryImage source(nullptr);
        const std::vector<uint32_t> texels = Texels(c.sourceWidth * c.sourceHeight, random);
        source.ReplacePixels(texels.data(), c.sourceWidth, c.sourceHeight, true);
        const float cx = float(c.sourceRect.width) / 2;
        const float cy = float(c.sourceRect.height) / 3;
        for (const double angle : angles)
            for (const Rect& clip : clips)
            {
                FRect box;
                if (!RotatedBlit::Bounds(c.sourceRect, c.x, c.y, clip, angle, cx, cy, box))
                    continue;
                std::vector<uint8_t> before(size_t(kWidth + 3) * kHeight * 4);
                for (uint8_t& b : before)
                    b = uint8_t(random());
                const auto draw = [&]
                {
                    std::vector<uint8_t> pixels = before;
                    SurfaceTransformer::Rotated(Target(pixels), source, c.sourceRect, c.x, c.y, box,
                                                angle, cx, cy, Color::White, false);
                    return pixels;
                };
                BlitRow::Use(BlitRow::Vectors::None);
                const std::vector<uint8_t> expected = draw();
                ForEachVectorWidth(
                    [&]
                    {
                        ASSERT_EQ(draw(), expected)
                            << "source " << c.sourceWidth << "x" << c.sourceHeight << " angle "
                            << angle << " clip " << clip.x << "," << clip.y;
                    });
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, SurfaceRotatedTest,
                         testing::Values(RotatedFormatCase{"x8r8g8b8", PixelFormat::Xrgb8888()},
                                         RotatedFormatCase{"r5g6b5", PixelFormat::Rgb565()},
                                         RotatedFormatCase{"x1r5g5b5", PixelFormat::Rgb555()}),
                         [](const testing::TestParamInfo<RotatedFormatCase>& info)
                         { return std::string(info.param.name); });

} // namespace
} // namespace Vorn
