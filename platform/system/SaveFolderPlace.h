#pragma once

#include <functional>
#include <string>

namespace Vorn::Platform
{

// Where the files of the folder the program locked for its saves are written now. The holder
// of the lock (Platform::SingleInstance) answers, so that a save folder moved, replaced or
// deleted while the program runs costs nothing a player did and nothing of another copy's:
// saves never go into a folder another copy holds. Without a holder every folder is where it
// is.
class SaveFolderPlace
{
public:
    // Given a folder, the folder to write its files in now; empty when there is none.
    using Finder = std::function<std::string(const std::string& folder)>;

    static void SetFinder(Finder finder);
    // The folder to write a file of folder in now: folder itself, unless it is the locked save
    // folder and that is no longer at its path.
    static std::string Now(const std::string& folder);
};

} // namespace Vorn::Platform
