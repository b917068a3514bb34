#include "EndToEndFixture.h"
#include "GameDriver.h"
#include "Scenario.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

namespace
{

using VornTest::EndToEndTest;

// A walkthrough that looks at the screen, and the chapter whose save.dat it starts from.
struct ScreenCase
{
    const char* walkthrough;
    const char* save;
    friend void PrintTo(const ScreenCase& screenCase, std::ostream* out)
    {
        *out << screenCase.walkthrough;
    }
};

// What a player sees, read pixel by pixel from the software screen: each case starts the game
// from a chapter's save and plays its walkthrough, whose steps look at the screen; the
// screenshots it takes are kept in the build tree for review.
class ScreenEndToEndTest : public EndToEndTest, public ::testing::WithParamInterface<ScreenCase>
{
};

TEST_P(ScreenEndToEndTest, ShowsWhatThePlayerMustSee)
{
    // The software screen is chosen at the start; each case runs in a process of its own.
    setenv("VORN_E2E_SCREENSHOTS", VORN_STORY_SCREENSHOTS, 0);
    SeedSave(GetParam().save);
    driver.Start();
    VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    ASSERT_TRUE(scenario.Has(GetParam().walkthrough));
    EXPECT_EQ(scenario.Run({GetParam().walkthrough}), "");
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenEndToEndTest,
    ::testing::Values(ScreenCase{"screen_inventory_after_restart", "chapter_4_garage"},
                      ScreenCase{"screen_crow_bar_game", "chapter_2_farm"},
                      ScreenCase{"screen_crow_bar_held", "chapter_2_farm"},
                      ScreenCase{"screen_glue_photo", "chapter_3_stable"},
                      ScreenCase{"screen_compare_palmatogram", "chapter_4_garage"},
                      ScreenCase{"screen_suitcase", "chapter_1_flat"},
                      ScreenCase{"screen_flat", "chapter_1_flat"},
                      ScreenCase{"screen_exit_cursors", "chapter_3_stable"}),
    [](const auto& info) { return std::string(info.param.walkthrough); });

} // namespace
