#pragma once

#include "framework/graphics/ImageFont.h"
#include "game/lint/LintFontHost.h"
#include "game/lint/LintPicture.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vorn
{

// The data tree of one lint run, read once: which files and folders exist (found as the game
// finds them, letter case folded), the pictures' pixels and the fonts. While it lives,
// LintPicture::Load reads through it, so each picture is decoded once a run however many rules
// look at it.
class LintFiles
{
public:
    // A font as loaded, with the errors its descriptor gave.
    struct Font
    {
        explicit Font(const std::string& path) : font(&host, path) {}

        LintFontHost host;
        ImageFont font;
    };

    // The extensions a picture named without one is looked for with, in the order tried.
    static constexpr const char* kPictureExtensions[] = {".tga", ".jpg", ".png",
                                                         ".gif", ".j2k", ".jp2"};

    // Lists the tree under the working directory (the data folder).
    LintFiles();
    ~LintFiles();
    LintFiles(const LintFiles&) = delete;
    LintFiles& operator=(const LintFiles&) = delete;

    // The files of the run going on, or null outside a run.
    static LintFiles* Current();

    // A file or folder at the data path.
    bool Exists(const std::string& path) const;
    // The regular files under a folder ("images/a/x.png" under "images"), sorted.
    std::vector<std::string> FilesUnder(const std::string& folder) const;
    // A picture's pixels, read once; empty when it does not load.
    const LintPicture& Picture(const std::string& path);
    // A font by its descriptor's path, loaded once.
    Font& FontAt(const std::string& path);

private:
    // A file a picture of that path may be read from exists: the picture, with its extension or
    // with each one it is tried with, or its alpha mask.
    bool Readable(const std::string& path) const;
    // Whether the file or folder exists, looked up in the listing (Exists remembers it).
    bool Finds(const std::string& path) const;

    struct Folder
    {
        std::set<std::string> names;
        std::map<std::string, std::string> byFolded; // folded -> first name
    };
    std::map<std::string, Folder> folders;                  // by path ("" for the data folder)
    std::vector<std::string> files;                         // regular files as listed, sorted
    mutable std::unordered_map<std::string, bool> existing; // paths asked for, by Exists
    std::map<std::string, LintPicture> pictures;
    std::map<std::string, std::unique_ptr<Font>> fonts;
    LintFiles* outer;
};

} // namespace Vorn
