/*
 * Maps typed characters to playback controls while a demo is watched: speed, pause, single step,
 * jumps ahead and sound. The jumps, from the digit keys, the marker list or a typed time, are
 * turned into an update number and end in RunAheadTo, which just sets the application's target.
 * Times count back from the end of the recording and become updates through the application's
 * frameTime, in milliseconds, which must not be zero. The typed time is kept in the registry store
 * between uses.
 */
#include "framework/app/DemoPlaybackControls.h"

#include "framework/app/DemoJumpDialog.h"
#include "framework/app/DemoMarkerDialog.h"
#include "framework/app/ModalDialogLoop.h"
#include "framework/app/VornAppBase.h"
#include "framework/core/Strings.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace Vorn
{

namespace
{

constexpr const char* kJumpValue = "DemoJumpTime";
// The most bytes of a stored value that are taken as text.
constexpr size_t kJumpTextBytes = 1000;

// The keys that run to a number of seconds before the end of the recording.
struct SecondsKey
{
    wchar_t key;
    int seconds;
};

constexpr SecondsKey kSecondsKeys[] = {
    {L'4', 120}, {L'5', 90}, {L'6', 60}, {L'7', 30}, {L'8', 10}, {L'9', 5},
};

// Two presses of "+" give 2.25 times the speed, and each "-" undoes one of them.
constexpr double kSpeedStep = 1.5;

} // namespace

DemoPlaybackControls::DemoPlaybackControls(VornAppBase& owner) : app(owner) {}

bool DemoPlaybackControls::HandleCharacter(wchar_t character)
{
    for (const SecondsKey& entry : kSecondsKeys)
        if (character == entry.key)
        {
            RunToSecondsBeforeEnd(entry.seconds);
            return true;
        }
    switch (character)
    {
    case L'+':
        app.speed *= kSpeedStep;
        return true;
    case L'-':
        app.speed /= kSpeedStep;
        return true;
    case L'=':
        app.speed = 1.0;
        return true;
    case L'0':
        RunAheadTo(app.GetDemoRecorder().GetDemoLength());
        return true;
    case L'P':
    case L'p':
        app.paused = !app.paused;
        app.ResetFrameClock();
        return true;
    case L'N':
    case L'n':
        // The target is the very next update: at update 500 it becomes 501.
        app.demoTargetUpdate = app.updateCount + 1;
        app.singleStep = true;
        return true;
    case L'M':
    case L'm':
        app.fastForward = true;
        return true;
    case L'L':
    case L'l':
        ShowDemoMarkers();
        return true;
    case L'J':
    case L'j':
        ShowJumpToTime();
        return true;
    case L'S':
    case L's':
        ToggleDemoSound();
        return true;
    default:
        // Tells the caller that the character is not a playback key.
        return false;
    }
}

void DemoPlaybackControls::RunAheadTo(int update)
{
    // A target at or below the update count does nothing: playback never goes back.
    app.demoTargetUpdate = update;
}

void DemoPlaybackControls::RunToSecondsBeforeEnd(int seconds)
{
    // With 10 ms per update, 30 seconds are 3000 updates, so a recording of 12000 runs ahead to
    // 9000. A recording shorter than the time asked for gives a negative target, which has no
    // effect.
    RunAheadTo(app.GetDemoRecorder().GetDemoLength() - seconds * 1000 / app.frameTime);
}

int DemoPlaybackControls::ShowDemoMarkers()
{
    DemoMarkerDialog dialog(app.GetDemoRecorder().GetMarkers(), app.updateCount,
                            app.GetDemoRecorder().GetDemoLength(), app.frameTime);
    const int result = ModalDialogLoop::Run(app, dialog);
    // The choice is read from the dialog, not from the result: chosenUpdate stays -1 when no
    // marker was picked and then fails this test.
    if (dialog.chosenUpdate > app.updateCount)
        RunAheadTo(dialog.chosenUpdate);
    return result;
}

int DemoPlaybackControls::ShowJumpToTime()
{
    // The field starts with the text confirmed last time, or empty when none is stored.
    DemoJumpDialog dialog(WidenString(ReadJumpText()));
    const int result = ModalDialogLoop::Run(app, dialog);
    if (result == kOk)
    {
        const std::string text = NarrowString(dialog.Text());
        // Stored as typed, before it is interpreted; a cancelled dialog stores nothing.
        StoreJumpText(text);
        RunAheadTo(JumpTarget(text, app.GetDemoRecorder().GetDemoLength(), app.frameTime));
    }
    return result;
}

int DemoPlaybackControls::JumpTarget(const std::string& text, int demoLength, int frameTime)
{
    // Longer than any recording: kept there so that the sums cannot overflow.
    constexpr long long kLongest = 1LL << 40;
    long long seconds = 0;
    size_t start = 0;
    // After the last piece, start becomes the size plus one, which ends the loop.
    while (start <= text.size())
    {
        const size_t end = std::min(text.find(':', start), text.size());
        // Each further piece shifts the sum by a factor of 60: "1:30" gives 1, then 1 * 60 + 30 =
        // 90. Empty pieces are skipped, so "1::30" reads the same, and a piece without digits
        // counts as 0. Clamping at each step keeps the next multiplication in range.
        if (end > start)
            seconds = std::clamp(seconds * 60 + std::atoi(text.substr(start, end - start).c_str()),
                                 -kLongest, kLongest);
        start = end + 1;
    }
    // One second is added to the time: "1:30" at 10 ms per update is 91 * 1000 / 10 = 9100
    // updates, so a recording of 12000 gives 2900. Empty text stops one second before the end.
    const long long target = demoLength - (seconds + 1) * 1000 / frameTime;
    return int(std::clamp<long long>(target, INT_MIN, INT_MAX));
}

std::string DemoPlaybackControls::ReadJumpText()
{
    const std::string key = app.RegistryKeyPath();
    Platform::RegistryValue value;
    if (key.empty() || !app.GetRegistryStore().Read(key, kJumpValue, value))
        return {};
    // The size is limited before the copy, and the text then ends at its first zero byte, such as
    // the one StoreJumpText appends.
    std::string text(value.data.begin(),
                     value.data.begin() + std::min(value.data.size(), kJumpTextBytes));
    return text.substr(0, text.find('\0'));
}

void DemoPlaybackControls::StoreJumpText(const std::string& text)
{
    // Straight to the store, not through the demo: the value is the watcher's, not the run's.
    const std::string key = app.RegistryKeyPath();
    if (key.empty())
        return;
    Platform::RegistryValue value{Platform::RegistryType::String,
                                  std::vector<uint8_t>(text.begin(), text.end())};
    // The terminating zero is part of a registry string's data.
    value.data.push_back(0);
    app.GetRegistryStore().Write(key, kJumpValue, value);
}

void DemoPlaybackControls::ToggleDemoSound()
{
    // A volume other than 0 counts as on: it is saved before being silenced, so that the next
    // press can bring it back. Music and effects are judged separately, each with its own saved
    // value.
    if (app.GetMusicVolume() != 0)
    {
        app.savedMusicVolume = app.GetMusicVolume();
        app.SetMusicVolume(0);
    }
    else
        app.SetMusicVolume(app.savedMusicVolume);
    if (app.GetSfxVolume() != 0)
    {
        app.savedSfxVolume = app.GetSfxVolume();
        app.SetSfxVolume(0);
    }
    else
        app.SetSfxVolume(app.savedSfxVolume);
}

} // namespace Vorn
