/*
 * Runs the program's file writers against folders in which symbolic links to outside files or
 * folders have been planted. Each writer is wrapped as a function that takes a folder and tells
 * whether it wrote, so one table can pair it with the place of the link. The first test wants a
 * refusal and an untouched outside; the second runs the same functions without links and wants
 * them to succeed.
 */
#include "FakeDemoHost.h"

#include "framework/app/DemoFile.h"
#include "framework/app/DemoRecorder.h"
#include "framework/core/Buffer.h"
#include "framework/core/Paths.h"
#include "framework/diagnostics/CrashReporter.h"
#include "framework/resources/LooseFile.h"
#include "framework/sound/CachedWavWriter.h"
#include "platform/audio/MemoryAudioDevice.h"
#include "platform/system/FileSystem.h"

#include "tests/platform/system/PlantedLinks.h"

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace Vorn;

namespace
{

// Runs with the folder as the working folder, as the game runs in its data folder.
class WorkingFolder
{
public:
    // The old folder is read in the initialiser, before the change, and the destructor puts it
    // back on any way out of the scope. The working folder belongs to the whole process, so other
    // threads would see the change too.
    explicit WorkingFolder(const fs::path& folder) : previous(fs::current_path())
    {
        fs::current_path(folder);
    }
    ~WorkingFolder() { fs::current_path(previous); }

private:
    fs::path previous;
};

bool WriteDemo(const fs::path& inside)
{
    DemoFile demo;
    demo.productVersion = "1.0";
    demo.stream = {1, 2, 3};
    return demo.Write((inside / "run.dmo").string());
}

// Takes the separate path used after a crash, where the recorder writes from a stream it is
// handed, here an empty one.
bool WriteDemoAfterCrash(const fs::path& inside)
{
    VornTest::FakeDemoHost host;
    Buffer stream;
    DemoRecorder recorder;
    recorder.Attach(stream, host);
    return recorder.WriteDemoFileAfterCrash((inside / "run.dmo").string(), stream);
}

bool WriteCrashReport(const fs::path& inside)
{
    WorkingFolder working(inside);
    CrashReporter::WriteCrashFile("report", 6);
    // The writer's success is read from the disk. symlink_status looks at the link itself, so a
    // planted link left in place is not a regular file and counts as not written.
    return fs::is_regular_file(fs::symlink_status(inside / "crash.txt"));
}

bool WriteThroughLooseFile(const fs::path& inside)
{
    // Open does not make the folder, so _screenshots has to exist beforehand. Closing counts
    // towards the result because buffered data may fail to be written only then.
    std::FILE* file = LooseFile::Open((inside / "_screenshots/image1.png").string(), "wb");
    return file != nullptr && std::fclose(file) == 0;
}

bool WriteCachedSound(const fs::path& inside)
{
    Platform::PcmFormat format;
    format.channels = 1;
    format.samplesPerSecond = 8000;
    format.bitsPerSample = 8;
    Platform::MemoryAudioDevice device;
    // At 8 bits and one channel, the 4 bytes are four samples.
    const auto buffer = device.CreateBuffer(format, 4);
    return buffer &&
           CachedWavWriter::Write(inside, "cached/sounds/tone.wav", *buffer, 4, "sounds/tone.ogg");
}

bool MakeParticleFolder(const fs::path& inside)
{
    return CreateOwnFolder((inside / "particles").string());
}

// The name a writer in this process uses for its unfinished file. The process id is part of it, so
// it has to be built at run time.
std::string Temporary(const std::string& name)
{
    return name + Platform::kTemporaryMark + std::to_string(getpid());
}

struct PlantedCase
{
    const char* writer;
    std::function<bool(const fs::path& inside)> write;
    std::string fileLink;   // a link to the outside file planted here
    std::string folderLink; // a link to the outside folder planted here
};

TEST(PlantedLinkTest, NoWriterOfTheProgramsFilesFollowsALink)
{
    // The cached sound comes up four times because it has four places to be led astray: the file,
    // its temporary file, and each of the two folders above it.
    const PlantedCase cases[] = {
        {"demo", WriteDemo, "run.dmo", ""},
        {"demo after a crash", WriteDemoAfterCrash, "run.dmo", ""},
        {"crash report", WriteCrashReport, "crash.txt", ""},
        {"screenshot", WriteThroughLooseFile, "_screenshots/image1.png", ""},
        {"cached sound", WriteCachedSound, "cached/sounds/tone.wav", ""},
        {"cached sound", WriteCachedSound, Temporary("cached/sounds/tone.wav"), ""},
        {"cached sound", WriteCachedSound, "", "cached"},
        {"cached sound", WriteCachedSound, "", "cached/sounds"},
        {"particle folder", MakeParticleFolder, "", "particles"},
    };
    for (const PlantedCase& test : cases)
    {
        PlantedLinks links;
        if (!test.fileLink.empty())
            links.PlantFileLink(test.fileLink);
        if (!test.folderLink.empty())
            links.PlantFolderLink(test.folderLink);
        // Each case fills just one of the two names, so joining them gives the one that was
        // planted.
        const std::string planted = test.fileLink + test.folderLink;
        // A refusal alone proves too little, as a writer could fail after writing through the
        // link, so the outside is checked as well.
        EXPECT_FALSE(test.write(links.Inside())) << test.writer << " with " << planted;
        EXPECT_TRUE(links.OutsideUntouched()) << test.writer << " with " << planted;
    }
}

// Without this, a writer that always failed would pass the test above.
TEST(PlantedLinkTest, WithoutLinksEveryWriterWrites)
{
    const std::function<bool(const fs::path&)> writers[] = {
        WriteDemo, WriteDemoAfterCrash, WriteCrashReport, WriteCachedSound, MakeParticleFolder,
    };
    for (const auto& write : writers)
    {
        TempFolder folder;
        EXPECT_TRUE(write(folder.Path()));
    }
    TempFolder folder;
    // The screenshot writer stands apart from the list because its folder has to be made first.
    fs::create_directory(folder.Path() / "_screenshots");
    EXPECT_TRUE(WriteThroughLooseFile(folder.Path()));
}

} // namespace
