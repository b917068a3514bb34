/*
 * Checks that the file writers never write through a symbolic link, nor into bytes that a hard
 * link shares. A table puts the writers behind one signature, so a test can loop over them and
 * name the one that failed. The tests plant links with PlantedLinks, write "new" through a writer,
 * then check both what lies inside and that the outside folder is unchanged. Some tests pick
 * writers from the table by index, so its order is part of what they rely on.
 */
#include "platform/crash/CrashFile.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"

#include "tests/platform/system/PlantedLinks.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace Vorn::Platform;

namespace
{

std::string ReadWritten(const fs::path& path)
{
    // A file that cannot be opened reads as an empty string, so a missing file fails the
    // comparison with "new" instead of throwing.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The temporary name a replacing writer of this process uses beside a file.
std::string Temporary(const std::string& name)
{
    // The writer puts its own process id in the name, so this matches only writers that run inside
    // the test process.
    return name + kTemporaryMark + std::to_string(getpid());
}

bool WriteThroughFile(const fs::path& path, const char* mode)
{
    std::FILE* file = OpenFileNoFollow(path, mode);
    if (file == nullptr)
        return false;
    const bool written = std::fputs("new", file) >= 0;
    // fclose stands first so that the file is closed even when fputs failed. Its result counts as
    // well, because buffered text may reach the file only at that point.
    return std::fclose(file) == 0 && written;
}

bool WriteWithCrashFile(const fs::path& path)
{
    return CrashFile::WriteWhole(path.c_str(), "new", 3);
}

bool WriteAtomically(const fs::path& path)
{
    return WriteFileAtomically(path, "new");
}

struct Writer
{
    const char* name;
    std::function<bool(const fs::path& file)> write;
};

// The tests below use indices 0, 1, 2, 3 and 7, so a new writer belongs at the end; one put in the
// middle would silently change which writers they cover.
const Writer kWriters[] = {
    {"atomic", WriteAtomically},
    {"below", [](const fs::path& file)
     { return WriteFileBelow(file.parent_path(), file.filename(), "new"); }},
    {"fopen w", [](const fs::path& file) { return WriteThroughFile(file, "wb"); }},
    {"fopen w+", [](const fs::path& file) { return WriteThroughFile(file, "w+b"); }},
    {"fopen a", [](const fs::path& file) { return WriteThroughFile(file, "ab"); }},
    {"fopen a+", [](const fs::path& file) { return WriteThroughFile(file, "a+"); }},
    {"fopen r+", [](const fs::path& file) { return WriteThroughFile(file, "r+b"); }},
    {"crash file", WriteWithCrashFile},
};

TEST(NoFollowWriteTest, ALinkInTheFilesPlaceIsRefusedByEveryWriter)
{
    for (const Writer& writer : kWriters)
    {
        if (std::string(writer.name) == "atomic")
            continue; // replaces the link itself, see below
        // Each writer gets fresh folders, so what one of them damages is not blamed on the next.
        PlantedLinks links;
        links.PlantFileLink("f");
        EXPECT_FALSE(writer.write(links.Inside() / "f")) << writer.name;
        EXPECT_TRUE(links.OutsideUntouched()) << writer.name;
        // is_symlink looks at the link itself, so a writer that reports failure but has removed or
        // replaced the link is caught too.
        EXPECT_TRUE(fs::is_symlink(links.Inside() / "f")) << writer.name;
    }
}

TEST(NoFollowWriteTest, TheAtomicWriterReplacesALinkItselfAndSaysWhyWhenItCannot)
{
    PlantedLinks links;
    links.PlantFileLink("f");
    links.PlantFolderLink("g");
    std::string why;
    for (const char* name : {"f", "g"})
    {
        EXPECT_TRUE(WriteFileAtomically(links.Inside() / name, "new", &why)) << why;
        EXPECT_FALSE(fs::is_symlink(links.Inside() / name)) << name;
        EXPECT_EQ(ReadWritten(links.Inside() / name), "new") << name;
    }
    EXPECT_TRUE(links.OutsideUntouched()) << links.Outside();

    // Anything else than a plain file or a link is not replaced.
    fs::create_directory(links.Inside() / "folder");
    const struct
    {
        fs::path path;
        const char* reason;
    } refused[] = {
        {links.Inside() / "folder", "folder is not a plain file"},
        {links.Inside() / "missing" / "f", "No such file or directory"},
    };
    for (const auto& c : refused)
    {
        // The reason of the case before must not satisfy the search below.
        why.clear();
        EXPECT_FALSE(WriteFileAtomically(c.path, "new", &why)) << c.path;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST(NoFollowWriteTest, ALinkAtTheTemporaryNameIsNeverWrittenThrough)
{
    const Writer replacing[] = {kWriters[0], kWriters[1]};
    for (const Writer& writer : replacing)
    {
        PlantedLinks links;
        // The link sits where the writer wants its temporary. It has to give up there, and "f"
        // itself must not appear.
        links.PlantFileLink(Temporary("f"));
        EXPECT_FALSE(writer.write(links.Inside() / "f")) << writer.name;
        EXPECT_TRUE(links.OutsideUntouched()) << writer.name;
        // symlink_status does not follow links, so even a link that leads nowhere would count as a
        // leftover "f".
        EXPECT_FALSE(fs::exists(fs::symlink_status(links.Inside() / "f"))) << writer.name;
    }
}

TEST(NoFollowWriteTest, APlainFileIsReplacedNeverWrittenInto)
{
    // A hard link shares the file's bytes: writing into the file would change it too.
    const Writer creating[] = {kWriters[0], kWriters[1], kWriters[2], kWriters[3], kWriters[7]};
    // The appending and "r+" writers are left out: they work on the bytes already in the file, so
    // they would change the hard link's other name.
    for (const Writer& writer : creating)
    {
        PlantedLinks links;
        fs::create_hard_link(links.OutsideFolder() / "target", links.Inside() / "f");
        EXPECT_TRUE(writer.write(links.Inside() / "f")) << writer.name;
        EXPECT_EQ(ReadWritten(links.Inside() / "f"), "new") << writer.name;
        EXPECT_EQ(ReadWritten(links.OutsideFolder() / "target"), PlantedLinks::kKept)
            << writer.name;
    }
}

TEST(NoFollowWriteTest, NewFilesAreMadeAndAppendingGoesOn)
{
    for (const Writer& writer : kWriters)
    {
        if (std::string(writer.name) == "fopen r+")
            continue; // opens only a file that is there
        TempFolder folder;
        EXPECT_TRUE(writer.write(folder.Path() / "f")) << writer.name;
        EXPECT_EQ(ReadWritten(folder.Path() / "f"), "new") << writer.name;
    }
    TempFolder folder;
    // The first call makes the log, the second must add to it: "new" and "new" give "newnew".
    ASSERT_TRUE(WriteThroughFile(folder.Path() / "log", "a+"));
    ASSERT_TRUE(WriteThroughFile(folder.Path() / "log", "a+"));
    EXPECT_EQ(ReadWritten(folder.Path() / "log"), "newnew");
}

TEST(NoFollowWriteTest, CreatingByDescriptorSaysALinkIsInTheWay)
{
    PlantedLinks links;
    links.PlantFileLink("f");
    // Cleared so that an ELOOP left by an earlier call cannot pass for the answer of this one.
    errno = 0;
    EXPECT_EQ(CreateFileNoFollow((links.Inside() / "f").c_str()), -1);
    EXPECT_EQ(errno, ELOOP);
    fs::create_directory(links.Inside() / "folder");
    EXPECT_EQ(CreateFileNoFollow((links.Inside() / "folder").c_str()), -1);
    EXPECT_TRUE(links.OutsideUntouched()) << links.Outside();
}

TEST(NoFollowWriteTest, FoldersOnTheWayAndOwnFoldersAreNeverLinks)
{
    PlantedLinks links;
    links.PlantFolderLink("sub");
    std::string why;
    // The link is a folder on the way, not the last name, so checking only the file itself would
    // miss it.
    EXPECT_FALSE(WriteFileBelow(links.Inside(), "sub/f", "new", &why));
    EXPECT_NE(why.find("is a link"), std::string::npos) << why;
    EXPECT_FALSE(MakeOwnFolder(links.Inside() / "sub", &why));
    EXPECT_NE(why.find("is a link"), std::string::npos) << why;
    EXPECT_TRUE(links.OutsideUntouched()) << links.Outside();

    fs::create_directory(links.Inside() / "real");
    // An existing real folder is accepted as it is and a missing one is made; a plain file in its
    // place is refused.
    EXPECT_TRUE(MakeOwnFolder(links.Inside() / "real"));
    EXPECT_TRUE(MakeOwnFolder(links.Inside() / "made"));
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(links.Inside() / "made")));
    std::ofstream(links.Inside() / "file") << "x";
    EXPECT_FALSE(MakeOwnFolder(links.Inside() / "file"));
}

} // namespace
