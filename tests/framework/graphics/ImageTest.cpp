/*
 * Checks the parts of Image and ImageAnimation that need no pixels. Outlines and spans run on a
 * recorder that overrides the fill call they go through, so the rectangles and their order are
 * compared. Cell layouts are checked through the rectangles they yield, and animations through the
 * fields BuildFrameTable fills in.
 */
#include "framework/graphics/Image.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vorn
{
namespace
{

// Records the fills the base operations are made of.
class FillRecorder : public Image
{
public:
    std::vector<Rect> fills;
    void FillRectangle(const Rect& rect, const Color&, BlendMode) override
    {
        fills.push_back(rect);
    }
};

TEST(Image, OutlineIsFourFills)
{
    FillRecorder image;
    image.OutlineRectangle(Rect(10, 20, 5, 3), Color::White, BlendMode::Normal);
    // Width and height are distances between edges, so width 5 covers the six columns 10 to 15.
    // The sides start one row down and are height - 1 long, which keeps the corners from being
    // blended twice.
    const std::vector<Rect> expected = {Rect(10, 20, 6, 1), Rect(10, 23, 6, 1), Rect(10, 21, 1, 2),
                                        Rect(15, 21, 1, 2)};
    EXPECT_EQ(image.fills, expected);

    FillRecorder flat;
    flat.OutlineRectangle(Rect(1, 2, 4, 0), Color::White, BlendMode::Normal);
    // With height 0 both long edges fall on row 2 and the sides get height -1, so a FillRectangle
    // override has to accept negative sizes.
    const std::vector<Rect> flatExpected = {Rect(1, 2, 5, 1), Rect(1, 2, 5, 1), Rect(1, 3, 1, -1),
                                            Rect(5, 3, 1, -1)};
    EXPECT_EQ(flat.fills, flatExpected);
}

TEST(Image, SpansAreFills)
{
    FillRecorder image;
    // A span is row, first column, width: {4, 1, 3} becomes Rect(1, 4, 3, 1).
    const Span spans[] = {{4, 1, 3}, {5, 0, 7}};
    image.FillSpans(spans, 2, Color::White, BlendMode::Normal);
    const std::vector<Rect> expected = {Rect(1, 4, 3, 1), Rect(0, 5, 7, 1)};
    EXPECT_EQ(image.fills, expected);
}

TEST(Image, CellLayoutFromData)
{
    Image image;
    image.width = 40;
    image.height = 30;
    image.SetCellLayout(4, 3);
    // Cells count along the rows: 5 is column 5 % 4 = 1, row 5 / 4 = 1.
    EXPECT_EQ(image.CellRect(5), Rect(10, 10, 10, 10));
    EXPECT_EQ(image.CellRect(3, 2), Rect(30, 20, 10, 10));

    // Counts below 1 are raised to 1, leaving one cell as large as the image.
    image.SetCellLayout(0, -2);
    EXPECT_EQ(image.cellsAcross, 1);
    EXPECT_EQ(image.cellsDown, 1);
    EXPECT_EQ(image.CellRect(0), Rect(0, 0, 40, 30));
}

TEST(Image, CopyCellLayoutReplacesAnimation)
{
    Image from;
    from.SetCellLayout(3, 2);
    from.frameDelay = 0.5f;
    from.animation = std::make_unique<ImageAnimation>();
    from.animation->kind = ImageAnimation::Loop;
    from.animation->frameMap = {2, 1};

    Image to;
    to.frameDelay = 0.25f;
    to.animation = std::make_unique<ImageAnimation>();
    to.animation->kind = ImageAnimation::Once;
    from.CopyCellLayoutTo(to);
    EXPECT_EQ(to.cellsAcross, 3);
    EXPECT_EQ(to.cellsDown, 2);
    EXPECT_EQ(to.frameDelay, 0.25f);
    ASSERT_NE(to.animation, nullptr);
    EXPECT_NE(to.animation.get(), from.animation.get());
    EXPECT_EQ(to.animation->kind, ImageAnimation::Loop);
    EXPECT_EQ(to.animation->frameMap, from.animation->frameMap);
}

TEST(ImageAnimation, BuildFrameTable)
{
    struct Case
    {
        int32_t kind;
        int32_t frameDelay;
        int32_t cells;
        int32_t first;
        int32_t last;
        std::vector<int32_t> map;
        std::vector<int32_t> delays;
        int32_t frameCount;
        int32_t totalTime;
    };
    // Ping-pong over 4 cells gives 2 x 4 - 2 = 6 frames, leaving out the repeated end cells. First
    // and last delays replace the common one only when nonzero, as in 7 + 2 + 9 = 18. Frame count
    // and common delay are at least 1.
    const Case cases[] = {
        {ImageAnimation::PingPong, 5, 4, 0, 0, {0, 1, 2, 3, 2, 1}, {}, 6, 30},
        {ImageAnimation::PingPong, 1, 1, 0, 0, {}, {}, 1, 1},
        {ImageAnimation::Loop, 2, 3, 7, 9, {}, {7, 2, 9}, 3, 18},
        {ImageAnimation::Loop, 0, 0, 0, 0, {}, {}, 1, 1},
        {ImageAnimation::Once, -3, 2, 0, 4, {}, {1, 4}, 2, 5},
    };
    for (const Case& c : cases)
    {
        ImageAnimation animation;
        animation.kind = c.kind;
        animation.frameDelay = c.frameDelay;
        animation.BuildFrameTable(c.cells, c.first, c.last);
        EXPECT_EQ(animation.frameMap, c.map);
        EXPECT_EQ(animation.frameDelays, c.delays);
        EXPECT_EQ(animation.frameCount, c.frameCount);
        EXPECT_EQ(animation.totalTime, c.totalTime);
    }
}

TEST(ImageAnimation, GivenMapSetsFrameCount)
{
    ImageAnimation animation;
    animation.frameMap = {3, 1, 2};
    animation.frameDelays = {4, 0};
    animation.frameDelay = 6;
    animation.BuildFrameTable(8, 0, 0);
    EXPECT_EQ(animation.frameCount, 3);
    // The map's length wins over the 8 cells; zero and absent delays take the common 6, so 4 + 6 +
    // 6 = 16.
    EXPECT_EQ(animation.frameDelays, (std::vector<int32_t>{4, 6, 6}));
    EXPECT_EQ(animation.totalTime, 16);
}

} // namespace
} // namespace Vorn
