#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Vorn::Platform
{

// One running copy per save folder, so that two copies never write one save, whatever else
// differs between them (their runtime folder, their session): the folder the program saves its
// players in is locked itself (flock), whatever stands at the lock file's name in it, and so is
// the lock file there when it is a plain file (a record lock of the process), which is all that
// older copies lock; so is the save folder's path, by a lock file in $XDG_RUNTIME_DIR, so that a
// folder moved away or deleted while a copy runs lets no second copy start on the path. A
// running copy follows its save folder (SaveFolderNow). A child the process forks (SDL shows some
// message boxes in one) lets go of the lock as it starts, so the lock goes with the process however
// it ends. Within the process a second holder is refused too. A save folder that is there but takes
// neither lock leaves the start unsure, said in one line: it does not run on the folder. A second
// copy tells the first through a Unix-domain socket, which lies in $XDG_RUNTIME_DIR when there is
// one, else beside the lock file; the holder writes its socket's path into the lock file, where a
// second copy reads it. A save folder that cannot be made holds no save; the lock then lives in
// $XDG_RUNTIME_DIR, else in a private folder of the user in the temporary folder. Every copy tries
// them in the same order, so all meet in the same one.
class SingleInstance
{
public:
    // saveFolder empty: $XDG_DATA_HOME/<product>.
    SingleInstance(const std::string& product, const std::string& saveFolder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    enum class Outcome
    {
        Held,          // this process holds the lock and listens for notifications
        HeldByAnother, // another copy, or another holder in this process
        Unsure,        // the save folder is there but cannot be locked (said in a warning)
    };
    // Held also when no lock could be made anywhere, the save folder included (said in a
    // warning; the program runs unchecked).
    Outcome Acquire();
    // Tells the copy holding the lock; false when none listens.
    bool Notify() const;
    // True when at least one notification arrived since the last call.
    bool Poll();

    // The folder the lock was found in; empty before Acquire or when none could be used.
    const std::string& Folder() const { return folder; }

    // The folder the files of the save folder asked (given by its path) are written in now
    // (Platform::SaveFolderPlace): the locked save folder while its path names it. When it no
    // longer does (moved, replaced or deleted), the folder now at the path is taken when no
    // other copy holds it (made when missing), else the locked folder where it is now, else a
    // new folder beside the path ("<folder>.rescued"); said in one line. Other folders are
    // where they are; empty when no folder can be taken.
    std::string SaveFolderNow(const std::string& asked);

    // The lock file in a folder.
    static std::string LockFile(const std::string& folder, const std::string& product);

private:
    // Locks the save folder (made when missing); none when it cannot be there.
    std::optional<Outcome> LockSaveFolder(const std::string& save, std::string& why);
    // The fallback folders, in order.
    Outcome LockElsewhere(std::string& why);
    // Locks the lock file in the folder; none, with the reason in why, when it cannot be made
    // or locked.
    std::optional<Outcome> LockFileIn(const std::string& candidate, std::string& why, bool listen);
    Outcome Unsure(const std::string& save, const std::string& why);
    // The lock file opened in the folder (made when missing), or -1 with the reason in why.
    int OpenLock(const std::string& candidate, std::string& why);
    // The socket in the runtime folder of the holder of what is locked; empty without either.
    std::string RuntimeSocketPath() const;
    // The socket the holder of the lock names in the lock file; empty when none.
    std::string WrittenSocketPath() const;
    void Listen();
    // Locks the save folder's path in the runtime folder, by a file that goes with its holder;
    // false when another copy holds it.
    bool LockPath();
    // Locks the folder at path (made when missing) as the save folder; false, with the reason in
    // why, when it cannot be locked or another copy holds it.
    bool TakeSaveFolder(const std::string& path, std::string& why);
    // A new folder beside the save folder's path, locked; empty when none can be made.
    std::string TakeRescueFolder();

    std::string product;
    std::vector<std::string> candidates;
    std::string runtimeFolder;
    std::string folder;
    std::string savePath;          // the save folder's path, as asked
    std::string saveFolderNow;     // where its files are written now
    std::vector<std::string> left; // folders its files were written in before
    std::string identity;          // of what is locked, as a name part
    std::string socketPath;        // of this holder
    int folderFd = -1;
    int lockFd = -1;
    int pathLockFd = -1;
    std::string pathLockPath;
    int listenFd = -1;
};

} // namespace Vorn::Platform
