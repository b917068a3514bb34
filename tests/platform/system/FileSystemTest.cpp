/*
 * Checks the file helpers against a real temporary folder, and the choice of the user's data
 * folder as a pure function of two environment values. The file tests dwell on symbolic links,
 * where following one by mistake would delete or report the wrong thing.
 */
#include "platform/system/FileSystem.h"
#include "platform/system/DataFolder.h"

#include "tests/platform/system/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>

namespace fs = std::filesystem;
using namespace Vorn::Platform;

TEST(FileSystemTest, RemoveTreeRemovesLinksNotWhatTheyPointTo)
{
    TempFolder temp;
    const auto kept = temp.MakeFile("kept/file.txt");
    temp.MakeFile("tree/a.txt");
    temp.MakeFile("tree/sub/deeper/b.txt");
    // Removal that followed this link would delete kept/file.txt, which lies outside the tree.
    fs::create_directory_symlink(temp.Path() / "kept", temp.Path() / "tree/sub/folder-link");
    fs::create_symlink(kept, temp.Path() / "tree/file-link");
    fs::create_symlink(temp.Path() / "nothing", temp.Path() / "tree/dangling");

    EXPECT_TRUE(RemoveTree(temp.Path() / "tree"));
    // symlink_status does not follow links, so a leftover link would be noticed even if its target
    // were gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp.Path() / "tree")));
    EXPECT_TRUE(fs::exists(kept));

    // A link given as the folder itself is removed, its target stays.
    fs::create_directory_symlink(temp.Path() / "kept", temp.Path() / "top-link");
    EXPECT_TRUE(RemoveTree(temp.Path() / "top-link"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp.Path() / "top-link")));
    EXPECT_TRUE(fs::exists(kept));

    // A plain file or a missing path is refused and left alone.
    EXPECT_FALSE(RemoveTree(kept));
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_FALSE(RemoveTree(temp.Path() / "missing"));
}

TEST(FileSystemTest, ModifiedSecondsFolderCreationAndExistence)
{
    TempFolder temp;
    const auto file = temp.MakeFile("f.txt");
    const auto when = std::chrono::sys_seconds(std::chrono::seconds(1'000'000'000));
    // The file clock may count from another epoch than the system clock, so the time is converted
    // before it is set.
    fs::last_write_time(file, std::chrono::file_clock::from_sys(when));
    EXPECT_EQ(FileModifiedSeconds(file), 1'000'000'000);
    // Zero stands for a file that cannot be found.
    EXPECT_EQ(FileModifiedSeconds(temp.Path() / "missing"), 0);

    EXPECT_TRUE(MakeFolder(temp.Path() / "new"));
    // False for a folder that already exists as well as for one whose parent is missing: parents
    // are not created.
    EXPECT_FALSE(MakeFolder(temp.Path() / "new"));
    EXPECT_FALSE(MakeFolder(temp.Path() / "no/parent"));
    EXPECT_TRUE(PathExistsOnDisk(temp.Path() / "new"));
    fs::create_symlink(temp.Path() / "nothing", temp.Path() / "dangling");
    // A link counts as existing by itself, even when it leads nowhere.
    EXPECT_TRUE(PathExistsOnDisk(temp.Path() / "dangling"));
    EXPECT_FALSE(PathExistsOnDisk(temp.Path() / "nothing"));
}

TEST(DataFolderTest, XdgDataHomeThenHomeThenNothing)
{
    struct Case
    {
        // Null stands for an unset variable; it is printed as "-" below because streaming a null
        // char pointer is undefined.
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // An empty or relative first value is passed over in favour of the home folder, and a trailing
    // slash is not doubled. An empty result means no folder could be named. Of the two homes with
    // non-ASCII bytes, one comes back converted, eight bytes to four, and the other gives an empty
    // result.
    const Case cases[] = {
        {"/data/xdg", "/home/u", "/data/xdg/Tavik/"},
        {"/data/xdg/", "/home/u", "/data/xdg/Tavik/"},
        {nullptr, "/home/u", "/home/u/.local/share/Tavik/"},
        {"", "/home/u/", "/home/u/.local/share/Tavik/"},
        {"relative", "/home/u", "/home/u/.local/share/Tavik/"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
        {nullptr, "/home/\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD",
         "/home/\xC8\xE2\xE0\xED/.local/share/Tavik/"},
        {nullptr, "/home/jos\xC3\xA9", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UserDataFolderFrom(c.xdg, c.home, "Tavik"), c.expected)
            << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
}
