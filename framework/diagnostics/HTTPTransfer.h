#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace Vorn
{

namespace Platform
{
class TcpSocket;
}

// A small HTTP/1.1 client: sends one request text, exactly as its caller built it,
// to the crash report server over a plain TCP connection, reads the response on a
// worker thread of its own and reports the outcome as a result code that the caller
// polls. It adds no header, builds no request line and never retries.
//
// Every change of the result passes through the application's demos: while a demo
// is recorded it is written as a demo command, and while a demo is played no
// connection is made and the recorded results are read back instead.
class HTTPTransfer
{
public:
    enum ResultCode : int
    {
        Done = 0,
        Idle = 1,
        Running = 2,
        NotFound = 3,
        OtherStatus = 4,
        Aborted = 5,
        SocketError = 6,
        HostNotFound = 7,
        ConnectFailed = 8,
        SendFailed = 9,
    };

    // The demo command that carries a transfer's result.
    static constexpr int kDemoTransferResult = 17;
    // The most content a demo command carries (its length is a signed 16-bit number).
    static constexpr size_t kMaxRecordedContent = 32767;

    // A server address split into its parts.
    struct Url
    {
        std::string protocol;
        std::string host;
        int port = 80;
        std::string path;
    };

    HTTPTransfer();
    virtual ~HTTPTransfer();
    HTTPTransfer(const HTTPTransfer&) = delete;
    HTTPTransfer& operator=(const HTTPTransfer&) = delete;

    // Prepares a transfer to the crash report server and sends the bytes as they
    // stand, on a worker thread.
    void SendRequestString(const std::string& request);
    // The result after recording or replaying it in the demo (codes 1 and 2: no
    // outcome yet).
    int GetResultCode();
    // While a transfer is busy: the demo step, then 20 ms of sleep.
    void WaitFor();
    // Asks a running transfer to stop; it then ends with Aborted.
    void Abort();
    // Stops and waits for a running transfer, then leaves the transfer idle.
    void Reset();

    // "[scheme://]host[:port][/path]": the protocol is the text before "//" less its
    // last character (left as it was without "//"), the port 80 unless one is named,
    // the path "/" unless one follows the host.
    static void SplitUrl(const std::string& url, Url& parts);

    int GetTransferId() const { return transferId; }
    const Url& GetUrl() const { return url; }
    std::string GetContent();
    int GetContentLength() const { return contentLength; }

private:
    void TakeTransferId();
    void PrepareTransfer();
    void StartTransfer();
    static void ThreadProc(HTTPTransfer* transfer);
    void Run();
    void Connect(Platform::TcpSocket& socket);
    void SendRequest(Platform::TcpSocket& socket);
    void ReceiveResponse(Platform::TcpSocket& socket);
    bool WaitForSocket(const Platform::TcpSocket& socket, bool readable, bool writable);
    void SetResult(int code);
    void UpdateStatus();
    void RecordResult();
    void ReplayResult();

    int transferId = 0;
    std::string request;
    std::string urlText;
    Url url;
    std::atomic<int> contentLength{0};
    std::mutex contentLock;
    std::string content;
    std::atomic<bool> busy{false};
    std::atomic<bool> workerRunning{false};
    std::atomic<bool> stop{false};
    std::atomic<bool> aborted{false};
    std::atomic<int> result{Idle};
    int recordedResult = Idle;

    static inline int nextTransferId = 1;
};

} // namespace Vorn
