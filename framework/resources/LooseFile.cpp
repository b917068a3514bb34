#include "framework/resources/LooseFile.h"

#include <algorithm>
#include <filesystem>

namespace Vorn
{

std::string LooseFile::Resolve(const std::string& name)
{
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty())
        return path;
    return std::filesystem::path(path).lexically_normal().string();
}

std::optional<std::string> LooseFile::ResolveFromData(const std::string& name)
{
    std::string path = Resolve(name);
    if (path.empty() || path[0] == '/')
        return std::nullopt;
    int depth = 0;
    std::size_t start = 0;
    while (start <= path.size())
    {
        std::size_t end = std::min(path.find('/', start), path.size());
        std::string component = path.substr(start, end - start);
        if (component == "..")
        {
            if (--depth < 0)
                return std::nullopt;
        }
        else if (!component.empty() && component != ".")
            ++depth;
        start = end + 1;
    }
    return path;
}

std::FILE* LooseFile::Open(const std::string& name, const char* mode)
{
    return std::fopen(Resolve(name).c_str(), mode);
}

std::FILE* LooseFile::OpenFromData(const std::string& name, const char* mode)
{
    auto path = ResolveFromData(name);
    return path ? std::fopen(path->c_str(), mode) : nullptr;
}

} // namespace Vorn
