// A headless run with scripted input is recorded and played back: every update reaches the
// same state with the same random draws, and every frame drawn at the same update shows the
// same picture.
#include "FakeWindowSystem.h"

#include "framework/app/VornAppBase.h"
#include "framework/core/RandomGenerator.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/display/MemoryScreen.h"
#include "platform/system/FakeClock.h"
#include "platform/system/MemoryRegistryStore.h"
#include "platform/window/VirtualKeys.h"
#include "tests/platform/system/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <vector>

namespace VornTest
{
namespace
{

using namespace Vorn;
using namespace Vorn::Platform;

// The recorded script posts its Close at this update, so the recorded run has to get at least this
// far.
constexpr int kLastUpdate = 3000;

// The result depends on the order of the values. The multiplier is odd, so the step can be undone
// modulo 2^64: two different states that are fed the same value stay different, and one early
// difference is not hidden by equal input later on.
uint64_t Mix(uint64_t state, uint64_t value)
{
    return (state ^ value) * 0x100000001B3ull;
}

// The game stand-in: its state follows its input, the random draws, the outside answers
// and the end of loading; it draws that state each frame.
class Board : public Widget
{
public:
    explicit Board(VornAppBase& owner) : app(owner) {}

    void Update() override
    {
        // The state takes in one random draw per update, so an extra or missing draw anywhere
        // shifts all later states. The three special updates ask the outside world: 500 stores the
        // low 16 bits of the state, 700 reads them back, with 99 mixed in if there is no value,
        // and 900 looks for the probe file. The recorded run finds no file and mixes in 2; the
        // played run has one, and a live answer would mix in 1.
        const int update = app.updateCount;
        const uint32_t draw = uint32_t(RandomInt(1000));
        state = Mix(state, draw);
        if (update == 500)
            app.WriteRegistryInt("Score", int32_t(state & 0xFFFF));
        if (update == 700)
        {
            int32_t score = 0;
            state = Mix(state, app.ReadRegistryInt("Score", score) ? uint32_t(score) : 99u);
        }
        if (update == 900)
            state = Mix(state, app.FileExists(probePath) ? 1 : 2);
        MarkDirty();
    }
    void Draw(Graphics& graphics) override
    {
        // The alpha bits are forced on so that the fill is opaque. The square starts at x 0 to 99
        // and y 0 to 79, so with its 20 pixels it ends by 119 and 99, inside the 160 x 120
        // application.
        graphics.SetDrawColor(Color(uint32_t(state) | 0xFF000000u));
        graphics.FillRectangle(0, 0, width, height);
        graphics.SetDrawColor(Color(255, 255, 255));
        graphics.FillRectangle(int32_t(state % 100), int32_t((state >> 8) % 80), 20, 20);
    }
    void MouseDown(int32_t px, int32_t py, int buttonNum, int clickCount) override
    {
        state = Mix(state, uint64_t(px) * 1000003 + uint64_t(py) * 31 + uint64_t(clickCount));
    }
    void MouseMove(int32_t px, int32_t py) override { state = Mix(state, uint64_t(px ^ py)); }
    // The offset keeps small negative deltas positive before the cast; a delta below -100 would
    // wrap round, but to the same value in both runs.
    void MouseWheel(int delta) override { state = Mix(state, uint64_t(delta + 100)); }
    void KeyDown(uint32_t key) override
    {
        state = Mix(state, key);
        // The two runs have different clipboards, so the states agree only if playback hands out
        // the recorded text. The cast to uint8_t keeps a char above 127 from being sign-extended.
        if (key == 'C')
            for (char c : app.GetClipboardText())
                state = Mix(state, uint8_t(c));
    }
    void KeyChar(wchar_t character) override { state = Mix(state, uint64_t(character) << 8); }

