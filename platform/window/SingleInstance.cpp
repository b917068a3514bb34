#include "platform/window/SingleInstance.h"

#include "platform/system/SaveFolderPlace.h"
#include "platform/system/UserFolders.h"
#include "platform/system/WarningOutput.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <sys/file.h>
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

// The save folders this process locks. A lock on a folder belongs to its open descriptor, which
// a forked child shares: the child closes its copy at once, so that the lock goes with the
// process however it ends.
constexpr int kNoFolder = -1;
std::atomic<int> gLockedFolders[4] = {kNoFolder, kNoFolder, kNoFolder, kNoFolder};

void CloseLockedFoldersInChild()
{
    for (std::atomic<int>& slot : gLockedFolders)
        if (const int fd = slot.exchange(kNoFolder); fd != kNoFolder)
            close(fd);
}

void RememberLockedFolder(int fd)
{
    static const int installed = pthread_atfork(nullptr, nullptr, CloseLockedFoldersInChild);
    (void)installed;
    for (std::atomic<int>& slot : gLockedFolders)
    {
        int free = kNoFolder;
        if (slot.compare_exchange_strong(free, fd))
            return;
    }
}

// Lets the folder go, unless a fork closed it already.
void ReleaseLockedFolder(int fd)
{
    for (std::atomic<int>& slot : gLockedFolders)
    {
        int held = fd;
        if (slot.compare_exchange_strong(held, kNoFolder))
        {
            close(fd);
            return;
        }
    }
}

// The device and inode of an open file, as a name part.
std::string Identity(int fd)
{
    struct stat status = {};
    if (fstat(fd, &status) != 0)
        return {};
    char identity[64];
    std::snprintf(identity, sizeof(identity), "-%llx-%llx",
                  static_cast<unsigned long long>(status.st_dev),
                  static_cast<unsigned long long>(status.st_ino));
    return identity;
}

// Writes text at the start of the file; what was written is taken back when not all of it was.
void WriteWhole(int fd, const std::string& text)
{
    if (pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()))
        return;
    [[maybe_unused]] const int cut = ftruncate(fd, 0); // half a path names nothing
}

// The folder without a separator at its end.
std::string Trimmed(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the path (not followed) names the open file.
bool Names(const std::string& path, int fd)
{
    struct stat opened = {};
    struct stat named = {};
    return fstat(fd, &opened) == 0 && lstat(path.c_str(), &named) == 0 && SameFile(opened, named);
}

// Where the open folder is now; empty when it was deleted or cannot be told.
std::string PathOfOpenFolder(int fd)
{
    struct stat status = {};
    if (fstat(fd, &status) != 0 || status.st_nlink == 0)
        return {};
    std::error_code error;
    const std::filesystem::path now =
        std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
    struct stat there = {};
    if (error || stat(now.c_str(), &there) != 0 || !SameFile(status, there))
        return {};
    return now.string();
}

// Opens and locks the folder; -1, with the reason in why, when it cannot be opened or another
// holds it.
int LockFolder(const std::string& path, std::string& why)
{
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        why = std::strerror(errno);
    else if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        why = errno == EWOULDBLOCK ? "another copy of the game plays on the folder now there"
                                   : std::strerror(errno);
        close(fd);
        return -1;
    }
    return fd;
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
    if (!savePath.empty())
        SaveFolderPlace::SetFinder(nullptr);
    if (listenFd >= 0)
    {
        close(listenFd);
        unlink(socketPath.c_str());
    }
    if (lockFd >= 0)
        Unlock(lockFd);
    if (pathLockFd >= 0)
    {
        // While still locked (see LockPath), and only the file this copy locked.
        if (Names(pathLockPath, pathLockFd))
            unlink(pathLockPath.c_str());
        Unlock(pathLockFd);
    }
    if (folderFd >= 0)
        ReleaseLockedFolder(folderFd);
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

SingleInstance::Outcome SingleInstance::Acquire()
{
    if (lockFd >= 0 || folderFd >= 0)
        return Outcome::Held;
    std::string why;
    if (!candidates.empty() && candidates.front() != runtimeFolder)
        if (const auto outcome = LockSaveFolder(candidates.front(), why))
            return *outcome;
    return LockElsewhere(why);
}

std::optional<SingleInstance::Outcome> SingleInstance::LockSaveFolder(const std::string& save,
                                                                      std::string& why)
{
    std::error_code ec;
    if (std::filesystem::create_directories(save, ec))
        std::filesystem::permissions(save, std::filesystem::perms::owner_all, ec);
    const int fd = open(save.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
    {
        const int error = errno;
        why = save + ": " + std::strerror(error);
        // A save folder that cannot be there holds no save.
        if (error == ENOENT || error == ENOTDIR || error == ELOOP)
            return std::nullopt;
        return Unsure(save, std::strerror(error));
    }
    identity = Identity(fd);
    folder = save;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK)
            return Outcome::HeldByAnother;
        // Where folders take no lock, the lock file's alone holds.
        identity.clear();
        if (const auto outcome = LockFileIn(save, why, true))
            return *outcome;
        return Unsure(save, "it takes no lock: " + std::string(std::strerror(error)));
    }
    folderFd = fd;
    RememberLockedFolder(fd);
    savePath = saveFolderNow = Trimmed(save);
    // The lock file as well, for copies that lock only it; whatever stands at its name, the
    // folder's lock holds. And the path's: a folder moved away or deleted while the first copy
    // runs leaves the path to a new folder, which the first copy's lock does not cover.
    std::string fileWhy;
    if (const auto outcome = LockFileIn(save, fileWhy, false);
        (outcome && *outcome == Outcome::HeldByAnother) || !LockPath())
    {
        ReleaseLockedFolder(folderFd);
        folderFd = -1;
        if (lockFd >= 0)
            Unlock(lockFd);
        lockFd = -1;
        savePath.clear();
        return Outcome::HeldByAnother;
    }
    SaveFolderPlace::SetFinder([this](const std::string& asked) { return SaveFolderNow(asked); });
    Listen();
    return Outcome::Held;
}

