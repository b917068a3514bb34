/*
 * Starts the application, runs it and returns its exit status, with the crash reporter installed
 * around its whole life.
 */
#include "framework/app/CommandLine.h"
#include "framework/diagnostics/CrashReporter.h"
#include "framework/diagnostics/CrashReporterProcess.h"
#include "game/app/CGameApp.h"
#include "platform/system/MemoryPages.h"

#include <memory>

int main(int argc, char** argv)
{
    // Started again by the crash reporter's fault handler: show the report.
    if (Vorn::CrashReporterProcess::IsReporterRun(argc, argv))
        return Vorn::CrashReporterProcess::Run(argc, argv);
    Vorn::CrashReporter::Install();
    Vorn::Platform::GiveLargeBlocksBack();
    auto app = std::make_unique<Vorn::CGameApp>();
    app->SetCommandLine(Vorn::CommandLine::Join(argc, argv));
    app->Init();
    app->Start();
    // Read before the application is destroyed, which in turn happens before the crash reporter is
    // uninstalled.
    const int status = app->GetExitStatus();
    app.reset();
    Vorn::CrashReporter::Uninstall();
    return status;
}
