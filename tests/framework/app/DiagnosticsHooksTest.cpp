#include "AllocationProbe.h"
#include "AppFixture.h"

#include "framework/app/DemoFile.h"
#include "framework/diagnostics/CrashReportServer.h"
#include "framework/diagnostics/CrashReporter.h"
#include "framework/diagnostics/ModValStore.h"
#include "tests/platform/system/TempFolder.h"
#include "tests/platform/system/WarningCapture.h"

#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowMessage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace Vorn;
using namespace VornTest;
namespace Msg = Vorn::Platform::Msg;

namespace
{

using DiagnosticsHooksTest = AppFixture;

TEST_F(DiagnosticsHooksTest, ReportTextNamesTheApplicationsState)
{
    app->productName = "Tavik";
    app->productVersion = "1.0";
    app->windowed = false;
    app->mainSystemThreadId = 0x2A3F;
    clock.SetMilliseconds(100000 + 3725 * 1000 + 999);
    EXPECT_EQ(app->GetCrashReportText(), "Product: Tavik\r\n"
                                         "Version: 1.0\r\n"
                                         "Time Loaded: 01:02:05\r\n"
                                         "Fullscreen: Yes\r\n"
                                         "Primary ThreadId: 2A3F\r\n");
}

TEST_F(DiagnosticsHooksTest, ACrashWhileRecordingWritesTheDemoAndEndsRecordingAndPlayback)
{
    TempFolder folder;
    auto contents = [](const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    app->demoFileName = (folder.Path() / "run.dmo").string();
    app->productVersion = "1.0";
    app->randomSeed = 4242;
    app->recording = true;
    app->updateCount = 3;
    app->GetDemoRecorder().RecordLoadingDone();
    app->updateCount = 40; // a gap bridged by idle commands
    app->GetDemoRecorder().RecordFileExists(true);
    app->updateCount = 77;
    const char* crashDemo = nullptr;
    size_t allocations = 0;
    {
        AllocationProbe probe; // the fault handler may not allocate
        crashDemo = app->CloseDemoForCrash();
        allocations = probe.Count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(std::string(crashDemo), app->demoFileName);
    EXPECT_FALSE(app->recording);

    // The file is the one the ordinary writer writes after one idle command.
    const std::string ordinary = (folder.Path() / "ordinary.dmo").string();
    app->GetDemoRecorder().RecordIdle();
    ASSERT_TRUE(app->GetDemoRecorder().WriteDemoFile(ordinary));
    const std::string written = contents(app->demoFileName);
    EXPECT_EQ(written, contents(ordinary));
    DemoFile file;
    std::string error;
    ASSERT_TRUE(
        file.Decode(reinterpret_cast<const uint8_t*>(written.data()), written.size(), "1.0", error))
        << error;
    EXPECT_EQ(file.seed, 4242u);
    EXPECT_EQ(file.runLength, 77u);

    app->playing = true;
    EXPECT_EQ(app->CloseDemoForCrash(), nullptr);
    EXPECT_FALSE(app->playing);
}

// A demo path too long to read in a line is named by its start, saying that it is shortened, and
// the line keeps why the demo is lost: at the end of a run, and in the fault handler, whose
// lines take 1 KiB.
TEST_F(DiagnosticsHooksTest, ALongDemoPathIsShortenedInItsLineWhichKeepsWhy)
{
    TempFolder folder;
    std::string path = folder.MakeFile("file").string(); // no folder can be made below it
    while (path.size() < 3000)
        path += "/" + std::string(200, 'd');
    path += "/run.dmo";
    app->demoFileName = path;
    app->productVersion = "1.0";
    app->recording = true;
    const std::string end = " bytes in all, shortened here) cannot be written (Not a directory): "
                            "the recording of this run is lost";
    {
        WarningCapture warnings;
        app->WriteDemoFile();
        ASSERT_EQ(warnings.lines.size(), 1u);
        EXPECT_EQ(warnings.lines[0].rfind("the demo " + path.substr(0, 400), 0), 0u)
            << warnings.lines[0];
        EXPECT_TRUE(warnings.lines[0].ends_with(std::to_string(path.size()) + end))
            << warnings.lines[0];
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(app->CloseDemoForCrash(), nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(said.ends_with(end + "\n")) << said;
}

// A demo or crash report that cannot be written (here a link in its place, never written
// through) is said in one line each: at the end of a run as every warning, in the fault
// handler straight to standard error without allocating; the crash demo is then not attached.
TEST_F(DiagnosticsHooksTest, ADemoOrCrashReportThatCannotBeWrittenIsOneLineEach)
{
    namespace fs = std::filesystem;
    TempFolder folder;
    TempFolder outside;
    const fs::path target = outside.MakeFile("target.txt", "kept");
    fs::create_symlink(target, folder.Path() / "run.dmo");
    fs::create_symlink(target, folder.Path() / CrashReporter::kReportFile);
    app->demoFileName = (folder.Path() / "run.dmo").string();
    app->productVersion = "1.0";
    app->recording = true;
    const std::string refused =
        " cannot be written (a link stands in its place, which is not followed): ";
    const std::string demoLine =
        "the demo " + app->demoFileName + refused + "the recording of this run is lost";
    {
        WarningCapture warnings;
        app->WriteDemoFile();
        EXPECT_EQ(warnings.lines, std::vector<std::string>{demoLine});
    }

    const fs::path previous = fs::current_path();
    fs::current_path(folder.Path()); // the report is written in the working folder
    const char* crashDemo = "";
    bool reportWritten = true;
    size_t allocations = 0;
    testing::internal::CaptureStderr();
    {
        AllocationProbe probe;
        crashDemo = app->CloseDemoForCrash();
        reportWritten = CrashReporter::WriteCrashFile("report", 6);
        allocations = probe.Count();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    fs::current_path(previous);
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(crashDemo, nullptr);
    EXPECT_FALSE(reportWritten);
    const std::string program = program_invocation_short_name;
    EXPECT_EQ(said, program + ": " + demoLine + "\n" + program + ": " + CrashReporter::kReportFile +
                        refused + "the report of this crash is lost\n");
    std::ifstream kept(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
}

TEST_F(DiagnosticsHooksTest, TheReportServerComesOnlyFromAWellFormedSetting)
{
    app->registryKey = "Tavik";
    registry->WriteString("SOFTWARE\\Tavik", "CrashReportServer", "reports.example.com:8080");
    app->LoadSettings();
    EXPECT_EQ(CrashReportServer::Get(), "reports.example.com:8080");
    registry->WriteString("SOFTWARE\\Tavik", "CrashReportServer", "evil\r\nX-Header: 1");
    app->LoadSettings();
    EXPECT_EQ(CrashReportServer::Get(), "");
}

TEST_F(DiagnosticsHooksTest, AltRWithoutTunedFilesWarnsAndReleasesTheKeys)
{
    ModValStore::Clear();
    app->developerKeys = true;
    Send(Msg::KeyDown, Platform::VKey::Menu);
    Send(Msg::KeyDown, 'R');
    ASSERT_EQ(windows.boxes.size(), 1u);
    EXPECT_EQ(windows.boxes[0],
              "MODVAL WARNING!: WARNING: No file changes detected.  Files parsed: \r\n  none");
    EXPECT_FALSE(widgets->IsKeyDown(Platform::VKey::Menu));

    // Without Alt, R is an ordinary key.
    Send(Msg::KeyDown, 'R');
    EXPECT_EQ(windows.boxes.size(), 1u);
    ModValStore::Clear();
}

} // namespace