std::optional<SingleInstance::Outcome> SingleInstance::LockFileIn(const std::string& candidate,
                                                                  std::string& why, bool listen)
{
    const int fd = OpenLock(candidate, why);
    if (fd < 0)
        return std::nullopt;
    if (identity.empty())
        identity = Identity(fd);
    std::string lockWhy;
    switch (LockWhole(fd, lockWhy))
    {
    case LockState::HeldElsewhere:
        return Outcome::HeldByAnother;
    case LockState::Failed:
        why = LockFile(candidate, product) + " cannot be locked (" + lockWhy + ")";
        if (folderFd < 0)
            identity.clear();
        return std::nullopt;
    case LockState::Locked:
        break;
    }
    lockFd = fd;
    if (listen)
        Listen();
    return Outcome::Held;
}

SingleInstance::Outcome SingleInstance::Unsure(const std::string& save, const std::string& why)
{
    folder.clear();
    WarningOutput::Write("cannot be sure that no other copy of the program plays on " + save +
                         " (" + why + "): this copy ends, so that it writes over no other's save");
    return Outcome::Unsure;
}

SingleInstance::Outcome SingleInstance::LockElsewhere(std::string& why)
{
    // The save folder, which cannot be there, is tried no more.
    std::vector<std::string> tried = candidates;
    if (!tried.empty() && tried.front() != runtimeFolder)
        tried.erase(tried.begin());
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
        folder = tried[i];
        if (const auto outcome = LockFileIn(tried[i], why, true))
            return *outcome;
        folder.clear();
        identity.clear();
    }
    WarnUnchecked("no lock file could be made or locked (" + why + ")");
    return Outcome::Held;
}

bool SingleInstance::LockPath()
{
    if (runtimeFolder.empty())
        return true;
    // FNV-1a of the path: the same name in every copy.
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : savePath)
        hash = (hash ^ c) * 1099511628211ull;
    char name[32];
    std::snprintf(name, sizeof(name), "-%016llx.lock", static_cast<unsigned long long>(hash));
    const std::string path = runtimeFolder + "/" + product + name;
    // The holder removes the file as it ends: a file locked after that is named no more, and is
    // tried again.
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return true; // the folder's own lock still holds
        std::string why;
        switch (LockWhole(fd, why))
        {
        case LockState::Locked:
            break;
        case LockState::HeldElsewhere:
            return false;
        case LockState::Failed:
            return true;
        }
        if (Names(path, fd))
        {
            pathLockFd = fd;
            pathLockPath = path;
            return true;
        }
        Unlock(fd);
    }
    return true;
}

