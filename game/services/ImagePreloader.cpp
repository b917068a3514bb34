/*
 * Turns a folder of the data tree into a run of picture paths, handed to the caller's visitor
 * while the tree is being walked. The folder is resolved first, and one that can't be found ends
 * the call without a word. The lambda both reports pictures and steers the walk by what it
 * returns.
 */
#include "game/services/ImagePreloader.h"

#include "framework/core/Paths.h"
#include "framework/resources/LooseFile.h"
#include "platform/system/FolderWalk.h"
#include "platform/system/PathResolver.h"
#include "platform/system/WarningOutput.h"

namespace Vorn
{

namespace
{

bool IsPicture(const std::string& name)
{
    // The match is case-sensitive and may fall anywhere in the name: "a.png.bak" counts, "A.PNG"
    // does not.
    return name.find(".jpg") != std::string::npos || name.find(".png") != std::string::npos;
}

} // namespace

void ImagePreloader::Walk(const std::string& folder, const Visit& visit, const Stopped& stopped)
{
    using Platform::FolderWalk;
    const auto host = Platform::PathResolver::Shared().Find(folder, Platform::PathSource::Data);
    if (!host)
        return;
    const auto result = FolderWalk::Walk(
        *host,
        [&](const FolderWalk::Entry& entry)
        {
            if (entry.name.empty() || entry.name[0] == '.')
                return false;
            if (!entry.folder && IsPicture(entry.name))
            {
                // The entry's path is relative to the walked folder, so "ui/a.png" below "images"
                // is handed on as "images/ui/a".
                const std::string path = LooseFile::NarrowName(entry.relative);
                visit(folder + "/" + GetFileDir(path, true) + GetFileName(path, true));
            }
            return entry.folder;
        },
        stopped);
    if (result == FolderWalk::Result::Full)
        Platform::WarningOutput::Write(
            folder + ": more than " + std::to_string(FolderWalk::kMaxEntries) +
            " files and folders below it; the pictures past them are not preloaded");
}

} // namespace Vorn
