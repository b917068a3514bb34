#pragma once

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/WidgetHost.h"
#include "platform/window/WindowMessage.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

namespace Platform
{
class ScreenDevice;
class WindowSystem;
} // namespace Platform

class ButtonWidget;
class CommentEditWidget;
class CrashReportFlow;
class CrashReportWindow;
class CrashTextWidget;
class Font;
class Widget;

// The crash report windows of the crash reporter process, built from the framework's
// widgets: the report window (the report, "Send Report" when a server is set, "Close
// Now"), the details window (the comment, "Continue", "Abort") and the progress window
// ("Please Wait" with its dots, "Abort"), one on screen at a time, following the report
// flow; a failed upload asks "Failed to connect to server." with Retry and Cancel.
class CrashReportWindows : public ButtonListener, public WidgetHost
{
public:
    using ScreenMaker = std::function<std::unique_ptr<Platform::ScreenDevice>()>;

    // report: the report text as the report window shows it.
    CrashReportWindows(CrashReportFlow& flow, const std::string& report,
                       Platform::WindowSystem& system, ScreenMaker makeScreen);
    ~CrashReportWindows() override;

    // Shows the report window; false when it cannot be shown.
    bool Open();
    // Until the flow has finished; the window goes as soon as it has.
    void Run();
    // One message of the window system: a close box, a timer or input.
    void Dispatch(const Platform::WindowMessage& message);
    bool IsFinished() const;
    // The window on screen; null once the flow has finished.
    CrashReportWindow* ShownWindow() const { return shown; }

    void ButtonReleased(int id) override;

    void SetCursor(int number) override {}
    void CopyToClipboardW(const std::wstring& text) override;
    std::wstring GetClipboardTextW() override;
    bool StepLoop(bool* updated) override { return true; }
    bool RemoveDialogById(int id) override { return false; }
    bool IsTabletPc() override { return false; }
    int ScreenWidth() override;
    int ScreenHeight() override;
    bool IsScreen3D() override { return false; }

    // Button ids.
    enum ButtonId
    {
        kSendReport = 1,
        kCloseNow,
        kContinue,
        kAbortDetails,
        kAbortUpload,
    };
    // The progress window's timers.
    static constexpr uint32_t kPollTimer = 0;
    static constexpr uint32_t kDotsTimer = 1;

private:
    std::unique_ptr<CrashReportWindow> MakeWindow(const std::string& title, int x, int y, int width,
                                                  int height);
    void BuildReportWindow();
    void BuildDetailsWindow();
    void BuildProgressWindow();
    ButtonWidget* AddButton(CrashReportWindow& window, int id, const wchar_t* label, Font* font,
                            int x, int y, int width, int height);
    CrashTextWidget* AddText(CrashReportWindow& window, Font* font, const std::wstring& text,
                             bool box, int x, int y, int width, int height);
    void Own(Widget* widget);
    void OnClose(CrashReportWindow* window);
    void OnTimer(uint32_t id);
    // Shows the window of the flow's state.
    void FollowFlow();
    void ShowOnly(CrashReportWindow* window);

    CrashReportFlow& flow;
    std::string report;
    Platform::WindowSystem& system;
    ScreenMaker makeScreen;
    std::unique_ptr<Font> smallFont;
    std::unique_ptr<Font> largeFont;
    std::unique_ptr<Font> reportHeadingFont;
    std::unique_ptr<Font> reportBoxFont;
    std::unique_ptr<Font> detailsHeadingFont;
    std::unique_ptr<CrashReportWindow> reportWindow;
    std::unique_ptr<CrashReportWindow> detailsWindow;
    std::unique_ptr<CrashReportWindow> progressWindow;
    CrashReportWindow* shown = nullptr;
    CommentEditWidget* commentBox = nullptr;
    CrashTextWidget* progressText = nullptr;
    std::vector<std::unique_ptr<Widget>> ownedWidgets;
};

} // namespace Vorn
