/*
 * Checks the lint's file listing against a real tree on disk. The fixture builds the tree and
 * enters it before a test creates its listing, since paths are relative to the working directory.
 * Lookups are compared with PathResolver's answers instead of fixed results, so both must agree on
 * hits and misses alike.
 */
#include "game/lint/LintFiles.h"
#include "platform/system/PathResolver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// A small data tree, made the working directory as the lint's run makes it.
class LintFilesTest : public ::testing::Test
{
protected:
    LintFilesTest()
        : folder(fs::path(testing::TempDir()) / ("lint_files_test_" + std::to_string(getpid()))),
          before(fs::current_path())
    {
        // A run that was killed may have left a folder under the same process id, and its files
        // would show up in the listings.
        fs::remove_all(folder);
        for (const char* file : {"images/Levels/Door.png", "images/levels/_mask.tga",
                                 "data/levels/a.xml", "fonts/simpleFont.txt"})
        {
            fs::create_directories((folder / file).parent_path());
            std::ofstream(folder / file) << "x";
        }
        fs::current_path(folder);
    }
    ~LintFilesTest() override
    {
        // Step out before deleting: the next fixture's current_path() would throw if the working
        // directory were gone.
        fs::current_path(before);
        fs::remove_all(folder);
    }

    fs::path folder;
    fs::path before;
};

// The listing answers as the game's own lookup does, letter case and separators aside.
TEST_F(LintFilesTest, FindsWhatTheGameFinds)
{
    Vorn::Platform::PathResolver resolver(fs::current_path());
    const Vorn::LintFiles files;
    for (const char* path :
         {"images/levels/door.png", "IMAGES\\LEVELS\\DOOR.PNG", "./images//Levels/Door.png",
          "images/levels", "images/levels/door", "images/levels/door.jpg", "data/levels/b.xml",
          "data/../data/levels/a.xml", "../lint_files_test/data", "/data/levels/a.xml",
          "fonts/SIMPLEFONT.TXT", "C:/fonts/simpleFont.txt"})
        EXPECT_EQ(files.Exists(path),
                  resolver.Find(path, Vorn::Platform::PathSource::Data).has_value())
            << path;
}

TEST_F(LintFilesTest, ListsTheFilesUnderAFolderInOrder)
{
    const Vorn::LintFiles files;
    // Both spellings of the folder are gathered, each path keeps its case on disk, and 'L' sorts
    // before 'l'.
    EXPECT_EQ(files.FilesUnder("images"),
              (std::vector<std::string>{"images/Levels/Door.png", "images/levels/_mask.tga"}));
    EXPECT_TRUE(files.FilesUnder("sounds").empty());
}

TEST_F(LintFilesTest, ServesTheRunOnlyWhileItLasts)
{
    EXPECT_EQ(Vorn::LintFiles::Current(), nullptr);
    {
        // The inner scope destroys the listing, which must reset Current() to null.
        Vorn::LintFiles files;
        EXPECT_EQ(Vorn::LintFiles::Current(), &files);
        EXPECT_TRUE(files.Picture("images/levels/none").Empty());
    }
    EXPECT_EQ(Vorn::LintFiles::Current(), nullptr);
}

} // namespace
