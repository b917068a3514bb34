/*
 * Puts the crash report on screen in windows and turns what the player does there into calls on
 * the report flow. Run pulls messages, Dispatch finds the window each belongs to and treats it as
 * a close, a timer step or input, and a pressed button comes back through ButtonReleased. After a
 * handled message FollowFlow reads the flow's state and shows the window that fits, so the flow
 * decides and the windows follow. Open has to succeed before Run, since it builds and shows the
 * first window.
 */
#include "framework/diagnostics/CrashReportWindows.h"

#include "framework/diagnostics/CommentEditWidget.h"
#include "framework/diagnostics/CrashReportFlow.h"
#include "framework/diagnostics/CrashReportWindow.h"
#include "framework/diagnostics/CrashTextWidget.h"
#include "framework/graphics/SysFont.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/display/ScreenDevice.h"
#include "platform/system/TextEncoding.h"
#include "platform/window/WindowSystem.h"

#include <chrono>
#include <thread>

namespace Vorn
{

namespace
{

const wchar_t* const kReportHeader = L"An unexpected error has occured!";
const wchar_t* const kDetailsHeader =
    L"Please help out by providing as much information as you can about this crash.";
constexpr int kScrollbarWidth = 16;
constexpr auto kLoopSleep = std::chrono::milliseconds(5);

// Report and flow texts are CP1251 bytes, so they pass through UTF-8 on the way to wide
// characters; ButtonReleased takes the same two steps backwards for the comment.
std::wstring Widen(const std::string& narrow)
{
    return Platform::Utf8ToWide(Platform::Cp1251ToUtf8(narrow));
}

} // namespace

// Makes the fonts but no window yet. Widgets get the fonts as plain pointers, so the fonts are
// declared ahead of the windows and widgets and are destroyed after them.
CrashReportWindows::CrashReportWindows(CrashReportFlow& flow, const std::string& report,
                                       Platform::WindowSystem& system, ScreenMaker makeScreen)
    : flow(flow), report(report), system(system), makeScreen(std::move(makeScreen))
{
    smallFont = std::make_unique<SysFont>("Tahoma", 8);
    largeFont = std::make_unique<SysFont>("Tahoma", 10, true);
    reportHeadingFont = std::make_unique<SysFont>("Arial", 9, true);
    reportBoxFont = std::make_unique<SysFont>("Courier New", 8);
    detailsHeadingFont = std::make_unique<SysFont>("Arial", 9, true);
    WidgetHost::SetCurrent(this);
}

CrashReportWindows::~CrashReportWindows()
{
    // The windows let go of the widgets before the widgets go.
    reportWindow.reset();
    detailsWindow.reset();
    progressWindow.reset();
    ownedWidgets.clear();
    // Done after the widgets are gone, so that they can still reach this host while they are
    // destroyed. The check leaves alone a host that has been made current since.
    if (WidgetHost::Current() == this)
        WidgetHost::SetCurrent(nullptr);
}

// On false nothing has been shown, and the caller has to carry on without windows.
bool CrashReportWindows::Open()
{
    BuildReportWindow();
    if (!reportWindow->IsReady())
        return false;
    ShowOnly(reportWindow.get());
    return true;
}

bool CrashReportWindows::IsFinished() const
{
    return flow.GetState() == CrashReportFlow::State::Finished;
}

void CrashReportWindows::Run()
{
    while (!IsFinished())
    {
        Platform::WindowMessage message;
        // The state is tested before each message, so those still queued when the flow finishes
        // are not taken. The queue is emptied before drawing, which makes one frame cover all the
        // input that was waiting.
        while (!IsFinished() && system.PeekMessage(message))
            Dispatch(message);
        // Null once the flow has finished, as FollowFlow then hides the last window.
        if (shown)
            shown->UpdateAndDraw();
        std::this_thread::sleep_for(kLoopSleep);
    }
}

void CrashReportWindows::Dispatch(const Platform::WindowMessage& message)
{
    CrashReportWindow* target = nullptr;
    for (CrashReportWindow* window :
         {reportWindow.get(), detailsWindow.get(), progressWindow.get()})
    {
        // The details and progress windows are null until the flow first needs them.
        if (window && window->Handle() == message.window)
            target = window;
    }
    // Drops a message for a window that is not one of these three, and anything that arrives after
    // the end.
    if (!target || IsFinished())
        return;
    if (message.message == Platform::Msg::Close)
        OnClose(target);
    else if (message.message == Platform::Msg::Timer && target == progressWindow.get())
        OnTimer(message.wParam);
    else
        target->HandleInput(message);
    // A close, a timer or a button may each have moved the flow on. The window is changed here,
    // once the handler has returned, and not from inside a widget's callback.
    FollowFlow();
}

void CrashReportWindows::ButtonReleased(int id)
{
    switch (id)
    {
    case kSendReport:
        flow.SendReport();
        break;
    case kCloseNow:
        flow.CloseNow();
        break;
    case kContinue:
        // This id belongs to a button of the details window, which BuildDetailsWindow creates
        // after the comment box, so commentBox is set by now.
        flow.Continue(Platform::Utf8ToCp1251(Platform::WideToUtf8(commentBox->text)));
        break;
    case kAbortDetails:
        flow.AbortDetails();
        break;
    case kAbortUpload:
        flow.AbortUpload();
        break;
    default:
        break;
    }
}

void CrashReportWindows::CopyToClipboardW(const std::wstring& text)
{
    system.SetClipboardText(Platform::WideToUtf8(text));
}

std::wstring CrashReportWindows::GetClipboardTextW()
{
    return Platform::Utf8ToWide(system.GetClipboardText());
}

// Zero while no window is shown, which includes the time when BuildReportWindow lays out the first
// one.
int CrashReportWindows::ScreenWidth()
{
    return shown ? shown->Width() : 0;
}

int CrashReportWindows::ScreenHeight()
{
    return shown ? shown->Height() : 0;
}

// The empty text covering the whole window is its first widget and gives it the face colour; the
// Build methods add theirs after it.
std::unique_ptr<CrashReportWindow> CrashReportWindows::MakeWindow(const std::string& title, int x,
                                                                  int y, int width, int height)
{
    auto window =
        std::make_unique<CrashReportWindow>(system, makeScreen(), this, title, x, y, width, height);
    AddText(*window, nullptr, L"", false, 0, 0, width, height);
    return window;
}

// Takes over a widget made with new. The window's widget manager is given the same plain pointer,
// and the destructor here does the deleting, so a widget must be passed in exactly once.
void CrashReportWindows::Own(Widget* widget)
{
    ownedWidgets.emplace_back(widget);
}

// The callers give a null font only together with an empty text.
CrashTextWidget* CrashReportWindows::AddText(CrashReportWindow& window, Font* font,
                                             const std::wstring& text, bool box, int x, int y,
                                             int width, int height)
{
    auto* widget = new CrashTextWidget(
        font, box ? CrashTextWidget::kBoxColor : CrashTextWidget::kFaceColor, box);
    Own(widget);
    widget->SetText(text);
    widget->Resize(x, y, width, height);
    window.Widgets().AddWidget(widget);
    return widget;
}

ButtonWidget* CrashReportWindows::AddButton(CrashReportWindow& window, int id, const wchar_t* label,
                                            Font* font, int x, int y, int width, int height)
{
    auto* button = new ButtonWidget(id, this);
    Own(button);
    button->label = label;
    button->SetFont(font);
    button->Resize(x, y, width, height);
    window.Widgets().AddWidget(button);
    return button;
}

void CrashReportWindows::BuildReportWindow()
{
    reportWindow = MakeWindow("Fatal Error!", 64, 64, 400, 300);
    CrashReportWindow& window = *reportWindow;
    AddText(window, reportHeadingFont.get(), kReportHeader, false, 8, 8, 384, 84);

    auto* box = new ListWidget(0, reportBoxFont.get(), nullptr);
    Own(box);
    // List and scrollbar refer to each other, so the bar takes the list when it is made and the
    // list gets the bar afterwards. Together they fill the 384-wide column: the list runs from 8
    // to 376, the bar from 376 to 392.
    auto* bar = new ScrollbarWidget(0, box);
    Own(bar);
    box->scrollbar = bar;
    box->Resize(8, 92, 384 - kScrollbarWidth, 168);
    bar->Resize(8 + 384 - kScrollbarWidth, 92, kScrollbarWidth, 168);
    window.Widgets().AddWidget(box);
    window.Widgets().AddWidget(bar);
    // One row per CR LF line. For "a\r\nb" the first end is 1 and start moves to 3, the second end
    // is 4 and start becomes 6, which ends the loop. Empty lines inside the report keep their row,
    // a line end at the very end adds none, and an empty report gives an empty list.
    for (size_t start = 0; start < report.size();)
    {
        size_t end = report.find("\r\n", start);
        if (end == std::string::npos)
            end = report.size();
        box->AddLine(Widen(report.substr(start, end - start)), false);
        start = end + 2;
    }

    const int count = flow.OffersSend() ? 2 : 1;
    // Shares the width out with margins of 8. Two buttons get (400 - 24) / 2 = 188 each, at 8 and
    // 204; a single one gets 400 - 16 = 384.
    const int buttonWidth = (400 - 8 * (count + 1)) / count;
    if (count == 2)
    {
        ButtonWidget* send = AddButton(window, kSendReport, L"Send Report", reportHeadingFont.get(),
                                       8, 268, buttonWidth, 24);
        // The button is offered but stays greyed out when the flow cannot send.
        send->SetDisabled(!flow.CanSend());
    }
    AddButton(window, kCloseNow, L"Close Now", reportHeadingFont.get(),
              count == 2 ? buttonWidth + 16 : 8, 268, buttonWidth, 24);
}

void CrashReportWindows::BuildDetailsWindow()
{
    detailsWindow = MakeWindow("Error Details", 80, 80, 400, 300);
    CrashReportWindow& window = *detailsWindow;
    AddText(window, detailsHeadingFont.get(), kDetailsHeader, false, 8, 8, 384, 84);
    // An empty text in the box colour serves as the frame of the comment. The field lies on it two
    // pixels in, from 10 to 390 where the box runs from 8 to 392.
    AddText(window, nullptr, L"", true, 8, 92, 384, 168);
    commentBox = new CommentEditWidget(0, nullptr);
    Own(commentBox);
    commentBox->SetFont(smallFont.get());
    // One line of text (the field does not break lines), at the top of the box.
    commentBox->Resize(10, 94, 380, smallFont->Height() + 6);
    window.Widgets().AddWidget(commentBox);
    // Lets the player type at once, without clicking into the field.
    window.Widgets().SetFocus(commentBox);
    ButtonWidget* send =
        AddButton(window, kContinue, L"Continue", detailsHeadingFont.get(), 8, 268, 188, 24);
    send->SetDisabled(!flow.CanSend());
    AddButton(window, kAbortDetails, L"Abort", detailsHeadingFont.get(), 204, 268, 188, 24);
}

void CrashReportWindows::BuildProgressWindow()
{
    progressWindow = MakeWindow("Submitting Report", 64, 64, 240, 64);
    CrashReportWindow& window = *progressWindow;
    progressText = AddText(window, largeFont.get(), L"Please Wait", false, 24, 10, 224, 24);
    AddButton(window, kAbortUpload, L"Abort", smallFont.get(), 72, 36, 96, 22);
    // Polling runs fifty times as often as the dots. The window is built once and used again if
    // the flow comes back to it, so the timers are set here and not where it is shown.
    system.SetTimer(window.Handle(), kPollTimer, 20);
    system.SetTimer(window.Handle(), kDotsTimer, 1000);
}

// The close box does what the window's own "Abort" or "Close Now" button does.
void CrashReportWindows::OnClose(CrashReportWindow* window)
{
    if (window == progressWindow.get())
        flow.AbortUpload();
    else if (window == detailsWindow.get())
        flow.AbortDetails();
    else
        flow.CloseNow();
}

// The dots timer changes the text and nothing else; the other id drives the upload forward through
// Poll.
void CrashReportWindows::OnTimer(uint32_t id)
{
    if (id == kDotsTimer)
    {
        progressText->SetText(Widen(flow.Tick()));
        return;
    }
    flow.Poll();
    if (flow.GetState() != CrashReportFlow::State::Question)
        return;
    // Reached when the flow waits for an answer to a failed upload. The call returns with the
    // choice, so the flow has its answer before FollowFlow looks at the state. Whatever is not
    // Retry counts as Cancel.
    const int answer =
        system.ShowMessageBox(progressWindow->Handle(), "Failed to connect to server.",
                              "Connection Failed", Platform::MessageBoxType::RetryCancel);
    if (answer == Platform::MessageBoxResult::Retry)
        flow.Retry();
    else
        flow.Cancel();
}

// Windows are built on first need and then kept. Report needs nothing, since Open has already
// shown its window, and Question shares the progress window with Uploading.
void CrashReportWindows::FollowFlow()
{
    switch (flow.GetState())
    {
    case CrashReportFlow::State::Report:
        break;
    case CrashReportFlow::State::Details:
        if (!detailsWindow)
            BuildDetailsWindow();
        ShowOnly(detailsWindow.get());
        break;
    case CrashReportFlow::State::Uploading:
    case CrashReportFlow::State::Question:
        if (!progressWindow)
            BuildProgressWindow();
        ShowOnly(progressWindow.get());
        break;
    case CrashReportFlow::State::Finished:
        ShowOnly(nullptr);
        break;
    }
}

// Called after each handled message, so the common case of no change returns at once. The old
// window is hidden before the new one appears, and null leaves none on screen.
void CrashReportWindows::ShowOnly(CrashReportWindow* window)
{
    if (window == shown)
        return;
    if (shown)
        shown->Show(false);
    shown = window;
    if (shown)
        shown->Show(true);
}

} // namespace Vorn
