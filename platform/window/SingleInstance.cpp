#include "platform/window/SingleInstance.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Vorn::Platform
{

namespace
{

bool FillAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

} // namespace

std::string SingleInstance::DefaultFolder(const std::string& product)
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/')
        return runtime;
    std::string base;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        base = data;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        base = std::string(home) + "/.local/share";
    else
        base = "/tmp";
    return base + "/" + product;
}

SingleInstance::SingleInstance(const std::string& product, const std::string& folder)
{
    const std::string dir = folder.empty() ? DefaultFolder(product) : folder;
    lockPath = dir + "/" + product + ".lock";
    socketPath = dir + "/" + product + ".notify";
}

SingleInstance::~SingleInstance()
{
    if (listenFd >= 0)
    {
        close(listenFd);
        unlink(socketPath.c_str());
    }
    if (lockFd >= 0)
        close(lockFd);
}

bool SingleInstance::Acquire()
{
    if (lockFd >= 0)
        return true;
    std::error_code ec;
    const auto dir = std::filesystem::path(lockPath).parent_path();
    if (std::filesystem::create_directories(dir, ec))
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return true; // no lock possible: do not keep the program from running
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        close(fd);
        return false;
    }
    lockFd = fd;

    sockaddr_un address;
    if (!FillAddress(socketPath, address))
        return true;
    unlink(socketPath.c_str()); // left over from a copy that ended without cleaning up
    listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenFd < 0)
        return true;
    if (bind(listenFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(listenFd, 4) != 0)
    {
        close(listenFd);
        listenFd = -1;
    }
    return true;
}

bool SingleInstance::Notify() const
{
    sockaddr_un address;
    if (!FillAddress(socketPath, address))
        return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool sent = false;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
    {
        const char byte = 1;
        sent = send(fd, &byte, 1, MSG_NOSIGNAL) == 1;
    }
    close(fd);
    return sent;
}

bool SingleInstance::Poll()
{
    if (listenFd < 0)
        return false;
    bool notified = false;
    for (;;)
    {
        const int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            break;
        ucred peer = {};
        socklen_t length = sizeof(peer);
        // Only the same user may bring the window forward.
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == getuid())
            notified = true;
        close(fd);
    }
    return notified;
}

} // namespace Vorn::Platform
