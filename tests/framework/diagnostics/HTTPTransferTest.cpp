/*
 * Drives HTTPTransfer against scripted loopback servers and checks the result code and content it
 * ends with. A transfer takes its target from CrashReportServer, so the address is set before each
 * send; the outcome is then fetched by asking for the result code again and again. Address
 * splitting, address checks and the response parser's size cap are tested without a connection.
 * The last part puts a fake demo host in place: while recording, each change of the result is
 * written to a bit stream, and during playback the result is read from that stream and not from
 * the network.
 */
#include "framework/diagnostics/HTTPTransfer.h"
#include "framework/core/Buffer.h"
#include "framework/diagnostics/CrashReportServer.h"
#include "framework/diagnostics/HttpResponseParser.h"
#include "framework/diagnostics/TransferDemoHost.h"
#include "tests/platform/net/LoopbackServer.h"
#include "tests/platform/system/EventWait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace Vorn
{
namespace
{

using Server = Test::LoopbackServer;

// Polls until the transfer has an outcome.
int PollResult(HTTPTransfer& transfer)
{
    // Idle and Running are the two codes that are not an outcome. Asking for the code is what
    // moves the transfer on, so no separate step is needed.
    VornTest::WaitFor(
        [&]
        {
            const int code = transfer.GetResultCode();
            return code != HTTPTransfer::Idle && code != HTTPTransfer::Running;
        });
    // If the wait ends without an outcome, Running or Idle is returned and the caller's comparison
    // fails.
    return transfer.GetResultCode();
}

// The declared length matches the four bytes of the body.
const std::string kRequest = "POST /x HTTP/1.1\r\nContent-Length: 4\r\n\r\nbody";

struct ResponseCase
{
    const char* name;
    Server::Script script;
    int result;
    std::string content;
};

// A failure status gives its code and empty content, even if a body came with it. A response that
// breaks off early is still Done with whatever had arrived, which for a reset before any data is
// nothing.
TEST(HTTPTransferTest, ResponseKindsGiveTheirResultAndContent)
{
    // Shared start of the responses that succeed; every case adds its own headers and ends the
    // head with a blank line.
    const std::string ok = "HTTP/1.1 200 OK\r\n";
    // A script that ends in Hold keeps the connection open, so the transfer has to tell from the
    // data that the response is complete. With Content-Length 5, "helloEXTRA" gives "hello" and
    // the rest is dropped. In the chunked case the 5 byte chunk arrives as "hel" and "lo" and has
    // to be joined. The size FFFFFFFF is -1 as a signed 32-bit number and ends the body, as does a
    // size line with anything after the digits.
    const ResponseCase cases[] = {
        {"length, without waiting for the close",
         {Server::ReadRequest(), Server::Send(ok + "Content-Length: 5\r\n\r\nhelloEXTRA"),
          Server::Hold()},
         HTTPTransfer::Done,
         "hello"},
        {"chunked",
         {Server::ReadRequest(), Server::Send(ok + "Transfer-Encoding: chunked\r\n\r\n5\r\nhel"),
          Server::Drained(), Server::Send("lo\r\n3\r\nabc\r\n0\r\n\r\n"), Server::Hold()},
         HTTPTransfer::Done,
         "helloabc"},
        {"any encoding but identity is chunked",
         {Server::ReadRequest(),
          Server::Send(ok + "Transfer-Encoding: gzip\r\n\r\n2\r\nab\r\n0\r\n"), Server::Hold()},
         HTTPTransfer::Done,
         "ab"},
        {"identity runs until the close",
         {Server::ReadRequest(), Server::Send(ok + "Transfer-Encoding: identity\r\n\r\n2\r\nab")},
         HTTPTransfer::Done,
         "2\r\nab"},
        {"until the close",
         {Server::ReadRequest(), Server::Send("HTTP/1.0 200 OK\r\n\r\nsome "), Server::Drained(),
          Server::Send("body")},
         HTTPTransfer::Done,
         "some body"},
        {"interim response, then the final one",
         {Server::ReadRequest(),
          Server::Send(
              "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"),
          Server::Hold()},
         HTTPTransfer::Done,
         "ok"},
        {"any 2xx is success",
         {Server::ReadRequest(), Server::Send("HTTP/1.1 204 No Content\r\n\r\n")},
         HTTPTransfer::Done,
         ""},
        {"404",
         {Server::ReadRequest(),
          Server::Send("HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nabc"), Server::Hold()},
         HTTPTransfer::NotFound,
         ""},
        {"other status",
         {Server::ReadRequest(), Server::Send("HTTP/1.0 500 Internal Server Error\r\n\r\nx"),
          Server::Hold()},
         HTTPTransfer::OtherStatus,
         ""},
        {"a status line without a status",
         {Server::ReadRequest(), Server::Send("HTTP/1.1\r\n\r\n"), Server::Hold()},
         HTTPTransfer::OtherStatus,
         ""},
        {"no status line at all",
         {Server::ReadRequest(), Server::Send("\r\nplain")},
         HTTPTransfer::Done,
         "plain"},
        {"reset before any response",
         {Server::ReadRequest(), Server::Reset()},
         HTTPTransfer::Done,
         ""},
        {"declared length cut short by the close",
         {Server::ReadRequest(), Server::Send(ok + "Content-Length: 10\r\n\r\nabc")},
         HTTPTransfer::Done,
         "abc"},
        {"chunk cut short by the close",
         {Server::ReadRequest(), Server::Send(ok + "Transfer-Encoding: chunked\r\n\r\nA\r\nabc")},
         HTTPTransfer::Done,
         "abc"},
        {"a negative chunk size ends the body",
         {Server::ReadRequest(),
          Server::Send(ok + "Transfer-Encoding: chunked\r\n\r\nFFFFFFFF\r\nabc"), Server::Hold()},
         HTTPTransfer::Done,
         ""},
        {"a chunk extension ends the body",
         {Server::ReadRequest(),
          Server::Send(ok + "Transfer-Encoding: chunked\r\n\r\n3;x=y\r\nabc\r\n"), Server::Hold()},
         HTTPTransfer::Done,
         ""},
        {"slow server",
         {Server::ReadRequest(), Server::Pause(250),
          Server::Send(ok + "Content-Length: 4\r\n\r\nlate"), Server::Hold()},
         HTTPTransfer::Done,
         "late"},
    };
    for (const ResponseCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Every case gets its own server and transfer, so no result or content carries over from
        // the one before.
        Server server({test.script});
        ASSERT_TRUE(CrashReportServer::Set(server.Address()));
        HTTPTransfer transfer;
        transfer.SendRequestString(kRequest);
        EXPECT_EQ(PollResult(transfer), test.result);
        EXPECT_EQ(transfer.GetContent(), test.content);
        // The request string must reach the server byte for byte. at() throws if no request was
        // recorded, where plain indexing would be undefined.
        EXPECT_EQ(server.Requests().at(0), kRequest);
    }
}

TEST(HTTPTransferTest, ConnectionFailuresGiveTheirResult)
{
    // One transfer serves all three failures, so each send also has to replace the result of the
    // previous one.
    HTTPTransfer transfer;

    // A refused connection is a failed connect, not a failed send.
    CrashReportServer::Set("127.0.0.1:" + std::to_string(Server::UnusedPort()));
    transfer.SendRequestString(kRequest);
    EXPECT_EQ(PollResult(transfer), HTTPTransfer::ConnectFailed);

    // Written as a numeric address, yet expected to end as HostNotFound and not as ConnectFailed.
    CrashReportServer::Set("255.255.255.255");
    transfer.SendRequestString(kRequest);
    EXPECT_EQ(PollResult(transfer), HTTPTransfer::HostNotFound);

    // The peer resets while a request larger than every socket buffer goes out.
    Server server({{Server::Receiving(), Server::Reset()}});
    CrashReportServer::Set(server.Address());
    // 32 << 20 is 33554432 bytes, so part of the request is still unsent when the reset arrives. A
    // small request could vanish into the buffers and look as if it had been sent.
    transfer.SendRequestString(std::string(32 << 20, 'x'));
    EXPECT_EQ(PollResult(transfer), HTTPTransfer::SendFailed);
}

TEST(HTTPTransferTest, AbortEndsAWaitingTransferAndResetMakesItIdle)
{
    Server server({{Server::ReadRequest(), Server::Hold()}});
    CrashReportServer::Set(server.Address());
    HTTPTransfer transfer;
    transfer.SendRequestString(kRequest);
    // The server holds back its answer, so the transfer cannot have finished yet and Running is
    // certain.
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::Running);
    transfer.Abort();
    // Abort is a request; the Aborted result is picked up by polling.
    EXPECT_EQ(PollResult(transfer), HTTPTransfer::Aborted);

    // Called after the transfer has ended. It clears the outcome, so Aborted is no longer
    // reported.
    transfer.Reset();
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::Idle);
}