std::string SingleInstance::SaveFolderNow(const std::string& asked)
{
    const std::string wanted = Trimmed(asked);
    if (folderFd < 0 || (wanted != savePath && wanted != saveFolderNow &&
                         std::find(left.begin(), left.end(), wanted) == left.end()))
        return asked;
    struct stat held = {};
    struct stat there = {};
    if (fstat(folderFd, &held) != 0 ||
        (stat(saveFolderNow.c_str(), &there) == 0 && SameFile(held, there)))
        return saveFolderNow;
    if (stat(savePath.c_str(), &there) == 0 && SameFile(held, there))
        return saveFolderNow = savePath; // put back where it was
    const std::string movedTo = PathOfOpenFolder(folderFd);
    const std::string happened = "save folder " + saveFolderNow +
                                 (movedTo.empty() ? " was deleted" : " was moved to " + movedTo) +
                                 " while the game ran";
    const std::string saved = "this run's players and progress are saved in ";
    const bool made = stat(savePath.c_str(), &there) != 0;
    left.push_back(saveFolderNow);
    std::string why;
    if (TakeSaveFolder(savePath, why))
    {
        WarningOutput::Write(happened + "; " + saved +
                             (made ? savePath + ", made again" : "the folder now at " + savePath));
        return saveFolderNow;
    }
    const std::string refused = happened + "; " + savePath + " cannot be used (" + why + "), so ";
    if (!movedTo.empty())
    {
        saveFolderNow = movedTo;
        WarningOutput::Write(refused + saved + movedTo);
    }
    else if (const std::string rescue = TakeRescueFolder(); !rescue.empty())
        WarningOutput::Write(refused + saved + rescue + " (put its files in " + savePath +
                             " to play on with them)");
    else
        return {};
    return saveFolderNow;
}

bool SingleInstance::TakeSaveFolder(const std::string& path, std::string& why)
{
    std::error_code error;
    if (std::filesystem::create_directories(path, error))
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, error);
    const int fd = LockFolder(path, why);
    if (fd < 0)
        return false;
    ReleaseLockedFolder(folderFd);
    folderFd = fd;
    RememberLockedFolder(fd);
    saveFolderNow = path;
    return true;
}

std::string SingleInstance::TakeRescueFolder()
{
    for (int n = 1; n < 100; ++n)
    {
        const std::string rescue = savePath + ".rescued" + (n > 1 ? "." + std::to_string(n) : "");
        // Only a folder made now: one that is there may be another run's.
        if (mkdir(rescue.c_str(), 0700) != 0)
        {
            if (errno == EEXIST)
                continue;
            return {};
        }
        std::string why;
        if (TakeSaveFolder(rescue, why))
            return rescue;
    }
    return {};
}

std::string SingleInstance::RuntimeSocketPath() const
{
    if (runtimeFolder.empty() || identity.empty())
        return {};
    // Named after what is locked, so that copies on other save folders have sockets of their own.
    return runtimeFolder + "/" + product + identity + kSocketMark;
}

void SingleInstance::Listen()
{
    // A second copy finds the socket through the lock file; what an earlier holder wrote there
    // names none now, and an empty file names none either.
    const bool cleared = lockFd >= 0 && ftruncate(lockFd, 0) == 0;
    // The runtime folder, else beside the lock file.
    for (const std::string& path : {RuntimeSocketPath(), SocketPath(folder, product)})
    {
        sockaddr_un address;
        if (path.empty() || !FillAddress(path, address))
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

std::string SingleInstance::WrittenSocketPath() const
{
    const int fd =
        open(LockFile(folder, product).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return {};
    char text[sizeof(sockaddr_un::sun_path)];
    struct stat status = {};
    const ssize_t size =
        fstat(fd, &status) == 0 && S_ISREG(status.st_mode) ? read(fd, text, sizeof(text)) : -1;
    close(fd);
    // A lock file of an older copy holds nothing.
    const std::string path = size > 0 ? std::string(text, static_cast<size_t>(size)) : "";
    return path.starts_with('/') && path.ends_with(kSocketMark) ? path : "";
}

bool SingleInstance::Notify() const
{
    if (folder.empty())
        return false;
    // Where the holder said, else where it would have put it.
    for (const std::string& path :
         {WrittenSocketPath(), RuntimeSocketPath(), SocketPath(folder, product)})
    {
        sockaddr_un address;
        if (path.empty() || !FillAddress(path, address))
            continue;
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
        if (sent)
            return true;
    }
    return false;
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
