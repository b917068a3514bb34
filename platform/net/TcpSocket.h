#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Vorn::Platform
{

// One IPv4 TCP connection in non-blocking mode, in the steps an HTTP client takes:
// open, connect, wait, send, receive, close. Sends never raise SIGPIPE.
class TcpSocket
{
public:
    // What a wait saw. Failed: the wait itself failed, or the socket reported an
    // exceptional condition (urgent data).
    enum class WaitResult
    {
        Ready,
        TimedOut,
        Failed,
    };

    TcpSocket() = default;
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // A dotted numeric address as it stands, else the first IPv4 address the name
    // resolves to; false when neither gives an address, or the address has all bits
    // set. The address is in host byte order.
    static bool Resolve(const std::string& host, uint32_t& address);

    // A new non-blocking stream socket; false when none can be made.
    bool Open();
    bool IsOpen() const { return handle >= 0; }
    void Close();

    // Starts connecting; false when the attempt failed at once. The port is taken
    // modulo 65536, as the network byte order conversion does.
    bool StartConnect(uint32_t address, int port);
    // The error a finished connection attempt ended with; 0 once connected.
    int ConnectError() const;

    // Waits at most timeoutMs for the socket to become readable (end of stream and
    // errors count) or writable (a finished connection attempt counts, failed or not).
    WaitResult Wait(bool readable, bool writable, int timeoutMs) const;

    // The byte count sent or received; 0 or less on failure (0 from Receive: the
    // peer closed).
    long Send(const char* data, size_t size) const;
    long Receive(char* buffer, size_t size) const;

private:
    int handle = -1;
};

} // namespace Vorn::Platform
