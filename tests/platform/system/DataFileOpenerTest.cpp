/*
 * Checks which files the data opener accepts, what it says of those it refuses, and how often it
 * says so. DataFileOpenerTest gives each test a temporary current folder, where Place prepares
 * paths that the tests turn into pipes, links, folders or sparse files. A refusal comes back as a
 * reason text, as a captured warning line, or as a remark taken from a RefusalCapture, and a
 * reason told one way is not told again another way. DataFileKindTest needs no files, as a kind
 * follows from the name alone.
 */
#include "platform/system/DataFileOpener.h"

#include "platform/system/RefusalCapture.h"
#include "platform/system/ShutdownRequest.h"
#include "tests/platform/system/EventWait.h"
#include "tests/platform/system/TempFolder.h"
#include "tests/platform/system/WarningCapture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Vorn::Platform::DataFileOpener;
using Vorn::Platform::DataKind;
using Vorn::Platform::PathResolver;
using Vorn::Platform::PathSource;

namespace
{

// A file of each kind, by a name the game uses for it.
const struct
{
    DataKind kind;
    const char* name;
} kKinds[] = {
    {DataKind::Picture, "images/levels/room/room_backdrop.jpg"},
    {DataKind::Xml, "data/levels/room.xml"},
    {DataKind::Texts, "data/gametexts.txt"},
    {DataKind::FontDescriptor, "fonts/simpleFont.txt"},
    {DataKind::Animation, "data/animations/room/flag.anm"},
    {DataKind::Sound, "sounds/levels/room/door.ogg"},
    {DataKind::Music, "music/menu.ogg"},
    {DataKind::Particles, "particles/particles_pak.ptc"},
    {DataKind::Archive, "main.pak"},
    {DataKind::CardList, "vhwb.dat"},
    {DataKind::Demo, "vornapp.dmo"},
    {DataKind::SymbolMap, "tavik.map"},
    {DataKind::TuningSource, "framework/app/Tuning.cpp"},
    {DataKind::Other, "readme"},
};

// Runs the call on another thread, so that one that waits on a named pipe fails the test
// instead of hanging it: after the limit the pipe is opened for writing, which ends the wait.
template <class Call> auto WithoutWaiting(const fs::path& file, Call call)
{
    // The async policy forces a real thread; a deferred call would run inside get() and could not
    // be timed out.
    auto result = std::async(std::launch::async, call);
    if (result.wait_for(VornTest::kEventWaitLimit) != std::future_status::ready)
    {
        ADD_FAILURE() << "waited on " << file;
        // Without a reader, a non-blocking open of a pipe for writing fails at once, so the rescue
        // itself cannot hang when the call is stuck elsewhere.
        const int writer = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
        result.wait();
        if (writer >= 0)
            ::close(writer);
    }
    return result.get();
}

// Runs the test in a data folder of its own, as the game runs in its data folder.
class DataFileOpenerTest : public testing::Test
{
protected:
    DataFileOpenerTest() : before(fs::current_path())
    {
        fs::current_path(data.Path());
        // The resolver is shared by the whole process, so it must not carry over what it learned
        // in another folder.
        PathResolver::Shared().Invalidate();
    }
    ~DataFileOpenerTest() override
    {
        // A destructor's body runs before the members are destroyed, so the process has left the
        // temporary folder by the time data goes.
        fs::current_path(before);
        PathResolver::Shared().Invalidate();
    }

    // Creates the parent folders but not the file itself, so that the caller can put a pipe, a
    // link or a folder at the returned path.
    fs::path Place(const std::string& name) const
    {
        fs::create_directories((data.Path() / name).parent_path());
        return data.Path() / name;
    }

