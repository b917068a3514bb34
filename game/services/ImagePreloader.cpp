#include "game/services/ImagePreloader.h"

#include "framework/core/Paths.h"
#include "framework/resources/LooseFile.h"
#include "platform/system/PathResolver.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace Vorn
{

namespace
{

bool IsPicture(const std::string& name)
{
    return name.find(".jpg") != std::string::npos || name.find(".png") != std::string::npos;
}

} // namespace

void ImagePreloader::Walk(const std::string& folder, const Visit& visit,
                          const std::atomic<bool>* stop)
{
    const auto host = Platform::PathResolver::Shared().Find(folder, Platform::PathSource::Data);
    std::error_code error;
    if (!host || !std::filesystem::is_directory(*host, error))
        return;
    std::vector<std::filesystem::directory_entry> entries;
    for (const auto& entry : std::filesystem::directory_iterator(*host, error))
        entries.push_back(entry);
    std::sort(entries.begin(), entries.end());
    for (const auto& entry : entries)
    {
        if (stop && *stop)
            return;
        const std::string name = LooseFile::NarrowName(entry.path().filename().string());
        if (name.empty() || name[0] == '.')
            continue;
        if (entry.is_directory(error))
            Walk(folder + "/" + name, visit, stop);
        else if (IsPicture(name))
            visit(folder + "/" + GetFileName(name, true));
    }
}

} // namespace Vorn
