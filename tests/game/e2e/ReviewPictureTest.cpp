#include "ReviewPicture.h"
#include "EndToEndFixture.h"
#include "GameDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using VornTest::EndToEndTest;

constexpr int kWidth = 1024, kHeight = 768;

// A frame of one colour with rectangles of another.
std::vector<uint32_t> FramePixels(uint32_t colour,
                                  std::vector<std::pair<uint32_t, std::vector<int>>> rects)
{
    std::vector<uint32_t> frame(size_t(kWidth) * kHeight, colour);
    for (const auto& [inside, r] : rects)
        for (int y = r[1]; y < r[1] + r[3]; ++y)
            for (int x = r[0]; x < r[0] + r[2]; ++x)
                frame[size_t(y) * kWidth + x] = inside;
    return frame;
}

// Each channel of each pixel scaled to a share of its brightness, as a fade from black shows it.
std::vector<uint32_t> Faded(std::vector<uint32_t> frame, int percent)
{
    for (uint32_t& pixel : frame)
    {
        uint32_t faded = 0xFF000000;
        for (int shift = 0; shift < 24; shift += 8)
            faded |= (((pixel >> shift) & 0xFF) * percent / 100) << shift;
        pixel = faded;
    }
    return frame;
}

TEST(ReviewPicture, RefusesAFrameThatShowsNextToNothing)
{
    const uint32_t black = 0xFF000000, white = 0xFFFFFFFF, red = 0xFFF02846;
    // A menu: buttons and a title on a dark ground.
    const std::vector<uint32_t> menu =
        FramePixels(0xFF141414, {{0xFF28F050, {210, 516, 176, 56}}, {white, {458, 20, 108, 30}}});
    std::vector<uint32_t> gradient(size_t(kWidth) * kHeight);
    for (size_t i = 0; i < gradient.size(); ++i)
        gradient[i] = black | uint32_t(i * 255 / gradient.size()) * 0x010101;
    struct Case
    {
        const char* what;
        std::vector<uint32_t> frame;
        std::string plainness;
    };
    const Case cases[] = {
        {"black", FramePixels(black, {}),
         "is nearly all #000000: 0 of 786432 pixels differ visibly from it"},
        {"black but the pointer", FramePixels(black, {{white, {500, 400, 16, 24}}}),
         "is nearly all #000000: 384 of 786432 pixels differ visibly from it"},
        {"a logo nearly faded in from black",
         Faded(FramePixels(red, {{white, {360, 310, 300, 150}}}), 10),
         "is nearly all #180407: 0 of 786432 pixels differ visibly from it"},
        {"the logo faded in", FramePixels(red, {{white, {360, 310, 300, 150}}}), ""},
        {"a menu", menu, ""},
        {"a menu half faded in", Faded(menu, 50), ""},
        {"a gradient", gradient, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VornTest::ReviewPicture::Plainness(c.frame), c.plainness) << c.what;
}

// On the game's own screen: the load screen's first frame is the black its logo fades in from;
// a review picture taken then waits for the fade's end and shows the logo.
TEST_F(EndToEndTest, AReviewPictureWaitsForTheFadeAndShowsTheScreen)
{
    setenv("VORN_E2E_SCREENSHOTS", VORN_STORY_SCREENSHOTS, 0);
    driver.Start();
    driver.Update();
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(driver.ScreenPixels(pixels, width, height));
    EXPECT_NE(VornTest::ReviewPicture::Plainness(pixels), "");
    const std::string folder = home + "/pictures";
    EXPECT_EQ(VornTest::ReviewPicture::Take(driver, folder, "logo"), "");
    EXPECT_TRUE(driver.Probe().FadesOver());
    EXPECT_TRUE(std::filesystem::exists(folder + "/logo.png"));
}

} // namespace
