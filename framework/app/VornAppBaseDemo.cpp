#include "framework/app/VornAppBase.h"

#include "framework/diagnostics/FixedText.h"
#include "platform/system/FailureText.h"
#include "platform/system/TextEncoding.h"
#include "platform/system/WarningOutput.h"

#include <cerrno>

namespace Vorn
{

namespace
{

// Set aside before any fault: the fault handler composes its line here too.
FixedTextBuffer<2048> gDemoNotWritten;

} // namespace

// ---------------------------------------------------------------------------
// Demo recording and playback

bool VornAppBase::OnDemoThread() const
{
    return mainThreadId == std::thread::id() || std::this_thread::get_id() == mainThreadId;
}

void VornAppBase::WriteDemoFile()
{
    if (!recording)
        return;
    errno = 0;
    if (demoRecorder->WriteDemoFile(demoFileName))
        return;
    const int error = errno;
    Platform::WarningOutput::Write(
        DemoNotWrittenLine(Platform::Cp1251ToUtf8(demoFileName).c_str(), error));
}

const char* VornAppBase::DemoNotWrittenLine(const char* path, int error)
{
    FixedText& line = gDemoNotWritten;
    line.Clear();
    line.Append("the demo ");
    line.Append(path);
    line.Append(" cannot be written (");
    line.Append(Platform::FailureText(error));
    line.Append("): the recording of this run is lost");
    return line.Data();
}

void VornAppBase::DemoSyncBuffer(Buffer& buffer)
{
    if (OnDemoThread())
        demoRecorder->SyncBuffer(buffer, recording, playing && !closedByUser);
}

void VornAppBase::DemoSyncString(std::string& text)
{
    if (OnDemoThread())
        demoRecorder->SyncString(text, recording, playing && !closedByUser);
}

void VornAppBase::DemoSyncBool(bool& flag)
{
    if (OnDemoThread())
        demoRecorder->SyncBool(flag, recording, playing && !closedByUser);
}

void VornAppBase::ReplayDemoCommands()
{
    if (playing && !shuttingDown)
        demoRecorder->ReplayDueCommands();
}

bool VornAppBase::IsRecordingDemo()
{
    return recording && OnDemoThread();
}

bool VornAppBase::IsPlayingDemo()
{
    return playing && !closedByUser && OnDemoThread();
}

void VornAppBase::WriteDemoTiming()
{
    demoRecorder->WriteTiming();
}

bool VornAppBase::ReadDemoTiming()
{
    return demoRecorder->ReadTiming();
}

int VornAppBase::PendingDemoCommand()
{
    return int(demoRecorder->PendingCode());
}

bool VornAppBase::IsPendingDemoCommandCompact()
{
    return demoRecorder->IsPendingCompact();
}

void VornAppBase::ConsumePendingDemoCommand()
{
    demoRecorder->ConsumePending();
}

void VornAppBase::PerformDemoEvent(const DemoEvent& event)
{
    using Kind = DemoEvent::Kind;
    switch (event.kind)
    {
    case Kind::MouseMove:
        demoMouseX = event.x;
        demoMouseY = event.y;
        if (display)
            display->MoveCursor(event.x, event.y);
        widgetManager->MouseMove(event.x, event.y);
        break;
    case Kind::MouseButton:
        if (event.flag)
            widgetManager->MouseDown(event.x, event.y, event.value);
        else
            widgetManager->MouseUp(event.x, event.y, event.value);
        break;
    case Kind::Activation:
        active = event.flag;
        ApplyActivation();
        break;
    case Kind::Minimised:
        if (!shuttingDown)
            ApplyMinimised(event.flag);
        break;
    case Kind::KeyDown:
        widgetManager->KeyDown(uint32_t(event.value));
        break;
    case Kind::KeyUp:
        widgetManager->KeyUp(uint32_t(event.value));
        break;
    case Kind::Character:
        widgetManager->KeyChar(wchar_t(event.value));
        break;
    case Kind::Close:
        RequestShutdown();
        break;
    case Kind::MouseEnter:
    case Kind::MouseLeave:
        mouseInside = event.kind == Kind::MouseEnter;
        if (!mouseInside)
            widgetManager->MouseExit(demoMouseX, demoMouseY);
        RefreshCursor();
        break;
    case Kind::MouseWheel:
        widgetManager->MouseWheel(event.value);
        break;
    case Kind::DisplayMode:
        windowed = event.flag;
        refreshRate = event.value;
        break;
    }
}

} // namespace Vorn
