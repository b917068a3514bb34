/*
 * Runs the crash reporter from its command line to its end inside the test process, and then the
 * flow beneath it on its own. The process tests pass the report file, server, attachment and
 * scripted answers as arguments, then look at the rewritten file and at what a loopback server
 * received. The flow tests call SendReport, Continue and AbortUpload directly and move the upload
 * on with Poll. There the server address is set twice, in CrashReportServer for the transfer to
 * connect to and in the content for the request itself.
 */
#include "framework/diagnostics/CrashReporterProcess.h"
#include "framework/diagnostics/CrashReportFlow.h"
#include "framework/diagnostics/CrashReportServer.h"
#include "framework/diagnostics/HTTPTransfer.h"
#include "tests/platform/net/LoopbackServer.h"
#include "tests/platform/system/EventWait.h"
#include "tests/platform/system/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace Vorn
{
namespace
{

using Server = Test::LoopbackServer;

const std::string kProcessOk = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";
const std::string kNotFound = "HTTP/1.1 404 Not Found\r\n\r\n";
// Holds a mangled symbol on purpose: the reporter is expected to turn it into Vorn::Run() before
// storing or sending.
const std::string kReport = "Exception: Access Violation (code 0xc0000005)\r\n"
                            "00007F 00401000 _ZN4Vorn3RunEv+1A\r\n";

// Runs the reporter process's flow in this process on a report file of the folder.
class CrashReporterProcessTest : public testing::Test
{
protected:
    CrashReporterProcessTest()
    {
        // The extra line break makes an empty last line, which has to survive in the stored
        // report.
        reportFile = folder.MakeFile("crash.txt", kReport + "\r\n").string();
        // The explicit length keeps the zero byte, which a plain literal would end at. It shows
        // later that the attachment travels as binary data.
        attachment = folder.MakeFile("demo.dmo", std::string("DM\0O", 4)).string();
    }

    // The answers are a comma-separated list used up one step at a time: "send,continue,retry"
    // answers the report window, the comment window and the question after a failure.
    void RunReporter(const Server& server, const std::string& answers, bool withApplication = true)
    {
        std::vector<std::string> arguments = {"tavik",
                                              "-crashreport=" + reportFile,
                                              "-crashtitle=Exception at 0002:00000010",
                                              "-crashserver=" + server.Address(),
                                              "-crashproduct=Tavik",
                                              "-crashversion=1.0",
                                              "-crashattach=" + attachment,
                                              "-crashanswers=" + answers,
                                              "-crashcomment=It froze."};
        if (withApplication)
            arguments.push_back("-crashapp");
        // The pointers lead into the strings of arguments, so they are collected after the last
        // push_back; growing the vector later could move the strings and leave them dangling.
        std::vector<const char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(argument.c_str());
        // The exit code is 0 for every way through the flow used here, a cancelled upload
        // included.
        EXPECT_EQ(CrashReporterProcess::Run(int(argv.size()), argv.data()), 0);
    }

    TempFolder folder;
    std::string reportFile;
    std::string attachment;
};

TEST_F(CrashReporterProcessTest, CloseSendsNothingAndLeavesTheFinishedReport)
{
    // The server is ready to answer, so a request sent by mistake would be recorded and not just
    // fail to connect.
    Server server({{Server::ReadRequest(), Server::Send(kProcessOk)}});
    RunReporter(server, "close");
    EXPECT_TRUE(server.Requests().empty());
    // Opened as binary so that the line ends are compared as they are on disk.
    std::ifstream file(reportFile, std::ios::binary);
    const std::string stored{std::istreambuf_iterator<char>(file), {}};
    // Even when nothing is sent, the file is left with the readable symbol, and the offset +1A is
    // kept.
    EXPECT_EQ(stored, "Exception: Access Violation (code 0xc0000005)\r\n"
                      "00007F 00401000 Vorn::Run()+1A\r\n\r\n");
}

TEST_F(CrashReporterProcessTest, SendPostsTheReportWithTheComment)
{
    Server server({{Server::ReadRequest(), Server::Send(kProcessOk)}});
    RunReporter(server, "send,continue");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& request = requests[0];
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check.
    EXPECT_EQ(request.rfind("POST /morrel_error.php HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(request.find("\r\nHost: " + server.Address() + "\r\n"), std::string::npos);
    EXPECT_NE(request.find("name=\"usertext\"\r\n\r\nIt froze.\r\n"), std::string::npos);
    EXPECT_NE(request.find("Vorn::Run()+1A"), std::string::npos);
    // The four attachment bytes must stand exactly between the blank line after the headers and
    // the next boundary.
    EXPECT_NE(request.find("octet-stream\r\n\r\n" + std::string("DM\0O", 4) + "\r\n--"),
              std::string::npos);
}

TEST_F(CrashReporterProcessTest, RetryAfterAFailureSendsTheSameRequestAgain)
{
    // The first connection gets a 404, the second one success.
    Server server({{Server::ReadRequest(), Server::Send(kNotFound)},
                   {Server::ReadRequest(), Server::Send(kProcessOk)}});
    RunReporter(server, "send,continue,retry");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // Byte equality also means that the comment and the attachment are still there on the second
    // try.
    EXPECT_EQ(requests[0], requests[1]);
}

TEST_F(CrashReporterProcessTest, CancelAfterAFailureOrNoApplicationEndsTheFlow)
{
    Server failing({{Server::ReadRequest(), Server::Send(kNotFound)}});
    RunReporter(failing, "send,continue,cancel");
    EXPECT_EQ(failing.Requests().size(), 1u);

    // Without -crashapp the reporter may not send, so the same answers that post a report
    // elsewhere lead to no request here.
    Server unused({{Server::ReadRequest(), Server::Send(kProcessOk)}});
    RunReporter(unused, "send,continue", false);
    EXPECT_TRUE(unused.Requests().empty());
}

TEST(CrashReportFlowTest, AbortWhileSendingEndsWithoutTheQuestion)
{
    // The server reads the request and then stays silent, so nothing but the abort can end this
    // upload.
    Server server({{Server::ReadRequest(), Server::Hold()}});
    CrashReportServer::Set(server.Address());
    HTTPTransfer transfer;
    CrashUploadContent content;
    content.server = server.Address();
    CrashReportFlow flow(transfer, content, true);
    flow.SendReport();
    flow.Continue("comment");
    ASSERT_EQ(flow.GetState(), CrashReportFlow::State::Uploading);
    // Just asks for the end. The state changes in a later Poll, hence the wait below.
    flow.AbortUpload();
    VornTest::WaitFor([&] { return flow.GetState() != CrashReportFlow::State::Uploading; },
                      [&] { flow.Poll(); });
    // A failed upload would stop at the question; an aborted one goes straight to Finished.
    EXPECT_EQ(flow.GetState(), CrashReportFlow::State::Finished);
}

TEST(CrashReportFlowTest, AnEarlierUploadsResultIsNotTakenForTheNextOne)
{
    Server done({{Server::ReadRequest(), Server::Send(kProcessOk)}});
    CrashReportServer::Set(done.Address());
    HTTPTransfer transfer;
    transfer.SendRequestString("GET / HTTP/1.0\r\n\r\n");
    // The step is empty because the condition itself asks the transfer for its result.
    VornTest::WaitFor([&] { return transfer.GetResultCode() == HTTPTransfer::Done; }, [] {});
    // The shared transfer now holds Done, the stale result that the flow below must not pick up.
    ASSERT_EQ(transfer.GetResultCode(), HTTPTransfer::Done);

    // The next upload never gets an answer: polled at once, it is still uploading.
    Server silent({{Server::ReadRequest(), Server::Hold()}});
    CrashReportServer::Set(silent.Address());
    CrashUploadContent content;
    content.server = silent.Address();
    CrashReportFlow flow(transfer, content, true);
    flow.SendReport();
    flow.Continue("comment");
    // Polled with no wait in between. If Continue did not start from a fresh result, the old Done
    // would end the flow here.
    flow.Poll();
    EXPECT_EQ(flow.GetState(), CrashReportFlow::State::Uploading);
    flow.AbortUpload();
}

TEST(CrashReportFlowTest, ProgressDotsCycleEveryTenSeconds)
{
    HTTPTransfer transfer;
    // Sending is allowed, but the empty content has no server, which is enough to withhold the
    // offer.
    CrashReportFlow flow(transfer, {}, true);
    std::vector<std::string> texts;
    // The text for second n is at index n - 1. The number of dots is n modulo 10: three at second
    // 3, none at second 10, one again at second 11.
    for (int second = 1; second <= 11; ++second)
        texts.push_back(flow.Tick());
    EXPECT_EQ(texts[2], "Please Wait . . .");
    EXPECT_EQ(texts[9], "Please Wait");
    EXPECT_EQ(texts[10], "Please Wait .");
    // Without a server nothing is offered to send.
    EXPECT_FALSE(flow.OffersSend());
    // Asking to send anyway is ignored and the flow stays in its first state.
    flow.SendReport();
    EXPECT_EQ(flow.GetState(), CrashReportFlow::State::Report);
}

} // namespace
} // namespace Vorn
