/*
 * Finds the write time of a sound's source, trying a loose file on disk before the pak index, so
 * that a cached copy can be checked against the time stored in it.
 */
#include "framework/sound/SourceFileTime.h"

#include "framework/resources/PakInterface.h"
#include "platform/system/PathResolver.h"

#include <chrono>
#include <filesystem>
#include <system_error>

namespace Vorn
{

namespace
{

// 100-nanosecond intervals from 1601 to 1970.
constexpr int64_t kEpochDifference = 116444736000000000ll;

bool LooseFileTime(const std::string& fileName, uint64_t& fileTime)
{
    auto host = Platform::PathResolver::Shared().Find(fileName, Platform::PathSource::Data);
    if (!host)
        return false;
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(*host, error);
    if (error)
        return false;
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    const auto since1970 = std::chrono::duration_cast<Ticks>(
        std::chrono::file_clock::to_sys(modified).time_since_epoch());
    // Moves the zero point from 1970 to 1601: one second after the start of 1970 is 10000000
    // ticks, giving 116444736010000000. A time before 1601 would be negative and becomes 0.
    const int64_t ticks = since1970.count() + kEpochDifference;
    fileTime = ticks > 0 ? uint64_t(ticks) : 0;
    return true;
}

bool ArchivedFileTime(const std::string& fileName, uint64_t& fileTime)
{
    if (!gPakInterface)
        return false;
    const auto& index = gPakInterface->GetIndex();
    const auto found = index.find(PakInterface::NormalizePakPath(fileName));
    if (found == index.end())
        return false;
    fileTime = found->second.fileTime;
    return true;
}

} // namespace

bool GetSourceFileTime(const std::string& fileName, uint64_t& fileTime)
{
    // Cleared first because a failed lookup leaves it unwritten, and WavSoundReader compares the
    // value without looking at the result.
    fileTime = 0;
    return LooseFileTime(fileName, fileTime) || ArchivedFileTime(fileName, fileTime);
}

} // namespace Vorn
