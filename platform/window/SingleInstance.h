#pragma once

#include <string>

namespace Vorn::Platform
{

// One running copy per user and product: a lock file held with flock, and a
// Unix-domain socket beside it through which a second copy tells the first.
// Both live in a private per-user folder ($XDG_RUNTIME_DIR, else the per-user
// data folder).
class SingleInstance
{
public:
    // folder empty: the default folder for the product.
    SingleInstance(const std::string& product, const std::string& folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process now holds the lock (and listens for notifications).
    bool Acquire();
    // Tells the copy holding the lock; false when none listens.
    bool Notify() const;
    // True when at least one notification arrived since the last call.
    bool Poll();

    static std::string DefaultFolder(const std::string& product);

private:
    std::string lockPath;
    std::string socketPath;
    int lockFd = -1;
    int listenFd = -1;
};

} // namespace Vorn::Platform
