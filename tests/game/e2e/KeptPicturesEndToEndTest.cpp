#include "EndToEndFixture.h"

#include "framework/graphics/MemoryImage.h"
#include "game/app/CGameApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using VornTest::EndToEndTest;

constexpr const char* kPicture = "images/interface/icons/note_big";

// The pixels of the picture as the running game holds it; empty when it has none.
std::vector<uint32_t> PixelsOf(Vorn::CGameApp& app)
{
    auto* image = dynamic_cast<Vorn::MemoryImage*>(app.GetImage(kPicture, true));
    const uint32_t* pixels = image ? image->ArgbPixels() : nullptr;
    if (!pixels)
        return {};
    return {pixels,
            pixels + static_cast<size_t>(image->width) * static_cast<size_t>(image->height)};
}

// Games that take their pictures from the ones before them get the pixels a fresh game
// decodes, each its own: what one game does to its picture is not seen by the next.
TEST_F(EndToEndTest, KeptPicturesGiveEachGameThePixelsDecodedFromTheFile)
{
    driver.Start();
    const std::vector<uint32_t> decoded = PixelsOf(driver.App());
    driver.Quit();
    ASSERT_FALSE(decoded.empty());

    driver.SetKeepPictures(true);
    for (int game = 1; game <= 3; ++game)
    {
        driver.Start();
        EXPECT_EQ(PixelsOf(driver.App()), decoded) << "game " << game;
        auto* image = dynamic_cast<Vorn::MemoryImage*>(driver.App().GetImage(kPicture, true));
        ASSERT_NE(image, nullptr);
        std::fill_n(image->ArgbPixels(), decoded.size(), 0xFF102030u);
        driver.Quit();
    }
}

} // namespace
