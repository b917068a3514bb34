/*
 * Handles window messages in two stages. MainWindowProc answers some at once and gives the rest to
 * QueueMessage, which updates a few flags and puts them in deferredMessages. PumpDeferredMessage
 * later takes one per call and applies it to the widgets, the focus and the window state. So
 * active and minimisedRaw change on arrival, while minimised and hasFocus follow at the pump. Demo
 * recording mostly happens at the pump, and during playback the pump drops live messages other
 * than Close.
 */
#include "framework/app/VornAppBase.h"

#include "framework/app/DemoPlaybackControls.h"
#include "framework/app/MouseButtonMessage.h"
#include "framework/app/VornAppBaseDetail.h"
#include "framework/core/DebugOutput.h"
#include "platform/system/Clock.h"
#include "platform/system/ShutdownRequest.h"
#include "platform/window/VirtualKeys.h"

namespace Vorn
{

namespace
{

using namespace Platform;
using AppDetail::Format;

bool IsMouseMessage(uint32_t message)
{
    // Relies on the mouse message numbers forming one unbroken range; MouseWheel has its own cases
    // in the switches.
    return message >= Msg::MouseMove && message <= Msg::MButtonUp;
}

bool IsKeyMessage(uint32_t message)
{
    return message == Msg::KeyDown || message == Msg::KeyUp || message == Msg::SysKeyDown ||
           message == Msg::SysKeyUp;
}

} // namespace

// ---------------------------------------------------------------------------
// Window procedure and deferred messages

bool VornAppBase::IsOwnWindow(WindowHandle window) const
{
    // The zero test keeps a null handle from matching a window member that is itself still zero.
    return window != 0 && (window == mainWindow || window == hiddenWindow);
}

int32_t VornAppBase::DefaultHandling(const DeferredMessage& message)
{
    // While notifyMessage is zero this branch is off, so a message numbered 0 is not mistaken for
    // it.
    if (notifyMessage != 0 && message.message == notifyMessage && message.window == mainWindow)
    {
        HandleNotifyMessage(message.wParam, message.lParam);
        return 0;
    }
    const bool altF4 = message.message == Msg::SysKeyDown && message.wParam == VKey::F4;
    // The low four bits of a system command are reserved for the system and must be masked off
    // before comparing: 0xF063 becomes 0xF060.
    const bool closeCommand =
        message.message == Msg::SysCommand && (message.wParam & 0xFFF0) == SysCmd::Close;
    // The close is posted, not carried out here, so that it takes the same path as any other Close
    // message.
    if (altF4 || closeCommand)
        windowSystem->PostMessage({message.window, Msg::Close, 0, 0});
    return 0;
}

void VornAppBase::AnswerDesktopWhileBusy()
{
    const Platform::DesktopAnswer answer = windowSystem->AnswerDesktop();
    if (answer.closeAsked)
        ShutdownRequest::Raise();
    // Unlike Paint in MainWindowProc, this redraw does not require running to be set.
    if (answer.repaintAsked && initialised && !crashed)
    {
        NoteWindowPictureLost();
        Redraw(nullptr);
    }
}

int32_t VornAppBase::MainWindowProc(const DeferredMessage& message)
{
    // The password check sees each message first; when it returns true, its result is the answer
    // and nothing below runs.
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
        // The loss is noted even when running is false and no redraw follows.
        NoteWindowPictureLost();
        if (running)
            Redraw(nullptr);
        return 0;
    case Msg::QueryOpen:
        return AllowRestore() ? DefaultHandling(message) : 0;
    case Msg::EraseBackground:
        return 1;
    case Msg::EndSession:
        // The end of the session ends a recorded run as a close does, so that its playback
        // ends there too; during playback it is the watcher's close.
        RecordDemoMessage({mainWindow, Msg::Close, 0, 0});
        if (playing)
            closedByUser = true;
        RequestShutdown();
        return DefaultHandling(message);
    case Msg::ActivateApp:
        // Only the flag changes here; UpdateFocus acts on it when the queued message is pumped.
        // During playback the live activation leaves the flag alone.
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
            // The request is noted even when the answer below refuses it.
            lastMonitorPowerTime = TickCount();
            monitorPowerSeen = true;
            return allowMonitorPowerOff && loadingNoticed ? DefaultHandling(message) : 0;
        case SysCmd::ScreenSave:
            // Answering 0 holds the system's screen saver off in full screen and until
            // loadingNoticed is set.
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
    // ctrlDown and altDown follow the keys on arrival, ahead of the widgets' key table, which is
    // filled only at the pump. PreviewKeyDown therefore gets the current modifiers, and a key it
    // accepts is never queued.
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
    // Playback keys have to be handled here, because the pump discards them while playing.
    if (playing && message.message == Msg::KeyDown)
        HandleDebugKey(message.wParam);
    if (playing && message.message == Msg::Char)
        playbackControls->HandleCharacter(static_cast<wchar_t>(message.wParam));
    if (!deferredMessages.Push(message))
        return DefaultHandling(message);

    switch (message.message)
    {
    case Msg::Size:
        minimisedRaw = message.wParam == SizeKind::Minimized;
        if (message.wParam == SizeKind::Restored)
            NoteWindowPictureLost();
        return DefaultHandling(message);
    case Msg::SysKeyDown:
        // Only F4 goes on, to be turned into a Close by DefaultHandling; the other keys are
        // already queued.
        return message.wParam == VKey::F4 ? DefaultHandling(message) : 0;
    case Msg::Close:
        // This hook runs on arrival, while the shutdown itself waits until the queued Close is
        // pumped.
        OnCloseRequest();
        return 0;
    default:
        return DefaultHandling(message);
    }
}

bool VornAppBase::HandleSysChar(wchar_t character)
{
    // Folds ASCII capitals, so 'R' (82) becomes 'r' (114). 13 is Enter, whose Alt combination
    // HandleKeyDown uses to switch the window mode.
    const wchar_t lower = character >= L'A' && character <= L'Z' ? character + 32 : character;
    return lower == 13 || lower == L'r';
}

// The widgets' key table and the two modifier flags are separate records of the keyboard and must
// be cleared together.
void VornAppBase::ClearKeyState()
{
    if (widgetManager)
        widgetManager->ClearKeys();
    ctrlDown = false;
    altDown = false;
}

void VornAppBase::UpdateFocus()
{
    // Having the focus takes both conditions. Nothing happens unless the combined result changes,
    // so repeated calls are harmless.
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
        // A button released after the focus is gone may not be reported here, so the capture and
        // the held bits are given up now.
        windowSystem->ReleaseCapture();
        widgetManager->ReleaseHeldButtons();
    }
}

