/*
 * Puts an obstacle in the way of the particle work folder inside a fresh temporary folder, then
 * compares what MakeParticleWorkFolder answers with the warnings captured during the call. A
 * failure has to answer an empty string and log one line; a success answers the path with a
 * trailing slash and logs nothing.
 */
#include "game/effects/ParticleWorkFolder.h"

#include "tests/platform/system/TempFolder.h"
#include "tests/platform/system/WarningCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace
{

namespace fs = std::filesystem;

// A work folder that cannot be made is said in one line naming it, its reason and what the
// effects do without it; the game then runs without one.
TEST(ParticleWorkFolderTest, AFolderThatCannotBeMadeIsOneLineSayingWhatFollows)
{
    const struct
    {
        const char* name;
        std::function<void(const fs::path& base)> prepare;
        std::string reason; // after the work folder's path
    } cases[] = {
        {"a file in its place",
         [](const fs::path& base)
         {
             fs::create_directory(base);
             std::ofstream(base / "particles");
         },
         " is not a folder"},
        {"a link in its place",
         [](const fs::path& base)
         {
             fs::create_directory(base);
             // The link leads to the temporary folder itself, a real directory, so a check that
             // followed links would accept it.
             fs::create_directory_symlink(base.parent_path(), base / "particles");
         },
         " is a link, which is not followed"},
        {"a file for the user folder", [](const fs::path& base) { std::ofstream{base}; },
         ": Not a directory"},
    };
    for (const auto& c : cases)
    {
        TempFolder folder;
        const fs::path base = folder.Path() / "user";
        // After this, base is a folder holding the obstacle in the first two cases and a plain
        // file in the third.
        c.prepare(base);
        WarningCapture warnings;
        EXPECT_EQ(Vorn::MakeParticleWorkFolder(base.string()), "") << c.name;
        // This asserts because lines[0] is read next.
        ASSERT_EQ(warnings.lines.size(), 1u) << c.name;
        EXPECT_EQ(warnings.lines[0], "the particle work folder cannot be made (" +
                                         (base / "particles").string() + c.reason +
                                         "); particle effects go on without it, leaving out "
                                         "pictures stored inside a particle file")
            << c.name;
    }

    TempFolder folder;
    WarningCapture warnings;
    EXPECT_EQ(Vorn::MakeParticleWorkFolder(folder.Path().string()),
              (folder.Path() / "particles/").string());
    EXPECT_TRUE(fs::is_directory(folder.Path() / "particles"));
    // An empty user folder also answers an empty path but without a warning, so the count below
    // covers both calls.
    EXPECT_EQ(Vorn::MakeParticleWorkFolder(""), "");
    EXPECT_TRUE(warnings.lines.empty());
}

} // namespace
