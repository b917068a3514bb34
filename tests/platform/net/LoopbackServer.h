#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Vorn::Test
{

// A TCP server on 127.0.0.1 (a free port) for client tests. Each connection it
// accepts plays the next script of steps; the bytes each connection received are
// kept. The last script repeats once the scripts run out.
class LoopbackServer
{
public:
    struct Step
    {
        enum Kind
        {
            ReadRequest, // reads the header block and the Content-Length bytes after it
            Send,
            Drained,   // waits until the client has read every byte sent to it so far
            Receiving, // waits until the client's bytes arrive, reading none
            Released,  // waits until the test calls Release()
            Pause,     // milliseconds: a server slow on purpose
            Hold,      // keeps the connection open until the server is destroyed
            Reset,     // closes with a reset instead of an orderly close
        };
        Kind kind;
        std::string bytes;
        int ms = 0;
    };
    using Script = std::vector<Step>;

    static Step ReadRequest() { return {Step::ReadRequest, {}, 0}; }
    static Step Send(std::string bytes) { return {Step::Send, std::move(bytes), 0}; }
    static Step Drained() { return {Step::Drained, {}, 0}; }
    static Step Receiving() { return {Step::Receiving, {}, 0}; }
    static Step Released() { return {Step::Released, {}, 0}; }
    static Step Pause(int ms) { return {Step::Pause, {}, ms}; }
    static Step Hold() { return {Step::Hold, {}, 0}; }
    static Step Reset() { return {Step::Reset, {}, 0}; }

    explicit LoopbackServer(std::vector<Script> scripts);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return port; }
    // "127.0.0.1:<port>".
    std::string Address() const;
    // The bytes received on each connection so far, in the order of acceptance.
    std::vector<std::string> Requests();
    // Lets a connection waiting at a Released step go on.
    void Release() { released = true; }

    // A port on which nothing listens (bound, then closed again).
    static int UnusedPort();

private:
    void Serve();
    // Polls until done() holds or the server stops.
    template <class Done> void WaitUntil(Done done);
    void Play(int connection, const Script& script, size_t index);
    std::string ReadRequestFrom(int connection);

    std::vector<Script> scripts;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<bool> released{false};
    std::mutex lock;
    std::vector<std::string> requests;
    std::thread thread;
};

} // namespace Vorn::Test
