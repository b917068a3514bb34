#pragma once

#include <string>
#include <vector>

namespace Vorn::Platform
{

// One running copy per user and product: a lock file held with a record lock of the process,
// and a Unix-domain socket beside it through which a second copy tells the first. A child the
// process forks (SDL shows some message boxes in one) never holds the lock, so the lock goes
// with the process however it ends. Within the process a second holder is refused too.
// Both live in a folder of the user's own: $XDG_RUNTIME_DIR, else (when the lock file cannot
// be made there) the per-user data folder, else a private folder of the user in the temporary
// folder. Every copy tries them in the same order, so all meet in the same one.
class SingleInstance
{
public:
    // folder empty: the folders above; else only that folder.
    SingleInstance(const std::string& product, const std::string& folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process now holds the lock (and listens for notifications), or when no
    // lock could be made anywhere (said in a warning; the program runs unchecked).
    bool Acquire();
    // Tells the copy holding the lock; false when none listens.
    bool Notify() const;
    // True when at least one notification arrived since the last call.
    bool Poll();

    // The folder the lock was found in; empty before Acquire or when none could be used.
    const std::string& Folder() const { return folder; }

private:
    // The lock file opened in the folder (made when missing), or -1 with the reason in why.
    int OpenLock(const std::string& candidate, std::string& why);
    void Listen();

    std::string product;
    std::vector<std::string> candidates;
    bool privateFallback = false;
    std::string folder;
    int lockFd = -1;
    int listenFd = -1;
};

} // namespace Vorn::Platform
