/*
 * Opens and finds ordinary files through the shared path resolver. The public calls differ mainly
 * in the source they pass, Program or Data, which tells the resolver who named the file. Opening
 * then splits by mode: reading needs an existing file, writing asks for a path to create.
 */
#include "framework/resources/LooseFile.h"

#include "platform/system/DataFileOpener.h"
#include "platform/system/FileSystem.h"
#include "platform/system/PathResolver.h"
#include "platform/system/TextEncoding.h"

namespace Vorn
{

namespace
{

using Platform::PathResolver;
using Platform::PathSource;

bool IsReadOnly(const char* mode)
{
    // "r" and "rb" count as reading; "r+b" can change the file and takes the writing path.
    return mode[0] == 'r' && std::string(mode).find('+') == std::string::npos;
}

std::FILE* OpenResolved(const std::string& name, const char* mode, PathSource source)
{
    PathResolver& resolver = PathResolver::Shared();
    if (IsReadOnly(mode))
    {
        const auto path = resolver.Find(name, source);
        if (!path)
            return nullptr;
        using Platform::DataFileOpener;
        std::string problem;
        // The kind is taken from the name as the caller wrote it, not from the path found.
        std::FILE* file =
            DataFileOpener::OpenStream(*path, DataFileOpener::KindOf(name), mode, problem);
        // A missing file returned null silently above; a message is given only when the opener
        // states a problem.
        if (!problem.empty())
            DataFileOpener::Tell(name, problem);
        return file;
    }
    const auto path = resolver.ForCreate(name, source);
    return path ? Platform::OpenFileNoFollow(*path, mode) : nullptr;
}

} // namespace

std::string LooseFile::Resolve(const std::string& name)
{
    auto path = PathResolver::Shared().Find(name, PathSource::Program);
    return path ? path->string() : name;
}

std::FILE* LooseFile::Open(const std::string& name, const char* mode)
{
    return OpenResolved(name, mode, PathSource::Program);
}

std::FILE* LooseFile::OpenFromData(const std::string& name, const char* mode)
{
    return OpenResolved(name, mode, PathSource::Data);
}

std::size_t LooseFile::FirstInData(const std::vector<std::string>& names)
{
    return PathResolver::Shared().FindFirst(names, PathSource::Data);
}

std::vector<std::filesystem::path> LooseFile::FindMatches(const std::string& pattern)
{
    return PathResolver::Shared().FindMatches(pattern, PathSource::Program);
}

std::string LooseFile::NarrowName(const std::string& hostName)
{
    bool lossless = false;
    std::string narrow = Platform::Utf8ToCp1251(hostName, &lossless);
    // A lossy conversion would yield a name that no longer leads to the file, so the host bytes
    // are kept.
    return lossless ? narrow : hostName;
}

} // namespace Vorn
