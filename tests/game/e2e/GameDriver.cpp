/*
 * Runs a whole game inside a test process and feeds it time and input by hand. Start builds the
 * application with its probe, and the window-message inputs go through Send into the application's
 * window procedure. Step then moves the fake clock, empties the deferred queue and runs one game
 * update. The public update methods differ in what follows Step: drawing, marking the board shown,
 * telling the frame observer. The clock belongs to the driver and is installed for the whole
 * platform, so it has to outlive the game. Start comes before anything that touches the game, and
 * Quit undoes it.
 */
#include "GameDriver.h"

#include "framework/app/AppDisplay.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/Image.h"
#include "framework/resources/ImageLib.h"
#include "game/app/CGameApp.h"
#include "game/boards/base/CBaseBoard.h"
#include "platform/window/WindowMessage.h"
#include "tests/platform/system/EventWait.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace VornTest
{

namespace
{

// Packs a point as mouse messages carry it, y in the high 16 bits and x in the low 16: (300, 200)
// becomes 200 * 65536 + 300 = 13107500. The mask matters for a negative x: -1 would otherwise set
// all the upper bits and wipe out y, while masked it stays 0xFFFF in its own half.
int32_t Position(int x, int y)
{
    return static_cast<int32_t>((static_cast<uint32_t>(y) << 16) |
                                (static_cast<uint32_t>(x) & 0xFFFF));
}

// The pictures the games of a process decoded, by working folder and path: each game still
// gets pixels of its own, copied instead of read and decoded again. Pictures that do not load
// are not kept, so each game reports them as a fresh one does.
class KeptPictures
{
public:
    static KeptPictures& Shared()
    {
        static KeptPictures kept;
        return kept;
    }

    // A copy of the picture, decoded the first time; null when it does not load or the copy
    // does not fit the thread's picture room.
    std::unique_ptr<ImageLib::Image> Copy(const std::string& path)
    {
        std::error_code error;
        // Paths may be relative, so the same path under another working folder can be another
        // picture; the folder in the key keeps the two apart. The overload with an error code does
        // not throw.
        const std::string key = std::filesystem::current_path(error).string() + '\n' + path;
        // Held while decoding too, so two threads that want the same picture decode it once and
        // the second finds it ready.
        const std::lock_guard<std::mutex> lock(mutex);
        // Indexing adds an empty entry for a new key. When loading fails the entry is erased
        // below, after which this reference must not be used.
        std::unique_ptr<ImageLib::Image>& kept = pictures[key];
        if (!kept)
            kept = ImageLib::GetImage(path, true);
        if (!kept || !kept->GetBits())
        {
            pictures.erase(key);
            return nullptr;
        }
        auto copy = ImageLib::Image::CreateUnset(kept->mWidth, kept->mHeight);
        if (copy)
            std::memcpy(copy->GetBits(), kept->GetBits(), kept->PixelCount() * sizeof(uint32_t));
        return copy;
    }

private:
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<ImageLib::Image>> pictures;
};

// The game with its preload left out when the test asks (see SetPreload), and its pictures
// kept for the next game when asked (see SetKeepPictures), each picture decoded shown to the
// test's observer (see SetPictureObserver).
class DrivenGameApp : public Vorn::CGameApp
{
public:
    DrivenGameApp(bool preload, bool keepPictures, std::function<void()> pictureObserver)
        : preload(preload), keepPictures(keepPictures), pictureObserver(std::move(pictureObserver))
    {
    }

    void BetweenPictures() override
    {
        if (pictureObserver)
            pictureObserver();
        CGameApp::BetweenPictures();
    }

    void LoadingThreadWork() override
    {
        // With the preload off the loading thread still starts and ends, it just has no work in
        // between.
        if (preload)
            CGameApp::LoadingThreadWork();
    }

    Vorn::Image* DecodeImage(const std::string& path) override
    {
        // Adopting a picture needs the display, so without one the game's own decoding runs even
        // when pictures are kept.
        if (!keepPictures || !display)
            return CGameApp::DecodeImage(path);
        const std::unique_ptr<ImageLib::Image> picture = KeptPictures::Shared().Copy(path);
        return picture ? display->AdoptImage(*picture, path, true) : nullptr;
    }

private:
    const bool preload;
    const bool keepPictures;
    const std::function<void()> pictureObserver;
};

} // namespace

// Everything the game reads from its surroundings is settled here, before any game exists:
// folders, environment and clock. The settings are process-wide, so a later driver's folders
// replace those of an earlier one.
GameDriver::GameDriver(std::string data, std::string homeFolder)
    : dataFolder(std::move(data)), home(std::move(homeFolder))
{
    namespace fs = std::filesystem;
    for (const char* folder : {"config", "share", "run"})
        fs::create_directories(fs::path(home) / folder);
    // A runtime folder is expected to be open to its owner alone.
    fs::permissions(fs::path(home) / "run", fs::perms::owner_all);
    // No display and no sound card: the SDL dummy drivers, unless the caller chose others.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The last argument of 1 overwrites what the environment had, unlike the 0 above: the game
    // must never reach the real user's folders.
    setenv("XDG_CONFIG_HOME", (fs::path(home) / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (fs::path(home) / "share").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (fs::path(home) / "run").c_str(), 1);
    clock.SetMilliseconds(1000);
    Vorn::Platform::SetClock(&clock);
}

// The game goes first, while its clock is still installed. Then the platform lets go of the clock,
// which is a member and dies right after this body.
GameDriver::~GameDriver()
{
    Quit();
    Vorn::Platform::SetClock(nullptr);
}

// The preload, picture and observer settings are handed over at construction, which is why
// changing them later affects only the next game. The window options must be set before Init.
void GameDriver::Start(const std::vector<std::string>& arguments)
{
    app = std::make_unique<DrivenGameApp>(preload, keepPictures, pictureObserver);
    probe = std::make_unique<GameProbe>(*app);
    app->windowed = true;
    app->waitForVSync = false;
    // Screenshots read the screen's pixels back, which the software path keeps.
    if (std::getenv("VORN_E2E_SCREENSHOTS") != nullptr)
        app->autoEnable3D = false;
    // Each argument is quoted on its own so that spaces in a folder name do not split it. With the
    // folder /data and the argument -record the line reads: tavik "-changedir=/data" "-record".
    std::string commandLine = "tavik \"-changedir=" + dataFolder + "\"";
    for (const std::string& argument : arguments)
        commandLine += " \"" + argument + "\"";
    app->SetCommandLine(commandLine);
    app->Init();
    // The window is the active one, as on a desktop: boards move on only then.
    Send(Vorn::Platform::Msg::ActivateApp, 1, 0);
    app->StartLoadingThread();
    updates = 0;
}

// The order matters: the loading thread runs code of the application, so it is waited for before
// anything is deleted, and the probe refers to the application, so it goes before it.
void GameDriver::Quit()
{
    if (!app)
        return;
    app->RequestShutdown();
    app->WaitForLoadingThread();
    app->ProcessDeferredDeletes();
    probe.reset();
    app.reset();
}

void GameDriver::Update()
{
    Step();
    const bool drawn = DrawOnSchedule();
    ShowBoard();
    if (frameObserver)
        frameObserver(drawn);
}

void GameDriver::UpdateWithoutDrawing()
{
    Step();
    ShowBoard();
    if (frameObserver)
        frameObserver(true);
}

void GameDriver::ShowBoard()
{
    if (Vorn::CBaseBoard* board = app->GetBoard())
        board->MarkShown();
}

// Neither marks the board shown nor calls the frame observer.
void GameDriver::UpdateUnseen()
{
    Step();
}

// Time moves first, so messages and update both see the new time. The queue is emptied before the
// update, so input sent since the last step takes effect in this one. Objects the update put up
// for deletion go only once it has returned.
void GameDriver::Step()
{
    clock.Advance(kUpdateMs);
    while (app->PumpDeferredMessage())
    {
    }
    app->UpdateStep();
    app->ProcessDeferredDeletes();
    ++updates;
}

bool GameDriver::DrawOnSchedule()
{
    // With the count at 4, updates 4, 8 and 12 draw and those between do not. The count must not
    // be 0, as it divides here.
    if (updates % updatesPerDraw != 0)
        return false;
    app->Draw();
    return true;
}

// Progress is measured by the game's own updateCount against the demo's length, not by the
// driver's counter. The frame observer is not called and the board is not marked shown.
bool GameDriver::PlayDemoToItsEnd(int maxUpdates)
{
    const int length = app->GetDemoRecorder().GetDemoLength();
    for (int i = 0; i < maxUpdates; ++i)
    {
        if (app->shuttingDown || app->updateCount >= length)
            return true;
        clock.Advance(kUpdateMs);
        while (app->PumpDeferredMessage())
        {
        }
        // Replayed commands can themselves shut the game down, hence the second check before
        // updating.
        app->ReplayDemoCommands();
        if (app->shuttingDown)
            return true;
        // An update the demo holds back until the preload has ended, as it had when recorded.
        const bool updated =
            app->UpdateStep() || (!app->loadingDone && WaitForLoading() && app->UpdateStep());
        if (!updated)
            return false;
        app->ProcessDeferredDeletes();
        ++updates;
    }
    // The last allowed update may have been the one that reached the end, so the loop's test is
    // made once more.
    return app->shuttingDown || app->updateCount >= length;
}

// The predicate is asked before the first update, so one that already holds costs no game time. It
// is asked again for the result, so it must bear being called twice in a row.
bool GameDriver::UpdateUntil(const std::function<bool()>& done, int maxUpdates)
{
    for (int i = 0; i < maxUpdates && !done(); ++i)
        Update();
    return done();
}

bool GameDriver::WaitForLoading()
{
    // The loading thread works in real time, so this wait leaves the virtual clock and the update
    // counter alone.
    return VornTest::WaitFor([this] { return app->loadingDone.load(); }, [] {},
                             std::chrono::milliseconds(2));
}

// Draws outside the schedule without moving the clock. When it returns false, the three outputs
// are untouched.
bool GameDriver::ScreenPixels(std::vector<uint32_t>& argb, int& width, int& height)
{
    app->forceDraw = true;
    app->Draw();
    auto* screen =
        app->display ? dynamic_cast<Vorn::MemoryImage*>(app->display->ScreenImage()) : nullptr;
    const uint32_t* pixels = screen ? screen->ArgbPixels() : nullptr;
    if (!pixels)
        return false;
    width = screen->width;
    height = screen->height;
    argb.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
    // The alpha byte is forced to full, so 0x00336699 comes out as 0xFF336699.
    for (uint32_t& pixel : argb)
        pixel |= 0xFF000000;
    return true;
}

void GameDriver::Send(uint32_t message, uint32_t wParam, int32_t lParam)
{
    app->MainWindowProc({app->mainWindow, message, wParam, lParam});
}

void GameDriver::MoveMouse(int x, int y)
{
    Send(Vorn::Platform::Msg::MouseMove, 0, Position(x, y));
}

// A player clicks once the busy cursor has gone: a screen has come into view, opened or
// closed, a found item has landed.
void GameDriver::WaitWhileClicksHeld()
{
    // At most 1000 updates, 10 seconds of game time. The outcome is dropped: a press follows even
    // if the game is still busy then.
    UpdateUntil([&] { return !Busy(); }, 1000);
}

bool GameDriver::Busy() const
{
    return app->ClicksWait() || (app->GetBoard() && app->GetBoard()->GetFlyingItem());
}

void GameDriver::Click(int x, int y)
{
    // As a player's, the click comes once the pointer has rested there for a moment.
    MoveMouse(x, y);
    Update();
    WaitWhileClicksHeld();
    Send(Vorn::Platform::Msg::LButtonDown, 1, Position(x, y));
    Update();
    Send(Vorn::Platform::Msg::LButtonUp, 0, Position(x, y));
    Update();
}

// Unlike Click, no update is forced between the move and the press: when nothing holds the clicks,
// both are handled in the same update.
void GameDriver::PressMouse(int x, int y)
{
    MoveMouse(x, y);
    WaitWhileClicksHeld();
    Send(Vorn::Platform::Msg::LButtonDown, 1, Position(x, y));
    Update();
}

void GameDriver::ReleaseMouse(int x, int y)
{
    Send(Vorn::Platform::Msg::LButtonUp, 0, Position(x, y));
    Update();
}

void GameDriver::RightClick(int x, int y)
{
    MoveMouse(x, y);
    WaitWhileClicksHeld();
    Send(Vorn::Platform::Msg::RButtonDown, 2, Position(x, y));
    Update();
    Send(Vorn::Platform::Msg::RButtonUp, 0, Position(x, y));
    Update();
}

void GameDriver::SendPointer(Pointer event, int x, int y)
{
    namespace Msg = Vorn::Platform::Msg;
    struct Row
    {
        Pointer event;
        uint32_t message;
        uint32_t buttons;
    };
    // The last column is the buttons held once the event has happened, so it is 0 for the
    // releases.
    static constexpr Row kRows[] = {
        {Pointer::Move, Msg::MouseMove, 0},
        {Pointer::LeftDown, Msg::LButtonDown, 1},
        {Pointer::LeftUp, Msg::LButtonUp, 0},
        {Pointer::LeftDoubleClick, Msg::LButtonDblClk, 1},
        {Pointer::RightDown, Msg::RButtonDown, 2},
        {Pointer::RightUp, Msg::RButtonUp, 0},
    };
    for (const Row& row : kRows)
        if (row.event == event)
            Send(row.message, row.buttons, Position(x, y));
}

void GameDriver::PushSdlPointer(Pointer event, int x, int y)
{
    SDL_Event sdl{};
    const auto window = static_cast<uint32_t>(app->mainWindow);
    if (event == Pointer::Move)
    {
        sdl.type = SDL_MOUSEMOTION;
        // In order: type, time, window, mouse 0, no buttons held, the point, and no relative
        // motion.
        sdl.motion = {SDL_MOUSEMOTION, SDL_GetTicks(), window, 0, 0, x, y, 0, 0};
        SDL_PushEvent(&sdl);
        return;
    }
    // Move has already returned, so whatever is not a release is a press, the double click
    // included; only its click count of 2 tells it apart.
    const bool down = event != Pointer::LeftUp && event != Pointer::RightUp;
    const bool right = event == Pointer::RightDown || event == Pointer::RightUp;
    sdl.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    sdl.button.type = sdl.type;
    sdl.button.timestamp = SDL_GetTicks();
    sdl.button.windowID = window;
    sdl.button.button = static_cast<uint8_t>(right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT);
    sdl.button.state = static_cast<uint8_t>(down ? SDL_PRESSED : SDL_RELEASED);
    sdl.button.clicks = static_cast<uint8_t>(event == Pointer::LeftDoubleClick ? 2 : 1);
    sdl.button.x = x;
    sdl.button.y = y;
    // SDL copies the event into its queue, so the local one may go.
    SDL_PushEvent(&sdl);
}

// Skips Step, so the driver does not advance the clock itself; it only counts the update and
// clears the deferred deletes.
void GameDriver::RunMainLoopUntilUpdate()
{
    app->RunUntilUpdate();
    app->ProcessDeferredDeletes();
    ++updates;
}

// Does not wait for a busy game, so the click can land while clicks are held.
void GameDriver::ClickInOneInstant(int x, int y)
{
    SendPointer(Pointer::Move, x, y);
    SendPointer(Pointer::LeftDown, x, y);
    SendPointer(Pointer::LeftUp, x, y);
    Update();
}

void GameDriver::PressKey(uint32_t virtualKey)
{
    Send(Vorn::Platform::Msg::KeyDown, virtualKey, 1);
    Update();
    // The value has its top bit set and does not fit a positive int32_t, hence the unsigned
    // literal and the cast.
    Send(Vorn::Platform::Msg::KeyUp, virtualKey, static_cast<int32_t>(0xC0000001u));
    Update();
}

// Each key costs two updates, one going down and one coming up, so a chord of three takes six.
void GameDriver::PressChord(const std::vector<uint32_t>& virtualKeys)
{
    for (uint32_t key : virtualKeys)
    {
        Send(Vorn::Platform::Msg::KeyDown, key, 1);
        Update();
    }
    for (auto key = virtualKeys.rbegin(); key != virtualKeys.rend(); ++key)
    {
        Send(Vorn::Platform::Msg::KeyUp, *key, static_cast<int32_t>(0xC0000001u));
        Update();
    }
}

// Sends character messages alone, with no key going down or up.
void GameDriver::TypeText(const std::wstring& text)
{
    for (wchar_t character : text)
    {
        Send(Vorn::Platform::Msg::Char, static_cast<uint32_t>(character), 1);
        Update();
    }
}

} // namespace VornTest