    VornAppBase& app;
    // Set before Init() and Start(), because the loading thread reads it as well as the updates.
    std::string probePath;
    uint64_t state = 1;
};

// The state as it stands after the update; the defaulted comparison covers both fields.
struct UpdateRecord
{
    int update;
    uint64_t state;
    bool operator==(const UpdateRecord&) const = default;
};

// The application under test: posts its scripted input into the window system while
// recording (and other input while playing, which must change nothing), and logs every
// update and every shown frame.
class ScriptedApp : public VornAppBase
{
public:
    ScriptedApp(FakeWindowSystem& fakeWindows, MemoryScreen& memoryScreen)
        : VornAppBase(&fakeWindows), windows(fakeWindows), screen(memoryScreen), board(*this)
    {
        productName = "DemoTest";
        productVersion = "1.0";
        registryKey = "DemoTest";
        startFolder = "";
        width = 160;
        height = 120;
        noSound = true;
        SetScreenDevice(&screen);
    }

    void OnInitComplete() override
    {
        // The board covers the whole application and has the focus, so that scripted mouse and key
        // input both reach it.
        board.Resize(0, 0, width, height);
        GetWidgetManager()->AddWidget(&board);
        GetWidgetManager()->SetFocus(&board);
    }
    // Mix() depends on order, so the end of loading has to fall between the same inputs and
    // updates in both runs for the states to agree.
    void OnLoadingComplete() override { board.state = Mix(board.state, 77); }
    void LoadingThreadWork() override
    {
        // Asked on the loading thread: answered live, never recorded.
        for (int i = 0; i < 50; ++i)
            loadingAnswers += FileExists(board.probePath) ? 1 : 0;
    }

    void UpdateTick() override
    {
        // The base class goes first, so that the log holds the state after this update and the
        // input posted below can only affect later ones.
        VornAppBase::UpdateTick();
        log.push_back({updateCount, board.state});
        if (recording)
            PostScriptFor(updateCount);
        else if (updateCount % 97 == 0)
            PostLive(Msg::LButtonDown, 0, MakeLParam(7, 7)); // ignored while playing
    }
    bool Draw() override
    {
        const bool shown = VornAppBase::Draw();
        if (shown)
        {
            // The hash covers the whole shown picture. Frames are keyed by update, so a second
            // frame at the same update replaces the first.
            uint64_t hash = 7;
            for (uint32_t pixel : screen.frame)
                hash = Mix(hash, pixel);
            frames[updateCount] = hash;
        }
        return shown;
    }

    // The board is a member and is destroyed before the base class, so it is removed while both it
    // and the manager still exist.
    ~ScriptedApp() override { GetWidgetManager()->RemoveWidget(&board); }

    FakeWindowSystem& windows;
    MemoryScreen& screen;
    Board board;
    std::vector<UpdateRecord> log;
    std::map<int, uint64_t> frames;
    // Atomic because the loading thread counts here while the test reads it from its own thread.
    std::atomic<int> loadingAnswers{0};

private:
    void PostLive(uint32_t message, uint32_t wParam, int32_t lParam)
    {
        windows.PostMessage({mainWindow, message, wParam, lParam});
    }

    void PostScriptFor(int update)
    {
        // The input depends on the update number alone and uses no random draws, which would
        // disturb the sequence under test. Positions stay within 0 to 149 and 0 to 109, inside the
        // application: update 40 gives 130,80.
        const int x = (update * 7) % 150;
        const int y = (update * 13) % 110;
        PostLive(Msg::MouseMove, 0, MakeLParam(x, y));
        if (update % 40 == 0)
        {
            PostLive(Msg::LButtonDown, MouseKeys::Left, MakeLParam(x, y));
            PostLive(Msg::LButtonUp, 0, MakeLParam(x, y));
        }
        // At multiples of 150 x is 0, so the double click lands at x 40.
        if (update % 150 == 0)
            PostLive(Msg::RButtonDblClk, MouseKeys::Right, MakeLParam(x + 40, y));
        if (update % 90 == 0)
        {
            // Even multiples of 90 press C, which makes the board read the clipboard. Odd ones
            // press another letter: 90 % 26 is 12, which gives M.
            const uint32_t key = update % 180 == 0 ? 'C' : 'A' + update % 26;
            PostLive(Msg::KeyDown, key, 0);
            PostLive(Msg::Char, 0x0400 + update % 64, 0);
            PostLive(Msg::KeyUp, key, 0);
        }
        // Update 55 turns the wheel up by one notch of 120, update 110 turns it down by two.
        if (update % 55 == 0)
            PostLive(Msg::MouseWheel, MakeWheelWParam(update % 110 == 0 ? -240 : 120, 0), 0);
        // Posted after all other input of the update. The script runs only while recording, so a
        // playback gets no Close from here and has to end through the demo.
        if (update == kLastUpdate)
            PostLive(Msg::Close, 0, 0);
    }
};

class DemoDeterminism : public ::testing::Test
{
protected:
    DemoDeterminism() { SetClock(&clock); }
    // The clock is a member of the fixture, so the global pointer to it must not outlive the test.
    ~DemoDeterminism() override { SetClock(nullptr); }

