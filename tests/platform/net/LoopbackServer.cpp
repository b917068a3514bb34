/*
 * Runs a scripted TCP server on a thread of its own, so that a test can drive a client through
 * slow, cut off or reset connections. The constructor binds and listens, Serve() accepts
 * connections one after another, and Play() carries out the steps of one script before the next
 * connection is accepted. Waiting steps poll, so that they notice the stopping flag set by the
 * destructor. Received bytes go into the requests list under the lock, as the test reads them from
 * another thread.
 */
#include "tests/platform/net/LoopbackServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace Vorn::Test
{

namespace
{

// The port in the address is left at zero, so the system picks a free one, and getsockname reads
// back which. The socket is not listening yet, and the caller has to close it.
int BindLoopback(int& port)
{
    const int handle = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(handle, reinterpret_cast<sockaddr*>(&address), size);
    getsockname(handle, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
    return handle;
}

// A connection closed by the other side counts as readable too; the recv that follows then reports
// the end.
bool WaitReadable(int handle, int ms)
{
    pollfd entry = {handle, POLLIN, 0};
    return poll(&entry, 1, ms) > 0;
}

// The "tx_queue:rx_queue" of the loopback TCP socket from one port to another, as
// /proc/net/tcp gives it; none when no such socket is listed.
std::optional<std::pair<unsigned long, unsigned long>> Queues(int localPort, int remotePort)
{
    char local[32];
    char remote[32];
    std::snprintf(local, sizeof local, "0100007F:%04X", localPort);
    std::snprintf(remote, sizeof remote, "0100007F:%04X", remotePort);
    std::ifstream table("/proc/net/tcp");
    std::string line;
    while (std::getline(table, line))
    {
        std::istringstream fields(line);
        std::string slot, from, to, state, queues;
        if (fields >> slot >> from >> to >> state >> queues && from == local && to == remote)
        {
            const size_t colon = queues.find(':');
            return std::pair{std::stoul(queues.substr(0, colon), nullptr, 16),
                             std::stoul(queues.substr(colon + 1), nullptr, 16)};
        }
    }
    return std::nullopt;
}

// Pass getsockname for the port of this end, or getpeername for that of the other end.
int PortOf(int handle, int (*name)(int, sockaddr*, socklen_t*))
{
    sockaddr_in address = {};
    socklen_t size = sizeof address;
    name(handle, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

// Whether everything the server sent on the connection reached the client (its peer in this
// process), and the client read it all.
bool ClientHasReadAll(int connection)
{
    const int server = PortOf(connection, getsockname);
    const int client = PortOf(connection, getpeername);
    const auto sent = Queues(server, client);
    const auto received = Queues(client, server);
    // An empty send queue on the server's socket means the client's side has acknowledged the
    // bytes; an empty receive queue on the client's socket means the program has read them. Both
    // are needed, and a socket that is not listed counts as not drained.
    return sent && received && sent->first == 0 && received->second == 0;
}

size_t ContentLengthOf(const std::string& head)
{
    const std::string name = "Content-Length: ";
    const size_t at = head.find(name);
    // Without the header the body is taken as empty. The number ends at the first character that
    // is not a digit, so the rest of the head does no harm.
    return at == std::string::npos ? 0 : std::stoul(head.substr(at + name.size()));
}

} // namespace

LoopbackServer::LoopbackServer(std::vector<Script> scripts) : scripts(std::move(scripts))
{
    listener = BindLoopback(port);
    // Listening starts before the thread does, so a client may connect as soon as the constructor
    // returns.
    listen(listener, 8);
    thread = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer()
{
    // The order matters: the flag ends the loops, join waits for the thread to leave them, and
    // only then is the listener closed, since Serve() still polls it until that point.
    stopping = true;
    thread.join();
    close(listener);
}

std::string LoopbackServer::Address() const
{
    return "127.0.0.1:" + std::to_string(port);
}

std::vector<std::string> LoopbackServer::Requests()
{
    std::lock_guard guard(lock);
    return requests;
}

int LoopbackServer::UnusedPort()
{
    int unused = 0;
    close(BindLoopback(unused));
    return unused;
}

template <class Done> void LoopbackServer::WaitUntil(Done done)
{
    while (!stopping && !done())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void LoopbackServer::Serve()
{
    size_t index = 0;
    while (!stopping)
    {
        // The short timeout brings the loop back to the stopping flag even when no client comes.
        if (!WaitReadable(listener, 20))
            continue;
        const int connection = accept(listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        {
            std::lock_guard guard(lock);
            // The entry is added before the script runs, so positions in the list match the order
            // of acceptance even for a connection that never reads.
            requests.emplace_back();
        }
        // Needs at least one script. With three scripts, the connection with index 5 plays the one
        // with index 2.
        const Script& script = scripts[std::min(index, scripts.size() - 1)];
        Play(connection, script, index);
        ++index;
    }
}

void LoopbackServer::Play(int connection, const Script& script, size_t index)
{
    bool reset = false;
    for (const Step& step : script)
    {
        switch (step.kind)
        {
        case Step::ReadRequest:
        {
            const std::string request = ReadRequestFrom(connection);
            // The lock is taken only after the request has been read, so Requests() does not block
            // while a client is slow. A second ReadRequest step on the same connection replaces
            // the first text.
            std::lock_guard guard(lock);
            requests[index] = request;
            break;
        }
        case Step::Send:
            // MSG_NOSIGNAL keeps a client that has already closed from ending the test process
            // with SIGPIPE.
            send(connection, step.bytes.data(), step.bytes.size(), MSG_NOSIGNAL);
            break;
        case Step::Drained:
            WaitUntil([connection] { return ClientHasReadAll(connection); });
            break;
        case Step::Receiving:
            WaitUntil([connection] { return WaitReadable(connection, 5); });
            break;
        case Step::Released:
            WaitUntil([this] { return released.load(); });
            break;
        case Step::Pause:
            std::this_thread::sleep_for(std::chrono::milliseconds(step.ms));
            break;
        case Step::Hold:
            WaitUntil([] { return false; });
            break;
        case Step::Reset:
            // Only noted here: steps after it still run, and the reset happens at the close below.
            reset = true;
            break;
        }
    }
    if (reset)
    {
        // Lingering for zero seconds makes close drop unsent data and send a reset.
        const linger abrupt = {1, 0};
        setsockopt(connection, SOL_SOCKET, SO_LINGER, &abrupt, sizeof abrupt);
    }
    close(connection);
}

std::string LoopbackServer::ReadRequestFrom(int connection)
{
    std::string received;
    // The total length is unknown until the head is complete, so the largest value keeps the loop
    // reading.
    size_t wanted = std::string::npos;
    char buffer[4096];
    while (received.size() < wanted && !stopping)
    {
        // The client may be slow (a sanitized build on a busy machine): wait until it sends,
        // closes, or the server stops.
        if (!WaitReadable(connection, 20))
            continue;
        const ssize_t count = recv(connection, buffer, sizeof buffer, 0);
        if (count <= 0)
            break;
        received.append(buffer, size_t(count));
        // The whole text is searched each time, because the blank line may arrive split over two
        // reads. If it is found at 60 and the body has 5 bytes, 60 + 4 + 5 = 69 bytes are wanted.
        const size_t end = received.find("\r\n\r\n");
        if (wanted == std::string::npos && end != std::string::npos)
            wanted = end + 4 + ContentLengthOf(received.substr(0, end));
    }
    return received;
}

} // namespace Vorn::Test
