#include "framework/app/DemoRecorder.h"

#include "platform/crash/CrashFile.h"

namespace Vorn
{

bool DemoRecorder::LoadDemoFile(const std::string& path, uint32_t& seed, std::string& error)
{
    error = "Demo playback is not available in this build.";
    return false;
}

bool DemoRecorder::WriteDemoFileAfterCrash(const std::string& path, const Buffer& stream)
{
    return Platform::CrashFile::WriteWhole(path.c_str(), stream.Data(), stream.ByteLength());
}

} // namespace Vorn
