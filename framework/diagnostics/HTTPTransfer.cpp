/*
 * Runs one request at a time: SendRequestString resets the object, splits the server address and
 * starts a detached worker, which connects, sends and receives while the caller polls. The
 * worker's steps report failure through SetResult, which also raises stop, and the later steps are
 * skipped once stop is set. Both threads share the atomic flags and the result, while contentLock
 * guards the content. Demo work happens on the polling side, in UpdateStatus, so a result gets
 * into a recording only when the caller polls.
 */
#include "framework/diagnostics/HTTPTransfer.h"

#include "framework/core/Buffer.h"
#include "framework/diagnostics/CrashReportServer.h"
#include "framework/diagnostics/HttpResponseParser.h"
#include "framework/diagnostics/LeadingDecimal.h"
#include "framework/diagnostics/TransferDemoHost.h"
#include "platform/net/TcpSocket.h"

#include <chrono>
#include <thread>

namespace Vorn
{

namespace
{

constexpr int kSocketWaitMs = 100;
constexpr auto kPollSleep = std::chrono::milliseconds(20);

} // namespace

HTTPTransfer::HTTPTransfer()
{
    TakeTransferId();
}

HTTPTransfer::~HTTPTransfer()
{
    Abort();
    while (workerRunning.load())
        std::this_thread::sleep_for(kPollSleep);
}

void HTTPTransfer::TakeTransferId()
{
    // ReplayResult matches results by this number, so ids must be handed out in the same order
    // when recording and when playing. A new object's first send has used three, from the
    // constructor, Reset and PrepareTransfer: starting at 1, it runs as 3.
    transferId = nextTransferId++;
}

void HTTPTransfer::SendRequestString(const std::string& text)
{
    PrepareTransfer();
    request = text;
    StartTransfer();
}

int HTTPTransfer::GetResultCode()
{
    UpdateStatus();
    return result.load();
}

void HTTPTransfer::WaitFor()
{
    while (busy.load())
    {
        UpdateStatus();
        std::this_thread::sleep_for(kPollSleep);
    }
}

void HTTPTransfer::Abort()
{
    // Set before stop, so a worker that sees the stop also sees that it was an abort.
    aborted = true;
    stop = true;
}

void HTTPTransfer::Reset()
{
    if (workerRunning.load())
    {
        Abort();
        WaitFor();
    }
    TakeTransferId();
    result = Idle;
    recordedResult = Idle;
    {
        std::lock_guard guard(contentLock);
        content.clear();
    }
    stop = false;
    aborted = false;
    urlText.clear();
    request.clear();
    url.path.clear();
}

std::string HTTPTransfer::GetContent()
{
    std::lock_guard guard(contentLock);
    return content;
}

void HTTPTransfer::SplitUrl(const std::string& text, Url& parts)
{
    parts.port = 80;
    size_t hostStart = 0;
    if (const size_t slashes = text.find("//"); slashes != std::string::npos)
    {
        parts.protocol = text.substr(0, slashes > 0 ? slashes - 1 : 0);
        hostStart = slashes + 2;
    }
    const size_t pathStart = text.find('/', hostStart);
    if (pathStart != std::string::npos)
    {
        parts.host = text.substr(hostStart, pathStart - hostStart);
        parts.path = text.substr(pathStart);
    }
    else
    {
        parts.host = text.substr(hostStart);
        parts.path.assign(1, '/');
    }
    if (const size_t colon = parts.host.find(':'); colon != std::string::npos)
    {
        // Read before the host is cut: in "host:8080" the colon is at 4, so the digits start at 5
        // and the host becomes "host".
        parts.port = LeadingDecimal(parts.host, colon + 1);
        parts.host.resize(colon);
    }
}

void HTTPTransfer::PrepareTransfer()
{
    Reset();
    TakeTransferId();
    urlText = CrashReportServer::Get();
    stop = false;
    aborted = false;
    result = Running;
    {
        std::lock_guard guard(contentLock);
        content.clear();
    }
    contentLength = 0;
    SplitUrl(urlText, url);
}

void HTTPTransfer::StartTransfer()
{
    busy = true;
    // No worker starts during playback; the result stays Running until ReplayResult puts a
    // recorded one in its place.
    if (TransferDemoHost* host = TransferDemoHost::Current(); host && host->IsPlayingDemo())
        return;
    workerRunning = true;
    std::thread(ThreadProc, this).detach();
}

void HTTPTransfer::ThreadProc(HTTPTransfer* transfer)
{
    transfer->Run();
}

void HTTPTransfer::Run()
{
    Platform::TcpSocket socket;
    if (!socket.Open())
        SetResult(SocketError);
    if (!stop.load())
        Connect(socket);
    if (!stop.load())
        SendRequest(socket);
    if (!stop.load())
        ReceiveResponse(socket);

    socket.Close();
    // An abort replaces an error code set earlier. A result that is still Running means that no
    // step failed, and Done is stored after the content, so a poller that sees Done finds the
    // content in place.
    if (aborted.load())
        SetResult(Aborted);
    else if (result.load() == Running)
        result = Done;
    workerRunning = false;
    busy = false;
}

void HTTPTransfer::Connect(Platform::TcpSocket& socket)
{
    uint32_t address = 0;
    if (!Platform::TcpSocket::Resolve(url.host, address))
    {
        SetResult(HostNotFound);
        return;
    }
    if (!socket.StartConnect(address, url.port))
        SetResult(ConnectFailed);
    // A failed wait has set SocketError, which ConnectFailed replaces here. After a stop the wait
    // returns true, so the earlier code stays.
    if (!WaitForSocket(socket, false, true))
        SetResult(ConnectFailed);
    // A refused connection shows as a writable socket with its error pending.
    if (!stop.load() && socket.ConnectError() != 0)
        SetResult(ConnectFailed);
}

void HTTPTransfer::SendRequest(Platform::TcpSocket& socket)
{
    while (!request.empty() && !stop.load())
    {
        WaitForSocket(socket, false, true);
        const long sent = socket.Send(request.data(), request.size());
        // A send may take only part of the bytes: if 300 of 500 go out, the other 200 move to the
        // front for the next pass.
        if (sent < 1)
            SetResult(SendFailed);
        else
            request.erase(0, size_t(sent));
    }
}

void HTTPTransfer::ReceiveResponse(Platform::TcpSocket& socket)
{
    HttpResponseParser parser;
    char buffer[256];
    for (;;)
    {
        if (parser.NeedsData())
        {
            if (parser.Full())
                break;
            WaitForSocket(socket, true, false);
            const long count = socket.Receive(buffer, sizeof buffer);
            // The parser never reports the end of a body without a stated length, so such a body
            // ends here, when no more bytes come.
            if (count <= 0)
                break;
            parser.Append(buffer, size_t(count));
        }
        const HttpResponseParser::PassResult pass = parser.ParsePass();
        if (pass.status == HttpResponseParser::StatusKind::NotFound)
            SetResult(NotFound);
        else if (pass.status == HttpResponseParser::StatusKind::Other)
            SetResult(OtherStatus);
        // An error status has raised stop through SetResult, so the rest of that response is not
        // read.
        if (pass.complete || stop.load())
            break;
    }
    contentLength = parser.ContentLength();
    std::lock_guard guard(contentLock);
    content = parser.Content();
}

// Waits in slices of kSocketWaitMs so that a stop is noticed between them. A stop also returns
// true, so true alone does not mean that the socket is ready.
bool HTTPTransfer::WaitForSocket(const Platform::TcpSocket& socket, bool readable, bool writable)
{
    while (!stop.load())
    {
        switch (socket.Wait(readable, writable, kSocketWaitMs))
        {
        case Platform::TcpSocket::WaitResult::Failed:
            SetResult(SocketError);
            return false;
        case Platform::TcpSocket::WaitResult::Ready:
            return true;
        case Platform::TcpSocket::WaitResult::TimedOut:
            break;
        }
    }
    return true;
}

void HTTPTransfer::SetResult(int code)
{
    result = code;
    stop = true;
}

void HTTPTransfer::UpdateStatus()
{
    TransferDemoHost* host = TransferDemoHost::Current();
    if (!host)
        return;
    if (host->IsPlayingDemo())
        ReplayResult();
    else if (host->IsRecordingDemo() && result.load() != recordedResult)
        RecordResult();
}

void HTTPTransfer::RecordResult()
{
    TransferDemoHost& host = *TransferDemoHost::Current();
    const int code = result.load();
    std::string recorded;
    // Running has no content yet, so it is recorded with an empty string.
    if (code != Running)
        recorded = GetContent().substr(0, kMaxRecordedContent);
    host.WriteDemoTiming();
    Buffer& stream = host.DemoStream();
    stream.PutBits(0, 1);
    stream.PutBits(kDemoTransferResult, 5);
    stream.PutInt32(transferId);
    stream.PutByte(static_cast<uint8_t>(code));
    stream.PutString(recorded);
    recordedResult = code;
}

void HTTPTransfer::ReplayResult()
{
    TransferDemoHost& host = *TransferDemoHost::Current();
    if (!host.ReadDemoTiming() || host.IsPendingDemoCommandCompact() ||
        host.PendingDemoCommand() != kDemoTransferResult)
        return;
    Buffer& stream = host.DemoStream();
    const int64_t idStart = stream.readBitPos;
    if (stream.GetInt32() != transferId)
    {
        // The id had to be read to learn whose result this is. Going back leaves the pending
        // command whole for the transfer it belongs to.
        stream.readBitPos = idStart;
        return;
    }
    const int code = stream.GetByte();
    std::string replayed = stream.GetString();
    {
        std::lock_guard guard(contentLock);
        content = std::move(replayed);
    }
    result = code;
    recordedResult = code;
    host.ConsumePendingDemoCommand();
}

} // namespace Vorn
