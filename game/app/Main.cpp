#include "framework/app/CommandLine.h"
#include "framework/app/VornAppBase.h"
#include "framework/diagnostics/CrashReporter.h"

#include <memory>

namespace
{

// The game's application until the game layer is in: the framework with the
// game's settings.
class TavikApp : public Vorn::VornAppBase
{
public:
    TavikApp()
    {
        secondName = "Pellum";
        productName = "Tavik";
        productVersion = "1.0";
        windowTitle = L"Tavik - 1.0";
        registryKey = "Tavik";
        width = 1024;
        height = 768;
        fullScreenBits = 32;
        windowed = false;
        waitForVSync = true;
        autoEnable3D = true;
        test3D = true;
        overlayKind = 1;
    }
};

} // namespace

int main(int argc, char** argv)
{
    Vorn::CrashReporter::Install();
    auto app = std::make_unique<TavikApp>();
    app->SetCommandLine(Vorn::CommandLine::Join(argc, argv));
    app->Init();
    app->Start();
    app.reset();
    Vorn::CrashReporter::Uninstall();
    return 0;
}
