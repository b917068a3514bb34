/*
 * Connects the application to the demo recorder, which stores a run's input and values and gives
 * them back. CheckDemoFilePlace vets the file name before it is used and ends the program when the
 * name will not do. During the run the DemoSync methods pass values through the recorder, and the
 * main loop calls ReplayDemoCommands ahead of its updates; recorded input is carried out by
 * PerformDemoEvent. WriteDemoFile saves the recording, and the flags recording and playing decide
 * throughout which of this happens.
 */
#include "framework/app/VornAppBase.h"

#include "framework/diagnostics/FixedText.h"
#include "platform/system/FailureText.h"
#include "platform/system/FileRegistryStore.h"
#include "platform/system/FileSystem.h"
#include "platform/system/PathResolver.h"
#include "platform/system/TextEncoding.h"
#include "platform/system/UserStoreFile.h"
#include "platform/system/WarningOutput.h"
#include "platform/window/SingleInstance.h"

#include <cerrno>
#include <filesystem>

namespace Vorn
{

namespace
{

// Set aside before any fault: the fault handler composes its line here too.
FixedTextBuffer<2048> gDemoNotWritten;

// The most bytes of a demo's path that a line shows: a longer one is shortened, saying so, and
// the line keeps its end (the fault handler's lines take 1 KiB).
constexpr size_t kShownPathBytes = 512;

// The buffer is 64 bytes larger than the cut, which leaves room for the note that the path was
// shortened.
std::string Shown(const std::string& path)
{
    FixedTextBuffer<kShownPathBytes + 64> shown;
    shown.AppendShortened(path.c_str(), kShownPathBytes);
    return shown.Data();
}

// Whether path lies below folder, the links and ".." of its folders resolved: a link in the
// file's own place lies where it is (a demo is never written through it).
bool LiesIn(const std::filesystem::path& path, const std::string& folder)
{
    // Only the parent folder is resolved and the file's own name is put back unresolved. With the
    // folder /u/game, the path /u/game/a/../../x.dmo becomes /u/x.dmo, whose relative path starts
    // with ".." and so lies outside; /u/game/x.dmo gives "x.dmo" and lies inside. An empty
    // relative path means the two have no common root.
    std::error_code error;
    const std::filesystem::path place =
        std::filesystem::weakly_canonical(path.parent_path(), error) / path.filename();
    const std::filesystem::path root = std::filesystem::weakly_canonical(folder, error);
    const std::filesystem::path relative = place.lexically_relative(root);
    return !error && !relative.empty() && *relative.begin() != "..";
}

} // namespace

// ---------------------------------------------------------------------------
// Demo recording and playback

bool VornAppBase::OnDemoThread() const
{
    // The recorded stream has one order, so values from other threads, such as the loading thread,
    // must not enter it. Until mainThreadId is set it equals the empty id, and any caller is
    // accepted.
    return mainThreadId == std::thread::id() || std::this_thread::get_id() == mainThreadId;
}

void VornAppBase::WriteDemoFile()
{
    if (!recording)
        return;
    errno = 0;
    if (demoRecorder->WriteDemoFile(demoFileName))
        return;
    // Copied before the line is composed, because the conversions and allocations below may change
    // errno.
    const int error = errno;
    Platform::WarningOutput::Write(
        DemoNotWrittenLine(Platform::Cp1251ToUtf8(demoFileName).c_str(), error));
}

// The result points into the one shared buffer and holds until the next call, which overwrites it.
// CloseDemoForCrash uses this too, so the line is built without a std::string.
const char* VornAppBase::DemoNotWrittenLine(const char* path, int error)
{
    FixedText& line = gDemoNotWritten;
    line.Clear();
    line.Append("the demo ");
    line.AppendShortened(path, kShownPathBytes);
    line.Append(" cannot be written (");
    line.Append(Platform::FailureText(error));
    line.Append("): the recording of this run is lost");
    return line.Data();
}

// The files a recording must not replace: the settings file, when the registry store is one kept
// in a file, and the single-instance lock, when there is a user folder. Either may be absent, and
// the list may be empty.
std::vector<std::string> VornAppBase::OwnFiles()
{
    std::vector<std::string> files;
    if (const auto* settings = dynamic_cast<Platform::FileRegistryStore*>(&GetRegistryStore()))
        files.push_back(settings->GetPath());
    if (const std::string folder = UserFolder(); !folder.empty())
        files.push_back(Platform::SingleInstance::LockFile(folder, productName));
    return files;
}

// Runs from the general checks to the special ones. A name that gives no path, or too long a one,
// is refused for playing and recording alike; the later checks concern writing and apply to a
// recording alone. The code after a refusal uses *host, so it counts on RefuseDemoFile not
// returning.
void VornAppBase::CheckDemoFilePlace()
{
    if (!recording && !playing)
        return;
    const auto host = Platform::PathResolver::Shared().ForCreate(demoFileName);
    const std::string shown = Shown(host ? host->string() : Platform::Cp1251ToUtf8(demoFileName));
    const std::string tooLong = host ? Platform::PathLengthProblem(*host) : std::string();
    if (!host || !tooLong.empty())
        RefuseDemoFile("the demo file " + shown +
                       " cannot be used: " + (host ? tooLong : "it names no file"));
    if (!recording)
        return;
    for (const std::string& own : OwnFiles())
        if (Platform::UserStoreFile::IsFileOf(own, *host))
            RefuseDemoFile("the demo file " + shown + " is one of the game's own files (" + own +
                           " and its copies): no demo is written over it; name another file "
                           "with -demofile");
    std::error_code error;
    // symlink_status looks at the link itself and not at its target. A file that does not exist
    // yet is no link, so a new name passes.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(*host, error)))
        RefuseDemoFile("the demo file " + shown +
                       " is a link, which is not followed: no demo is written through it; name "
                       "another file with -demofile");
    const std::string folder = UserFolder();
    // A place outside the user folder is allowed: the player is told where the demo goes and the
    // recording continues.
    if (!folder.empty() && !LiesIn(*host, folder))
        Platform::WarningOutput::Write("the demo is written to " + shown +
                                       ", outside the game's folder " + folder);
}

// Shows the line and ends the program with exit code 2.
void VornAppBase::RefuseDemoFile(const std::string& line)
{
    recording = playing = false; // nothing is written to the file on the way out
    ShowFatalErrorW(Platform::Utf8ToWide(line));
    RestoreDisplayAndExit(2);
}

void VornAppBase::DemoSyncBuffer(Buffer& buffer)
{
    // On another thread the caller's value stays as it is. Once the user has closed the program,
    // playing is passed as false, so that the shutdown is not steered by the demo; the two methods
    // below keep the same rule.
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
    // UpdateStep refuses to run while a command is due at the current update count, so a playback
    // stands still until this has been called.
    if (playing && !shuttingDown)
        demoRecorder->ReplayDueCommands();
}

bool VornAppBase::IsRecordingDemo()
{
    return recording && OnDemoThread();
}

bool VornAppBase::IsPlayingDemo()
{
    // Narrower than the playing flag, which stays set when the user closes the program during a
    // playback.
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

// Applies a recorded event by calling the widget manager and the application's own handlers
// directly, without going through window messages.
void VornAppBase::PerformDemoEvent(const DemoEvent& event)
{
    using Kind = DemoEvent::Kind;
    switch (event.kind)
    {
    case Kind::MouseMove:
        // Kept because the MouseLeave case below reports the last replayed position to the
        // widgets.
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
        // Must be set before ApplyActivation, which takes no argument and so has to find the new
        // state in the field.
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
        // Stores the recorded mode without switching the display. PaceFrame derives the number of
        // updates per frame from refreshRate, so a playback gets the rate of the recorded run.
        windowed = event.flag;
        refreshRate = event.value;
        break;
    }
}

} // namespace Vorn
