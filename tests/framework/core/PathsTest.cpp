/*
 * Pins the path helpers, first as plain string functions and then on a real temporary folder, and
 * checks the critical lock with two threads. The string tests compare exact results, so a change
 * in which separator is kept or added shows at once. The disk tests create names in one letter
 * case and look them up in another. The lock test depends on its order of steps: the second thread
 * starts while the first still holds the lock.
 */
#include "framework/core/Paths.h"
#include "framework/core/CriticalLockGuard.h"

#include "tests/platform/system/EventWait.h"
#include "tests/platform/system/TempFolder.h"
#include "tests/platform/system/ThreadWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace fs = std::filesystem;
using namespace Vorn;

TEST(PathStringTest, FileNameDirAndTrailingSlashes)
{
    // Both slash kinds separate folders. The extension is cut at the last dot of the name alone,
    // so a.b.c gives a.b, while the dot in dir.old comes before the last slash and is left alone.
    EXPECT_EQ(GetFileName("images/ui\\button.png"), "button.png");
    EXPECT_EQ(GetFileName("images/ui\\button.png", true), "button");
    EXPECT_EQ(GetFileName("noext"), "noext");
    EXPECT_EQ(GetFileName("noext", true), "noext");
    EXPECT_EQ(GetFileName("dir.old/file", true), "file");
    EXPECT_EQ(GetFileName("a.b.c", true), "a.b");
    EXPECT_EQ(GetFileName("dir/"), "");

    EXPECT_EQ(GetFileDir("a/b/c.txt"), "a/b");
    EXPECT_EQ(GetFileDir("a/b/c.txt", true), "a/b/");
    EXPECT_EQ(GetFileDir("a\\b/c.txt", true), "a\\b/");
    EXPECT_EQ(GetFileDir("c.txt"), "");
    EXPECT_EQ(GetFileDir("c.txt", true), "");

    // One call takes off one slash, so dir// still ends in a slash.
    EXPECT_EQ(RemoveTrailingSlash("dir//"), "dir/");
    EXPECT_EQ(RemoveTrailingSlash("dir\\"), "dir");
    EXPECT_EQ(RemoveTrailingSlash("dir"), "dir");
    EXPECT_EQ(RemoveTrailingSlash(""), "");
    EXPECT_EQ(AddTrailingSlash("dir/"), "dir/");
    // A missing slash is added as a backslash, but an empty path stays empty and so does not turn
    // into the root.
    EXPECT_EQ(AddTrailingSlash("dir"), "dir\\");
    EXPECT_EQ(AddTrailingSlash(""), "");
}

TEST(PathStringTest, ResolvePathResolvesOnlyLeadingDots)
{
    struct Case
    {
        std::string relative;
        std::string base;
        std::string expected;
    };
    // Each leading .. takes one folder off the base: ../img/a.png on fonts/sub/ loses sub and
    // gives fonts/img/a.png. With nothing left to take off, the .. stays, as in ../../a on f/,
    // which gives ../a. A base ending in .. cannot be shortened either, so another .. is added
    // after it. Dots further inside the path are kept, a drive prefix such as D: survives, and a
    // base with backslashes turns the slashes of the joined path into backslashes.
    const Case cases[] = {
        {"../img/a.png", "fonts/sub/", "fonts/img/a.png"},
        {"./a.png", "fonts\\", "fonts\\a.png"},
        {"x/../y", "f/", "f/x/../y"},
        {"C:/abs", "fonts/", "C:/abs"},
        {"../../a", "f/", "../a"},
        {"a.png", "fonts", "fonts/a.png"},
        {"img/a.png", "", "img/a.png"},
        {"img\\a.png", "", "img\\a.png"},
        {"sub/a.png", "fonts/x", "fonts/x/sub/a.png"},
        {"a/b.png", "fonts\\x/", "fonts\\x\\a\\b.png"},
        {"../a.png", "../fonts/../", "../fonts/../../a.png"},
        {"//a.png", "f/", "f///a.png"},
        {"../a.png", "D:fonts/", "D:a.png"},
        {"./../x.png", "C:\\g\\f\\", "C:\\g\\x.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolvePath(c.relative, c.base), c.expected) << c.relative << " + " << c.base;
}

TEST(PathStringTest, AppDataFolderGetsATrailingSeparator)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"C:\\Data", "C:\\Data\\"},
        {"/home/u/.local/share/Tavik/", "/home/u/.local/share/Tavik/"},
    };
    for (const auto& [set, stored] : cases)
    {
        SetAppDataFolder(set);
        EXPECT_EQ(GetAppDataFolder(), stored);
    }
    // The folder outlives this test, so it is emptied again for tests run later in the same
    // process.
    SetAppDataFolder("");
}

