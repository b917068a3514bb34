/*
 * Checks the water effect against formulas the tests work out for themselves, and the vertex grid
 * beneath it on its own. The fixture seeds the shared random generator before it builds the
 * effect, so a test can recompute the random phase of each row and compare the result vertex by
 * vertex. Updates advance the effect in fixed steps of 0.01, and the grid is read back after them.
 * Drawing is checked with a screen that records the triangles and lines it is given.
 */
#include "game/effects/WaterEffect.h"
#include "framework/core/StandardRandom.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace Vorn
{
namespace
{

// Keeps the triangles and lines drawn into it.
class MeshScreen : public MemoryImage
{
public:
    std::vector<TexturedVertex> triangles;
    std::vector<std::array<double, 4>> lines;

    MeshScreen()
    {
        const std::vector<uint32_t> pixels(400 * 300, 0);
        ReplacePixels(pixels.data(), 400, 300, false);
    }

    void BlitTexturedTriangles(Image*, const TexturedVertex* vertices, int count, const Rect&,
                               const Color&, BlendMode, float, float, bool) override
    {
        // Assigning replaces the triangles of an earlier call, while the lines pile up over calls,
        // so a test needs a new screen for each drawing it counts. The count is in triangles,
        // three vertices apiece.
        triangles.assign(vertices, vertices + count * 3);
    }
    void DrawLineSegment(double x1, double y1, double x2, double y2, const Color&,
                         BlendMode) override
    {
        lines.push_back({x1, y1, x2, y2});
    }
};

// A 110 x 60 picture under a 7 x 12 grid: cells of 10 x 10 pixels.
class WaterEffectTest : public testing::Test
{
protected:
    static constexpr uint32_t kSeed = 1234;
    MemoryImage picture;
    // Declared after the picture, so it is destroyed before the image whose address it was given.
    std::unique_ptr<WaterEffect> water;

    void SetUp() override
    {
        const std::vector<uint32_t> pixels(110 * 60, 0xFF336699);
        picture.ReplacePixels(pixels.data(), 110, 60, false);
        // Seeding must come before the effect is built: the rows take the first seven draws after
        // the seed, and another draw in between would shift the sequence that Phases() recomputes.
        StandardRandom::Seed(kSeed);
        water = std::make_unique<WaterEffect>(7, 12, &picture);
    }

    // The phases the rows get from the C library's generator seeded with kSeed.
    static std::vector<float> Phases()
    {
        uint32_t seed = kSeed;
        std::vector<float> phases;
        // One draw a row, in row order. A draw r of 0 to 32767 gives a phase from row - 50 to row
        // + 50: row 3 with r = 0 gets -47.
        for (int row = 0; row < 7; ++row)
        {
            // The product must wrap modulo 2^32, hence the unsigned type; the draw is then bits 16
            // to 30.
            seed = seed * 214013u + 2531011u;
            const int r = static_cast<int>((seed >> 16) & 32767);
            phases.push_back(static_cast<float>(r / 32767.0 * 100 + row - 50));
        }
        return phases;
    }

    void Updates(int count)
    {
        for (int i = 0; i < count; ++i)
            water->Update(0.01f);
    }

    // Takes the column first, while the effect's constructor takes the 7 rows before the 12
    // columns.
    const TexturedVertex& At(int column, int row) const
    {
        return water->Grid().Vertex(column, row);
    }
};

TEST_F(WaterEffectTest, AFreshEffectSpansThePictureAtRestBelowTheTop)
{
    EXPECT_EQ(water->X(), 0);
    EXPECT_EQ(water->Y(), 126);
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column < 12; ++column)
        {
            // Twelve columns leave eleven gaps of 10, so the last one rests at x = 110 with u = 1,
            // and the seventh row at y = 60 with v = 1.
            EXPECT_FLOAT_EQ(At(column, row).x, column * 10.0f);
            EXPECT_FLOAT_EQ(At(column, row).y, row * 10.0f);
            EXPECT_FLOAT_EQ(At(column, row).u, column * 10.0f / 110);
            EXPECT_FLOAT_EQ(At(column, row).v, row * 10.0f / 60);
        }
}

TEST_F(WaterEffectTest, SwayMovesEachRowByItsPhaseAndGrowsDownwards)
{
    Updates(50);
    const std::vector<float> phases = Phases();
    const float time = water->Time();
    // Fifty float additions of 0.01 need not give exactly 0.5, so the formula below uses the
    // effect's own time.
    EXPECT_NEAR(time, 0.5f, 1e-4f);
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column < 12; ++column)
        {
            // Runs from -2 pi in column 0 to 2 pi in column 11, two full waves across the width,
            // shifted by the row's phase and the time.
            const float angle = (column / 11.0f - 0.5f) * 3.1415927f * 4 + phases[row] - time;
            const float s = std::sin(angle);
            // The row number is the amplitude: row 0 stays at rest, and row 6 moves by up to 6
            // pixels sideways and 6 * 1.2 = 7.2 up or down.
            EXPECT_NEAR(At(column, row).x, column * 10.0f + row * s, 1e-3f) << column << "," << row;
            EXPECT_NEAR(At(column, row).y, row * 10.0f + s * row * 1.2f, 1e-3f);
        }
    // The top row never moves; the bottom one stays within 6 and 7.2 pixels.
    for (int step = 0; step < 300; ++step)
    {
        Updates(1);
        for (int column = 0; column < 12; ++column)
        {
            EXPECT_FLOAT_EQ(At(column, 0).x, column * 10.0f);
            EXPECT_LE(std::abs(At(column, 6).x - column * 10.0f), 6.0001f);
            EXPECT_LE(std::abs(At(column, 6).y - 60.0f), 7.2001f);
        }
    }
}

