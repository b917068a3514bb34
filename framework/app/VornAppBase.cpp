/*
 * Builds and takes down the application object that the rest of the framework reaches through
 * gAppBase and the host pointers. The constructor registers the object first and then creates the
 * recorder, the resource manager and the widget manager. The destructor settles the hardware
 * acceleration setting while it can still ask the user, then releases dialogs, resources, widgets,
 * sound and windows in that order, and clears the shared pointers near the end. The remaining
 * methods map dialog buttons to application button ids and swap the recorder or widget manager
 * without leaving either null.
 */
#include "framework/app/VornAppBase.h"

#include "framework/app/AppResourceHost.h"
#include "framework/app/DemoPlaybackControls.h"

#include "framework/core/Strings.h"
#include "framework/diagnostics/CrashReporter.h"
#include "framework/rasterizer/Rasterizer.h"
#include "framework/resources/ResourceManager.h"
#include "framework/sound/MusicInterface.h"
#include "framework/sound/SoundManager.h"
#include "platform/system/Clock.h"
#include "platform/system/TextEncoding.h"

#include <filesystem>

namespace Vorn
{

// Set by the constructor and cleared by the destructor, so one application may exist at a time: a
// second would take over the pointer and clear it on leaving.
VornAppBase* gAppBase = nullptr;

namespace
{

using namespace Platform;

constexpr int kDialogButtonYes = 1000;

constexpr int kDialogButtonNo = 1001;

// Reads the link that Linux keeps to the running program. On failure the result is empty, and
// startFolder then becomes empty too.
std::string ExecutablePath()
{
    std::error_code ec;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

struct DefaultText
{
    const char* key;
    const wchar_t* text;
};

constexpr DefaultText kDefaultTexts[] = {
    {"DIALOG_BUTTON_OK", L"OK"},
    {"DIALOG_BUTTON_CANCEL", L"CANCEL"},
    {"UPDATE_CHECK_TITLE", L"Update Check"},
    {"UPDATE_CHECK_BODY", L"Checking if there are any updates available for this product ..."},
    {"UP_TO_DATE_TITLE", L"Up to Date"},
    {"UP_TO_DATE_BODY", L"There are no updates available for this product at this time."},
    {"NEW_VERSION_TITLE", L"New Version"},
    {"NEW_VERSION_BODY", L"There is an update available for this product.  Would you like to "
                         L"visit the web site to download it?"},
};

} // namespace

// ---------------------------------------------------------------------------
// Construction and destruction

VornAppBase::VornAppBase(Platform::WindowSystem* system)
{
    // A window system passed in is borrowed and must outlive the application, since the destructor
    // still uses it. Without one, an SDL window system is made and owned here.
    if (!system)
    {
        ownedWindowSystem = MakeSdlWindowSystem();
        system = ownedWindowSystem.get();
    }
    windowSystem = system;
    gAppBase = this;
    // Registered before the managers below are built, so that code run by their construction can
    // find the application.
    WidgetHost::SetCurrent(this);
    TransferDemoHost::SetCurrent(this);
    ModValHost::SetCurrent(this);

    const std::string exe = ExecutablePath();
    productVersion = GetProductVersion(exe);
    startFolder = std::filesystem::path(exe).parent_path().string();

    timeLoaded = TickCount();
    lastDrawTime = TickCount();
    nextDrawTime = lastDrawTime;

    for (const DefaultText& entry : kDefaultTexts)
        stringTable[entry.key] = entry.text;

    InitRasterizerTable();
    // Null installs a plain recorder, so demoRecorder is set from here on.
    SetDemoRecorder(nullptr);
    playbackControls = std::make_unique<DemoPlaybackControls>(*this);
    // The host comes before the resource manager, which receives a plain pointer to it.
    resourceHost = std::make_unique<AppResourceHost>(*this);
    resourceManager = std::make_unique<ResourceManager>(resourceHost.get());
    widgetManager = std::make_unique<WidgetManager>(this);
    CrashReporter::SetApplication(this);
}

VornAppBase::~VornAppBase()
{
    RequestShutdown();

    // A Yes/No question about keeping hardware acceleration; true for Yes.
    const auto keepAcceleration = [this](const char* key, const wchar_t* text)
    {
        const std::wstring caption =
            WidenString(secondName) + L" " +
            LookupText("HARDWARE_ACCEL_CONFIRMATION", L"Hardware Acceleration Confirmation");
        // An answer other than Yes counts as No.
        return windowSystem->ShowMessageBox(
                   0, WideToUtf8(LookupText(key, text)), WideToUtf8(caption),
                   MessageBoxType::YesNo | MessageBoxType::IconQuestion) == MessageBoxResult::Yes;
    };
    // Keeps the user from being asked twice: once the first question has been put, the second is
    // skipped.
    bool asked = false;
    if (changed3D)
    {
        bool stored = false;
        // What matters is whether a value is stored, not which one. With a stored value or a clean
        // test the new setting is saved without asking; otherwise the user is asked if
        // acceleration is now on, and just a Yes is saved.
        if (ReadRegistryBool("Is3D", stored) || Is3DTestClean())
            WriteRegistryBool("Is3D", is3D);
        else if (is3D)
        {
            asked = true;
            is3D = keepAcceleration(
                "HARDWARE_ACCEL_SWITCHED_ON",
                L"Hardware Acceleration was switched on during this session.\r\nIf this "
                L"resulted in slower performance, it should be switched off.\r\nWould you like "
                L"to keep Hardware Acceleration switched on?");
            if (is3D)
                WriteRegistryBool("Is3D", true);
        }
    }
    // The question comes last in the condition, so it appears only when the other tests hold, and
    // the setting is switched off only on a No.
    if (!asked && display && display->TakeTargetFailed() && !screenSaver &&
        !keepAcceleration("HARDWARE_ACCEL_NOT_WORKING",
                          L"Hardware Acceleration may not have been working correctly during "
                          L"this session.\r\nIf you noticed graphics problems, you may want to "
                          L"turn off Hardware Acceleration.\r\nWould you like to keep Hardware "
                          L"Acceleration switched on?"))
        WriteRegistryBool("Is3D", false);

    DeleteAllDialogs();
    // Resources go back to the sound manager and the display while both exist.
    resourceManager.reset();
    if (hiddenWindow)
        windowSystem->DestroyWindow(hiddenWindow);
    hiddenWindow = 0;
    widgetManager.reset();
    musicInterface.reset();
    soundManager.reset();
    // The main window goes after the widgets and the sound manager, so it still exists while they
    // are torn down. A handle of 0 means that there is no window.
    if (mainWindow)
        windowSystem->DestroyWindow(mainWindow);
    mainWindow = 0;
    // The loading thread must be done before the shared pointers are cleared, or it could find
    // them null in mid-work.
    WaitForLoadingThread();

    gAppBase = nullptr;
    WidgetHost::SetCurrent(nullptr);
    TransferDemoHost::SetCurrent(nullptr);
    ModValHost::SetCurrent(nullptr);
    CrashReporter::SetApplication(nullptr);
    WriteDemoFile();
}

// Folds dialog and button into one id: for dialog 5, Yes becomes 2005 and No 3005. Other buttons
// are ignored here.
void VornAppBase::DialogButtonPressed(int dialogId, int buttonId)
{
    if (buttonId == kDialogButtonYes)
        ButtonPressed(dialogId + 2000);
    else if (buttonId == kDialogButtonNo)
        ButtonPressed(dialogId + 3000);
}

// Must use the same offsets as DialogButtonPressed, so that a press and its release reach the
// application under one id.
void VornAppBase::DialogButtonReleased(int dialogId, int buttonId)
{
    if (buttonId == kDialogButtonYes)
        ButtonReleased(dialogId + 2000);
    else if (buttonId == kDialogButtonNo)
        ButtonReleased(dialogId + 3000);
}

void VornAppBase::SetDemoRecorder(std::unique_ptr<DemoRecorder> recorder)
{
    demoRecorder = recorder ? std::move(recorder) : std::make_unique<DemoRecorder>();
    // Attached anew after each swap, because the buffer belongs to the application and stays while
    // recorders change.
    demoRecorder->Attach(demoBuffer, *this);
}

void VornAppBase::SetWidgetManager(std::unique_ptr<WidgetManager> manager)
{
    // The new manager is complete before the assignment destroys the old one. Pointers to the old
    // manager are invalid afterwards.
    widgetManager = manager ? std::move(manager) : std::make_unique<WidgetManager>(this);
}

} // namespace Vorn