// Applies at most one message and returns true while more are waiting, so a caller can repeat it
// until it returns false.
bool VornAppBase::PumpDeferredMessage()
{
    DeferredMessage message;
    if (!deferredMessages.Pop(message))
        return false;
    // A key press is recorded where it reaches the widgets (HandleKeyDown): the keys the
    // live path keeps for itself are not replayed to them.
    if (message.message != Msg::KeyDown && message.message != Msg::SysKeyDown)
        RecordDemoMessage(message);
    // The dropped message has already left the queue; Close gets through so that the watcher can
    // end the playback.
    if (playing && message.message != Msg::Close)
        return !deferredMessages.IsEmpty();

    switch (message.message)
    {
    case Msg::ActivateApp:
        if (message.window == mainWindow && !crashed && !shuttingDown)
            ApplyActivation();
        break;
    case Msg::Move:
        // A minimised or full-screen window has no position worth keeping as the preferred one.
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
            ApplyMinimised(message.wParam == SizeKind::Minimized);
            // Maximising the window is taken as a request for full screen.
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
        // Input is stamped with the time of the last timer tick, not the current time.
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
        // The high word is a signed distance: with a WheelDelta of 120, 240 gives 2 notches and
        // -120 gives -1.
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
    // Alt+Enter is used up here, before recording, so a playback does not repeat the switch. The
    // keys are cleared because their releases may be lost during the change.
    if (message.message == Msg::SysKeyDown && key == VKey::Return && !forcedFullScreen &&
        !windowedRefused)
    {
        SwitchWindowed(!windowed);
        ClearKeyState();
        return;
    }
    // Ctrl+Alt+D toggles the developer keys. The modifiers come from the widgets' table, which
    // matches the order of the pumped messages.
    if (key == 'D' && widgetManager->IsKeyDown(VKey::Control) &&
        widgetManager->IsKeyDown(VKey::Menu))
        developerKeys = !developerKeys; // the confirmation sound has no stand-in: silent
    if (developerKeys && HandleDebugKey(key))
        return;
    RecordDemoMessage(message);
    widgetManager->KeyDown(key);
}

void VornAppBase::RecordDemoMessage(const DeferredMessage& message)
{
    // The two comparisons record which window was meant, since handle values differ from run to
    // run.
    if (recording && !shuttingDown)
        demoRecorder->RecordMessage(message, message.window == mainWindow,
                                    message.window == hiddenWindow);
}

void VornAppBase::ApplyActivation()
{
    UpdateFocus();
    if (active && !windowed)
        widgetManager->MarkAllDirty();
    // Losing activation while an address is pending is taken to mean that it was opened in another
    // program.
    if (urlPending && !active)
        OnUrlOpened(pendingUrl);
}

void VornAppBase::ApplyMinimised(bool nowMinimised)
{
    if (nowMinimised != minimised)
    {
        // Must be stored before UpdateFocus below, which reads it.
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
}

void VornAppBase::HandleMouseMessage(const DeferredMessage& message)
{
    // The words are signed because a captured pointer can be left of or above the window: 0xFFFF
    // is -1.
    int x = SignedLowWord(message.lParam);
    int y = SignedHighWord(message.lParam);
    // The cursor image takes window coordinates, so this comes before the remapping for the
    // widgets.
    if (display)
        display->MoveCursor(x, y);
    widgetManager->RemapMouse(x, y);
    lastInputTime = lastTimerTick;
    widgetManager->MouseMove(x, y);
    if (!mouseInside && InsideGame(x, y))
    {
        mouseInside = true;
        if (recording && !shuttingDown)
            demoRecorder->RecordMouseInside(true);
        RefreshCursor();
    }

    const MouseButtonMessage* button = MouseButtonMessage::Find(message.message);
    if (button == nullptr)
        return;
    if (button->down)
    {
        // With the capture held, the release arrives even if the pointer has left the window.
        windowSystem->SetCapture(message.window);
        widgetManager->MouseDown(x, y, button->clicks);
    }
    else
    {
        // The released button is still in the held bits until MouseUp runs, so it is masked out.
        // With left and right held (3), releasing left leaves 2 and the capture stays.
        if ((widgetManager->GetHeldButtons() & ~button->bit) == 0)
            windowSystem->ReleaseCapture();
        widgetManager->MouseUp(x, y, button->clicks);
    }
}

void VornAppBase::HandleTimerTick()
{
    const uint32_t now = TickCount();
    // The unsigned difference stays right when the counter wraps: 100 - 4294967196 gives 200. A
    // gap above 500 starts a new run, so the checks below wait for more than 5000 of steady
    // ticking.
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
    // The pointer is polled because leaving the window need not produce a mouse message; entering
    // is usually noticed earlier, in HandleMouseMessage.
    const bool inside = CursorOverGame(x, y);
    if (inside == mouseInside)
        return;
    if (recording && !shuttingDown)
        demoRecorder->RecordMouseInside(inside);
    if (!inside)
        widgetManager->MouseExit(x, y);
    mouseInside = inside;
    RefreshCursor();
}

bool VornAppBase::InsideGame(int x, int y) const
{
    // The far edges are outside: a width of 640 accepts x from 0 to 639.
    return x >= 0 && y >= 0 && x < width && y < height;
}

bool VornAppBase::CursorOverGame(int& x, int& y) const
{
    if (!windowSystem->GetCursorPos(mainWindow, x, y))
        return false;
    widgetManager->RemapMouse(x, y);
    return InsideGame(x, y);
}

} // namespace Vorn
