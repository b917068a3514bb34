#include "framework/app/CommandLine.h"
#include "framework/diagnostics/CrashReporter.h"
#include "game/app/CGameApp.h"

#include <memory>

int main(int argc, char** argv)
{
    Vorn::CrashReporter::Install();
    auto app = std::make_unique<Vorn::CGameApp>();
    app->SetCommandLine(Vorn::CommandLine::Join(argc, argv));
    app->Init();
    app->Start();
    app.reset();
    Vorn::CrashReporter::Uninstall();
    return 0;
}
