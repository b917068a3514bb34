#include "framework/app/VornAppBase.h"

#include "framework/app/CommandLine.h"
#include "framework/app/DebugOutput.h"
#include "framework/app/Paths.h"
#include "framework/app/RandomGenerator.h"
#include "framework/app/Strings.h"
#include "framework/diagnostics/CrashReporter.h"
#include "framework/resources/PakFile.h"
#include "framework/resources/PakInterface.h"
#include "framework/resources/ResourceManager.h"
#include "framework/sound/AudiereMusicInterface.h"
#include "framework/sound/DSoundManager.h"
#include "framework/sound/MusicInterface.h"
#include "framework/sound/SoundInstance.h"
#include "platform/system/Clock.h"
#include "platform/system/DataFolder.h"
#include "platform/system/FileRegistryStore.h"
#include "platform/system/TextEncoding.h"
#include "platform/window/VirtualKeys.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

namespace Vorn
{

VornAppBase* gAppBase = nullptr;

namespace
{

using namespace Platform;

constexpr uint32_t kMainTimerId = 100;
// Display start results the main window acts on.
constexpr int kExclusiveFail = 4;
constexpr int kDisplayChangeFail = 5;
constexpr int kInvalidColorDepth = 6;
constexpr int k3DFail = 7;
constexpr int kDialogButtonYes = 1000;
constexpr int kDialogButtonNo = 1001;

std::string Format(const char* format, long long value)
{
    char text[128];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

std::string ExecutablePath()
{
    std::error_code ec;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

bool IsMouseMessage(uint32_t message)
{
    return message >= Msg::MouseMove && message <= Msg::MButtonUp;
}

bool IsKeyMessage(uint32_t message)
{
    return message == Msg::KeyDown || message == Msg::KeyUp || message == Msg::SysKeyDown ||
           message == Msg::SysKeyUp;
}

constexpr SystemCursor kCursorShapes[] = {
    SystemCursor::Arrow,    SystemCursor::Hand,    SystemCursor::Drag,     SystemCursor::IBeam,
    SystemCursor::No,       SystemCursor::SizeAll, SystemCursor::SizeNESW, SystemCursor::SizeNS,
    SystemCursor::SizeNWSE, SystemCursor::SizeWE,  SystemCursor::Wait,     SystemCursor::None,
    SystemCursor::None,
};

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
    if (!system)
    {
        ownedWindowSystem = MakeSdlWindowSystem();
        system = ownedWindowSystem.get();
    }
    windowSystem = system;
    gAppBase = this;

    const std::string exe = ExecutablePath();
    productVersion = GetProductVersion(exe);
    startFolder = std::filesystem::path(exe).parent_path().string();

    timeLoaded = TickCount();
    lastDrawTime = TickCount();
    nextDrawTime = lastDrawTime;

    for (const DefaultText& entry : kDefaultTexts)
        stringTable[entry.key] = entry.text;

    demoRecorder = std::make_unique<DemoRecorder>();
    resourceManager = std::make_unique<ResourceManager>(this);
    widgetManager = std::make_unique<WidgetTreeLink>();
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
        return windowSystem->ShowMessageBox(
                   0, WideToUtf8(LookupText(key, text)), WideToUtf8(caption),
                   MessageBoxType::YesNo | MessageBoxType::IconQuestion) == MessageBoxResult::Yes;
    };
    bool asked = false;
    if (changed3D)
    {
        bool stored = false;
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
    if (!asked && display && display->TakeTargetFailed() && !screenSaver &&
        !keepAcceleration("HARDWARE_ACCEL_NOT_WORKING",
                          L"Hardware Acceleration may not have been working correctly during "
                          L"this session.\r\nIf you noticed graphics problems, you may want to "
                          L"turn off Hardware Acceleration.\r\nWould you like to keep Hardware "
                          L"Acceleration switched on?"))
        WriteRegistryBool("Is3D", false);

    DeleteAllDialogs();
    if (hiddenWindow)
        windowSystem->DestroyWindow(hiddenWindow);
    hiddenWindow = 0;
    widgetManager.reset();
    musicInterface.reset();
    soundManager.reset();
    if (mainWindow)
        windowSystem->DestroyWindow(mainWindow);
    mainWindow = 0;
    WaitForLoadingThread();

    gAppBase = nullptr;
    CrashReporter::SetApplication(nullptr);
    if (recording)
        demoRecorder->WriteDemoFile(demoFileName);
}

void VornAppBase::DialogButtonPressed(int dialogId, int buttonId)
{
    if (buttonId == kDialogButtonYes)
        ButtonPressed(dialogId + 2000);
    else if (buttonId == kDialogButtonNo)
        ButtonPressed(dialogId + 3000);
}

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
}

void VornAppBase::SetWidgetManager(std::unique_ptr<WidgetTreeLink> manager)
{
    widgetManager = manager ? std::move(manager) : std::make_unique<WidgetTreeLink>();
}

// ---------------------------------------------------------------------------
// Start-up and shutdown

bool VornAppBase::IsAbsoluteName(const std::string& name)
{
    return (!name.empty() && (name[0] == '/' || name[0] == '\\')) ||
           (name.size() >= 2 && name[1] == ':') || (name.size() >= 3 && name[2] == '\\');
}

std::string VornAppBase::MakeUserPath(const std::string& name) const
{
    return IsAbsoluteName(name) ? name : GetAppDataFolder() + name;
}

void VornAppBase::Init()
{
    mainThreadId = std::this_thread::get_id();
    if (shuttingDown)
        return;

    OnPreInit();
    LoadSettings();

    SetAppDataFolder(
        UserDataFolder(makerFolder.empty() ? productName : makerFolder + "/" + productName));
    demoFileName = MakeUserPath(demoFileName);

    if (!commandLineParsed)
        ParseCommandLine();
    if (screenSaver)
        singleInstance = false;

    if (!KeepCurrentDirectory(startFolder) && !startFolder.empty())
    {
        std::error_code ec;
        std::filesystem::current_path(startFolder, ec);
    }
    if (gPakInterface)
        gPakInterface->AddPakFile("main.pak");

    notifyMessage = windowSystem->RegisterMessage("Notify" + productName);
    if (!windowSystem->AcquireSingleInstance(productName))
        HandleSecondInstance();

    randomSeed = TickCount();
    SeedRandom(randomSeed);
    if (playing)
    {
        std::string error;
        if (!demoRecorder->LoadDemoFile(demoFileName, randomSeed, error))
        {
            playing = false;
            ShowFatalError(error);
            RestoreDisplayAndExit(0);
        }
        SeedRandom(randomSeed);
    }
    std::srand(TickCount());

    WindowParams hidden;
    hidden.titleUtf8 = WideToUtf8(windowTitle);
    hidden.hidden = true;
    hiddenWindow = windowSystem->CreateWindow(hidden);

    OnBeforeDisplayInit();
    widgetManager->SetMouseRemap(Rect(0, 0, width, height), Rect(0, 0, width, height));

    const ScreenRect work = windowSystem->GetWorkArea();
    if (windowed && (width >= work.width || height >= work.height))
    {
        windowed = false;
        forcedFullScreen = true;
    }
    CreateMainWindow();
    if (playing)
        demoRecorder->ReplayDisplayMode(windowed, refreshRate);

    if (!soundManager)
        soundManager = std::make_unique<DSoundManager>(
            noSound ? nullptr : reinterpret_cast<void*>(static_cast<uintptr_t>(mainWindow)),
            useFmod);
    SetSfxVolume(sfxVolume);
    musicInterface.reset(CreateMusicInterface(hiddenWindow));
    SetMusicVolume(musicVolume);

    if (screenSaver)
        SetCursor(11);
    OnInitComplete();
    initialised = true;
}

void VornAppBase::Start()
{
    if (shuttingDown)
        return;
    StartCursorThread();
    if (startLoadingThread)
        StartLoadingThread();
    windowSystem->ShowWindow(mainWindow, true);

    const uint32_t t0 = TickCount();
    running = true;
    lastScreenModeChange = lastInputTime = lastTimerTick = t0;
    RunMainLoop();
    const int depth = loopDepth;
    loopDepth = 0;
    ProcessDeferredDeletes();
    loopDepth = depth;
    running = false;
    WaitForLoadingThread();

    const uint32_t elapsed = TickCount() - t0;
    char seconds[64];
    std::snprintf(seconds, sizeof(seconds), "Seconds       = %g\r\n", elapsed / 1000.0);
    DebugOutput::Write(seconds);
    DebugOutput::Write(Format("Sleep Count   = %lld\r\n", sleepCount));
    DebugOutput::Write(Format("Update Count  = %lld\r\n", updateCount));
    DebugOutput::Write(Format("Draw Count    = %lld\r\n", drawCount.load()));
    DebugOutput::Write(Format("Draw Time     = %lld\r\n", drawTime));
    DebugOutput::Write(Format("Screen Blt    = %lld\r\n", presentTime));
    if (drawTime + presentTime > 0)
        DebugOutput::Write(Format("Avg FPS       = %lld\r\n",
                                  drawCount.load() * 1000LL / (drawTime + presentTime)));

    OnMainLoopExit();
    SaveSettings();
}

void VornAppBase::RequestShutdown()
{
    if (mainThreadId != std::thread::id() && std::this_thread::get_id() != mainThreadId)
    {
        shutdownFromOtherThread = true;
        return;
    }
    if (shuttingDown)
        return;
    leaveLoop = true;
    shuttingDown = true;
    OnShutdown();
    if (playing)
    {
        SetMusicVolume(savedMusicVolume);
        SetSfxVolume(savedSfxVolume);
    }
    while (cursorThreadRunning)
        Platform::Sleep(10);
    if (cursorThread.joinable())
        cursorThread.join();
    if (musicInterface)
        musicInterface->StopAllMusic();
    if (mainWindow)
        windowSystem->ShowWindow(mainWindow, false);
    if (settingsLoaded)
        SaveSettings();
}

void VornAppBase::RestoreDisplayAndExit(int code)
{
    windowSystem->Exit(code);
    std::abort(); // Exit does not return
}

void VornAppBase::HandleSecondInstance()
{
    if (!singleInstance)
        return;
    if (notifyMessage != 0)
        windowSystem->NotifyRunningInstance(productName);
    RestoreDisplayAndExit(0);
}

void VornAppBase::HandleNotifyMessage(uint32_t wParam, int32_t lParam)
{
    if (wParam != 0)
        return;
    DebugOutput::Write("Notified by a second copy\r\n");
    if (windowSystem->IsMinimized(mainWindow))
        windowSystem->RestoreWindow(mainWindow);
    windowSystem->BringToFront(mainWindow);
}

std::string VornAppBase::GetProductVersion(const std::string& executablePath)
{
    // Executables carry no version resource here.
    return {};
}

bool VornAppBase::OpenUrl(const std::string& url, bool shutDownAfterwards)
{
    if (urlPending && url == pendingUrl)
        return true;
    shutDownAfterUrl = shutDownAfterwards;
    urlPending = true;
    pendingUrl = url;
    urlTime = TickCount();
    if (windowSystem->OpenUrl(url))
        return true;
    OnOpenUrlFailed(url);
    return false;
}

void VornAppBase::OnUrlOpened(const std::string& url)
{
    urlPending = false;
    if (shutDownAfterUrl)
        RequestShutdown();
}

void VornAppBase::OnOpenUrlFailed(const std::string& url)
{
    urlPending = false;
}

bool VornAppBase::CheckScreenSaverPassword(const DeferredMessage& message, int32_t& result)
{
    if (screenSaverClosing)
        return false;
    bool closes = false;
    bool activation = false;
    switch (message.message)
    {
    case Msg::Create:
        if (!screenSaverCursorKnown)
        {
            screenSaverCursorKnown = true;
            windowSystem->GetCursorPos(message.window, screenSaverCursorX, screenSaverCursorY);
        }
        return false;
    case Msg::SysCommand:
        switch (message.wParam & 0xFFF0)
        {
        case SysCmd::Close:
        case SysCmd::NextWindow:
        case SysCmd::PrevWindow:
        case SysCmd::ScreenSave:
            result = 0;
            return true;
        default:
            return false;
        }
    case Msg::MouseMove:
    {
        const int x = SignedLowWord(message.lParam);
        const int y = SignedHighWord(message.lParam);
        if (x == screenSaverCursorX && y == screenSaverCursorY)
            return false;
        screenSaverCursorX = x;
        screenSaverCursorY = y;
        if (++screenSaverMoves <= 3)
        {
            result = 0;
            return true;
        }
        closes = true;
        activation = true; // a move, like activation, waits out a monitor power-off
        break;
    }
    case Msg::Activate:
    case Msg::ActivateApp:
    case Msg::NcActivate:
        closes = message.wParam == 0;
        activation = true;
        break;
    case Msg::Close:
        closes = true;
        activation = true;
        break;
    case Msg::KeyDown:
    case Msg::SysKeyDown:
    case Msg::LButtonDown:
    case Msg::RButtonDown:
    case Msg::MButtonDown:
        closes = true;
        break;
    default:
        return false;
    }
    if (!closes || message.window == 0 || message.window != mainWindow)
        return false;
    if (activation && monitorPowerSeen && TickCount() - lastMonitorPowerTime < 1000)
        return false;
    // There is no screensaver password here: closing needs no prompt.
    screenSaverClosing = true;
    windowSystem->PostMessage({message.window, Msg::Close, 0, 0});
    return false;
}

// ---------------------------------------------------------------------------
// Command line

void VornAppBase::ParseCommandLine()
{
    std::string rest;
    if (CommandLine::SplitOffProgramName(commandLine, rest))
        ParseCommandLineToken(rest);
    commandLineParsed = true;
}

void VornAppBase::ParseCommandLineToken(const std::string& text)
{
    CommandLine::Tokenize(text, [this](const std::string& name, const std::string& value)
                          { HandleCommandLineParam(name, value); });
}

void VornAppBase::HandleCommandLineParam(const std::string& name, const std::string& value)
{
    const int number = static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
    if (name == "-play")
    {
        playing = true;
        recording = false;
    }
    else if (name == "-recnum")
    {
        recording = true;
        playing = false;
        const int keep = number <= 0 ? 5 : number;
        const int highest =
            demoRecorder->FindNumberedDemo(GetAppDataFolder(), demoBaseName, keep, true);
        demoFileName = MakeUserPath(demoBaseName + std::to_string(highest + 1) + ".dmo");
    }
    else if (name == "-playnum")
    {
        playing = true;
        recording = false;
        const int back = std::max(number - 1, 0);
        const int highest =
            demoRecorder->FindNumberedDemo(GetAppDataFolder(), demoBaseName, 0, false);
        // Numbered demos are found, written and played in the per-user folder.
        demoFileName = MakeUserPath(demoBaseName + std::to_string(highest - back) + ".dmo");
    }
    else if (name == "-record")
    {
        recording = true;
        playing = false;
    }
    else if (name == "-demofile")
        demoFileName = MakeUserPath(value);
    else if (name == "-crash")
        CrashReporter::CrashOnRequest();
    else if (name == "-screensaver")
        screenSaver = true;
    else if (name == "-changedir")
        startFolder = value;
    else
    {
        ShowFatalErrorW(
            LookupText("INVALID_COMMANDLINE_PARAM", L"Invalid command line parameter: ") +
            WidenString(name));
        RestoreDisplayAndExit(2);
    }
}

// ---------------------------------------------------------------------------
// Window procedure and deferred messages

bool VornAppBase::IsOwnWindow(WindowHandle window) const
{
    return window != 0 && (window == mainWindow || window == hiddenWindow);
}

int32_t VornAppBase::DefaultHandling(const DeferredMessage& message)
{
    if (notifyMessage != 0 && message.message == notifyMessage && message.window == mainWindow)
    {
        HandleNotifyMessage(message.wParam, message.lParam);
        return 0;
    }
    const bool altF4 = message.message == Msg::SysKeyDown && message.wParam == VKey::F4;
    const bool closeCommand =
        message.message == Msg::SysCommand && (message.wParam & 0xFFF0) == SysCmd::Close;
    if (altF4 || closeCommand)
        windowSystem->PostMessage({message.window, Msg::Close, 0, 0});
    return 0;
}

int32_t VornAppBase::MainWindowProc(const DeferredMessage& message)
{
    int32_t filtered = 0;
    if (screenSaver && CheckScreenSaverPassword(message, filtered))
        return filtered;
    switch (message.message)
    {
    case Msg::Destroy:
        DebugOutput::Write(Format("DESTROYED HWND: %lld\r\n", message.window));
        return DefaultHandling(message);
    case Msg::Enable:
        disabled = message.wParam == 0;
        return DefaultHandling(message);
    case Msg::Paint:
        if (!initialised || crashed)
            return DefaultHandling(message);
        if (running)
            Redraw(nullptr);
        return 0;
    case Msg::QueryOpen:
        return AllowRestore() ? DefaultHandling(message) : 0;
    case Msg::EraseBackground:
        return 1;
    case Msg::EndSession:
        RequestShutdown();
        return DefaultHandling(message);
    case Msg::ActivateApp:
        if (!playing && message.window == mainWindow)
            active = message.wParam != 0;
        return QueueMessage(message);
    case Msg::SetCursor:
        if (!crashed)
            RefreshCursor();
        return 1;
    case Msg::NcLButtonDown:
    {
        const int32_t result = DefaultHandling(message);
        ResetFrameClock();
        return result;
    }
    case Msg::SysChar:
        return HandleSysChar(static_cast<wchar_t>(message.wParam)) ? 0 : DefaultHandling(message);
    case Msg::SysCommand:
        switch (message.wParam & 0xFFF0)
        {
        case SysCmd::MonitorPower:
            lastMonitorPowerTime = TickCount();
            monitorPowerSeen = true;
            return allowMonitorPowerOff && loadingNoticed ? DefaultHandling(message) : 0;
        case SysCmd::ScreenSave:
            return loadingNoticed && windowedCurrent ? DefaultHandling(message) : 0;
        default:
            return DefaultHandling(message);
        }
    case Msg::Move:
    case Msg::Size:
    case Msg::Close:
    case Msg::SysColorChange:
    case Msg::DisplayChange:
    case Msg::KeyDown:
    case Msg::KeyUp:
    case Msg::Char:
    case Msg::SysKeyDown:
    case Msg::SysKeyUp:
    case Msg::Timer:
    case Msg::MouseWheel:
        return QueueMessage(message);
    default:
        if (IsMouseMessage(message.message))
            return QueueMessage(message);
        return DefaultHandling(message);
    }
}

int32_t VornAppBase::QueueMessage(const DeferredMessage& message)
{
    if (popupActive)
        return DefaultHandling(message);
    if (IsKeyMessage(message.message))
    {
        const bool down = message.message == Msg::KeyDown || message.message == Msg::SysKeyDown;
        if (message.wParam == VKey::Control)
            ctrlDown = down;
        if (message.wParam == VKey::Menu)
            altDown = down;
        if (down && PreviewKeyDown(message.wParam, ctrlDown, altDown))
            return 0;
    }
    if (playing && message.message == Msg::KeyDown)
        HandleDebugKey(message.wParam);
    if (!deferredMessages.Push(message))
        return DefaultHandling(message);

    switch (message.message)
    {
    case Msg::Size:
        minimisedRaw = message.wParam == SizeKind::Minimized;
        return DefaultHandling(message);
    case Msg::SysKeyDown:
        return message.wParam == VKey::F4 ? DefaultHandling(message) : 0;
    case Msg::Close:
        OnCloseRequest();
        return 0;
    default:
        return DefaultHandling(message);
    }
}

bool VornAppBase::HandleSysChar(wchar_t character)
{
    const wchar_t lower = character >= L'A' && character <= L'Z' ? character + 32 : character;
    return lower == 13 || lower == L'r';
}

void VornAppBase::ClearKeyState()
{
    if (widgetManager)
        widgetManager->ClearKeys();
    ctrlDown = false;
    altDown = false;
}

void VornAppBase::UpdateFocus()
{
    const bool focus = active && !minimised;
    if (focus == hasFocus)
        return;
    hasFocus = focus;
    if (focus)
    {
        if (muteOnFocusLoss)
            Unmute(true);
        widgetManager->AppGotFocus();
        OnGotFocus();
    }
    else
    {
        if (muteOnFocusLoss)
            Mute(true);
        widgetManager->AppLostFocus();
        OnLostFocus();
        windowSystem->ReleaseCapture();
        widgetManager->ReleaseHeldButtons();
    }
}

bool VornAppBase::PumpDeferredMessage()
{
    DeferredMessage message;
    if (!deferredMessages.Pop(message))
        return false;
    if (recording && !shuttingDown)
        demoRecorder->RecordMessage(message, message.window == mainWindow,
                                    message.window == hiddenWindow);
    if (playing && message.message != Msg::Close)
        return !deferredMessages.IsEmpty();

    switch (message.message)
    {
    case Msg::ActivateApp:
        if (message.window == mainWindow && !crashed && !shuttingDown)
        {
            UpdateFocus();
            if (active && !windowed)
                widgetManager->MarkAllDirty();
            if (urlPending && !active)
                OnUrlOpened(pendingUrl);
        }
        break;
    case Msg::Move:
        if (message.window == mainWindow && windowed && !windowSystem->IsMinimized(mainWindow))
        {
            const ScreenRect rect = windowSystem->GetWindowRect(mainWindow);
            preferredX = rect.x;
            preferredY = rect.y;
        }
        break;
    case Msg::Size:
        if (message.window == mainWindow && !shuttingDown)
        {
            const bool nowMinimised = message.wParam == SizeKind::Minimized;
            if (nowMinimised != minimised)
            {
                minimised = nowMinimised;
                if (minimised && muteOnFocusLoss)
                    Mute(true);
                if (!minimised)
                {
                    if (muteOnFocusLoss)
                        Unmute(true);
                    widgetManager->MarkAllDirty();
                }
            }
            UpdateFocus();
            if (message.wParam == SizeKind::Maximized)
                SwitchWindowed(false);
        }
        break;
    case Msg::SysColorChange:
    case Msg::DisplayChange:
        widgetManager->SystemColorsChangedAll();
        widgetManager->MarkAllDirty();
        break;
    case Msg::KeyDown:
    case Msg::SysKeyDown:
        HandleKeyDown(message);
        break;
    case Msg::KeyUp:
    case Msg::SysKeyUp:
        lastInputTime = lastTimerTick;
        widgetManager->KeyUp(message.wParam);
        break;
    case Msg::Char:
        lastInputTime = lastTimerTick;
        widgetManager->KeyChar(static_cast<wchar_t>(message.wParam));
        break;
    case Msg::Timer:
        if (!crashed && running)
            HandleTimerTick();
        break;
    case Msg::MouseWheel:
        widgetManager->MouseWheel(static_cast<int8_t>(SignedHighWord(message.wParam) / WheelDelta));
        break;
    case Msg::Close:
        if (message.window == mainWindow || message.window == hiddenWindow)
        {
            closedByUser = true;
            RequestShutdown();
        }
        break;
    default:
        if (IsMouseMessage(message.message) && !crashed)
            HandleMouseMessage(message);
        break;
    }
    return !deferredMessages.IsEmpty();
}

void VornAppBase::HandleKeyDown(const DeferredMessage& message)
{
    lastInputTime = lastTimerTick;
    const uint32_t key = message.wParam;
    if (message.message == Msg::SysKeyDown && key == VKey::Return && !forcedFullScreen &&
        !windowedRefused)
    {
        SwitchWindowed(!windowed);
        ClearKeyState();
        return;
    }
    if (key == 'D' && widgetManager->IsKeyDown(VKey::Control) &&
        widgetManager->IsKeyDown(VKey::Menu))
        developerKeys = !developerKeys; // the confirmation sound has no stand-in: silent
    if (developerKeys && HandleDebugKey(key))
        return;
    widgetManager->KeyDown(key);
}

void VornAppBase::HandleMouseMessage(const DeferredMessage& message)
{
    int x = SignedLowWord(message.lParam);
    int y = SignedHighWord(message.lParam);
    if (display)
        display->MoveCursor(x, y);
    widgetManager->RemapMouse(x, y);
    lastInputTime = lastTimerTick;
    widgetManager->MouseMove(x, y);
    if (!mouseInside)
    {
        mouseInside = true;
        if (recording && !shuttingDown)
            demoRecorder->RecordMouseInside(true);
        RefreshCursor();
    }

    struct ButtonRule
    {
        uint32_t message;
        bool down;
        int clicks;
        int bit;
    };
    static constexpr ButtonRule kRules[] = {
        {Msg::LButtonDown, true, 1, WidgetTreeLink::LeftButton},
        {Msg::LButtonDblClk, true, 2, WidgetTreeLink::LeftButton},
        {Msg::RButtonDown, true, -1, WidgetTreeLink::RightButton},
        {Msg::RButtonDblClk, true, -2, WidgetTreeLink::RightButton},
        {Msg::MButtonDown, true, 3, WidgetTreeLink::MiddleButton},
        {Msg::LButtonUp, false, 1, WidgetTreeLink::LeftButton},
        {Msg::RButtonUp, false, -1, WidgetTreeLink::RightButton},
        {Msg::MButtonUp, false, 3, WidgetTreeLink::MiddleButton},
    };
    for (const ButtonRule& rule : kRules)
    {
        if (rule.message != message.message)
            continue;
        if (rule.down)
        {
            windowSystem->SetCapture(message.window);
            widgetManager->MouseDown(x, y, rule.clicks);
        }
        else
        {
            if ((widgetManager->GetHeldButtons() & ~rule.bit) == 0)
                windowSystem->ReleaseCapture();
            widgetManager->MouseUp(x, y, rule.clicks);
        }
        return;
    }
}

void VornAppBase::HandleTimerTick()
{
    const uint32_t now = TickCount();
    if (now - lastTimerTick > 500)
        timerRunStart = now;
    lastTimerTick = now;
    if (display)
        display->ShowCursorMove();
    if (urlPending && now - timerRunStart > 5000)
    {
        if (now - urlTime > 8000 && !active)
            OnUrlOpened(pendingUrl);
        else if (now - urlTime > 12000 && active)
            OnOpenUrlFailed(pendingUrl);
    }

    int x = 0, y = 0;
    const bool inside =
        windowSystem->GetCursorPos(mainWindow, x, y) && x >= 0 && y >= 0 && x < width && y < height;
    if (inside == mouseInside)
        return;
    if (recording && !shuttingDown)
        demoRecorder->RecordMouseInside(inside);
    if (!inside)
    {
        widgetManager->RemapMouse(x, y);
        widgetManager->MouseExit(x, y);
    }
    mouseInside = inside;
    RefreshCursor();
}

// ---------------------------------------------------------------------------
// Main loop and frame pacing

void VornAppBase::RunMainLoop()
{
    while (!shuttingDown)
    {
        if (leaveLoop)
            leaveLoop = false;
        RunUntilUpdate();
    }
}

bool VornAppBase::RunUntilUpdate()
{
    for (;;)
    {
        bool updated = false;
        if (!StepLoop(&updated))
            return false;
        if (updated)
            return true;
    }
}

bool VornAppBase::StepLoop(bool* updated)
{
    if (updated)
        *updated = false;
    if (leaveLoop)
        return false;
    if (loopState == 3)
        loopState = 0;
    ++loopDepth;

    if (loopState == 0)
    {
        DeferredMessage message;
        while (!shuttingDown && windowSystem->PeekMessage(message))
        {
            if (message.window == 0)
                message.window = mainWindow;
            if (IsOwnWindow(message.window))
                MainWindowProc(message);
        }
        if (playing)
            demoRecorder->ReplayDueCommands();
        PumpDeferredMessage();
        if (deferredMessages.IsEmpty())
            loopState = 1;
    }
    else if (stepMode == 0)
    {
        const int before = updateCount;
        PaceFrame(true);
        if (updated && updateCount != before)
            *updated = true;
    }
    else if (stepMode == 1)
    {
        stepMode = 2;
        UpdateStep();
        SmoothUpdate(1.0f);
        Draw();
    }
    else
    {
        Platform::Sleep(static_cast<uint32_t>(frameTime));
        loopState = 3;
    }
    --loopDepth;
    return true;
}

void VornAppBase::AccumulateFrameTime()
{
    const uint32_t now = TickCount();
    if (lastAccumulateTime != 0)
        timeAccumulator =
            std::min(timeAccumulator + static_cast<double>(now - lastAccumulateTime), 200.0);
    lastAccumulateTime = now;
}

void VornAppBase::ResetFrameClock()
{
    timeAccumulator = 0;
    lastAccumulateTime = TickCount();
}

void VornAppBase::RunLateFrameDetector(uint32_t t0)
{
    if (++lateUpdateCounter < (frameTime + 999) / frameTime)
        return;
    if (t0 - lateSecondTime <= 800)
    {
        if (++lateSecondCount >= 3)
            tooSlowForVSync = true;
    }
    else
        lateSecondCount = 0;
    lateSecondTime = t0;
    lateUpdateCounter = 0;
}

void VornAppBase::RunOwedUpdates(double updateStep, bool countUpdates)
{
    updateFraction += updateStep - 1;
    ProcessDeferredDeletes();
    while (updateFraction >= 1)
    {
        if (playing)
            demoRecorder->ReplayDueCommands();
        if (countUpdates)
            ++updatesSinceDraw;
        if (!UpdateStep())
            break;
        ProcessDeferredDeletes();
        updateFraction -= 1;
    }
    SmoothUpdate(static_cast<float>(updateStep));
    ProcessDeferredDeletes();
}

bool VornAppBase::RunFastPath(double frameMs, double updateStep)
{
    if (!(updateCount < demoTargetUpdate || fastForward))
        return false;
    if (!mutedForFastForward && !singleStep)
    {
        mutedForFastForward = true;
        Mute(true);
    }
    if (!fastPathEverEntered)
    {
        fastPathEverEntered = true;
        fastPathTick = TickCount();
    }
    while (updateCount < demoTargetUpdate || fastForward)
    {
        ResetFrameClock();
        const int before = updateCount;
        if (UpdateStep())
            RunOwedUpdates(updateStep, false);
        if (updateCount == before)
        {
            // The stream is used up or waits for loading: do not spin a core.
            Platform::Sleep(static_cast<uint32_t>(frameTime));
            return true;
        }
        if (TickCount() - fastPathTick >= 1000 || singleStep)
        {
            singleStep = false;
            fastPathTick = TickCount();
            Draw();
            return true;
        }
    }
    return false;
}

bool VornAppBase::PaceFrame(bool allowSleep)
{
    if (shutdownFromOtherThread.exchange(false))
        RequestShutdown();

    const bool vsyncPacing = !playing && smoothUpdates && !lastDrawSkipped && !tooSlowForVSync &&
                             (!windowedCurrent || (waitForVSync && !timedVSyncInWindow));
    double frameMs = frameTime / speed;
    double updateStep = 1;
    if (smoothUpdates)
    {
        frameMs = 1000.0 / refreshRate / speed;
        updateStep = static_cast<float>(1000.0 / (frameTime * refreshRate));
    }

    if (playing && RunFastPath(frameMs, updateStep))
        return true;
    if (mutedForFastForward)
    {
        mutedForFastForward = false;
        if (soundManager)
            soundManager->StopAllSounds();
        Unmute(true);
    }

    if (paused || !(speed > 0))
    {
        ProcessDeferredDeletes();
        if (allowSleep)
            Platform::Sleep(static_cast<uint32_t>(frameTime));
        return true;
    }

    const uint32_t t0 = TickCount();
    int slept = 0;
    if (!vsyncPacing)
        AccumulateFrameTime();

    bool updateRan = false;
    if (loopState == 1)
    {
        ++updatesSinceDraw;
        const bool allowed =
            updatesSinceDraw < static_cast<int>(std::ceil(speed * 10)) || !loadingNoticed;
        if (allowed)
        {
            const bool due = vsyncPacing ? (!updatedSinceDraw ||
                                            static_cast<int>(frameMs * 0.75) <= timeAccumulator)
                                         : frameMs <= timeAccumulator;
            if (due)
            {
                if (!playing && speed == 1.0)
                    RunLateFrameDetector(t0);
                if (UpdateStep())
                    loopState = 2;
                updatedSinceDraw = true;
                updateRan = true;
            }
        }
    }
    else if (loopState == 2)
    {
        loopState = 3;
        RunOwedUpdates(updateStep, true);
        if (vsyncPacing)
            timeAccumulator = std::max(timeAccumulator - frameMs - 0.2f, 0.0);
        else
            timeAccumulator -= frameMs;
        updateRan = true;
    }

    if (!updateRan)
    {
        loopState = 3;
        updatesSinceDraw = 0;
        if (updatedSinceDraw)
            Draw();
        else
        {
            const int ms = static_cast<int>(frameMs - timeAccumulator);
            if (ms > 0)
            {
                if (!allowSleep)
                    return false;
                ++sleepCount;
                Platform::Sleep(static_cast<uint32_t>(ms));
                slept = ms;
            }
        }
    }

    if (loadingBoost)
    {
        const int x = std::min(static_cast<int>(TickCount() - slept - t0) * 2 - slept, 250);
        if (x >= 0)
        {
            if (!allowSleep)
                return false;
            Platform::Sleep(static_cast<uint32_t>(x));
        }
    }
    ProcessDeferredDeletes();
    return true;
}

void VornAppBase::NoticeLoadingDone()
{
    loadingNoticed = true;
    loadingBoost = false;
    OnLoadingComplete();
}

bool VornAppBase::UpdateStep()
{
    if (playing)
    {
        if (loadingDone && !loadingNoticed && demoRecorder->IsDemoLoadingDone())
            NoticeLoadingDone();
        if (loadingNoticed != demoRecorder->IsDemoLoadingDone() ||
            demoRecorder->IsCommandDue(updateCount))
            return false;
    }
    else if (loadingDone && !loadingNoticed)
    {
        NoticeLoadingDone();
        if (recording)
            demoRecorder->RecordLoadingDone();
    }
    UpdateTick();
    return true;
}

void VornAppBase::UpdateTick()
{
    ++updateCount;
    if (!minimised)
        widgetManager->UpdateFrame();
    if (musicInterface)
        musicInterface->Update();
    if (display)
        display->SharedImageCleanup();
}

void VornAppBase::SmoothUpdate(float fraction)
{
    if (smoothUpdates && !minimised)
        widgetManager->UpdateFramePartial(fraction);
}

bool VornAppBase::Draw()
{
    if (displayLost)
    {
        Redraw(nullptr);
        updatedSinceDraw = false;
        lastDrawSkipped = true;
        return false;
    }
    const uint32_t now = TickCount();
    inDraw = true;
    const bool dirty = widgetManager->DrawScreen();
    inDraw = false;
    if ((!dirty && now - lastDrawTime < 1000 && !forceDraw) ||
        TickDifference(now, nextDrawTime) < 0)
    {
        updatedSinceDraw = false;
        lastDrawSkipped = true;
        return false;
    }
    ++drawCount;
    lastDrawSkipped = false;
    drawTime += static_cast<int>(TickCount() - now);

    if (waitForVSync && windowedCurrent && timedVSyncInWindow && refreshRate > 0)
    {
        const uint32_t period = 1000 / static_cast<uint32_t>(refreshRate);
        const uint32_t since = TickCount() - lastDrawTime;
        if (since < period)
            Platform::Sleep(period - since);
    }
    lastDrawTime = TickCount();
    Redraw(nullptr);
    AccumulateFrameTime();
    const uint32_t after = TickCount();
    presentTime += static_cast<int>(after - lastDrawTime);

    if (loadingStarted && !loadingDone)
    {
        uint32_t next = nextDrawTime + std::max<uint32_t>(after - now, 15) + 35;
        if (TickDifference(next, after) < 0)
            next = after;
        nextDrawTime = next;
    }
    else
        nextDrawTime = after;
    updatedSinceDraw = false;
    forceDraw = false;
    return true;
}

void VornAppBase::Redraw(const Rect* area)
{
    if (inDraw || shuttingDown)
        return;
    if (display ? display->Present() : windowSystem->Present(mainWindow))
    {
        displayLost = false;
        displayRetryTime = 0;
        return;
    }
    displayLost = true;
    if (display)
    {
        // A 3-D failure switched the display to software: the restart keeps it there.
        display->TakeTargetFailed();
        is3D = display->Is3D();
    }
    const uint32_t now = TickCount();
    if (minimised || windowSystem->IsMinimized(mainWindow))
        return;
    if (!active && (!windowedCurrent || now - displayRetryTime < 1000))
        return;
    displayRetryTime = now;

    const ScreenRect work = windowSystem->GetWorkArea();
    if (windowed && (width >= work.width || height >= work.height))
    {
        if (windowedRefused)
        {
            ShowFatalErrorW(LookupText("PLEASE_SET_COLOR_DEPTH",
                                       L"Please set your desktop color depth to 16 bit."));
            RequestShutdown();
            return;
        }
        forcedFullScreen = true;
        SwitchWindowed(false);
        return;
    }
    const int result = ResetDisplay();
    if (result == k3DFail)
    {
        InitDirectDraw(false, true);
        return;
    }
    if (result != 0)
        return; // tried again later
    RebuildImageSurfaces();
    if (display)
        widgetManager->SetScreenImage(display->ScreenImage());
    widgetManager->MarkAllDirty();
    lastScreenModeChange = TickCount();
}

void VornAppBase::ProcessDeferredDeletes()
{
    std::vector<Widget*> due;
    for (auto it = deferredDeletes.begin(); it != deferredDeletes.end();)
    {
        if (it->first >= loopDepth)
        {
            due.push_back(it->second);
            it = deferredDeletes.erase(it);
        }
        else
            ++it;
    }
    for (Widget* widget : due)
        widgetManager->DeleteWidget(widget);
}

void VornAppBase::DeferDeleteWidget(Widget* widget)
{
    deferredDeletes.emplace_back(loopDepth, widget);
}

// ---------------------------------------------------------------------------
// Dialogs

Dialog* VornAppBase::MakeDialog(int id, bool modal, const std::wstring& header,
                                const std::wstring& lines, const std::wstring& footer,
                                int buttonMode)
{
    return widgetManager->NewDialog(id, modal, header, lines, footer, buttonMode);
}

Dialog* VornAppBase::ShowDialog(int id, bool modal, const std::wstring& header,
                                const std::wstring& lines, const std::wstring& footer,
                                int buttonMode)
{
    RemoveDialogById(id);
    Dialog* dialog = MakeDialog(id, modal, header, lines, footer, buttonMode);
    AddDialogWithId(id, dialog);
    return dialog;
}

Dialog* VornAppBase::FindDialog(int id)
{
    const auto found = dialogs.find(id);
    return found != dialogs.end() ? found->second : nullptr;
}

void VornAppBase::AddDialog(Dialog* dialog)
{
    if (dialog != nullptr)
        AddDialogWithId(widgetManager->DialogId(dialog), dialog);
}

void VornAppBase::AddDialogWithId(int id, Dialog* dialog)
{
    if (dialog == nullptr)
        return;
    // The dialog already shown under the id is replaced and deleted, unless it is this one.
    if (FindDialog(id) == dialog)
        RemoveDialogEx(id, true, false);
    else
        RemoveDialogById(id);
    WidgetTreeLink& tree = *widgetManager;
    if (tree.DialogWidth(dialog) == 0)
    {
        const int w = width / 2;
        tree.ResizeDialog(dialog, (width - w) / 2, height / 5, w,
                          tree.DialogPreferredHeight(dialog, w));
    }
    dialogs[id] = dialog;
    dialogOrder.push_back(dialog);
    tree.AddWidget(tree.DialogWidget(dialog));
    if (tree.IsModalDialog(dialog))
    {
        tree.PushModalLayer(tree.DialogWidget(dialog));
        OnModalDialogAdded();
    }
}

bool VornAppBase::RemoveDialog(Dialog* dialog)
{
    return dialog != nullptr && RemoveDialogById(widgetManager->DialogId(dialog));
}

bool VornAppBase::RemoveDialogById(int id)
{
    return RemoveDialogEx(id, true, true);
}

bool VornAppBase::RemoveDialogEx(int id, bool removeWidget, bool doDelete)
{
    const auto found = dialogs.find(id);
    if (found == dialogs.end())
        return false;
    Dialog* dialog = found->second;
    const auto ordered = std::find(dialogOrder.begin(), dialogOrder.end(), dialog);
    if (ordered != dialogOrder.end())
        dialogOrder.erase(ordered);
    dialogs.erase(found);
    WidgetTreeLink& tree = *widgetManager;
    Widget* widget = tree.DialogWidget(dialog);
    if (removeWidget || doDelete)
        tree.RemoveWidget(widget);
    if (tree.IsModalDialog(dialog))
    {
        OnModalDialogRemoved();
        tree.PopModalLayer(widget);
    }
    // A dialog still shown under another id lives on for that entry.
    if (doDelete && widget != nullptr && !IsDialogShown(dialog))
        DeferDeleteWidget(widget);
    return true;
}

int VornAppBase::GetDialogCount()
{
    return static_cast<int>(dialogs.size());
}

bool VornAppBase::IsDialogShown(const Dialog* dialog) const
{
    for (const auto& entry : dialogs)
        if (entry.second == dialog)
            return true;
    return false;
}

void VornAppBase::DeleteAllDialogs()
{
    std::vector<Dialog*> shown;
    for (const auto& entry : dialogs)
        if (std::find(shown.begin(), shown.end(), entry.second) == shown.end())
            shown.push_back(entry.second);
    dialogs.clear();
    dialogOrder.clear();
    for (Dialog* dialog : shown)
    {
        Widget* widget = widgetManager->DialogWidget(dialog);
        widgetManager->RemoveWidget(widget);
        widgetManager->DeleteWidget(widget);
    }
    // Deletions still waiting for a loop level end with the application.
    loopDepth = 0;
    ProcessDeferredDeletes();
}

void VornAppBase::StartLoadingThread()
{
    if (loadingStarted)
        return;
    loadingBoost = true;
    loadingStarted = true;
    loadingThread = std::thread(LoadingThreadMain, this);
}

void VornAppBase::LoadingThreadMain(VornAppBase* app)
{
    app->LoadingThreadWork();
    DebugOutput::Write(Format("Resource Loading Time: %lld\r\n",
                              static_cast<long long>(TickCount() - app->timeLoaded)));
    app->loadingDone = true;
}

void VornAppBase::WaitForLoadingThread()
{
    while (loadingStarted && !loadingDone)
        Platform::Sleep(20);
    if (loadingThread.joinable())
        loadingThread.join();
}

void VornAppBase::StartCursorThread()
{
    if (cursorThreadRunning)
        return;
    cursorThreadRunning = true;
    cursorThread = std::thread(CursorThreadMain, this);
}

void VornAppBase::CursorThreadMain(VornAppBase* app)
{
    // The software cursor belongs to the display; until it exists the thread only
    // keeps its place in the start-up and shutdown order.
    while (!app->shuttingDown)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    app->cursorThreadRunning = false;
}

// ---------------------------------------------------------------------------
// Main window, screen modes and cursors

void VornAppBase::PlaceWindow(WindowParams& params)
{
    const ScreenRect work = windowSystem->GetWorkArea();
    const int right = work.x + work.width;
    const int bottom = work.y + work.height;
    if (preferredX == -1)
    {
        params.x = work.x + (work.width - params.width) / 2;
        params.y = work.y + static_cast<int>(0.382 * (work.height - params.height));
        return;
    }
    params.x = std::max(preferredX, work.x + 4);
    params.y = std::max(preferredY, work.y + 4);
    if (params.x + params.width > right - 4)
        params.x = right - 4 - params.width;
    if (params.y + params.height > bottom - 4)
        params.y = bottom - 4 - params.height;
}

void VornAppBase::CreateMainWindow()
{
    if (mainWindow)
        windowSystem->DestroyWindow(mainWindow);
    mainWindow = 0;

    WindowParams params;
    params.titleUtf8 = WideToUtf8(windowTitle);
    params.width = width;
    params.height = height;
    params.fullScreen = !playing && !windowed;
    if (!params.fullScreen)
        PlaceWindow(params);
    windowedCurrent = !params.fullScreen;
    mainWindow = windowSystem->CreateWindow(params);
    if (mainWindow)
        MainWindowProc({mainWindow, Msg::Create, 0, 0});

    if (firstWindow)
    {
        firstWindow = false;
        if (!display && AppDisplay::MakeDisplay())
            display = AppDisplay::MakeDisplay()(*this);
        bool stored = false;
        if (ReadRegistryBool("Is3D", stored))
        {
            if (autoEnable3D)
            {
                autoEnable3D = false;
                test3D = true;
            }
            if (stored)
                test3D = true;
            is3D = stored;
        }
    }

    const int result = ResetDisplay();
    if (display && display->Is3DVerdictNew())
        DeleteRegistryValue(L"Is3D");
    if (windowed && result == kInvalidColorDepth)
    {
        if (windowedRefused)
        {
            ShowFatalErrorW(LookupText("PLEASE_SET_COLOR_DEPTH",
                                       L"Please set your desktop color depth to 16 bit."));
            RestoreDisplayAndExit(1);
        }
        forcedFullScreen = true;
        SwitchWindowed(false);
        return;
    }
    const bool fullScreenRefused =
        !windowed && (result == kExclusiveFail || result == kDisplayChangeFail);
    if (fullScreenRefused)
    {
        // Full screen is forced: no mode is left to try.
        if (forcedFullScreen)
            FailDisplayStart(result);
        windowedRefused = true;
        SwitchWindowed(true);
    }
    else if (result == k3DFail)
    {
        InitDirectDraw(false, true);
        return;
    }
    else if (result != 0)
    {
        if (is3D)
        {
            InitDirectDraw(false, true);
            return;
        }
        FailDisplayStart(result);
    }

    const bool wasActive = active;
    active = windowSystem->IsActive(mainWindow);
    minimisedRaw = false;
    if (minimised)
    {
        minimised = false;
        if (muteOnFocusLoss)
            Unmute(true);
        UpdateFocus();
    }
    if (active != wasActive)
        UpdateFocus();
    RebuildImageSurfaces();
    if (display)
        widgetManager->SetScreenImage(display->ScreenImage());
    widgetManager->MarkAllDirty();
    windowSystem->SetTimer(mainWindow, kMainTimerId, static_cast<uint32_t>(frameTime));
    windowSystem->SetNotifyTarget(mainWindow, notifyMessage);
}

int VornAppBase::ResetDisplay()
{
    OnBeforeDisplayReset();
    PurgeImageBits();
    int result = mainWindow != 0 ? 0 : 1;
    if (display && result == 0)
    {
        // The old screen image goes with the restart.
        widgetManager->SetScreenImage(nullptr);
        result = display->Start(mainWindow, windowedCurrent, is3D);
        is3D = display->Is3D();
        refreshRate = display->RefreshRate();
    }
    if (recording)
        demoRecorder->RecordDisplayMode(windowed, refreshRate);
    if (result != 0)
        return result;
    const Rect shown = display ? display->PresentRect() : Rect(0, 0, width, height);
    const Rect drawn = display ? display->DrawArea() : Rect(0, 0, width, height);
    placement =
        Rect((width - drawn.width) / 2, (height - drawn.height) / 2, drawn.width, drawn.height);
    widgetManager->SetMouseRemap(shown, placement);
    OnAfterDisplayReset();
    return 0;
}

void VornAppBase::SwitchScreenMode(bool wantWindowed, bool want3D, bool force)
{
    if (forcedFullScreen)
        wantWindowed = false;
    if (wantWindowed == windowed && !force)
    {
        InitDirectDraw(want3D, true);
        return;
    }
    InitDirectDraw(want3D, false);
    windowed = wantWindowed;
    CreateMainWindow();
    windowSystem->ShowWindow(mainWindow, true);
    if (!urlPending)
        windowSystem->BringToFront(mainWindow);
    if (soundManager)
        soundManager->SetCooperativeWindow(nullptr, !windowed);
    lastScreenModeChange = TickCount();
}

void VornAppBase::SwitchWindowed(bool wantWindowed)
{
    SwitchScreenMode(wantWindowed, is3D, false);
}

void VornAppBase::ResetScreenMode()
{
    SwitchScreenMode(windowed, is3D, true);
}

void VornAppBase::RefreshCursor()
{
    if (!mainWindow)
        return;
    SystemCursor shape = SystemCursor::Arrow;
    Image* custom = nullptr;
    if (!crashed && mouseInside && cursorNumber >= 0 && cursorNumber <= 12)
    {
        shape = kCursorShapes[cursorNumber];
        Image* image = cursorImages[size_t(cursorNumber)];
        if (image && (customCursors || playing || cursorNumber == 12))
            custom = image;
    }
    if (custom)
    {
        shape = SystemCursor::None;
        if (playing)
        {
            int x = 0, y = 0;
            const bool inside = windowSystem->GetCursorPos(mainWindow, x, y) && x >= 0 && y >= 0 &&
                                x < width && y < height;
            shape = inside ? SystemCursor::No : SystemCursor::Arrow;
        }
    }
    if (display && display->ChangeCursorImage(custom))
        forceDraw = true;
    windowSystem->SetCursor(shape);
    systemCursorShown = shape != SystemCursor::None;
}

void VornAppBase::SetCursorImage(int number, Image* image)
{
    if (static_cast<unsigned>(number) > 12)
        return;
    cursorImages[size_t(number)] = image;
    RefreshCursor();
}

void VornAppBase::FailDisplayStart(int result)
{
    std::wstring text = LookupText("FAILED_INIT_DIRECTDRAW", L"Failed to initialize DirectDraw: ");
    if (display)
        text += WidenString(display->ResultName(result) + " " + display->ErrorText());
    ShowFatalErrorW(text);
    RestoreDisplayAndExit(1);
}

void VornAppBase::InitDirectDraw(bool on, bool restart)
{
    if (is3D == on)
        return;
    changed3D = true;
    is3D = on;
    if (display)
        display->Set3D(on);
    if (!restart)
        return;
    if (ResetDisplay() != 0)
    {
        if (on)
            InitDirectDraw(false, restart);
        else
            FailDisplayStart(1);
        return;
    }
    RebuildImageSurfaces();
    if (display)
        widgetManager->SetScreenImage(display->ScreenImage());
    widgetManager->MarkAllDirty();
}

void VornAppBase::SetVideoOnlyDraw(bool on)
{
    if (on == videoOnlyDraw)
        return;
    videoOnlyDraw = on;
    if (display)
    {
        display->SetVideoOnlyDraw(on);
        widgetManager->SetScreenImage(display->ScreenImage());
    }
    widgetManager->MarkAllDirty();
}

Image* VornAppBase::LoadImageFromFile(const std::string& path, bool recomputeAlpha)
{
    return display ? display->LoadImageFromFile(path, recomputeAlpha) : nullptr;
}

Image* VornAppBase::CopyImageRect(Image* image, const Rect& rect)
{
    return display ? display->CopyImageRect(image, rect) : nullptr;
}

Image* VornAppBase::CopyImage(Image* image)
{
    return display ? display->CopyImage(image) : nullptr;
}

bool VornAppBase::Is3DAccelerated() const
{
    return display ? display->Is3D() : is3D;
}

bool VornAppBase::Is3DTestPassed() const
{
    return display && display->Is3DTestPassed();
}

bool VornAppBase::Is3DTestClean() const
{
    return display && display->Is3DTestClean();
}

void VornAppBase::RebuildImageSurfaces()
{
    if (display)
        display->RebuildImageSurfaces();
}

void VornAppBase::PurgeImageBits()
{
    if (display)
        display->PurgeImageBits();
}

void VornAppBase::ReleaseImageSurfaces()
{
    if (display)
        display->ReleaseImageSurfaces();
}

void VornAppBase::SetCursor(int number)
{
    cursorNumber = number;
    RefreshCursor();
}

void VornAppBase::EnableCustomCursors(bool on)
{
    customCursors = on;
    RefreshCursor();
}

// ---------------------------------------------------------------------------
// String table and popups

std::wstring VornAppBase::LookupText(const std::string& key, const std::wstring& defaultText) const
{
    const auto found = stringTable.find(key);
    return found == stringTable.end() ? defaultText : found->second;
}

void VornAppBase::SetText(const std::string& key, const std::wstring& text)
{
    stringTable[key] = text;
}

void VornAppBase::BeginPopup()
{
    if (!windowedCurrent)
        popupActive = true;
}

void VornAppBase::EndPopup()
{
    if (!windowedCurrent)
        popupActive = false;
    ResetFrameClock();
    ClearKeyState();
    if (widgetManager && widgetManager->GetHeldButtons() != 0)
    {
        widgetManager->ReleaseHeldButtons();
        windowSystem->ReleaseCapture();
    }
}

int VornAppBase::ShowMessageBoxW(const std::wstring& text, const std::wstring& caption,
                                 uint32_t type)
{
    if (screenSaver)
    {
        AppendScreenSaverError(NarrowString(text));
        return MessageBoxResult::Ok;
    }
    BeginPopup();
    const int result =
        windowSystem->ShowMessageBox(mainWindow, WideToUtf8(text), WideToUtf8(caption), type);
    EndPopup();
    return result;
}

int VornAppBase::ShowMessageBox(const std::string& text, const std::string& caption, uint32_t type)
{
    if (screenSaver)
    {
        AppendScreenSaverError(text);
        return MessageBoxResult::Ok;
    }
    BeginPopup();
    const int result =
        windowSystem->ShowMessageBox(mainWindow, Cp1251ToUtf8(text), Cp1251ToUtf8(caption), type);
    EndPopup();
    return result;
}

void VornAppBase::ShowFatalErrorW(const std::wstring& text)
{
    if (screenSaver)
    {
        AppendScreenSaverError(NarrowString(text));
        return;
    }
    BeginPopup();
    if (!shuttingDown)
        windowSystem->ShowMessageBox(mainWindow, WideToUtf8(text),
                                     WideToUtf8(LookupText("FATAL_ERROR", L"FATAL ERROR")),
                                     MessageBoxType::IconError);
    EndPopup();
}

void VornAppBase::ShowFatalError(const std::string& text)
{
    ShowFatalErrorW(WidenString(text));
}

void VornAppBase::AppendScreenSaverError(const std::string& text)
{
    FILE* file = std::fopen("ScrError.txt", screenSaverFileStarted ? "a+" : "w");
    if (!file)
        return;
    screenSaverFileStarted = true;
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    char clock[16];
    std::strftime(clock, sizeof(clock), "%H:%M:%S", &local);
    std::fprintf(file, "%s %s %u\n", text.c_str(), clock, TickCount());
    std::fclose(file);
}

// ---------------------------------------------------------------------------
// Sound

MusicInterface* VornAppBase::CreateMusicInterface(WindowHandle window)
{
    if (noSound)
        return new MusicInterface();
    return new AudiereMusicInterface();
}

void VornAppBase::PlaySamplePanned(int id, int pan)
{
    if (!soundManager)
        return;
    if (SoundInstance* instance = soundManager->GetSoundInstance(static_cast<unsigned>(id)))
    {
        instance->SetPan(pan);
        instance->Play(false, true);
    }
}

void VornAppBase::PlaySample(int id)
{
    if (!soundManager)
        return;
    if (SoundInstance* instance = soundManager->GetSoundInstance(static_cast<unsigned>(id)))
        instance->Play(false, true);
}

double VornAppBase::GetMasterVolume()
{
    return soundManager ? soundManager->GetSystemVolume() : 0.0;
}

void VornAppBase::SetMasterVolume(double volume)
{
    sfxVolume = volume;
    if (soundManager)
        soundManager->SetSystemVolume(volume);
}

void VornAppBase::SetMusicVolume(double volume)
{
    musicVolume = volume;
    if (musicInterface)
        musicInterface->SetVolume(muteCount > 0 ? 0.0 : volume);
}

void VornAppBase::SetSfxVolume(double volume)
{
    sfxVolume = volume;
    if (soundManager)
        soundManager->SetMasterVolume(muteCount > 0 ? 0.0 : volume);
}

void VornAppBase::Mute(bool automatic)
{
    ++muteCount;
    if (automatic)
        ++autoMuteCount;
    SetSfxVolume(sfxVolume);
    if (musicInterface)
        musicInterface->SetVolume(0.0);
}

void VornAppBase::Unmute(bool automatic)
{
    if (muteCount > 0)
    {
        --muteCount;
        if (automatic && autoMuteCount > 0)
            --autoMuteCount;
    }
    SetMusicVolume(musicVolume);
    SetSfxVolume(sfxVolume);
}

// ---------------------------------------------------------------------------
// Clipboard

void VornAppBase::CopyToClipboard(const std::string& text)
{
    if (playing)
        return;
    windowSystem->SetClipboardText(Cp1251ToUtf8(text));
}

std::string VornAppBase::GetClipboardText()
{
    std::string text;
    if (!playing)
        text = Utf8ToCp1251(windowSystem->GetClipboardText());
    if (recording || playing)
        demoRecorder->SyncString(text, recording, playing);
    return text;
}

void VornAppBase::CopyToClipboardW(const std::wstring& text)
{
    if (playing)
        return;
    windowSystem->SetClipboardText(WideToUtf8(text));
}

std::wstring VornAppBase::GetClipboardTextW()
{
    std::string text;
    if (!playing)
        text = windowSystem->GetClipboardText();
    if (recording || playing)
        demoRecorder->SyncString(text, recording, playing);
    return Utf8ToWide(text);
}

// ---------------------------------------------------------------------------
// Registry settings

void VornAppBase::SetRegistryStore(std::unique_ptr<Platform::RegistryStore> store)
{
    registryStore = std::move(store);
}

Platform::RegistryStore& VornAppBase::GetRegistryStore()
{
    if (!registryStore)
        registryStore =
            std::make_unique<FileRegistryStore>(FileRegistryStore::DefaultPath(productName));
    return *registryStore;
}

std::string VornAppBase::RegistryKeyPath() const
{
    if (registryKey.empty())
        return {};
    std::string path = "SOFTWARE\\" + registryKey;
    if (path.back() == '\\' || path.back() == '/')
        path.pop_back();
    return path;
}

void VornAppBase::SplitRegistryName(const std::string& name, std::string& key,
                                    std::string& value) const
{
    key = RegistryKeyPath();
    value = name;
    const size_t slash = name.rfind('\\');
    if (slash != std::string::npos)
    {
        key += "\\" + name.substr(0, slash);
        value = name.substr(slash + 1);
    }
}

bool VornAppBase::WriteRegistryValue(const std::string& name, uint32_t type, const uint8_t* data,
                                     uint32_t size)
{
    if (registryKey.empty())
        return false;
    if (playing)
        return closedByUser || demoRecorder->ReplayRegistryWrite();
    std::string key, value;
    SplitRegistryName(name, key, value);
    RegistryValue stored{type, std::vector<uint8_t>(data, data + size)};
    const bool ok = GetRegistryStore().Write(key, value, stored);
    if (recording)
        demoRecorder->RecordRegistryWrite(ok);
    return ok;
}

bool VornAppBase::WriteRegistryString(const std::string& name, const std::string& text)
{
    return WriteRegistryValue(name, RegistryType::String,
                              reinterpret_cast<const uint8_t*>(text.data()),
                              static_cast<uint32_t>(text.size()));
}

bool VornAppBase::WriteRegistryInt(const std::string& name, int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    const uint8_t data[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                             static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
    return WriteRegistryValue(name, RegistryType::Dword, data, 4);
}

bool VornAppBase::WriteRegistryBool(const std::string& name, bool value)
{
    return WriteRegistryInt(name, value ? 1 : 0);
}

bool VornAppBase::ReadRegistryValue(const std::string& name, uint32_t& type, uint8_t* data,
                                    uint32_t& size)
{
    if (registryKey.empty())
        return false;
    if (playing)
        return !closedByUser && demoRecorder->ReplayRegistryRead(type, data, size);
    std::string key, value;
    SplitRegistryName(name, key, value);
    RegistryValue stored;
    if (!GetRegistryStore().Read(key, value, stored) || stored.data.size() > size)
    {
        if (recording)
            demoRecorder->RecordRegistryRead(false, 0, nullptr, 0);
        return false;
    }
    type = stored.type;
    size = static_cast<uint32_t>(stored.data.size());
    std::copy(stored.data.begin(), stored.data.end(), data);
    if (recording)
        demoRecorder->RecordRegistryRead(true, type, data, size);
    return true;
}

bool VornAppBase::ReadRegistryInt(const std::string& name, int32_t& value)
{
    uint8_t data[4] = {};
    uint32_t size = 4;
    uint32_t type = 0;
    if (!ReadRegistryValue(name, type, data, size) || type != RegistryType::Dword)
        return false;
    value = static_cast<int32_t>(data[0] | (data[1] << 8) | (data[2] << 16) |
                                 (static_cast<uint32_t>(data[3]) << 24));
    return true;
}

bool VornAppBase::ReadRegistryBool(const std::string& name, bool& value)
{
    int32_t number = 0;
    if (!ReadRegistryInt(name, number))
        return false;
    value = number != 0;
    return true;
}

void VornAppBase::DeleteRegistryValue(const std::wstring& name)
{
    if (registryKey.empty())
        return;
    std::string key, value;
    SplitRegistryName(NarrowString(name), key, value);
    GetRegistryStore().Delete(key, value);
}

void VornAppBase::SaveSettings()
{
    WriteRegistryInt("MusicVolume", static_cast<int32_t>(musicVolume * 100));
    WriteRegistryInt("SfxVolume", static_cast<int32_t>(sfxVolume * 100));
    WriteRegistryInt("Muted", muteCount - autoMuteCount > 0 ? 1 : 0);
    WriteRegistryInt("ScreenMode", windowed ? 0 : 1);
    WriteRegistryInt("PreferredX", preferredX);
    WriteRegistryInt("PreferredY", preferredY);
    WriteRegistryInt("CustomCursors", customCursors ? 1 : 0);
    WriteRegistryInt("InProgress", 0);
    WriteRegistryBool("WaitForVSync", waitForVSync);
}

void VornAppBase::LoadSettings()
{
    settingsLoaded = true;
    registryKey = NarrowString(LookupText("RegistryKey", WidenString(registryKey)));
    if (registryKey.empty())
        return;
    int32_t value = 0;
    // Values from the store are brought into range: volumes 0..1, mute count 0 or 1.
    if (ReadRegistryInt("MusicVolume", value))
        musicVolume = std::clamp(value / 100.0, 0.0, 1.0);
    if (ReadRegistryInt("SfxVolume", value))
        sfxVolume = std::clamp(value / 100.0, 0.0, 1.0);
    if (ReadRegistryInt("Muted", value))
        muteCount = value > 0 ? 1 : 0;
    if (ReadRegistryInt("ScreenMode", value))
        windowed = value == 0;
    if (ReadRegistryInt("PreferredX", value))
        preferredX = value;
    if (ReadRegistryInt("PreferredY", value))
        preferredY = value;
    if (ReadRegistryInt("CustomCursors", value))
        EnableCustomCursors(value != 0);
    bool flag = false;
    if (ReadRegistryBool("WaitForVSync", flag))
        waitForVSync = flag;
    if (ReadRegistryInt("InProgress", value))
        previousRunEndedNormally = value == 0;
    if (!IsScreenSaver())
        WriteRegistryInt("InProgress", 1);
}

bool VornAppBase::ReadFileToBuffer(const std::string& path, Buffer& buffer)
{
    PakFileHandle* file = PakOpen(path);
    if (!file)
        return false;
    PakSeek(file, 0, SEEK_END);
    const long size = PakTell(file);
    PakSeek(file, 0, SEEK_SET);
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    const size_t read = bytes.empty() ? 0 : PakRead(bytes.data(), 1, bytes.size(), file);
    PakClose(file);
    if (size < 0 || read != bytes.size())
        return false;
    buffer.Reset();
    buffer.Assign(bytes.data(), bytes.size());
    return true;
}

bool VornAppBase::FileExists(const std::string& path)
{
    if (playing)
        return closedByUser || demoRecorder->ReplayFileExists();
    PakFileHandle* file = PakOpen(path);
    if (recording)
        demoRecorder->RecordFileExists(file != nullptr);
    if (!file)
        return false;
    PakClose(file);
    return true;
}

double VornAppBase::GetLoadingProgress()
{
    if (loadingNoticed)
        return 1.0;
    if (!loadingStarted || loadingTotal == 0)
        return 0.0;
    return std::min(static_cast<double>(loadingDoneCount) / loadingTotal, 1.0);
}

} // namespace Vorn
