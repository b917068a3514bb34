#include "framework/app/VornAppBase.h"

#include "framework/app/VornAppBaseDetail.h"
#include "framework/core/DebugOutput.h"
#include "framework/core/Paths.h"
#include "framework/core/RandomGenerator.h"
#include "framework/core/StandardRandom.h"
#include "framework/diagnostics/CrashReporter.h"
#include "framework/resources/PakInterface.h"
#include "framework/sound/DSoundManager.h"
#include "framework/sound/MusicInterface.h"
#include "platform/crash/FaultCatcher.h"
#include "platform/system/Clock.h"
#include "platform/system/DataFolder.h"
#include "platform/system/ShutdownRequest.h"
#include "platform/system/TextEncoding.h"
#include "platform/system/WarningOutput.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace Vorn
{

namespace
{

using namespace Platform;
using AppDetail::Format;

} // namespace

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

std::string VornAppBase::UserFolder()
{
    std::string folder = Cp1251ToUtf8(GetAppDataFolder());
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

void VornAppBase::Init()
{
    mainThreadId = std::this_thread::get_id();
    mainSystemThreadId = Platform::FaultCatcher::CurrentThreadId();
    if (shuttingDown)
        return;
    // The settings the start writes (the run in progress, the 3-D verdict) reach the file at
    // once, at its end.
    const Platform::RegistryStore::Changes settingsChanges(GetRegistryStore());

    OnPreInit();
    LoadSettings();

    SetAppDataFolder(
        UserDataFolder(makerFolder.empty() ? productName : makerFolder + "/" + productName));
    demoFileName = MakeUserPath(demoFileName);

    if (!commandLineParsed)
        ParseCommandLine();
    if (screenSaver)
        singleInstance = false;
    CheckDemoFilePlace();
    if (crashRequested)
        CrashReporter::CrashOnRequest();
    // The demo's folder exists before a crash may have to write the demo into it.
    if (recording)
        CreateDirectories(GetFileDir(demoFileName));

    if (!KeepCurrentDirectory(startFolder) && !startFolder.empty())
    {
        std::error_code ec;
        std::filesystem::current_path(startFolder, ec);
    }
    if (gPakInterface)
        gPakInterface->AddPakFile("main.pak");

    notifyMessage = windowSystem->RegisterMessage("Notify" + productName);
    // Two copies never write one save: the lock is the save folder's.
    if (const auto lock = windowSystem->AcquireSingleInstance(productName, UserFolder());
        lock != Platform::SingleInstance::Outcome::Held)
        HandleSecondInstance(lock);

    randomSeed = TickCount();
    SeedRandom(randomSeed);
    if (playing)
    {
        std::string error;
        if (!demoRecorder->LoadDemoFile(demoFileName, randomSeed, error))
        {
            playing = false;
            ShowFatalError(error);
            RestoreDisplayAndExit(1);
        }
        SeedRandom(randomSeed);
    }
    StandardRandom::Seed(TickCount());

    WindowParams hidden;
    hidden.titleUtf8 = WideToUtf8(windowTitle);
    hidden.hidden = true;
    hiddenWindow = windowSystem->CreateWindow(hidden);

    OnBeforeDisplayInit();
    if (EndsDuringStart())
        return;
    widgetManager->SetMouseRemap(Rect(0, 0, width, height), Rect(0, 0, width, height));

    const ScreenRect work = windowSystem->GetWorkArea();
    if (windowed && (width >= work.width || height >= work.height))
    {
        windowed = false;
        forcedFullScreen = true;
    }
    CreateMainWindow();
    if (EndsDuringStart())
        return;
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
    CrashReporter::PrepareUpload();
}

bool VornAppBase::EndsDuringStart()
{
    if (!shuttingDown && Platform::ShutdownRequest::Raised())
        RequestShutdown();
    return shuttingDown;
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
    // The settings go first: hiding waits for the display, and a display that goes away then
    // (a desktop session ending) ends the process there.
    if (settingsLoaded)
        SaveSettings();
    if (mainWindow)
        windowSystem->ShowWindow(mainWindow, false);
}

void VornAppBase::RestoreDisplayAndExit(int code)
{
    windowSystem->Exit(code);
    std::abort(); // Exit does not return
}

void VornAppBase::HandleSecondInstance(Platform::SingleInstance::Outcome lock)
{
    if (!singleInstance)
        return;
    // The lock said why it cannot be sure; the start does not go on to write.
    if (lock == Platform::SingleInstance::Outcome::Unsure)
        RestoreDisplayAndExit(1);
    Platform::WarningOutput::Write(
        "another copy of the program is already running: it is brought to the front, and this "
        "one ends");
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

} // namespace Vorn
