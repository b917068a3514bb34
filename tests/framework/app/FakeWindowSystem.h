/*
 * Stands in for the window system in tests, with no real window or desktop behind it. Calls from
 * the application are noted in public fields, and answers come from other public fields that a
 * test sets beforehand. Messages run through one queue, filled by the test and by the
 * application's own posts and emptied by PeekMessage. Some calls share state, so that a cursor
 * position or clipboard text set through one is read back through the other. Exit throws instead
 * of ending the process.
 */
#pragma once

#include "platform/window/WindowSystem.h"

#include <deque>
#include <string>
#include <vector>

namespace VornTest
{

// Thrown by FakeWindowSystem::Exit in place of ending the process.
struct ExitCalled
{
    int code;
};

// A window system that records what the application asks of it and hands out
// scripted messages.
class FakeWindowSystem : public Vorn::Platform::WindowSystem
{
public:
    using WindowMessage = Vorn::Platform::WindowMessage;
    using WindowHandle = Vorn::Platform::WindowHandle;

    // Hands out messages in the order they were queued. On an empty queue it returns false at once
    // and leaves out untouched.
    bool PeekMessage(WindowMessage& out) override
    {
        if (queue.empty())
            return false;
        out = queue.front();
        queue.pop_front();
        return true;
    }
    void PostMessage(const WindowMessage& message) override
    {
        // Kept twice: the queue loses the message when it is read, while this list still shows it
        // afterwards.
        posted.push_back(message);
        queue.push_back(message);
    }
    // The same number for any name, so two registered messages cannot be told apart.
    uint32_t RegisterMessage(const std::string& name) override { return 0xC123; }
    WindowHandle CreateWindow(const Vorn::Platform::WindowParams& params) override
    {
        created.push_back(params);
        // A failed creation returns 0 and uses up no handle, though its parameters are recorded.
        // Hidden windows succeed even with failCreate set: a hidden one gets 1, a visible one then
        // gets 0, and the next hidden one gets 2.
        return failCreate && !params.hidden ? 0 : nextHandle++;
    }
    std::string WindowError() override { return failCreate ? "no desktop here" : ""; }
    void DestroyWindow(WindowHandle window) override { destroyed.push_back(window); }
    void ShowWindow(WindowHandle, bool) override {}
    void RestoreWindow(WindowHandle window) override { restored.push_back(window); }
    void BringToFront(WindowHandle window) override { raised.push_back(window); }
    bool IsMinimized(WindowHandle) override { return minimized; }
    bool IsActive(WindowHandle) override { return true; }
    void SetTitle(WindowHandle, const std::string&) override {}
    Vorn::Platform::ScreenRect GetWindowRect(WindowHandle) override { return windowRect; }
    // Leaves windowRect as it is; a test that needs a moved window sets the field itself.
    void MoveWindow(WindowHandle, int, int) override {}
    Vorn::Platform::ScreenRect GetWorkArea() override { return workArea; }
    // The desktop and the work area are the same rectangle, as if no part of the screen were
    // reserved.
    Vorn::Platform::ScreenRect GetDesktop() override { return workArea; }
    // Keeps the latest period only, whichever timer it was for. No timer messages follow; a test
    // queues them itself.
    void SetTimer(WindowHandle, uint32_t id, uint32_t periodMs) override { timerPeriod = periodMs; }
    void SetCapture(WindowHandle) override { captured = true; }
    void ReleaseCapture() override { captured = false; }
    void SetCursor(Vorn::Platform::SystemCursor cursor) override { cursors.push_back(cursor); }
    // The position is written even when the result is false, that is, when the cursor is not over
    // the window.
    bool GetCursorPos(WindowHandle, int& x, int& y) override
    {
        x = cursorX;
        y = cursorY;
        return cursorOver;
    }
    void SetCursorPos(WindowHandle, int x, int y) override
    {
        // Moves the cursor but does not change cursorOver.
        cursorX = x;
        cursorY = y;
    }
    void AllowScreenSaver(bool allow) override { screenSaverAllowed = allow; }
    Vorn::Platform::ScreenSaverSettings GetScreenSaverSettings(WindowHandle) override
    {
        return screenSaverSettings;
    }
    Vorn::Platform::DesktopIdle GetDesktopIdle(WindowHandle) override { return desktopIdle; }
    Vorn::Platform::DesktopAnswer AnswerDesktop() override
    {
        ++desktopAnswers;
        return desktopAnswer;
    }
    bool Present(WindowHandle) override
    {
        ++presents;
        return true;
    }
    // Returns at once with the prepared answer, whatever buttons the type asks for. Each call adds
    // one entry to boxes and one to boxOwners, so equal indexes belong to the same box.
    int ShowMessageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                       uint32_t type) override
    {
        boxes.push_back(caption + ": " + text);
        boxOwners.push_back(owner);
        return answer;
    }
    bool ShowsMessageBoxes() override { return showsBoxes; }
    std::string GetClipboardText() override { return clipboard; }
    bool SetClipboardText(const std::string& text) override
    {
        clipboard = text;
        return true;
    }
    // The address is not recorded; only the outcome can be set.
    bool OpenUrl(const std::string& url) override { return openUrlResult; }
    Vorn::Platform::SingleInstance::Outcome
    AcquireSingleInstance(const std::string&, const std::string& saveFolder) override
    {
        lockedFolder = saveFolder;
        return instanceOutcome;
    }
    void NotifyRunningInstance(const std::string& product) override { notified = product; }
    void SetNotifyTarget(WindowHandle, uint32_t) override {}
    // Throwing keeps the promise not to return. The exception has to reach the test, so a path
    // that calls this must not swallow it or pass through a noexcept function.
    [[noreturn]] void Exit(int code) override { throw ExitCalled{code}; }

    std::vector<WindowHandle> boxOwners;
    std::deque<WindowMessage> queue;
    std::vector<WindowMessage> posted;
    std::vector<Vorn::Platform::WindowParams> created;
    std::vector<WindowHandle> destroyed, restored, raised;
    std::vector<Vorn::Platform::SystemCursor> cursors;
    std::vector<std::string> boxes;
    std::string clipboard;
    std::string notified;
    std::string lockedFolder; // the save folder the single-instance lock was asked for
    Vorn::Platform::ScreenRect workArea{0, 0, 1920, 1080};
    Vorn::Platform::ScreenRect windowRect{};
    Vorn::Platform::ScreenSaverSettings screenSaverSettings{};
    Vorn::Platform::DesktopIdle desktopIdle{};
    bool screenSaverAllowed = false;
    // Starts at 1 because 0 is what a failed creation returns.
    WindowHandle nextHandle = 1;
    uint32_t timerPeriod = 0;
    int presents = 0;
    int desktopAnswers = 0;
    Vorn::Platform::DesktopAnswer desktopAnswer; // what every answer of the desktop says
    int answer = 1;
    bool showsBoxes = false; // boxes are seen (a display), not printed
    int cursorX = 0, cursorY = 0;
    bool cursorOver = false;
    bool captured = false;
    bool minimized = false;
    // Makes the creation of visible windows fail and gives WindowError its text.
    bool failCreate = false;
    Vorn::Platform::SingleInstance::Outcome instanceOutcome =
        Vorn::Platform::SingleInstance::Outcome::Held;
    bool openUrlResult = true;
};

} // namespace VornTest
