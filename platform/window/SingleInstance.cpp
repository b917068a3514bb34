#include "platform/window/SingleInstance.h"

#include "platform/system/UserFolders.h"
#include "platform/system/WarningOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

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

constexpr const char* kSocketMark = ".notify";

std::string SocketPath(const std::string& folder, const std::string& product)
{
    return folder + "/" + product + kSocketMark;
}

// The lock files this process holds. A record lock belongs to the process, so a second holder
// within it is refused here; its descriptor stays open until the holder lets go, because
// closing any descriptor of the file drops the process's lock on it. A forked child has a copy
// of the list but none of the locks: entries of another process do not count.
struct HeldFile
{
    pid_t holder;
    dev_t device;
    ino_t inode;
    std::vector<int> parked;
};
std::mutex gHeldGuard;
std::vector<HeldFile> gHeld;

std::vector<HeldFile>::iterator FindHeld(dev_t device, ino_t inode)
{
    const pid_t self = getpid();
    for (auto held = gHeld.begin(); held != gHeld.end(); ++held)
        if (held->holder == self && held->device == device && held->inode == inode)
            return held;
    return gHeld.end();
}

enum class LockState
{
    Locked,
    HeldElsewhere, // by another copy, or by another holder in this process
    Failed,        // no lock could be taken (why says so)
};

// Locks the whole open file; fd is closed or kept unless Locked.
LockState LockWhole(int fd, std::string& why)
{
    struct stat status = {};
    if (fstat(fd, &status) != 0)
    {
        why = std::strerror(errno);
        close(fd);
        return LockState::Failed;
    }
    std::lock_guard<std::mutex> guard(gHeldGuard);
    if (const auto held = FindHeld(status.st_dev, status.st_ino); held != gHeld.end())
    {
        held->parked.push_back(fd);
        return LockState::HeldElsewhere;
    }
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (fcntl(fd, F_SETLK, &whole) != 0)
    {
        const int error = errno;
        why = std::strerror(error);
        close(fd);
        return error == EACCES || error == EAGAIN ? LockState::HeldElsewhere : LockState::Failed;
    }
    gHeld.push_back(HeldFile{getpid(), status.st_dev, status.st_ino, {}});
    return LockState::Locked;
}

void Unlock(int fd)
{
    struct stat status = {};
    std::lock_guard<std::mutex> guard(gHeldGuard);
    if (fstat(fd, &status) == 0)
        if (const auto held = FindHeld(status.st_dev, status.st_ino); held != gHeld.end())
        {
            for (const int parked : held->parked)
                close(parked);
            gHeld.erase(held);
        }
    close(fd);
}

// Writes text at the start of the file; what was written is taken back when not all of it was.
void WriteWhole(int fd, const std::string& text)
{
    if (pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()))
        return;
    [[maybe_unused]] const int cut = ftruncate(fd, 0); // half a path names nothing
}

// what: why the program runs without the lock.
void WarnUnchecked(const std::string& what)
{
    WarningOutput::Write(what + ", so another copy of the program may run at the same time");
}

} // namespace

std::string SingleInstance::LockFile(const std::string& folder, const std::string& product)
{
    return folder + "/" + product + ".lock";
}

SingleInstance::SingleInstance(const std::string& productName, const std::string& saveFolder)
    : product(productName)
{
    if (!saveFolder.empty())
        candidates.push_back(saveFolder);
    else if (const std::string data = UserFolders::DataHome(); !data.empty())
        candidates.push_back(data + "/" + product);
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/')
    {
        runtimeFolder = runtime;
        candidates.push_back(runtimeFolder);
    }
}

SingleInstance::~SingleInstance()
{
    if (listenFd >= 0)
    {
        close(listenFd);
        unlink(socketPath.c_str());
    }
    if (lockFd >= 0)
        Unlock(lockFd);
}

int SingleInstance::OpenLock(const std::string& candidate, std::string& why)
{
    std::error_code ec;
    if (std::filesystem::create_directories(candidate, ec))
        std::filesystem::permissions(candidate, std::filesystem::perms::owner_all, ec);
    const std::string lockPath = LockFile(candidate, product);
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        why = lockPath + ": " + std::strerror(errno);
    return fd;
}

bool SingleInstance::Acquire()
{
    if (lockFd >= 0)
        return true;
    std::vector<std::string> tried = candidates;
    std::string why;
    bool ownFolderTried = false;
    for (size_t i = 0;; ++i)
    {
        if (i == tried.size())
        {
            // The last resort, made only when needed.
            if (ownFolderTried)
                break;
            ownFolderTried = true;
            const std::string own = UserFolders::PrivateFolder(product, &why);
            if (own.empty())
                break;
            tried.push_back(own);
        }
        const int fd = OpenLock(tried[i], why);
        if (fd < 0)
            continue;
        folder = tried[i];
        std::string lockWhy;
        switch (LockWhole(fd, lockWhy))
        {
        case LockState::HeldElsewhere:
            return false;
        case LockState::Failed:
            why = LockFile(folder, product) + " cannot be locked (" + lockWhy + ")";
            folder.clear();
            continue;
        case LockState::Locked:
            lockFd = fd;
            Listen();
            return true;
        }
    }
    WarnUnchecked("no lock file could be made or locked (" + why + ")");
    return true;
}

std::string SingleInstance::OwnSocketPath() const
{
    struct stat status = {};
    if (runtimeFolder.empty() || fstat(lockFd, &status) != 0)
        return SocketPath(folder, product);
    // Named after the lock file, so that copies on other save folders have sockets of their own.
    char identity[64];
    std::snprintf(identity, sizeof(identity), "-%llx-%llx",
                  static_cast<unsigned long long>(status.st_dev),
                  static_cast<unsigned long long>(status.st_ino));
    return runtimeFolder + "/" + product + identity + kSocketMark;
}

void SingleInstance::Listen()
{
    // A second copy finds the socket through the lock file; what an earlier holder wrote there
    // names none now, and an empty file names none either.
    const bool cleared = ftruncate(lockFd, 0) == 0;
    // The runtime folder, else beside the lock file.
    for (const std::string& path : {OwnSocketPath(), SocketPath(folder, product)})
    {
        sockaddr_un address;
        if (!FillAddress(path, address))
            continue;
        unlink(path.c_str()); // left over from a copy that ended without cleaning up
        listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (listenFd >= 0 &&
            bind(listenFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            listen(listenFd, 4) == 0)
        {
            socketPath = path;
            break;
        }
        if (listenFd >= 0)
            close(listenFd);
        listenFd = -1;
    }
    if (cleared && !socketPath.empty())
        WriteWhole(lockFd, socketPath);
}

std::string SingleInstance::HoldersSocketPath() const
{
    const std::string beside = SocketPath(folder, product);
    const int fd =
        open(LockFile(folder, product).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return beside;
    char text[sizeof(sockaddr_un::sun_path)];
    struct stat status = {};
    const ssize_t size =
        fstat(fd, &status) == 0 && S_ISREG(status.st_mode) ? read(fd, text, sizeof(text)) : -1;
    close(fd);
    // A lock file of an older copy holds nothing.
    const std::string path = size > 0 ? std::string(text, static_cast<size_t>(size)) : beside;
    return path.front() == '/' && path.ends_with(kSocketMark) ? path : beside;
}

bool SingleInstance::Notify() const
{
    sockaddr_un address;
    if (folder.empty() || !FillAddress(HoldersSocketPath(), address))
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
