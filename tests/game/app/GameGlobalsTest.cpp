#include "GameInFolder.h"

#include "game/app/CGameApp.h"
#include "game/services/GameGlobals.h"
#include "tests/framework/app/FakeWindowSystem.h"

#include <gtest/gtest.h>

namespace
{

using namespace Vorn;

// A game started after another in the same process starts as a fresh one: what the earlier game
// left in the process-wide values (a detector and a bar slid away, a scrolled inventory, the
// framed comics skipped, a remembered level with its find list) reaches none of its boards.
TEST(GameGlobals, AGameStartsWithNoneOfWhatAnEarlierGameLeft)
{
    VornTest::GameInFolder game;
    gDialSlideOffset = 250;
    gHudSlideOffset = 40;
    gInventoryScroll = -3;
    gSkipFrameComics = true;
    gAutoStartLevel = "levels/flat.xml";
    gRememberedFindList.resize(2);
    gRememberedPlaced = {"key"};
    VornTest::FakeWindowSystem windows;
    CGameApp app(&windows);
    game.Start(app);
    EXPECT_EQ(gDialSlideOffset, 0.0f);
    EXPECT_EQ(gHudSlideOffset, 0.0f);
    EXPECT_EQ(gInventoryScroll, 0.0f);
    EXPECT_FALSE(gSkipFrameComics);
    EXPECT_EQ(gAutoStartLevel, "");
    EXPECT_TRUE(gRememberedFindList.empty());
    EXPECT_TRUE(gRememberedPlaced.empty());
}

} // namespace
