#include "framework/app/DemoRecorder.h"

namespace Vorn
{

bool DemoRecorder::LoadDemoFile(const std::string& path, uint32_t& seed, std::string& error)
{
    error = "Demo playback is not available in this build.";
    return false;
}

} // namespace Vorn