TEST(HTTPTransferTest, EachSendMovesTheTransferIdOnByTwo)
{
    Server server({{Server::ReadRequest(), Server::Send("HTTP/1.1 200 OK\r\n\r\n")}});
    CrashReportServer::Set(server.Address());
    HTTPTransfer transfer;
    // The starting value is not fixed, so the ids are compared as differences. Demo playback
    // relies on this step of two to know the id of a coming transfer.
    const int first = transfer.GetTransferId();
    transfer.SendRequestString(kRequest);
    EXPECT_EQ(transfer.GetTransferId(), first + 2);
    // Lets the first transfer end before the next send. Its outcome does not matter here.
    PollResult(transfer);
    transfer.SendRequestString(kRequest);
    EXPECT_EQ(transfer.GetTransferId(), first + 4);
    PollResult(transfer);
}

TEST(HTTPTransferTest, SplitsServerAddresses)
{
    // The same object is passed to every call on purpose, to show which members a split leaves
    // alone.
    HTTPTransfer::Url url;
    HTTPTransfer::SplitUrl("ab://server:8080/x", url);
    EXPECT_EQ(url.protocol, "ab");
    EXPECT_EQ(url.host, "server");
    EXPECT_EQ(url.port, 8080);
    EXPECT_EQ(url.path, "/x");

    HTTPTransfer::SplitUrl("server", url);
    EXPECT_EQ(url.protocol, "ab"); // kept without "//"
    EXPECT_EQ(url.host, "server");
    // Without a colon the port falls back to 80, and without a slash the path falls back to "/".
    EXPECT_EQ(url.port, 80);
    EXPECT_EQ(url.path, "/");

    // Blanks before the number are skipped and reading stops at the first character that is not a
    // digit, which leaves 12.
    HTTPTransfer::SplitUrl("server: 12ab", url);
    EXPECT_EQ(url.port, 12);
    HTTPTransfer::SplitUrl("server:", url);
    // A colon with no digits after it gives 0 and not the default of 80.
    EXPECT_EQ(url.port, 0);
}

