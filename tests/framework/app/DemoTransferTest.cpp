#include "AppFixture.h"

#include "framework/diagnostics/CrashReportServer.h"
#include "framework/diagnostics/HTTPTransfer.h"
#include "framework/diagnostics/TransferDemoHost.h"
#include "tests/platform/system/TempFolder.h"

#include <gtest/gtest.h>

namespace VornTest
{
namespace
{

using namespace Vorn;

// A transfer's result in a played demo: taken at the update it was recorded at, by the
// transfer it belongs to, without a connection.
TEST_F(AppFixture, TransfersTakeTheirResultsFromThePlayedDemo)
{
    TempFolder folder;
    const std::string demo = (folder.Path() / "transfer.dmo").string();
    HTTPTransfer transfer;
    const int id = transfer.GetTransferId() + 2; // its next request's number

    {
        // The recording: the result arrived at update 5, as the client writes it.
        VornAppBase recorder(&windows);
        recorder.demoFileName = demo;
        recorder.recording = true;
        recorder.updateCount = 5;
        TransferDemoHost* host = TransferDemoHost::Current();
        ASSERT_TRUE(host && host->IsRecordingDemo());
        host->WriteDemoTiming();
        Buffer& stream = host->DemoStream();
        stream.PutBits(0, 1);
        stream.PutBits(HTTPTransfer::kDemoTransferResult, 5);
        stream.PutInt32(id);
        stream.PutByte(HTTPTransfer::NotFound);
        stream.PutString("page");
        recorder.updateCount = 9;
    }

    app.reset();
    auto player = std::make_unique<VornAppBase>(&windows);
    player->SetScreenDevice(&screen);
    player->noSound = true;
    std::string error;
    uint32_t seed = 0;
    ASSERT_TRUE(player->GetDemoRecorder().LoadDemoFile(demo, seed, error)) << error;
    player->playing = true;

    // Nothing listens there: a connection would end with ConnectFailed.
    CrashReportServer::Set("127.0.0.1:9");
    transfer.SendRequestString("GET / HTTP/1.0\r\n\r\n");
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::Running);
    player->updateCount = 5;
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::NotFound);
    EXPECT_EQ(transfer.GetContent(), "page");
    EXPECT_EQ(player->GetDemoRecorder().Divergences(), 0);
    player->playing = false;
    CrashReportServer::Set("");
}

} // namespace
} // namespace VornTest
