#include "framework/sound/SourceFileTime.h"

#include "framework/resources/PakInterface.h"
#include "platform/system/FileSystem.h"
#include "platform/system/PathResolver.h"

namespace Vorn
{

namespace
{

// Seconds from 1601 to 1970.
constexpr uint64_t kEpochDifference = 11644473600ull;
constexpr uint64_t kTicksPerSecond = 10000000ull;

} // namespace

bool GetSourceFileTime(const std::string& fileName, uint64_t& fileTime)
{
    fileTime = 0;
    auto host = Platform::PathResolver::Shared().Find(fileName, Platform::PathSource::Data);
    if (host)
    {
        const int64_t seconds = Platform::FileModifiedSeconds(*host);
        if (seconds > 0)
        {
            fileTime = (uint64_t(seconds) + kEpochDifference) * kTicksPerSecond;
            return true;
        }
    }
    if (gPakInterface)
    {
        const auto& index = gPakInterface->GetIndex();
        const auto found = index.find(PakInterface::NormalizePakPath(fileName));
        if (found != index.end())
        {
            fileTime = found->second.fileTime;
            return true;
        }
    }
    return false;
}

} // namespace Vorn
