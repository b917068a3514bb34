#pragma once

#include "GameProbe.h"

#include "platform/system/FakeClock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vorn
{
class CGameApp;
}

namespace VornTest
{

// Runs the real game headless on a virtual clock: every update advances the clock by the
// fixed 10 ms step and nothing sleeps. Input goes through the application's window
// procedure into the same deferred queue the window fills. The game's per-user folders
// live under a folder of the driver's own.
class GameDriver
{
public:
    static constexpr uint32_t kUpdateMs = 10;
    // Updates between two draws (a frame every 40 ms of game time).
    static constexpr int kUpdatesPerDraw = 4;

    // home: the folder for the settings, the save file and the single-instance lock.
    GameDriver(std::string dataFolder, std::string home);
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // Creates the game, runs its start-up and starts the loading thread. The arguments follow
    // the data folder on the game's command line (e.g. "-record", "-demofile=...").
    void Start(const std::vector<std::string>& arguments = {});
    // Off: games started after this load each picture when it is first drawn instead of
    // preloading every picture on the loading thread (whose end still moves the game on). For
    // tests that do not look at the preload: under the sanitizers it is most of their time.
    void SetPreload(bool on) { preload = on; }
    // On: games started after this take each picture's pixels from the first game of the
    // process that decoded it, instead of reading and decoding the file again. For tests that
    // start the same game many times.
    void SetKeepPictures(bool on) { keepPictures = on; }
    // Called after each picture the game decodes, on the thread that decoded it, before the
    // game answers the desktop (games started after this).
    void SetPictureObserver(std::function<void()> observer)
    {
        pictureObserver = std::move(observer);
    }
    // Ends the main loop as a closed window does and deletes the game (nothing once quit).
    void Quit();
    bool Running() const { return app != nullptr; }
    // Updates between two draws from now on (kUpdatesPerDraw until set).
    void SetUpdatesPerDraw(int count) { updatesPerDraw = count; }

    // One 10 ms step on the virtual clock; every fourth is drawn, and the board counts as shown
    // after each, as by a frame (frames left out are left out for speed).
    void Update();
    // The same without drawing (long waits on the virtual clock).
    void UpdateWithoutDrawing();
    // One step whose frame the screen is too slow to show: a board that came in it has not
    // been seen.
    void UpdateUnseen();
    // Updates until the predicate holds, at most maxUpdates; true when it held.
    bool UpdateUntil(const std::function<bool()>& done, int maxUpdates);
    // Waits (in real time, up to the tests' outer limit) for the loading thread to finish.
    bool WaitForLoading();
    // A game started with "-play": updates until the demo's recorded updates have all run or
    // the game shuts down; false when the demo holds an update back (it waits for an answer
    // the game never asked for) or maxUpdates pass. Nothing is drawn: a demo replays the same
    // whatever the frame rate, as its fast-forward does.
    bool PlayDemoToItsEnd(int maxUpdates);

    // Called after every update the driver runs; frameEnds is true when it drew or ran without
    // drawing (an update whose draw is still to come leaves it false). Benchmarks time frames.
    void SetFrameObserver(std::function<void(bool frameEnds)> observer)
    {
        frameObserver = std::move(observer);
    }

    // Draws a frame and reads what it shows as opaque 0xAARRGGBB pixels, rows from the top;
    // false without the software screen (VORN_E2E_SCREENSHOTS set at the start).
    bool ScreenPixels(std::vector<uint32_t>& argb, int& width, int& height);

    void MoveMouse(int x, int y);
    // The pointer moved to the point, one update, then the left button pressed and released
    // with an update after each.
    void Click(int x, int y);
    // The left button pressed or released at the point, one update after it.
    void PressMouse(int x, int y);
    void ReleaseMouse(int x, int y);
    void RightClick(int x, int y);
    // One pointer event as the window sends it, with no update after it: events sent one
    // after the other arrive together, as from a quick hand, a touch screen or a tool's "move
    // and click".
    enum class Pointer
    {
        Move,
        LeftDown,
        LeftUp,
        LeftDoubleClick,
        RightDown,
        RightUp
    };
    void SendPointer(Pointer event, int x, int y);
    // The same event put into SDL's event queue for the game's window, as the desktop delivers
    // it: the window system and its event translator make the message of it.
    void PushSdlPointer(Pointer event, int x, int y);
    // The real main loop until it has run an update: the window's events, the deferred queue,
    // the frame pacer (whose sleeps advance the virtual clock) and the draws.
    void RunMainLoopUntilUpdate();
    // The pointer moved to the point and the left button pressed and released there, all in
    // one instant, then one update.
    void ClickInOneInstant(int x, int y);
    void PressKey(uint32_t virtualKey);
    // The keys go down in order, then up in reverse order (a chord such as Ctrl+Alt+D).
    void PressChord(const std::vector<uint32_t>& virtualKeys);
    // Types the text as characters, one update after each.
    void TypeText(const std::wstring& text);

    // Clicks wait (a screen opens, closes or comes into view) or a found item flies to the bar.
    bool Busy() const;

    Vorn::CGameApp& App() { return *app; }
    const GameProbe& Probe() const { return *probe; }
    const std::string& Home() const { return home; }
    int Updates() const { return updates; }

private:
    void WaitWhileClicksHeld();
    // The board counts as seen, as after a frame.
    void ShowBoard();
    void Step();
    bool DrawOnSchedule();
    void Send(uint32_t message, uint32_t wParam, int32_t lParam);

    std::string dataFolder;
    std::string home;
    Vorn::Platform::FakeClock clock;
    std::unique_ptr<Vorn::CGameApp> app;
    std::unique_ptr<GameProbe> probe;
    int updates = 0;
    bool preload = true;
    bool keepPictures = false;
    std::function<void()> pictureObserver;
    int updatesPerDraw = kUpdatesPerDraw;
    std::function<void(bool frameEnds)> frameObserver;
};

} // namespace VornTest