TEST(HTTPTransferTest, ReportServerSettingTakesHostAndPortOnly)
{
    // 65535 is the highest port there is, so the last entry sits right on the limit.
    for (const char* good : {"reports.example.com", "127.0.0.1:8080", "a-b:65535"})
        EXPECT_TRUE(CrashReportServer::Set(good)) << good;
    // The setting is a bare host with an optional port from 1 to 65535. A protocol, a path,
    // blanks, line breaks, an empty host or a second colon make it invalid.
    for (const char* bad : {"", "host\r\nX-Evil: 1", "ab://server", "server/path", "host:0",
                            "host:70000", "host:", ":80", "host name", "host:80:90"})
    {
        EXPECT_FALSE(CrashReportServer::Set(bad)) << bad;
        // A refused address also clears the setting: after the first bad entry the last good one,
        // "a-b:65535", is gone.
        EXPECT_EQ(CrashReportServer::Get(), "");
    }
}

TEST(HTTPTransferTest, ResponseParserKeepsAtMostItsCap)
{
    // The cap covers the whole response, head included. The head takes 19 bytes, so the last 19
    // bytes of the body find no room, and the content ends up 19 bytes below the cap.
    HttpResponseParser parser;
    const std::string head = "HTTP/1.1 200 OK\r\n\r\n";
    parser.Append(head.data(), head.size());
    const std::string body(HttpResponseParser::kMaxResponseBytes, 'z');
    parser.Append(body.data(), body.size());
    EXPECT_TRUE(parser.Full());
    // Parsing goes on in passes, one call at a time. The loop ends once the parser asks for more
    // data and has already produced content; a request for data alone could come before the body
    // was reached.
    while (!parser.NeedsData() || parser.Content().empty())
        parser.ParsePass();
    EXPECT_EQ(parser.Content().size(), HttpResponseParser::kMaxResponseBytes - head.size());
}

// A demo host over a plain stream: commands are a 1-bit due flag written before each
// command, so the tests see exactly the bits the transfer writes after the timing.
class StreamDemoHost : public TransferDemoHost
{
public:
    // Recording and playback are plain flags that a test sets when its stream is ready.
    bool IsRecordingDemo() override { return recording; }
    bool IsPlayingDemo() override { return playing; }
    Buffer& DemoStream() override { return stream; }
    // Stands in for the timing with a single set bit, which ReadDemoTiming reads back as the due
    // flag.
    void WriteDemoTiming() override { stream.PutBits(1, 1); }
    bool ReadDemoTiming() override
    {
        // A new command header is read only after the last one was consumed and while data is
        // left. Until then the pending command stays as it is, however often this is called.
        if (consumed && !stream.AtEnd())
        {
            due = stream.GetBits(1, false) == 1;
            compact = stream.GetBits(1, false) == 1;
            // The compact flag has to be read first, because it decides whether the code takes 1
            // bit or 5.
            code = int(stream.GetBits(compact ? 1 : 5, false));
            consumed = false;
        }
        // Stays true for a command that is due until someone consumes it, so several transfers can
        // look at the same one.
        return !consumed && due;
    }
    int PendingDemoCommand() override { return code; }
    bool IsPendingDemoCommandCompact() override { return compact; }
    void ConsumePendingDemoCommand() override { consumed = true; }