TEST_F(WaterEffectTest, RippleLeavesNoSidewaysOffsetAndOtherModesFreezeTheGrid)
{
    // Swaying first takes the rows off their places, so the one ripple update has offsets in x to
    // undo.
    Updates(30);
    water->SetMode(WaterEffect::kRipple);
    Updates(1);
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column < 12; ++column)
        {
            EXPECT_FLOAT_EQ(At(column, row).x, column * 10.0f);
            EXPECT_LE(std::abs(At(column, row).y - row * 10.0f), 1.5001f);
        }
    // A copy, since a reference would compare the vertex with itself after the updates.
    const TexturedVertex before = At(5, 4);
    water->SetMode(7);
    const float time = water->Time();
    Updates(10);
    EXPECT_EQ(At(5, 4).x, before.x);
    EXPECT_EQ(At(5, 4).y, before.y);
    EXPECT_GT(water->Time(), time);
}

TEST(MeshGrid, VerticesOutsideTheGridAreIgnoredAndPlacementsRead)
{
    MemoryImage picture;
    const std::vector<uint32_t> pixels(40 * 20, 0xFFFFFFFF);
    picture.ReplacePixels(pixels.data(), 40, 20, false);
    MeshGrid grid(5, 3); // cells of 10 x 10
    grid.SetImage(&picture);
    // Columns run from 0 to 4 and rows from 0 to 2, so each of these three lies just one step
    // outside.
    grid.SetVertex(5, 0, 99, 99, MeshGrid::kFromRest);
    grid.SetVertex(0, 3, 99, 99, MeshGrid::kFromRest);
    grid.SetVertex(-1, 0, 99, 99, MeshGrid::kFromRest);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(grid.Vertex(column, row).x, column * 10.0f);

    // The same offset (2, 3) is placed three ways: from the rest place (10, 10) it gives (12, 13),
    // from the picture's centre (20, 10) it gives (22, 13), and placement 1 takes it as the
    // position itself.
    grid.SetVertex(1, 1, 2, 3, MeshGrid::kFromRest);
    EXPECT_EQ(grid.Vertex(1, 1).x, 12);
    EXPECT_EQ(grid.Vertex(1, 1).y, 13);
    grid.SetVertex(1, 1, 2, 3, MeshGrid::kFromCentre);
    EXPECT_EQ(grid.Vertex(1, 1).x, 22);
    EXPECT_EQ(grid.Vertex(1, 1).y, 13);
    grid.SetVertex(1, 1, 2, 3, 1);
    EXPECT_EQ(grid.Vertex(1, 1).x, 2);
    EXPECT_EQ(grid.Vertex(1, 1).y, 3);
}

TEST_F(WaterEffectTest, TheWireframeLiesOnWholePixelsWhileTheTrianglesKeepFloats)
{
    water->SetPosition(100.5f, 20.25f);
    Updates(7);
    MeshScreen screen;
    Graphics graphics(&screen);
    water->Draw(graphics, true);

    // Six rows of eleven cells, two triangles of three vertices each; the second row of cells
    // therefore starts at vertex 6 * 11 = 66.
    ASSERT_EQ(screen.triangles.size(), 6u * 11 * 6);
    // Cell (0, 1): A = vertex (0, 1), B = (1, 1), C = (0, 2).
    const TexturedVertex& a = screen.triangles[6 * 11];
    EXPECT_FLOAT_EQ(a.x, At(0, 1).x + 100.5f);
    EXPECT_FLOAT_EQ(a.y, At(0, 1).y + 20.25f);
    EXPECT_EQ(a.color, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(screen.triangles[6 * 11 + 1].x, At(1, 1).x + 100.5f);
    EXPECT_FLOAT_EQ(screen.triangles[6 * 11 + 2].y, At(0, 2).y + 20.25f);

    ASSERT_EQ(screen.lines.size(), 4u * 6 * 11);
    for (const auto& line : screen.lines)
        for (double end : line)
            EXPECT_EQ(end, std::trunc(end));
    // Row 0 does not sway, so vertex (0, 0) is drawn at (100.5, 20.25) and its line starts at x =
    // 100.
    EXPECT_EQ(screen.lines[0][0], std::trunc(At(0, 0).x + 100.5f));
    EXPECT_EQ(screen.lines[0][3], std::trunc(At(1, 0).y + 20.25f));
}

} // namespace
} // namespace Vorn
