// VornAppBase: the crash hooks the crash reporter calls, and the live-tuning messages.
#include "framework/app/VornAppBase.h"

#include "framework/diagnostics/CrashReportServer.h"
#include "framework/diagnostics/FixedText.h"
#include "platform/system/Clock.h"
#include "platform/system/TextEncoding.h"
#include "platform/system/WarningOutput.h"

#include <cerrno>

namespace Vorn
{

namespace
{

constexpr char kLineEnd[] = "\r\n";

} // namespace

void VornAppBase::OnCrash()
{
    crashed = true;
}

// A convenience for callers that may allocate. The text itself is composed in a fixed buffer, so a
// report longer than that does not grow it.
std::string VornAppBase::GetCrashReportText()
{
    FixedTextBuffer<1024> text;
    AppendCrashReportText(text);
    return text.Data();
}

// Appends to a buffer the caller owns and builds no strings of its own, which lets it run where
// the heap may be damaged.
void VornAppBase::AppendCrashReportText(FixedText& text)
{
    text.Append("Product: ");
    text.Append(productName.c_str());
    text.Append(kLineEnd);
    text.Append("Version: ");
    text.Append(productVersion.c_str());
    text.Append(kLineEnd);
    // Whole seconds, split into two-digit fields: 3725 seconds give 3725 / 3600 = 1, 62 % 60 = 2
    // and 3725 % 60 = 5, shown as 01:02:05.
    const uint32_t seconds = Platform::ElapsedMs(timeLoaded, Platform::TickCount()) / 1000;
    text.Append("Time Loaded: ");
    text.AppendDecimal(seconds / 3600, 2);
    text.AppendChar(':');
    text.AppendDecimal(seconds / 60 % 60, 2);
    text.AppendChar(':');
    text.AppendDecimal(seconds % 60, 2);
    text.Append(kLineEnd);
    text.Append("Fullscreen: ");
    text.Append(windowed ? "No" : "Yes");
    text.Append(kLineEnd);
    text.Append("Primary ThreadId: ");
    text.AppendHex(mainSystemThreadId);
    text.Append(kLineEnd);
}

// Returns the path of the saved demo for the report, or null when there was no recording or it
// could not be written. The pointer belongs to demoFileName. Both flags are cleared first, so
// nothing more is recorded or replayed while the crash is handled.
const char* VornAppBase::CloseDemoForCrash()
{
    const bool wasRecording = recording;
    recording = false;
    playing = false;
    if (!wasRecording)
        return nullptr;
    errno = 0;
    if (demoRecorder->WriteDemoFileAfterCrash(demoFileName, demoBuffer))
        return demoFileName.c_str();
    const int error = errno;
    // The path goes in as it is, unlike in WriteDemoFile: converting it would build a std::string
    // in the middle of a fault.
    Platform::WarningOutput::WriteFromFaultHandler(DemoNotWrittenLine(demoFileName.c_str(), error));
    return nullptr; // nothing to attach
}

void VornAppBase::LoadCrashReportServer()
{
    std::string server;
    GetRegistryStore().ReadString(RegistryKeyPath(), "CrashReportServer", server);
    CrashReportServer::Set(server);
}

void VornAppBase::ShowModValMessage(const std::string& text, const std::string& title,
                                    ModValHost::Icon icon)
{
    // Owned by the main window, which gets the focus back when the box closes.
    BeginPopup();
    // Stands between BeginPopup and EndPopup, which must stay paired around the box.
    windowSystem->ShowMessageBox(
        mainWindow, Platform::Cp1251ToUtf8(text), Platform::Cp1251ToUtf8(title),
        icon == ModValHost::Icon::Error ? Platform::MessageBoxType::IconError
                                        : Platform::MessageBoxType::IconWarning);
    EndPopup();
}

} // namespace Vorn