    bool recording = false;
    bool playing = false;
    Buffer stream;
    // Starts as true so that the first call of ReadDemoTiming reads a header.
    bool consumed = true;
    bool due = false;
    bool compact = false;
    int code = 0;
};

class HTTPTransferDemoTest : public testing::Test
{
protected:
    // The current host is a global setting and points into this fixture, so TearDown has to clear
    // it before the fixture is destroyed.
    void SetUp() override { TransferDemoHost::SetCurrent(&host); }
    void TearDown() override { TransferDemoHost::SetCurrent(nullptr); }

    StreamDemoHost host;
};

TEST_F(HTTPTransferDemoTest, RecordingWritesEachChangeOfTheResult)
{
    // The server waits for Release before it answers, so both polls before that are sure to find
    // the transfer running.
    Server server({{Server::ReadRequest(), Server::Released(),
                    Server::Send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhi")}});
    CrashReportServer::Set(server.Address());
    HTTPTransfer transfer;
    host.recording = true;
    transfer.SendRequestString(kRequest);
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::Running);
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::Running); // no change, nothing written
    server.Release();
    EXPECT_EQ(PollResult(transfer), HTTPTransfer::Done);

    Buffer& stream = host.stream;
    // Two records are expected: code 2 with no content for Running, then code 0 with "hi" for
    // Done. The fields have to be read in the order and width they were written, or everything
    // after them is shifted.
    for (const auto& [code, content] : {std::pair{2, ""}, std::pair{0, "hi"}})
    {
        EXPECT_EQ(stream.GetBits(1, false), 1u); // the timing
        // The compact flag is 0, so the command code follows in 5 bits.
        EXPECT_EQ(stream.GetBits(1, false), 0u);
        EXPECT_EQ(stream.GetBits(5, false), 17u);
        EXPECT_EQ(stream.GetInt32(), transfer.GetTransferId());
        EXPECT_EQ(stream.GetByte(), code);
        EXPECT_EQ(stream.GetString(), content);
    }
    // Nothing is left over, which proves that the second poll with an unchanged result wrote no
    // record.
    EXPECT_TRUE(stream.AtEnd());
}

TEST_F(HTTPTransferDemoTest, PlaybackReadsTheResultOfItsOwnTransferWithoutConnecting)
{
    // Nothing listens there: a connection attempt would end with ConnectFailed.
    CrashReportServer::Set("127.0.0.1:" + std::to_string(Server::UnusedPort()));
    HTTPTransfer transfer;
    // Worked out ahead of the send, which moves the id on by two; the commands must carry the id
    // the transfer will have then.
    const int id = transfer.GetTransferId() + 2;
    Buffer& stream = host.stream;
    // Writes a command in the layout the recording test reads: due flag, compact flag 0, code 17
    // in 5 bits, transfer id, result and content.
    auto writeCommand = [&](bool due, int forId, int code, const std::string& content)
    {
        stream.PutBits(due, 1);
        stream.PutBits(0, 1);
        stream.PutBits(17, 5);
        stream.PutInt32(forId);
        stream.PutByte(uint8_t(code));
        stream.PutString(content);
    };
    writeCommand(true, id + 100, HTTPTransfer::NotFound, ""); // another transfer's
    host.playing = true;
    transfer.SendRequestString(kRequest);
    // The pending command carries an id that is 100 too high. The transfer must neither take its
    // NotFound result nor consume it, so repeated polls change nothing.
    for (int poll = 0; poll < 3; ++poll)
        EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::Running);
    EXPECT_EQ(transfer.GetContent(), "");

    // The other transfer's command is consumed by its own transfer; then ours comes.
    host.ConsumePendingDemoCommand();
    // Moves the read position to the end of the stream, past whatever is unread of the other
    // command, so the next header is read from where the new command begins.
    stream.readBitPos = stream.bitSize;
    writeCommand(true, id, HTTPTransfer::OtherStatus, "recorded");
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::OtherStatus);
    // Playback hands out the content as recorded, even with a failure code; over the network such
    // a status leaves the content empty.
    EXPECT_EQ(transfer.GetContent(), "recorded");
}

} // namespace
} // namespace Vorn
