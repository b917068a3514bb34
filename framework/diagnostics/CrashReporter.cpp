#include "framework/diagnostics/CrashReporter.h"

#include <atomic>
#include <cstdlib>

namespace Vorn
{

namespace
{
std::atomic<VornAppBase*> gCrashApp{nullptr};
}

void CrashReporter::Install() {}
void CrashReporter::Uninstall() {}

void CrashReporter::SetApplication(VornAppBase* app)
{
    gCrashApp.store(app);
}
VornAppBase* CrashReporter::GetApplication()
{
    return gCrashApp.load();
}

void CrashReporter::CrashOnRequest()
{
    std::abort();
}

} // namespace Vorn
