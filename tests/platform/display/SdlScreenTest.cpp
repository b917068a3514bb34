#include "platform/display/SdlScreen.h"
#include "platform/display/Surface.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace Vorn::Platform
{
namespace
{

// Runs on SDL's dummy video driver (set by ctest); skipped where no video driver starts.
class SdlScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }

    uint32_t MakeWindow()
    {
        SDL_Window* window = SDL_CreateWindow("test", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
        if (!window)
            return 0;
        SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        return SDL_GetWindowID(window);
    }
    // As the window system does: the renderer (and its textures) go with the window.
    static void DestroyWindow(uint32_t id)
    {
        SDL_Window* window = SDL_GetWindowFromID(id);
        SDL_DestroyRenderer(SDL_GetRenderer(window));
        SDL_DestroyWindow(window);
    }
};

TEST_F(SdlScreenTest, ShowsFramesAcrossWindowsAndDepths)
{
    SdlScreen screen;
    ASSERT_TRUE(screen.Create());
    const uint32_t first = MakeWindow();
    ASSERT_NE(first, 0u);
    ASSERT_TRUE(screen.SetFullScreen(first, false));
    ASSERT_TRUE(screen.SetMode(64, 48, 32));
    EXPECT_EQ(screen.PrimaryFormat(), PixelFormat::Xrgb8888());
    Surface frame(64, 48, screen.PrimaryFormat());
    EXPECT_TRUE(screen.Show(frame, {}, false));
    int32_t hertz = 0;
    if (screen.RefreshRate(hertz))
    {
        EXPECT_GT(hertz, 0);
    }
    // The window goes away (a screen-mode switch) and a new one comes.
    DestroyWindow(first);
    screen.Close();
    const uint32_t second = MakeWindow();
    ASSERT_TRUE(screen.SetFullScreen(second, false));
    ASSERT_TRUE(screen.SetMode(64, 48, 16));
    Surface small(64, 48, screen.PrimaryFormat());
    EXPECT_EQ(small.Format(), PixelFormat::Rgb565());
    EXPECT_TRUE(screen.Show(small, {}, true));
    EXPECT_FALSE(screen.Show(frame, {}, false));
    screen.Close();
    DestroyWindow(second);
}

TEST_F(SdlScreenTest, AStillFrameIsPresentedAgainOnlyWhenThePictureIsLost)
{
    SdlScreen screen;
    ASSERT_TRUE(screen.Create());
    const uint32_t window = MakeWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(screen.SetFullScreen(window, false));
    ASSERT_TRUE(screen.SetMode(64, 48, 32));
    Surface frame(64, 48, screen.PrimaryFormat());
    ASSERT_TRUE(screen.Show(frame, {}, false));
    EXPECT_TRUE(screen.Presented());
    EXPECT_EQ(screen.uploadedPixels, 64u * 48u);
    ASSERT_TRUE(screen.Show(frame, {}, false));
    EXPECT_FALSE(screen.Presented());
    // A reset renderer lost its textures: the whole frame goes up again.
    SDL_Event reset{};
    reset.type = SDL_RENDER_TARGETS_RESET;
    SDL_PushEvent(&reset);
    ASSERT_TRUE(screen.Show(frame, {}, false));
    EXPECT_TRUE(screen.Presented());
    EXPECT_EQ(screen.uploadedPixels, 2u * 64u * 48u);
    // An exposed window is shown again from the texture.
    screen.PictureLost();
    ASSERT_TRUE(screen.Show(frame, {}, false));
    EXPECT_TRUE(screen.Presented());
    EXPECT_EQ(screen.uploadedPixels, 2u * 64u * 48u);
    screen.Close();
    DestroyWindow(window);
}

} // namespace
} // namespace Vorn::Platform
