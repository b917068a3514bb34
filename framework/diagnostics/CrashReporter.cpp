#include "framework/diagnostics/CrashReporter.h"

#include <atomic>
#include <cstdlib>

namespace Vorn
{

namespace
{
std::atomic<CrashHost*> gCrashApp{nullptr};
}

void CrashReporter::Install() {}
void CrashReporter::Uninstall() {}

void CrashReporter::SetApplication(CrashHost* app)
{
    gCrashApp.store(app);
}
CrashHost* CrashReporter::GetApplication()
{
    return gCrashApp.load();
}

void CrashReporter::CrashOnRequest()
{
    std::abort();
}

} // namespace Vorn
