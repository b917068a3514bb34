#include "AppFixture.h"

#include "framework/diagnostics/CrashReportServer.h"
#include "framework/diagnostics/ModValStore.h"
#include "tests/platform/system/TempFolder.h"

#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowMessage.h"

#include <gtest/gtest.h>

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
    app->demoFileName = (folder.Path() / "run.dmo").string();
    app->demoBuffer.PutInt32(0x11223344);
    app->demoBuffer.PutBits(5, 3);
    app->recording = true;
    EXPECT_EQ(std::string(app->CloseDemoForCrash()), app->demoFileName);
    EXPECT_FALSE(app->recording);
    std::ifstream file(app->demoFileName, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}),
              std::string("\x44\x33\x22\x11\x05", 5));

    app->playing = true;
    EXPECT_EQ(app->CloseDemoForCrash(), nullptr);
    EXPECT_FALSE(app->playing);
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
