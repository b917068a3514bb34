#pragma once

#include <string>

namespace Vorn
{

class Dialog;
class VornAppBase;

// What the person watching a demo can do while it plays: change the speed, pause, step one
// update, run ahead to a point before the end of the recording, pick a marker, jump to a
// typed time and silence the sound. Times count back from the end of the recording. The
// controls change the application's speed, paused, demo target update, fast-forward and
// single-step fields; the main loop obeys them.
class DemoPlaybackControls
{
public:
    // Dialog results.
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;

    explicit DemoPlaybackControls(VornAppBase& app);

    // A character typed while playing: "+" "-" "=" speed, "0" and "4".."9" run to the end
    // or to 120, 90, 60, 30, 10 or 5 seconds before it, "P" pause, "N" one update, "M" run
    // flat out, "L" markers, "J" jump to a time, "S" sound. False for any other character.
    bool HandleCharacter(wchar_t character);

    // The marker list: a double click on a marker ahead runs to it.
    int ShowDemoMarkers();
    // The time typed ("90", "1:30", "0:01:30") is a time before the end; playback runs
    // to one second before it. The text is kept in the registry value "DemoJumpTime".
    int ShowJumpToTime();
    // Mutes the music and the effects, or puts back the volumes set aside.
    void ToggleDemoSound();

    // The update that a typed time before the end of a demo of demoLength updates means.
    static int JumpTarget(const std::string& text, int demoLength, int frameTime);

private:
    void RunAheadTo(int update);
    void RunToSecondsBeforeEnd(int seconds);
    std::string ReadJumpText();
    void StoreJumpText(const std::string& text);

    VornAppBase& app;
};

} // namespace Vorn
