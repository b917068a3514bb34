/*
 * Pins which pixels a triangle covers when it is handed straight to the fillers, without the
 * clipper in between. DrawMask renders one opaque white triangle and returns the canvas as text,
 * one character per pixel, which the tests compare with rows written out by hand or with another
 * drawing. Together they fix the rule that pixels on left and top edges are drawn and those on
 * right and bottom edges are not, so neighbouring triangles neither overlap nor leave a gap.
 */
#include "tests/framework/rasterizer/RasterCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace Vorn::Test
{
namespace
{

constexpr uint32_t Background = 0xFF000000;

// Opaque white vertex colour: every covered pixel becomes white.
RasterVertex WhiteVertex(double x, double y)
{
    RasterVertex v = Fixed(x, y);
    // Channels are 16.16 fixed point like the coordinates, so 255 sits in the upper half.
    v.alpha = v.red = v.green = v.blue = 255 << 16;
    return v;
}

// Nothing clips here, so the triangle has to fit the canvas.
std::string DrawMask(const std::array<RasterVertex, 3>& v, int width = 12, int height = 12)
{
    InitRasterizerTable();
    RasterCanvas canvas(RasterPixelFormat::Rgb888, width, height, 0, Background);
    RasterizerVariantTable::Dispatch({false, false, true, false, false}, {&v[0], &v[1], &v[2]},
                                     canvas.Target().bits, canvas.pitch, {}, {},
                                     RasterPixelFormat::Rgb888);
    return canvas.Mask(Background);
}

// Ends every row with a newline, the layout of the text DrawMask returns.
std::string Rows(std::initializer_list<const char*> rows)
{
    std::string out;
    for (const char* row : rows)
        out += std::string(row) + "\n";
    return out;
}

TEST(FillRuleTest, LeavesOutPixelsOnRightAndBottomEdges)
{
    // The slanted edge meets row 0 at x = 4 and row 1 at x = 3; those pixels lie on a right edge
    // and stay empty. Row 4 holds only the bottom vertex.
    EXPECT_EQ(DrawMask({WhiteVertex(0, 0), WhiteVertex(4, 0), WhiteVertex(0, 4)}, 5, 5),
              Rows({"####.", "###..", "##...", "#....", "....."}));
}

TEST(FillRuleTest, TrianglesWithoutASampleRowDrawNothing)
{
    const std::string empty = DrawMask({WhiteVertex(0, 0), WhiteVertex(0, 0), WhiteVertex(0, 0)});
    // No whole row lies between 10.2 and 10.9. In the next case row 10 touches only the top
    // vertex, a span of zero width.
    EXPECT_EQ(DrawMask({WhiteVertex(0, 10.2), WhiteVertex(5, 10.5), WhiteVertex(10, 10.9)}), empty);
    EXPECT_EQ(DrawMask({WhiteVertex(0, 10.0), WhiteVertex(10, 10.5), WhiteVertex(5, 10.9)}), empty);
    // Collinear: the middle vertex lies on the long edge.
    EXPECT_EQ(DrawMask({WhiteVertex(0, 0), WhiteVertex(2, 2), WhiteVertex(4, 4)}), empty);
    // A flat row: the top edge is drawn, nothing below it.
    std::string row10(12 * 13, '.');
    for (int row = 0; row < 12; ++row)
        row10[row * 13 + 12] = '\n';
    // A text row is 12 characters and a newline, so row 10 starts at 10 * 13. Columns 0 to 9 are
    // filled; column 10 is the right end.
    row10.replace(10 * 13, 10, "##########");
    EXPECT_EQ(DrawMask({WhiteVertex(0, 10.0), WhiteVertex(10, 10.0), WhiteVertex(5, 10.9)}), row10);
}

TEST(FillRuleTest, VertexOrderDoesNotChangeCoverage)
{
    const std::array<std::array<RasterVertex, 3>, 3> shapes{{
        {WhiteVertex(0.5, 1.25), WhiteVertex(9.75, 3.5), WhiteVertex(3.2, 10.8)}, // general
        {WhiteVertex(1, 2), WhiteVertex(9, 2), WhiteVertex(5, 9.5)},              // flat top
        {WhiteVertex(5, 1.5), WhiteVertex(1, 9), WhiteVertex(10, 9)},             // flat bottom
    }};
    for (const auto& shape : shapes)
    {
        // next_permutation visits all six orders only when it starts from the sorted one.
        std::array<int, 3> order{0, 1, 2};
        const std::string reference = DrawMask(shape);
        // Without this, shapes that draw nothing at all would compare equal and pass.
        EXPECT_NE(reference.find('#'), std::string::npos);
        do
        {
            EXPECT_EQ(DrawMask({shape[order[0]], shape[order[1]], shape[order[2]]}), reference);
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

TEST(FillRuleTest, SharedEdgeIsDrawnOnce)
{
    const std::string left = DrawMask({WhiteVertex(0, 0), WhiteVertex(5, 0), WhiteVertex(5, 10)});
    const std::string right = DrawMask({WhiteVertex(5, 0), WhiteVertex(10, 0), WhiteVertex(5, 10)});
    for (size_t i = 0; i < left.size(); ++i)
        EXPECT_FALSE(left[i] == '#' && right[i] == '#') << "pixel " << i << " drawn twice";
    // Column 5 is the right edge of one triangle and the left edge of the other, so the right one
    // must own it.
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(right[row * 13 + 5], '#') << "row " << row;
}

TEST(FillRuleTest, RowsFollowThePitchRoundedDownToWholePixels)
{
    InitRasterizerTable();
    // Two extra bytes make a row 18 bytes long, which is not a multiple of the 4-byte pixel.
    // Rounded down it is 4 pixels, so rows start 16 bytes apart.
    RasterCanvas canvas(RasterPixelFormat::Argb8888, 4, 4, 2, 0);
    const RasterVertex a = WhiteVertex(0, 0), b = WhiteVertex(4, 0), c = WhiteVertex(0, 4);
    RasterizerVariantTable::Dispatch({false, false, true, false, false}, {&a, &b, &c},
                                     canvas.bytes.data(), canvas.pitch, {}, {},
                                     RasterPixelFormat::Argb8888);
    EXPECT_EQ(canvas.Mask(0), Rows({"####", "###.", "##..", "#..."}));
}

} // namespace
} // namespace Vorn::Test
