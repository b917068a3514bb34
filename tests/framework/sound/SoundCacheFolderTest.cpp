#include "framework/sound/SoundCacheFolder.h"

#include "tests/platform/system/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using Vorn::SoundCacheFolder;

// A newer copy that could not be written leaves the older one on disk: it stays counted, and
// gives way when another copy needs its room.
TEST(SoundCacheFolderTest, AnOldCopyStaysCountedWhenItsNewerOneIsNotWritten)
{
    TempFolder folder;
    std::ofstream(folder.Path() / "a.wav", std::ios::binary) << std::string(100, 'a');
    SoundCacheFolder cache(1000);
    ASSERT_TRUE(cache.MakeRoom(folder.Path(), "a.wav", 200));
    EXPECT_EQ(cache.HeldBytes(), 100u) << "the old copy went uncounted";
    // The write failed: the next copy makes room counting the old one.
    ASSERT_TRUE(cache.MakeRoom(folder.Path(), "b.wav", 950));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "a.wav"));
    EXPECT_EQ(cache.HeldBytes(), 0u);
    cache.Added("b.wav", 950);
    EXPECT_EQ(cache.HeldBytes(), 950u);
}