    // Runs the program with the command line; the settings store and the clipboard are the
    // run's own.
    std::unique_ptr<ScriptedApp> Run(const std::string& commandLine, uint32_t startTime,
                                     const std::string& clipboard)
    {
        // The clock is set before the application exists, because the start time decides the seed.
        // Messages left over from an earlier run are dropped, so that they cannot reach this one.
        clock.SetMilliseconds(startTime);
        windows.clipboard = clipboard;
        windows.queue.clear();
        auto app = std::make_unique<ScriptedApp>(windows, screen);
        app->SetRegistryStore(std::make_unique<MemoryRegistryStore>());
        app->board.probePath = probe.string();
        app->SetCommandLine(commandLine);
        app->Init();
        app->Start();
        return app;
    }

    FakeClock clock;
    FakeWindowSystem windows;
    MemoryScreen screen;
    TempFolder folder;
    // Built from folder, so it has to be declared after it.
    std::filesystem::path probe = folder.Path() / "probe.dat";
};

TEST_F(DemoDeterminism, PlaybackFollowsTheRecordingUpdateByUpdate)
{
    const std::string demo = (folder.Path() / "run.dmo").string();
    std::vector<UpdateRecord> recordedLog;
    std::map<int, uint64_t> recordedFrames;
    int recordedDraws = 0;
    {
        auto recording = Run("app -record \"-demofile=" + demo + "\"", 50000, "hello");
        // Copies are taken because the application is destroyed at the end of this block.
        recordedLog = recording->log;
        recordedFrames = recording->frames;
        recordedDraws = int(recording->frames.size());
        EXPECT_EQ(recording->loadingAnswers, 0);
        ASSERT_GE(recording->updateCount, kLastUpdate);
    } // the demo is written as the application goes

    // The played run sees another clipboard, another start time (seed), an empty settings
    // store and a file where the recorded run found none.
    folder.MakeFile("probe.dat");
    auto playback = Run("app -play \"-demofile=" + demo + "\"", 90000, "other text");
    EXPECT_EQ(playback->GetDemoRecorder().Divergences(), 0);
    EXPECT_EQ(playback->loadingAnswers, 50);
    // Equal sizes are required first, since the loop below indexes both logs with the same number.
    ASSERT_EQ(playback->log.size(), recordedLog.size());
    for (size_t i = 0; i < recordedLog.size(); ++i)
        ASSERT_EQ(playback->log[i], recordedLog[i]) << "update " << recordedLog[i].update;

    int compared = 0;
    for (const auto& [update, hash] : playback->frames)
    {
        // The two runs need not draw at the same updates, so only updates that have a frame in
        // both are compared.
        const auto recorded = recordedFrames.find(update);
        if (recorded == recordedFrames.end())
            continue;
        EXPECT_EQ(hash, recorded->second) << "frame at update " << update;
        ++compared;
    }
    // Keeps the frame check from passing with next to nothing compared: with 2000 recorded frames,
    // more than 500 must have a partner.
    EXPECT_GT(compared, recordedDraws / 4);
    playback->playing = false;
}

} // namespace
} // namespace VornTest
