#pragma once

#include <cstddef>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Vorn
{

// The game's missing pictures told in few lines: the pictures reported between two tellings are
// told together, one line for each reason with how many pictures it holds. A reason that lies in
// a folder on the way (it cannot be opened, it is not there) is told once a run: every picture
// below it shares it. The pictures the preload reports are held until it has ended, so that a
// data folder full of broken pictures gives a line per reason, not one per picture.
//
// Lines are the game's message in Windows-1251 text: "нету картинки images/a: the picture is
// missing (the file is empty); the game goes on without it", or for several "нету картинки
// images/a and 4 more: the pictures are missing, each for the same reason (...); ...".
class MissingPictureLog
{
public:
    // A missing picture, with the remark that says why (" (the file is empty)"); inFolder: the
    // reason lies in a folder on the way. Any thread.
    void Add(const std::string& path, const std::string& remark, bool inFolder, bool inPreload);
    // The lines for what was added since, and for what the preload added when preloadEnded.
    std::vector<std::string> Take(bool preloadEnded);

    static std::string Line(const std::string& first, size_t count, const std::string& remark);

private:
    struct Entry
    {
        std::string path;
        std::string remark;
        bool inFolder;
        bool inPreload;
    };

    std::mutex lock;
    std::vector<Entry> pending;
    std::set<std::string> toldFolders; // the reasons in folders told
};

} // namespace Vorn
