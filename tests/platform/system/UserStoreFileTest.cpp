/*
 * Checks how a store's file is read, kept aside and saved when something unusual stands at its
 * path. A case plants its entry in a fresh PlantedLinks folder, lets a UserStoreFile work on it,
 * and then looks at the result, the warnings and the disk. Links are treated differently by the
 * two directions: a read follows a link to its target, while a save puts a plain file in the
 * link's place and leaves the target alone.
 */
#include "platform/system/UserStoreFile.h"

#include "tests/platform/system/EventWait.h"
#include "tests/platform/system/PlantedLinks.h"
#include "tests/platform/system/WarningCapture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Vorn::Platform::UserStoreFile;

namespace
{

// The expected text "it is larger than 64 bytes" repeats this number, so the two must change
// together.
constexpr size_t kBound = 64;

// Gives an empty string when the file cannot be opened, which a comparison with the expected bytes
// then reports.
std::string ReadStored(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Reads the store's file on another thread, so that a read that waits on a named pipe fails
// the test instead of hanging it: after the limit the pipe is opened for writing, which ends
// the wait.
UserStoreFile::ReadResult ReadWithoutHanging(UserStoreFile& store, const fs::path& pipe,
                                             std::string& bytes, std::string& problem)
{
    // The lambda writes to the caller's strings by reference, so the thread must have ended before
    // this function returns; get() sees to that on both paths.
    auto read = std::async(std::launch::async, [&] { return store.Read(bytes, problem); });
    if (read.wait_for(VornTest::kEventWaitLimit) != std::future_status::ready)
    {
        ADD_FAILURE() << "the read waited on " << pipe;
        // O_NONBLOCK keeps this open from waiting in its turn: with no reader at the pipe it fails
        // at once and gives a negative descriptor.
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        read.wait();
        if (writer >= 0)
            ::close(writer);
    }
    return read.get();
}

TEST(UserStoreFileTest, WhatIsNoPlainFileOrTooLargeIsKeptAsideWithoutWaiting)
{
    const struct
    {
        const char* what;
        std::function<void(const fs::path& file, const PlantedLinks& links)> make;
        const char* problem;
    } cases[] = {
        {"a named pipe",
         [](const fs::path& file, const PlantedLinks&)
         { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         "it is a named pipe, not a plain file"},
        {"a link to a named pipe",
         [](const fs::path& file, const PlantedLinks& links)
         {
             ASSERT_EQ(::mkfifo((links.Inside() / "pipe").c_str(), 0600), 0);
             fs::create_symlink(links.Inside() / "pipe", file);
         },
         "it is a named pipe, not a plain file"},
        {"a folder", [](const fs::path& file, const PlantedLinks&) { fs::create_directory(file); },
         "it is a folder, not a plain file"},
        {"a file past the bound",
         [](const fs::path& file, const PlantedLinks&)
         { std::ofstream(file, std::ios::binary) << std::string(kBound + 1, 'x'); },
         "it is larger than 64 bytes"},
    };
    for (const auto& c : cases)
    {
        PlantedLinks links;
        const fs::path file = links.Inside() / "store";
        c.make(file, links);
        // The type of the entry itself, with no link followed. For the linked pipe this is a link,
        // and the same link, not the pipe, is expected later under the .unreadable name.
        const auto kind = fs::symlink_status(file).type();
        UserStoreFile store("progress", file.string(), kBound);
        // Filled beforehand, so that the check for an empty string shows that a failed read clears
        // it.
        std::string bytes = "old";
        std::string problem;
        EXPECT_EQ(ReadWithoutHanging(store, file, bytes, problem),
                  UserStoreFile::ReadResult::Failed)
            << c.what;
        EXPECT_TRUE(bytes.empty()) << c.what;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and the store may add details after it.
        EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << c.what << ": " << problem;

        // Set up only after the read, so that the one line expected is the one from KeepAside.
        WarningCapture warnings;
        store.KeepAside(problem, "the defaults are used");
        ASSERT_EQ(warnings.lines.size(), 1u) << c.what;
        EXPECT_NE(warnings.lines[0].find(c.problem), std::string::npos) << warnings.lines[0];
        EXPECT_EQ(fs::symlink_status(file.string() + ".unreadable").type(), kind) << c.what;
        // The path is free again once its entry has been moved aside. With the folder still there
        // the save would fail, as AFailedSaveSaysWhy shows.
        EXPECT_TRUE(store.Write("new")) << c.what;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << c.what;
        EXPECT_EQ(ReadStored(file), "new") << c.what;
        EXPECT_TRUE(links.OutsideUntouched()) << links.Outside();
    }
}

TEST(UserStoreFileTest, ALinkIsReadThroughAndReplacedByTheSave)
{
    PlantedLinks links;
    const fs::path file = links.Inside() / "store";
    fs::create_symlink(links.OutsideFolder() / "target", file);
    fs::create_symlink(links.OutsideFolder() / "missing", links.Inside() / "dangling");
    UserStoreFile store("progress", file.string(), kBound);
    std::string bytes;
    std::string problem;
    ASSERT_EQ(store.Read(bytes, problem), UserStoreFile::ReadResult::Read) << problem;
    EXPECT_EQ(bytes, PlantedLinks::kKept);

    UserStoreFile dangling("progress", (links.Inside() / "dangling").string(), kBound);
    // A link to nothing counts as no file yet, not as a failed read.
    EXPECT_EQ(dangling.Read(bytes, problem), UserStoreFile::ReadResult::Missing);

    WarningCapture warnings;
    // One link has a target and the other has none; a save must replace both in the same way,
    // without a warning.
    for (UserStoreFile* saved : {&store, &dangling})
    {
        ASSERT_TRUE(saved->Write("new"));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(saved->Path()))) << saved->Path();
        EXPECT_EQ(ReadStored(saved->Path()), "new");
    }
    EXPECT_TRUE(links.OutsideUntouched()) << links.Outside();
    EXPECT_TRUE(warnings.lines.empty());
}

TEST(UserStoreFileTest, AFailedSaveSaysWhy)
{
    PlantedLinks links;
    const fs::path file = links.Inside() / "store";
    UserStoreFile store("progress", file.string(), kBound);
    // A folder at the path stops the save for the superuser too, whom a read-only file would not
    // stop.
    fs::create_directory(file);
    WarningCapture warnings;
    EXPECT_FALSE(store.Write("new"));
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_EQ(warnings.lines[0], "progress cannot be saved: " + file.string() +
                                     " cannot be written (store is not a plain file); changes "
                                     "made now are lost when the program ends; make it and its "
                                     "folder writable, or free room on its disk, and the next "
                                     "change is saved");
}

} // namespace
