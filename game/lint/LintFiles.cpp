#include "game/lint/LintFiles.h"

#include "platform/system/PathResolver.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace Vorn
{

namespace
{

namespace fs = std::filesystem;

LintFiles* gCurrent = nullptr;

// The names of a relative path of plain names ("/" or "\\" between them, "." skipped); false for
// a path only the game's own lookup answers (absolute, climbing, a drive, not ASCII).
bool PlainNames(const std::string& path, std::vector<std::string>& names)
{
    const bool plain = std::all_of(path.begin(), path.end(),
                                   [](char c) { return c >= ' ' && c < 0x7F && c != ':'; });
    if (!plain || path.empty() || path[0] == '/' || path[0] == '\\')
        return false;
    // Asked for every file the lint looks for: the names cut out of the path, not built up.
    for (size_t start = 0; start <= path.size();)
    {
        const size_t end = std::min(path.find_first_of("/\\", start), path.size());
        const std::string_view name(path.data() + start, end - start);
        if (name == "..")
            return false;
        if (!name.empty() && name != ".")
            names.emplace_back(name);
        start = end + 1;
    }
    return true;
}

// The files ImageLib reads a picture from: the picture (with its extension, else each it is
// tried with) and its alpha mask, "_name" or "name_".
std::vector<std::string> PictureCandidates(const std::string& path)
{
    const size_t filePart = path.find_last_of("\\/") + 1;
    const size_t dot = path.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot >= filePart;
    const std::string base = hasExtension ? path.substr(0, dot) : path;
    const std::string extension =
        hasExtension ? Platform::PathResolver::FoldName(path.substr(dot)) : "";
    std::vector<std::string> names;
    for (const std::string& name :
         {base, base.substr(0, filePart) + "_" + base.substr(filePart), base + "_"})
        for (const char* candidate : LintFiles::kPictureExtensions)
            if (!hasExtension || extension == candidate)
                names.push_back(name + candidate);
    return names;
}

} // namespace

LintFiles::LintFiles() : outer(gCurrent)
{
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(".", error);
         it != fs::recursive_directory_iterator(); it.increment(error))
    {
        const fs::path path = it->path().lexically_relative(".");
        folders[path.parent_path().generic_string()].names.insert(path.filename().string());
        if (it->is_regular_file(error))
            files.push_back(path.generic_string());
    }
    std::sort(files.begin(), files.end());
    for (auto& [path, folder] : folders)
        for (const std::string& name : folder.names)
            folder.byFolded.emplace(Platform::PathResolver::FoldName(name), name);
    gCurrent = this;
}

LintFiles::~LintFiles()
{
    gCurrent = outer;
}

LintFiles* LintFiles::Current()
{
    return gCurrent;
}

bool LintFiles::Exists(const std::string& path) const
{
    if (const auto known = existing.find(path); known != existing.end())
        return known->second;
    return existing[path] = Finds(path);
}

bool LintFiles::Finds(const std::string& path) const
{
    std::vector<std::string> names;
    if (!PlainNames(path, names))
        return Platform::PathResolver::Shared().Find(path, Platform::PathSource::Data).has_value();
    // Each name as the game takes it: the exact one, else the first with letter case folded.
    std::string found;
    for (const std::string& name : names)
    {
        const auto folder = folders.find(found);
        if (folder == folders.end())
            return false;
        const Folder& listing = folder->second;
        const std::string* entry = &name;
        if (!listing.names.count(name))
        {
            const auto folded = listing.byFolded.find(Platform::PathResolver::FoldName(name));
            if (folded == listing.byFolded.end())
                return false;
            entry = &folded->second;
        }
        if (!found.empty())
            found += '/';
        found += *entry;
    }
    return true;
}

bool LintFiles::Readable(const std::string& path) const
{
    const std::vector<std::string> names = PictureCandidates(path);
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& name) { return Exists(name); });
}

std::vector<std::string> LintFiles::FilesUnder(const std::string& folder) const
{
    const std::string prefix = folder + "/";
    std::vector<std::string> under;
    for (const std::string& file : files)
        if (file.rfind(prefix, 0) == 0)
            under.push_back(file);
    return under;
}

const LintPicture& LintFiles::Picture(const std::string& path)
{
    if (const auto known = pictures.find(path); known != pictures.end())
        return known->second;
    return pictures[path] = Readable(path) ? LintPicture::Read(path) : LintPicture{};
}

LintFiles::Font& LintFiles::FontAt(const std::string& path)
{
    std::unique_ptr<Font>& font = fonts[path];
    if (!font)
        font = std::make_unique<Font>(path);
    return *font;
}

} // namespace Vorn
