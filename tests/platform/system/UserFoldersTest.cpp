/*
 * Overrides environment variables for one scope at a time and compares the folders that are then
 * chosen. The first test covers the home folder and what is derived from it, the second the
 * private folder made below TMPDIR and the entries that are refused in its place.
 */
#include "platform/system/UserFolders.h"
#include "platform/system/FileRegistryStore.h"
#include "tests/platform/system/ScopedVariable.h"
#include "tests/platform/system/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Vorn::Platform;

TEST(UserFoldersTest, HomeComesFromTheUserDatabaseWithoutHome)
{
    const std::string fromDatabase = getpwuid(getuid())->pw_dir;
    // Both are unset so that the config and data folders are derived from the home folder,
    // whatever the environment of the run.
    ScopedVariable config("XDG_CONFIG_HOME", nullptr);
    ScopedVariable data("XDG_DATA_HOME", nullptr);
    // The cast gives the list one element type; a bare nullptr beside the literals would not
    // compile.
    for (const char* home : {static_cast<const char*>(nullptr), "", "relative/home"})
    {
        ScopedVariable variable("HOME", home);
        EXPECT_EQ(UserFolders::Home(), fromDatabase);
        EXPECT_EQ(UserFolders::ConfigHome(), fromDatabase + "/.config");
        EXPECT_EQ(UserFolders::DataHome(), fromDatabase + "/.local/share");
        EXPECT_EQ(FileRegistryStore::DefaultPath("Tavik"), fromDatabase + "/.config/Tavik/registry")
            << "never the working directory";
    }
    ScopedVariable variable("HOME", "/home/someone/");
    EXPECT_EQ(UserFolders::Home(), "/home/someone");
    ScopedVariable xdg("XDG_CONFIG_HOME", "/conf");
    EXPECT_EQ(UserFolders::ConfigHome(), "/conf");
}

TEST(UserFoldersTest, PrivateFolderIsTheUsersAloneOrNothing)
{
    TempFolder shared;
    ScopedVariable temporary("TMPDIR", shared.Path().c_str());
    const std::string uid = std::to_string(getuid());
    std::string why;
    const std::string made = UserFolders::PrivateFolder("Tavik", &why);
    EXPECT_EQ(made, (shared.Path() / ("Tavik-" + uid)).string()) << why;
    struct stat status
    {
    };
    ASSERT_EQ(lstat(made.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(UserFolders::PrivateFolder("Tavik"), made) << "made once";

    // The link leads to a folder that is accepted under its own name, so it is the link itself
    // that is refused.
    std::filesystem::create_directory_symlink(made, shared.Path() / ("Link-" + uid));
    EXPECT_EQ(UserFolders::PrivateFolder("Link", &why), "");
    EXPECT_NE(why.find("not a folder of its own"), std::string::npos) << why;

    mkdir((shared.Path() / ("Open-" + uid)).c_str(), 0755);
    // The umask cuts mkdir's mode but not chmod's: under umask 077 the folder would otherwise be
    // 0700 and not open to others.
    chmod((shared.Path() / ("Open-" + uid)).c_str(), 0755);
    EXPECT_EQ(UserFolders::PrivateFolder("Open", &why), "");
    EXPECT_NE(why.find("others may enter it"), std::string::npos) << why;

    shared.MakeFile("File-" + uid);
    EXPECT_EQ(UserFolders::PrivateFolder("File"), "");
}
