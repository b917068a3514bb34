/*
 * Wraps one non-blocking IPv4 TCP socket whose caller paces itself with Wait. Open makes the
 * descriptor and StartConnect begins the handshake; once Wait finds the socket writable,
 * ConnectError tells how the attempt ended. Send and Receive may then move fewer bytes than asked,
 * so the caller has to loop.
 */
#include "platform/net/TcpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Vorn::Platform
{

TcpSocket::~TcpSocket()
{
    Close();
}

bool TcpSocket::Resolve(const std::string& host, uint32_t& address)
{
    in_addr numeric = {};
    // A numeric address is taken here without a name lookup.
    if (inet_aton(host.c_str(), &numeric) != 0)
    {
        address = ntohl(numeric.s_addr);
        return address != 0xFFFFFFFFu;
    }
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
        return false;
    address = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return address != 0xFFFFFFFFu;
}

bool TcpSocket::Open()
{
    // Drops an earlier connection first, so its descriptor does not leak.
    Close();
    handle = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    return handle >= 0;
}

void TcpSocket::Close()
{
    if (handle >= 0)
        close(handle);
    handle = -1;
}

bool TcpSocket::StartConnect(uint32_t address, int port)
{
    sockaddr_in target = {};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(address);
    target.sin_port = htons(static_cast<uint16_t>(port));
    if (connect(handle, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0)
        return true;
    // A non-blocking connect normally reports EINPROGRESS, and an interrupted one also carries on
    // in the background; Wait sees either finish.
    return errno == EINPROGRESS || errno == EINTR;
}

int TcpSocket::ConnectError() const
{
    int error = 0;
    socklen_t size = sizeof error;
    // Reading SO_ERROR also clears it, so a second call does not see the same error again.
    if (getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        return errno;
    return error;
}

TcpSocket::WaitResult TcpSocket::Wait(bool readable, bool writable, int timeoutMs) const
{
    pollfd entry = {};
    entry.fd = handle;
    entry.events = POLLPRI | (readable ? POLLIN : 0) | (writable ? POLLOUT : 0);
    const int count = poll(&entry, 1, timeoutMs);
    // A signal ends the wait early and counts as a timeout, so TimedOut can come before timeoutMs
    // has passed.
    if (count < 0)
        return errno == EINTR ? WaitResult::TimedOut : WaitResult::Failed;
    if (count == 0)
        return WaitResult::TimedOut;
    if (entry.revents & (POLLPRI | POLLNVAL))
        return WaitResult::Failed;
    // Like select: the end of the stream and errors make a socket readable and writable.
    const short done = POLLHUP | POLLERR;
    if ((readable && (entry.revents & (POLLIN | done))) ||
        (writable && (entry.revents & (POLLOUT | done))))
        return WaitResult::Ready;
    return WaitResult::TimedOut;
}

long TcpSocket::Send(const char* data, size_t size) const
{
    return send(handle, data, size, MSG_NOSIGNAL);
}

long TcpSocket::Receive(char* buffer, size_t size) const
{
    return recv(handle, buffer, size, 0);
}

} // namespace Vorn::Platform