    TempFolder data;
    fs::path before;
};

TEST_F(DataFileOpenerTest, WhatIsNoPlainFileOrPastItsKindsBoundIsReadAsMissingInOneLine)
{
    const struct
    {
        const char* what;
        // Puts the damaged file at the path; the kind matters just for the case whose size depends
        // on the bound.
        std::function<void(const fs::path& file, DataKind kind)> make;
        // The reason expected for it. For a link it names what the link leads to, so the opener
        // has to judge the target and not the link.
        std::function<std::string(DataKind kind)> problem;
    } damages[] = {
        {"a named pipe",
         [](const fs::path& file, DataKind) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         [](DataKind) { return "it is a named pipe, not a plain file"; }},
        {"a link to a device",
         [](const fs::path& file, DataKind) { fs::create_symlink("/dev/zero", file); },
         [](DataKind) { return "it is a character device, not a plain file"; }},
        {"a folder", [](const fs::path& file, DataKind) { fs::create_directory(file); },
         [](DataKind) { return "it is a folder, not a plain file"; }},
        {"a file one byte past the bound",
         [](const fs::path& file, DataKind kind)
         {
             std::ofstream(file).close();
             fs::resize_file(file, DataFileOpener::MaxBytes(kind) + 1); // sparse
         },
         [](DataKind kind) {
             // The message gives the bound, not the file's size, in whole MiB: a bound of 16777216
             // bytes shifted right by 20 reads as 16.
             return "it is larger than " + std::to_string(DataFileOpener::MaxBytes(kind) >> 20) +
                    " MiB";
         }},
    };
    // Runs all four damages against all 14 kinds, as no kind may have a way around the checks.
    for (const auto& damage : damages)
        for (const auto& file : kKinds)
        {
            const fs::path path = Place(file.name);
            damage.make(path, file.kind);
            const std::string why = damage.problem(file.kind);
            const std::string context = std::string(damage.what) + " at " + file.name;
            std::string problem;
            // Open hands back the bare reason without the file's name; ReadNamed below builds the
            // full line from it.
            EXPECT_EQ(WithoutWaiting(path, [&]
                                     { return DataFileOpener::Open(path, file.kind, problem); }),
                      -1)
                << context;
            EXPECT_EQ(problem, why) << context;

            WarningCapture warnings;
            // The second read is refused like the first but must add no line, so a file asked for
            // over and over does not flood the log.
            for (int read = 0; read < 2; ++read)
                EXPECT_FALSE(WithoutWaiting(
                    path, [&]
                    { return DataFileOpener::ReadNamed(file.name, PathSource::Data, file.kind); }))
                    << context;
            EXPECT_EQ(warnings.lines, std::vector<std::string>{std::string(file.name) + ": " + why +
                                                               "; the file is not read"})
                << context;
            // Frees the name for the next damage, since mkfifo and the calls that make links need
            // a path that does not exist yet. For the link, this removes the link and not the
            // device.
            fs::remove(path);
        }
}

TEST_F(DataFileOpenerTest, APlainFileOrALinkToOneIsReadUpToItsBoundAndAMissingOneIsNotTold)
{
    WarningCapture warnings;
    for (const auto& file : kKinds)
    {
        const fs::path path = Place(file.name);
        std::ofstream(path).close();
        // Exactly the bound is still accepted; together with the test above, which adds one byte,
        // this pins the limit to the byte.
        fs::resize_file(path, DataFileOpener::MaxBytes(file.kind)); // sparse
        std::string problem;
        const int fd = DataFileOpener::Open(path, file.kind, problem);
        EXPECT_GE(fd, 0) << file.name << ": " << problem;
        if (fd >= 0)
            ::close(fd);
        fs::remove(path);
    }

    std::ofstream(Place("elsewhere/texts.txt")) << "1 Hello";
    fs::create_symlink(data.Path() / "elsewhere/texts.txt", Place("data/gametexts.txt"));
    // The name differs from the file on disk in letter case and in its separator, and the file is
    // a link, yet the text is found.
    EXPECT_EQ(DataFileOpener::ReadNamed("Data\\GameTexts.txt", PathSource::Data, DataKind::Texts),
              "1 Hello");
    // Starts non-empty to show that Read clears the reason. False with an empty reason is how a
    // caller tells a missing file from a refused one.
    std::string problem = "stale";
    std::string bytes;
    EXPECT_FALSE(
        DataFileOpener::Read(data.Path() / "data/missing.txt", DataKind::Texts, bytes, problem));
    EXPECT_EQ(problem, "");
    EXPECT_FALSE(DataFileOpener::ReadNamed("data/missing.txt", PathSource::Data, DataKind::Texts));
    EXPECT_TRUE(warnings.lines.empty());
}

TEST_F(DataFileOpenerTest, ACallerThatTellsItselfGetsWhyAndNothingMoreIsSaid)
{
    ASSERT_EQ(::mkfifo(Place("data/levels/room.xml").c_str(), 0600), 0);
    WarningCapture warnings;
    std::string problem;
    // Passing a string for the reason moves the duty of telling to the caller, so no warning is
    // written.
    EXPECT_FALSE(DataFileOpener::ReadNamed("data/levels/room.xml", PathSource::Data, DataKind::Xml,
                                           &problem));
    EXPECT_EQ(problem, "it is a named pipe, not a plain file");
    // This call passes no string and would normally warn, but handing the reason out above already
    // counted as telling it.
    EXPECT_FALSE(
        DataFileOpener::ReadNamed("data/levels/room.xml", PathSource::Data, DataKind::Xml));
    EXPECT_TRUE(warnings.lines.empty());
}

// A caller that reads through a decoder (pictures) takes why a file was refused for its own
// line; what it leaves is told when its capture ends, and other threads tell theirs at once.
TEST_F(DataFileOpenerTest, ACaptureKeepsRefusalsForTheCallersOwnLine)
{
    using Vorn::Platform::RefusalCapture;
    for (const char* name : {"images/a.png", "images/b.jpg", "images/c.png", "images/d.png"})
        ASSERT_EQ(::mkfifo(Place(name).c_str(), 0600), 0) << name;
    // The name serves both as the path and as the name to tell; the relative path works because
    // the fixture made the data folder current.
    const auto refuse = [](const char* name)
    { return DataFileOpener::Accepts(name, DataKind::Picture, name); };
    WarningCapture warnings;
    {
        RefusalCapture refusals;
        EXPECT_FALSE(refuse("images/a.png"));
        EXPECT_FALSE(refuse("images/b.jpg"));
        // A repeated refusal of the same file appears once in the remark.
        EXPECT_FALSE(refuse("images/a.png"));
        // The capture belongs to its thread, so this refusal goes straight to the warnings. The
        // wait makes sure it is there before the test goes on.
        std::async(std::launch::async, [&] { refuse("images/c.png"); }).wait();
        // The remark starts with a space and stands in brackets, ready to be appended to the
        // caller's line. It gives file names without their folders, in the order refused.
        EXPECT_EQ(refusals.TakeRemark(), " (a.png is a named pipe, not a plain file; b.jpg is a "
                                         "named pipe, not a plain file)");
        // Taking the remark empties the capture, so a second line cannot repeat the same reasons.
        EXPECT_EQ(refusals.TakeRemark(), "");
        {
            // The inner capture ends with its refusal untaken. That passes to the outer capture
            // instead of being told, which is why d.png turns up in the next remark.
            RefusalCapture inner;
            EXPECT_FALSE(refuse("images/d.png"));
        }
        EXPECT_EQ(refusals.TakeRemark(), " (d.png is a named pipe, not a plain file)");
        // Left untaken when the outer capture ends, but the other thread has already told of
        // c.png, so no second line follows.
        EXPECT_FALSE(refuse("images/c.png"));
    }
    EXPECT_FALSE(refuse("images/a.png")); // taken: counts as told
    EXPECT_EQ(warnings.lines,
              std::vector<std::string>{"images/c.png: it is a named pipe, not a plain file; the "
                                       "file is not read"});
}

TEST_F(DataFileOpenerTest, AReadStopsQuietlyOnceTheProgramIsAskedToEnd)
{
    std::ofstream(Place("data/gametexts.txt")) << "1 Hello";
    WarningCapture warnings;
    Vorn::Platform::ShutdownRequest::Raise();
    const auto read =
        DataFileOpener::ReadNamed("data/gametexts.txt", PathSource::Data, DataKind::Texts);
    // The request is shared by the whole process, so it is cleared right after the read, before
    // later tests try to read files.
    Vorn::Platform::ShutdownRequest::Clear();
    EXPECT_FALSE(read);
    EXPECT_TRUE(warnings.lines.empty());
}

TEST(DataFileKindTest, KindsFollowTheNameOrExtensionLetterCaseAside)
{
    // The last extension decides, so logo.png.bak is no picture, and a bare "png" has no extension
    // at all. Card lists need the whole file name to match, which leaves old_vhw.dat out, and
    // fonts.txt in another folder stays a plain text.
    const struct
    {
        const char* name;
        DataKind kind;
    } cases[] = {
        {"images/room/room_backdrop.jpg", DataKind::Picture},
        {"IMAGES\\LOGO.PNG", DataKind::Picture},
        {"images/items/key.Tga", DataKind::Picture},
        {"data/levels/room.xml", DataKind::Xml},
        {"data/gametexts.txt", DataKind::Texts},
        // A font descriptor by its folder, the card lists by their names.
        {"fonts/simpleFont.txt", DataKind::FontDescriptor},
        {"FONTS\\MAINMENUFONT.TXT", DataKind::FontDescriptor},
        {"fonts/simpleFont.png", DataKind::Picture},
        {"data/fonts.txt", DataKind::Texts},
        {"vhw.dat", DataKind::CardList},
        {"VHWB.DAT", DataKind::CardList},
        {"old_vhw.dat", DataKind::Other},
        {"data/animations/room/flag.anm", DataKind::Animation},
        {"sounds/game/click.au", DataKind::Sound},
        {"particles/particles_pak.ptc", DataKind::Particles},
        {"main.pak", DataKind::Archive},
        {"vornapp1.dmo", DataKind::Demo},
        {"images/logo.png.bak", DataKind::Other},
        {"png", DataKind::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataFileOpener::KindOf(c.name), c.kind) << c.name;
}

} // namespace
