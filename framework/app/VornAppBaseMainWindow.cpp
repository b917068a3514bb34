#include "framework/app/VornAppBase.h"
#include "framework/app/VornAppBaseDetail.h"

#include "framework/core/Strings.h"
#include "framework/sound/DSoundManager.h"
#include "platform/system/Clock.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>

namespace Vorn
{

namespace
{

using namespace Platform;

constexpr uint32_t kMainTimerId = 100;

// Display start results the main window acts on.
constexpr int kExclusiveFail = 4;

constexpr int kDisplayChangeFail = 5;

constexpr SystemCursor kCursorShapes[] = {
    SystemCursor::Arrow,    SystemCursor::Hand,    SystemCursor::Drag,     SystemCursor::IBeam,
    SystemCursor::No,       SystemCursor::SizeAll, SystemCursor::SizeNESW, SystemCursor::SizeNS,
    SystemCursor::SizeNWSE, SystemCursor::SizeWE,  SystemCursor::Wait,     SystemCursor::None,
    SystemCursor::None,
};

} // namespace

// ---------------------------------------------------------------------------
// Main window, screen modes and cursors

void VornAppBase::PlaceWindow(WindowParams& params)
{
    const ScreenRect work = windowSystem->GetWorkArea();
    if (preferredX == -1)
    {
        params.x = work.x + (work.width - params.width) / 2;
        params.y = work.y + static_cast<int>(0.382 * (work.height - params.height));
        return;
    }
    // In 64 bits: the settings may hold any position, the largest too.
    const auto place = [](int preferred, int start, int length, int size)
    {
        const int64_t at = std::max<int64_t>(preferred, int64_t{start} + 4);
        const int64_t end = int64_t{start} + length - 4;
        return static_cast<int>(at + size > end ? end - size : at);
    };
    params.x = place(preferredX, work.x, work.width, params.width);
    params.y = place(preferredY, work.y, work.height, params.height);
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
    // A window lets the desktop's screensaver start (idle blanking makes room for it).
    windowSystem->AllowScreenSaver(windowedCurrent && !screenSaver);
    mainWindow = windowSystem->CreateWindow(params);
    if (mainWindow)
        MainWindowProc({mainWindow, Msg::Create, 0, 0});

    if (firstWindow)
    {
        firstWindow = false;
        if (!display)
            display = std::make_unique<AppDisplay>(*this, screenDevice, device3D);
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
    if (windowed && result == AppDetail::kInvalidColorDepth)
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
    else if (result == AppDetail::k3DFail)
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
            shape = CursorOverGame(x, y) ? SystemCursor::No : SystemCursor::Arrow;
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
    if (!mainWindow)
        text +=
            Platform::Utf8ToWide("no window could be opened (" + windowSystem->WindowError() + ")");
    else if (display)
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

bool VornAppBase::GetSystemCursorPos(int& x, int& y) const
{
    return mainWindow && windowSystem->GetCursorPos(mainWindow, x, y);
}

void VornAppBase::SetSystemCursorPos(int x, int y)
{
    if (mainWindow)
        windowSystem->SetCursorPos(mainWindow, x, y);
}

} // namespace Vorn
