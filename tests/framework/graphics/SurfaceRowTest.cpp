#include "framework/graphics/SurfaceRow.h"
#include "DisplayTestHost.h"
#include "VectorWidths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace Vorn
{
namespace
{

using Op = SurfaceRow::Op;
using Platform::PixelFormat;

const Op kOps[] = {Op::Over,
                   Op::TintedOver,
                   Op::Copy,
                   Op::KeyedCopy,
                   Op::Often,
                   Op::Additive,
                   Op::TintedAdditive,
                   Op::StretchOver,
                   Op::StretchTintedOver,
                   Op::StretchAdditive,
                   Op::StretchTintedAdditive};

// Grey and coloured tints, a full and a faint alpha, and the channel extremes.
const Color kTints[] = {Color(128, 128, 128),     Color(255, 128, 64, 200), Color(0, 0, 0, 255),
                        Color(255, 255, 255, 1),  Color(90, 90, 90, 254),   Color(17, 255, 3, 0),
                        Color(255, 255, 255, 128)};

// Source words with every alpha class (0, 1, 254, 255 and any), black colours among them,
// over destination words of any value; the rows end with every alpha in turn.
struct SurfaceRows
{
    std::vector<uint32_t> source;
    std::vector<uint32_t> dest;

    SurfaceRows(int n, std::mt19937& random)
    {
        const uint32_t alphas[] = {0, 1, 254, 255};
        for (int i = 0; i < n; ++i)
        {
            const uint32_t pick = random() % 6;
            const uint32_t a = pick < 4 ? alphas[pick] : random() & 0xFF;
            const uint32_t colour = random() % 5 == 0 ? 0 : random() & 0xFFFFFF;
            source.push_back(a << 24 | colour);
            dest.push_back(random());
        }
    }
};

std::vector<uint8_t> Bytes(const std::vector<uint32_t>& words, int bytesPerPixel)
{
    std::vector<uint8_t> out;
    for (const uint32_t w : words)
        for (int b = 0; b < bytesPerPixel; ++b)
            out.push_back(uint8_t(w >> (8 * b)));
    return out;
}

struct RowFormatCase
{
    const char* name;
    PixelFormat format;
    SurfaceLayout layout;
};

class SurfaceRowTest : public testing::TestWithParam<RowFormatCase>
{
protected:
    void SetUp() override { ASSERT_EQ(host.Start(GetParam().format), DisplayInitResult::Ok); }

    SurfaceTarget Target()
    {
        Platform::SurfaceDesc desc;
        desc.format = GetParam().format;
        return SurfaceTarget(desc, host.display);
    }

    DisplayTestHost host;
};

// Every op of every layout, on blocks of rows of every length up to 40 (each tail of eight
// and of sixteen) from four starting offsets, against the plain loop, for each vector width
// the processor has.
TEST_P(SurfaceRowTest, VectorFormsMatchThePlainLoops)
{
    const SurfaceTarget target = Target();
    ASSERT_EQ(target.Layout(), GetParam().layout);
    const int bytes = target.bitCount / 8;
    std::mt19937 random(7);
    ForEachVectorWidth(
        [&]
        {
            for (const Op op : kOps)
                for (const Color& tint : kTints)
                    for (int n = 0; n <= 40; ++n)
                    {
                        // Three rows with room between them, from an offset of 0 to 3.
                        const int offset = n % 4, sourcePitch = n + offset + 2,
                                  destPitch = n + offset + 3;
                        SurfaceRows rows(3 * std::max(sourcePitch, destPitch), random);
                        const SurfaceRow::Tint factors(tint);
                        std::vector<uint8_t> expected = Bytes(rows.dest, bytes);
                        std::vector<uint8_t> actual = expected;
                        const auto block = [&](std::vector<uint8_t>& dest)
                        {
                            return SurfaceRow::Block{dest.data() + offset * bytes,
                                                     destPitch * bytes,
                                                     rows.source.data() + offset,
                                                     sourcePitch,
                                                     n,
                                                     3};
                        };
                        SurfaceRow::RunPlain(op, target, block(expected), factors);
                        SurfaceRow::Run(op, target, block(actual), factors);
                        ASSERT_EQ(actual, expected)
                            << "op " << int(op) << " length " << n << " tint " << tint.red << ","
                            << tint.green << "," << tint.blue << "," << tint.alpha;
                    }
        });
}

// Every source alpha over every tint alpha: the quotients by 255 at their edges.
TEST_P(SurfaceRowTest, TintedFormsMatchThePlainLoopsForEveryAlpha)
{
    const SurfaceTarget target = Target();
    const int bytes = target.bitCount / 8;
    std::vector<uint32_t> source, dest;
    for (uint32_t a = 0; a < 256; ++a)
    {
        source.push_back(a << 24 | (a * 0x010307u & 0xFFFFFF));
        dest.push_back(0xFFFFFFFFu - a * 0x01020301u);
    }
    ForEachVectorWidth(
        [&]
        {
            for (const Op op : {Op::TintedOver, Op::StretchTintedOver, Op::TintedAdditive})
                for (uint32_t ta = 0; ta < 256; ++ta)
                    for (const bool grey : {true, false})
                    {
                        const SurfaceRow::Tint tint(Color(200, grey ? 200 : 77, 200, int(ta)));
                        std::vector<uint8_t> expected = Bytes(dest, bytes);
                        std::vector<uint8_t> actual = expected;
                        SurfaceRow::RunPlain(op, target, expected.data(), source.data(), 256, tint);
                        SurfaceRow::Run(op, target, actual.data(), source.data(), 256, tint);
                        ASSERT_EQ(actual, expected) << "op " << int(op) << " tint alpha " << ta;
                    }
        });
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SurfaceRowTest,
    testing::Values(RowFormatCase{"x8r8g8b8", PixelFormat::Xrgb8888(), SurfaceLayout::Argb32},
                    RowFormatCase{"r5g6b5", PixelFormat::Rgb565(), SurfaceLayout::Rgb565},
                    RowFormatCase{"x1r5g5b5", PixelFormat::Rgb555(), SurfaceLayout::Rgb555}),
    [](const testing::TestParamInfo<RowFormatCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Vorn
