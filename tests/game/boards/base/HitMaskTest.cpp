#include "game/boards/base/HitMask.h"
#include "framework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace Vorn
{
namespace
{

// A picture whose alpha at (x, y) is alpha(x, y).
std::unique_ptr<MemoryImage> Picture(int width, int height,
                                     const std::function<uint32_t(int, int)>& alpha)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y * width + x)] = alpha(x, y) << 24 | 0x808080;
    auto picture = std::make_unique<MemoryImage>(nullptr);
    picture->ReplacePixels(pixels.data(), width, height, false);
    return picture;
}

// The hits of a mask over a width x height area, a row per string ('#' hit).
std::vector<std::string> Hits(const HitMask& mask, int width, int height)
{
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y)
    {
        std::string row;
        for (int x = 0; x < width; ++x)
            row += mask.IsHit(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(HitMaskTest, HitsFollowTheThresholdAndTheHitPicturesOverlap)
{
    // Alpha 0 to 3 across, and 15, 16 down.
    const auto picture = Picture(4, 2, [](int x, int y) { return y == 0 ? x : 15u + x % 2; });
    const auto narrowTrace = Picture(2, 3, [](int, int) { return 255u; });
    struct Case
    {
        Image* hitPicture;
        uint8_t threshold;
        std::vector<std::string> hits; // over 5 x 3, one beyond the picture each way
    };
    const Case cases[] = {
        {nullptr, 16, {".....", ".#.#.", "....."}},
        {nullptr, 1, {".###.", "####.", "....."}},
        {nullptr, 3, {"...#.", "####.", "....."}},
        // A trace of another size counts only where the two overlap; the mask keeps the
        // picture's size.
        {narrowTrace.get(), 16, {"##...", "##...", "....."}},
    };
    for (const Case& c : cases)
    {
        const auto mask = HitMask::Of(picture.get(), c.hitPicture, c.threshold);
        ASSERT_TRUE(mask);
        EXPECT_EQ(Hits(*mask, 5, 3), c.hits) << int(c.threshold);
        EXPECT_FALSE(mask->IsHit(-1, 0));
    }
    EXPECT_EQ(HitMask::Of(nullptr, narrowTrace.get(), 16), nullptr);
    // A picture without pixels to read is hit nowhere.
    Image plain;
    plain.width = plain.height = 4;
    EXPECT_EQ(Hits(*HitMask::Of(&plain, nullptr, 1), 4, 1), std::vector<std::string>{"...."});
}

// Wide pictures: hits on either side of each 64-pixel word and at the row's end stay where
// they are, and a row's bits never run into the next row.
TEST(HitMaskTest, HitsOfWidePicturesStayInTheirColumnsAndRows)
{
    for (const int width : {64, 65, 130})
    {
        const std::vector<int> columns = {0, 62, 63, 64 % width, width - 2, width - 1};
        const auto hit = [&](int x, int y)
        { return y == 1 && std::count(columns.begin(), columns.end(), x) > 0; };
        const auto picture = Picture(width, 3, [&](int x, int y) { return hit(x, y) ? 255u : 0u; });
        const auto mask = HitMask::Of(picture.get(), nullptr, 16);
        ASSERT_TRUE(mask);
        std::vector<std::string> expected;
        for (int y = 0; y < 3; ++y)
        {
            std::string row;
            for (int x = 0; x <= width; ++x)
                row += hit(x, y) ? '#' : '.';
            expected.push_back(row);
        }
        EXPECT_EQ(Hits(*mask, width + 1, 3), expected) << width;
    }
}

TEST(HitMaskTest, OneMaskPerPicturesAndThresholdWhileHeldAndNeverForOtherPixels)
{
    auto picture = Picture(3, 1, [](int x, int) { return x == 0 ? 255u : 0u; });
    const auto trace = Picture(3, 1, [](int x, int) { return x == 2 ? 255u : 0u; });
    const auto first = HitMask::Of(picture.get(), nullptr, 16);
    EXPECT_EQ(HitMask::Of(picture.get(), nullptr, 16), first);
    EXPECT_NE(HitMask::Of(picture.get(), nullptr, 1), first);
    EXPECT_NE(HitMask::Of(picture.get(), trace.get(), 16), first);
    EXPECT_TRUE(first->IsOf(picture.get(), nullptr));
    EXPECT_FALSE(first->IsOf(picture.get(), trace.get()));

    // New pixels: the old mask no longer belongs to the picture, and it gets a new one.
    const uint32_t right[] = {0, 0, 0xFF000000};
    picture->ReplacePixels(right, 3, 1, false);
    EXPECT_FALSE(first->IsOf(picture.get(), nullptr));
    const auto changed = HitMask::Of(picture.get(), nullptr, 16);
    EXPECT_NE(changed, first);
    EXPECT_EQ(Hits(*changed, 3, 1), std::vector<std::string>{"..#"});
    EXPECT_EQ(Hits(*first, 3, 1), std::vector<std::string>{"#.."});

    // Another picture, even one made where a freed one lay, never gets a mask made for the
    // freed one, though a holder still keeps that mask.
    const HitMask* held = changed.get();
    picture.reset();
    for (int i = 0; i < 8; ++i)
    {
        const auto other = Picture(3, 1, [](int x, int) { return x == 1 ? 255u : 0u; });
        const auto mask = HitMask::Of(other.get(), nullptr, 16);
        EXPECT_NE(mask.get(), held);
        EXPECT_EQ(Hits(*mask, 3, 1), std::vector<std::string>{".#."});
    }
}

} // namespace
} // namespace Vorn
