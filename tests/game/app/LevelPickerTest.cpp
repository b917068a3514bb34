/*
 * Checks how CGameApp::PickedLevelPath cuts the working folder off a chosen file's path to get the
 * level path the game uses.
 */
#include "game/app/CGameApp.h"

#include <gtest/gtest.h>

namespace Vorn
{
namespace
{

TEST(LevelPicker, ThePickedPathLosesTheWorkingDirectoryAndTakesBackslashes)
{
    const struct
    {
        const char* folder;
        const char* chosen;
        // Empty when the chosen path is the folder itself, with nothing left to name.
        const char* level;
    } cases[] = {
        {"/home/p/tavik", "/home/p/tavik/data/levels/level_2.xml", "data\\levels\\level_2.xml"},
        {"/", "/a.xml", "a.xml"},
        {"/d", "/d/data/\xD0\xB9.xml", "data\\\xE9.xml"}, // UTF-8 names become Windows-1251
        {"/d", "/d", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CGameApp::PickedLevelPath(c.folder, c.chosen), c.level) << c.chosen;
}

} // namespace
} // namespace Vorn