TEST(DiskTest, ExistenceAndTimesWithMixedCaseAndWildcards)
{
    TempFolder temp;
    const auto file = temp.MakeFile("Save/VornApp3.DMO");
    // The file clock may count from another epoch, so the Unix seconds are converted first;
    // GetFileModifiedTime must give the same Unix seconds back.
    fs::last_write_time(file, std::chrono::file_clock::from_sys(
                                  std::chrono::sys_seconds(std::chrono::seconds(1234567890))));
    const std::string root = temp.Path().string();

    EXPECT_TRUE(PathExists(root + "/save\\vornapp3.dmo"));
    EXPECT_TRUE(PathExists(root + "/SAVE/"));
    EXPECT_TRUE(PathExists(root + "/save/vornapp*.dmo"));
    EXPECT_TRUE(PathExists(root + "/save/VORNAPP?.DMO"));
    // A question mark stands for exactly one character: one matches the 3 in VornApp3, two find
    // nothing.
    EXPECT_FALSE(PathExists(root + "/save/vornapp??.dmo"));
    EXPECT_FALSE(PathExists(root + "/save/missing.dmo"));
    EXPECT_FALSE(PathExists(""));

    EXPECT_EQ(GetFileModifiedTime(root + "/save/vornapp3.dmo"), 1234567890);
    // With a wildcard the time is that of the file matched; a missing file gives 0.
    EXPECT_EQ(GetFileModifiedTime(root + "/save/*.dmo"), 1234567890);
    EXPECT_EQ(GetFileModifiedTime(root + "/save/missing.dmo"), 0);
}

TEST(DiskTest, CreateDirectoriesMakesEveryFolderAlongThePath)
{
    TempFolder temp;
    fs::create_directory(temp.Path() / "Existing");
    const std::string root = temp.Path().string();

    CreateDirectories(root + "/existing\\cached/sounds/game");
    EXPECT_TRUE(fs::is_directory(temp.Path() / "Existing/cached/sounds/game"));
    // The folder on disk is Existing, so a second one in lower case would mean that the lookup had
    // missed it on a case-sensitive file system.
    EXPECT_FALSE(fs::exists(temp.Path() / "existing"));

    CreateDirectories(root + "/EXISTING/Cached/SOUNDS/"); // all there already
    EXPECT_TRUE(PathExists(root + "/existing/cached/sounds/game"));
}

TEST(DiskTest, DeleteTreeRemovesLinksNotTheirTargets)
{
    TempFolder temp;
    const auto kept = temp.MakeFile("Kept/keep.txt");
    temp.MakeFile("Dump/a.html");
    temp.MakeFile("Dump/Sub/b.png");
    // A deletion that followed this link would also remove Kept/keep.txt.
    fs::create_directory_symlink(temp.Path() / "Kept", temp.Path() / "Dump/Sub/link");
    const std::string root = temp.Path().string();

    EXPECT_FALSE(DeleteTree("x"));
    EXPECT_FALSE(DeleteTree(root + "/missing"));
    EXPECT_TRUE(DeleteTree(root + "/dump\\"));
    EXPECT_FALSE(fs::exists(temp.Path() / "Dump"));
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_FALSE(PathExists(root + "/dump"));
}

TEST(CriticalLockTest, ReentrantForItsHolderExclusiveForOthers)
{
    CriticalLock lock;
    std::atomic<bool> otherHadIt{false};
    std::atomic<pid_t> otherId{0};
    // Declared outside the block so that it is joined after the outer guard has let go; joining
    // while the lock is held would wait forever.
    std::thread other;
    {
        CriticalLockGuard outer(lock);
        {
            CriticalLockGuard inner(lock); // taking it again does not block
        }
        other = std::thread(
            [&]
            {
                // The id is stored before the lock is tried, because BlockedOn needs it while this
                // thread is waiting.
                otherId = VornTest::ThisThreadId();
                CriticalLockGuard guard(lock);
                otherHadIt = true;
            });
        // The other thread waits on the lock, still held once by this thread.
        VornTest::WaitFor([&] { return otherHadIt || VornTest::BlockedOn(otherId, lock); });
        // The wait also ends if the other thread gets in, so a lock freed too early by the inner
        // guard fails here.
        EXPECT_FALSE(otherHadIt);
        EXPECT_TRUE(VornTest::BlockedOn(otherId, lock));
    }
    other.join();
    EXPECT_TRUE(otherHadIt);
}
