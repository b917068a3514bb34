/*
 * Steps an application's main loop against a fake clock and checks when it updates, draws,
 * presents, sleeps and shuts down. A widget manager that writes a letter per update and draw takes
 * the place of the real one, so a test sets fields on the app, moves the clock, steps the loop and
 * reads the trace beside the recorded sleeps and presents. The idle blanking tests build on the
 * same fixture and add a desktop's screensaver settings and idle time. Requests to end the program
 * are process-wide state, so the tests that raise one clear it again before they check anything.
 */
#include "AppFixture.h"

#include "platform/system/ShutdownRequest.h"

#include <algorithm>
#include <functional>
#include <string>
#include <thread>

using namespace Vorn;
using VornTest::AppFixture;

namespace
{

// Widgets that write the order of updates ("U") and draw passes ("D").
class TracingWidgets : public VornTest::LoggingWidgets
{
public:
    using LoggingWidgets::LoggingWidgets;
    // The base version is not called, so an update costs no fake time unless the hook spends some.
    // The hook runs after the letter is written, inside the update as the loop sees it.
    void UpdateFrame() override
    {
        trace += 'U';
        if (duringUpdate)
            duringUpdate();
    }
    // The letter is written even when nothing is dirty. The result tells the caller whether there
    // is a new picture, and by it the loop decides about presenting.
    bool DrawScreen() override
    {
        trace += 'D';
        return dirty;
    }
    // The base still does its marking; the counter only lets a test see that a full repaint was
    // asked for.
    void MarkAllDirty() override
    {
        WidgetManager::MarkAllDirty();
        ++markedAllDirty;
    }
    std::string trace;
    int markedAllDirty = 0;
    std::function<void()> duringUpdate;
};

class FramePacerTest : public AppFixture
{
protected:
    // The raw pointer is taken before the move, since the app owns the manager afterwards. It
    // stays good as long as the app keeps this manager.
    FramePacerTest()
    {
        auto tree = std::make_unique<TracingWidgets>(app.get());
        tracing = tree.get();
        app->SetWidgetManager(std::move(tree));
    }

    // Steps the loop until the pacer sleeps for the first time.
    void RunUntilSleep()
    {
        // Sleeps left from earlier steps would end the loop at once. The guard stops after 10000
        // steps, so a pacer that does not sleep fails the test's checks instead of hanging it.
        clock.ClearSleeps();
        for (int guard = 0; guard < 10000 && clock.Sleeps().empty(); ++guard)
            app->StepLoop(nullptr);
    }

    // Steps the loop until the fake time reaches the end.
    void RunUntil(uint32_t end)
    {
        // The signed difference keeps the comparison right when the 32-bit millisecond count
        // wraps: at 0xFFFFFFF0 with an end of 0x10 it is -32, so the loop goes on. The steps
        // themselves must move the fake clock, or this would not end.
        while (static_cast<int32_t>(clock.Milliseconds() - end) < 0)
            app->StepLoop(nullptr);
    }

    TracingWidgets* tracing = nullptr;
};

} // namespace

// At 10 ms an update, 5000 ms would be 500 updates, but a stall is made up with twenty at most.
// The draws split them into 9 + 9 + 2, and each of the three draws is presented because the
// widgets are dirty.
TEST_F(FramePacerTest, AfterAStallTwentyUpdatesRunWithADrawAfterEveryNine)
{
    app->loadingNoticed = true;
    tracing->dirty = true;
    // Time is taken before the clock jumps, so that the 5000 ms lie between two measurements and
    // count as a stall.
    app->AccumulateFrameTime();
    clock.Advance(5000);
    RunUntilSleep();
    EXPECT_EQ(tracing->trace, "UUUUUUUUUD"
                              "UUUUUUUUUD"
                              "UUD");
    EXPECT_EQ(app->updateCount, 20);
    EXPECT_EQ(windows.presents, 3);
}

// The same stall without loadingNoticed: the limit of nine updates between draws does not apply,
// while the total of twenty still does.
TEST_F(FramePacerTest, BeforeLoadingIsNoticedUpdatesAreNotLimited)
{
    tracing->dirty = true;
    app->AccumulateFrameTime();
    clock.Advance(5000);
    RunUntilSleep();
    EXPECT_EQ(tracing->trace, "UUUUUUUUUUUUUUUUUUUUD"); // twenty updates, then a draw
}

// While the pictures load, a slow frame (a box up) lends the loading thread up to 250 ms; once
// the program is asked to end (a signal), nothing holds the loop up.
TEST_F(FramePacerTest, ASlowFrameWhileLoadingPausesTheLoopUnlessTheProgramIsAskedToEnd)
{
    // Each update now takes a second of fake time, which makes the frame a slow one.
    tracing->duringUpdate = [this] { clock.Advance(1000); };
    for (const bool ending : {false, true})
    {
        app->loadingBoost = true;
        // The second round differs only in this request, so a missing 250 ms sleep can come from
        // nothing else.
        if (ending)
            Vorn::Platform::ShutdownRequest::Raise();
        clock.ClearSleeps();
        const int before = app->updateCount;
        // One counted update ends the round, so a single slow frame is measured and at most one
        // long pause is expected.
        while (app->updateCount == before)
            app->StepLoop(nullptr);
        Vorn::Platform::ShutdownRequest::Clear();
        const std::vector<uint32_t> sleeps = clock.Sleeps();
        EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), 250u), ending ? 0 : 1)
            << ending << ": " << testing::PrintToString(sleeps);
    }
}

// Once the program is asked to end (a signal), no frame is drawn or presented: the end comes
// with the next messages, not after a frame that may take long.
TEST_F(FramePacerTest, NoFrameIsDrawnOnceTheProgramIsAskedToEnd)
{
    app->loadingNoticed = true;
    tracing->dirty = true;
    app->AccumulateFrameTime();
    clock.Advance(5000);
    // With the same stall and dirty widgets but no request, the first test gets three draws and
    // three presents. Here the updates may still run, and the trace is searched for draws alone.
    Vorn::Platform::ShutdownRequest::Raise();
    RunUntilSleep();
    Vorn::Platform::ShutdownRequest::Clear();
    EXPECT_EQ(tracing->trace.find('D'), std::string::npos) << tracing->trace;
    EXPECT_EQ(windows.presents, 0);
}

// Updates come every 10 ms, so 3500 ms give about 350 of them, with about one sleep each. Nothing
// is dirty, so the presents come from the once-a-second refresh: three full seconds, three
// presents.
TEST_F(FramePacerTest, UpdatesFollowRealTimeAndIdleFramesPresentOnceASecond)
{
    const uint32_t start = clock.Milliseconds();
    RunUntil(start + 3500);
    EXPECT_NEAR(app->updateCount, 350, 2);
    EXPECT_EQ(windows.presents, 3);
    // Sleeping fills the time between updates; nothing spins.
    EXPECT_NEAR(static_cast<int>(clock.Sleeps().size()), 350, 5);
}

// 200 ms hold 20 updates of 10 ms, and with dirty widgets each is followed by a present. The
// tolerance of one covers where the start falls within an update.
TEST_F(FramePacerTest, DirtyFramesPresentAfterEveryUpdate)
{
    tracing->dirty = true;
    const uint32_t start = clock.Milliseconds();
    RunUntil(start + 200);
    EXPECT_NEAR(windows.presents, 20, 1);
}

// Both ways of standing still are tried apart: paused at normal speed, then not paused at speed
// zero. Nothing here moves the clock by hand, so RunUntil ends only because the loop goes on
// letting time pass.
TEST_F(FramePacerTest, PauseAndSpeedZeroStopUpdatesButSleepAndTakeMessages)
{
    for (const bool pause : {true, false})
    {
        app->paused = pause;
        app->speed = pause ? 1.0 : 0.0;
        const uint32_t start = clock.Milliseconds();
        const int before = app->updateCount;
        RunUntil(start + 250);
        // A message arriving meanwhile (a close, a key to resume) is still taken.
        windows.queue.push_back({0, Vorn::Platform::Msg::MouseMove, 0, 0});
        RunUntil(start + 500);
        EXPECT_EQ(app->updateCount, before) << pause;
        EXPECT_TRUE(windows.queue.empty()) << pause;
    }
}

TEST_F(FramePacerTest, DeferredDeletesWaitForTheirOwnLoopLevel)
{
    // Made-up addresses will do, because the widgets are only recorded and compared here, not
    // used.
    auto* outer = reinterpret_cast<Widget*>(0x1000);
    auto* inner = reinterpret_cast<Widget*>(0x2000);
    // A widget remembers the loop depth at which its delete was asked for. Processing at depth 2
    // takes inner and leaves outer, which code in the outer loop may still be using; processing at
    // depth 1 then takes outer.
    app->loopDepth = 1;
    app->DeferDeleteWidget(outer);
    app->loopDepth = 2;
    app->DeferDeleteWidget(inner);
    app->ProcessDeferredDeletes();
    EXPECT_EQ(tracing->deleted, std::vector<Widget*>{inner});
    app->loopDepth = 1;
    app->ProcessDeferredDeletes();
    EXPECT_EQ(tracing->deleted, (std::vector<Widget*>{inner, outer}));
    app->loopDepth = 0;
}

TEST_F(FramePacerTest, ShutdownFromAnotherThreadTakesEffectAtTheNextFrame)
{
    // The app compares the calling thread with this one, so the request from the other thread
    // counts as foreign and is kept for later instead of being carried out there.
    app->mainThreadId = std::this_thread::get_id();
    std::thread other([this] { app->RequestShutdown(); });
    // Joining first makes the check that follows free of a race: the request has been made, yet
    // nothing has shut down.
    other.join();
    EXPECT_FALSE(app->shuttingDown);
    app->loopState = 1;
    app->PaceFrame(true);
    EXPECT_TRUE(app->shuttingDown);
    EXPECT_FALSE(app->StepLoop(nullptr));
}

// The end of loading takes effect in UpdateStep, on the thread that runs the loop, and not when
// the loading thread finishes. Until then the progress stays at 0.0 and the boost stays on, even
// with the work done.
TEST_F(FramePacerTest, LoadingEndIsNoticedAtTheNextUpdate)
{
    struct Loading : VornAppBase
    {
        using VornAppBase::VornAppBase;
        void LoadingThreadWork() override { ++work; }
        void OnLoadingComplete() override { ++completed; }
        int work = 0;
        int completed = 0;
    };
    Loading loading(&windows);
    loading.StartLoadingThread();
    EXPECT_TRUE(loading.loadingBoost);
    // The thread must be finished before its plain counter is read.
    loading.WaitForLoadingThread();
    EXPECT_EQ(loading.work, 1);
    EXPECT_EQ(loading.GetLoadingProgress(), 0.0);
    EXPECT_TRUE(loading.UpdateStep());
    EXPECT_EQ(loading.completed, 1);
    EXPECT_TRUE(loading.loadingNoticed);
    EXPECT_FALSE(loading.loadingBoost);
    EXPECT_EQ(loading.GetLoadingProgress(), 1.0);
}

TEST_F(AppFixture, AFailedPresentIsRetriedOnlyWhenItCanSucceed)
{
    struct Counting : VornAppBase
    {
        using VornAppBase::VornAppBase;
        void OnBeforeDisplayReset() override { ++resets; }
        int resets = 0;
    };
    struct FailingPresent : VornTest::FakeWindowSystem
    {
        // Presents keep failing, so the display stays lost and each Redraw has to decide anew
        // whether to try a reset.
        bool Present(WindowHandle) override { return false; }
    };
    FailingPresent failing;
    Counting counting(&failing);
    // CreateMainWindow is not called here, so the handle and the window mode are set by hand.
    counting.mainWindow = kMain;
    counting.windowed = true;

    // A minimised window marks the display as lost but is not worth a reset; the next Redraw after
    // it is restored makes the first one.
    counting.minimised = true;
    counting.Redraw(nullptr);
    EXPECT_TRUE(counting.displayLost);
    EXPECT_EQ(counting.resets, 0);
    counting.minimised = false;
    counting.Redraw(nullptr);
    EXPECT_EQ(counting.resets, 1);

    // Inactive: at most once a second in a window, never in full screen.
    counting.active = false;
    counting.Redraw(nullptr);
    EXPECT_EQ(counting.resets, 1);
    // Just over a second after the last reset, an inactive window may try again. Full screen does
    // not, even after the 5000 ms below.
    clock.Advance(1001);
    counting.Redraw(nullptr);
    EXPECT_EQ(counting.resets, 2);
    counting.windowedCurrent = false;
    clock.Advance(5000);
    counting.Redraw(nullptr);
    EXPECT_EQ(counting.resets, 2);
}

// A desktop whose screensaver starts after 5 idle seconds; blanking makes room 2 s before.
class IdleBlankingTest : public FramePacerTest
{
protected:
    // The idle time counts from now, so with a delay of 5 s and 2 s of room the blank is due 3 s
    // after the fixture is made.
    IdleBlankingTest()
    {
        app->loadingNoticed = true;
        app->running = true; // timer ticks are counted
        windows.screenSaverSettings = {true, true, 5};
        app->lastInputTime = clock.Milliseconds();
    }

    // The player moves the mouse over the window.
    void Input()
    {
        Send(Platform::Msg::Timer, 100);
        // The position is packed with y in the upper half and x in the lower, so this is the point
        // (5, 5).
        Send(Platform::Msg::MouseMove, 0, 0x00050005);
    }
};

TEST_F(IdleBlankingTest, BlanksAfterTheDelayRestsAndComesBackOnInput)
{
    const uint32_t start = clock.Milliseconds();
    // 2900 ms is short of the 3 s limit, so no check up to here may blank.
    RunUntil(start + 2900);
    EXPECT_FALSE(app->idleBlanked);
    // Checked once a second: blanked at the first check after 3 s without input.
    RunUntil(start + 4100);
    EXPECT_TRUE(app->idleBlanked);

    const int updates = app->updateCount;
    const size_t traced = tracing->trace.size();
    const int presents = windows.presents;
    clock.ClearSleeps();
    // The rest lasts 60000 - 4100 = 55900 ms, or about 5590 sleeps of 10 ms, hence the bound of
    // 5000 below.
    RunUntil(start + 60000);
    EXPECT_EQ(app->updateCount, updates);
    EXPECT_EQ(tracing->trace.size(), traced) << "nothing updated or drawn";
    EXPECT_EQ(windows.presents, presents);
    EXPECT_GT(clock.Sleeps().size(), 5000u) << "the loop rests a frame at a time";
    // A redraw asked for directly must not bring the picture back while blanked either.
    app->Redraw(nullptr);
    EXPECT_EQ(windows.presents, presents);

    const int marked = tracing->markedAllDirty;
    Input();
    // The checks run once a second, so 1100 ms after the input at least one has seen it. The whole
    // picture is then marked dirty once, as the blank replaced it.
    RunUntil(start + 61100);
    EXPECT_FALSE(app->idleBlanked);
    EXPECT_EQ(tracing->markedAllDirty, marked + 1);
    EXPECT_GT(app->updateCount, updates);
    EXPECT_GT(windows.presents, presents);
}

// A delay of 1 s less the 2 s of room would be negative, so the limit is held at one second. The
// idle time reported by the desktop is then varied around those 1000 ms.
TEST_F(IdleBlankingTest, ARunningScreensaverKeepsTheBlankUntilItStops)
{
    windows.screenSaverSettings = {true, true, 1}; // the delay is at least a second
    RunUntil(clock.Milliseconds() + 2100);
    EXPECT_TRUE(app->idleBlanked);
    windows.desktopIdle = {true, 0, true}; // input stopped the screensaver's picture
    RunUntil(clock.Milliseconds() + 3000);
    EXPECT_TRUE(app->idleBlanked);
    // 200 ms of idle time is below the limit and no screensaver runs, so the picture returns. With
    // an idle time of 0 but the screensaver still running, it did not.
    windows.desktopIdle = {true, 200, false};
    RunUntil(clock.Milliseconds() + 1100);
    EXPECT_FALSE(app->idleBlanked);
    // The desktop's idle time counts, not the input the window saw.
    app->lastInputTime = clock.Milliseconds();
    // The window has just seen input, yet the desktop reports 1500 ms, above the limit of 1000, so
    // the screen blanks.
    windows.desktopIdle = {true, 1500, false};
    RunUntil(clock.Milliseconds() + 1100);
    EXPECT_TRUE(app->idleBlanked);
}

TEST_F(IdleBlankingTest, NeverInFullScreenAsAScreensaverOrWithoutADesktopScreensaver)
{
    struct Case
    {
        const char* name;
        bool windowed;
        bool screenSaverMode;
        Platform::ScreenSaverSettings settings;
    };
    const Case cases[] = {
        {"full screen", false, false, {true, true, 5}},
        {"screensaver mode", true, true, {true, true, 5}},
        {"screensaver off", true, false, {true, false, 0}},
        {"desktop does not tell", true, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        app->windowedCurrent = c.windowed;
        app->screenSaver = c.screenSaverMode;
        windows.screenSaverSettings = c.settings;
        // Set back so that the settings read for the case before do not serve for this one.
        app->lastScreenSaverRead = 0;
        const int updates = app->updateCount;
        RunUntil(clock.Milliseconds() + 20000);
        EXPECT_FALSE(app->idleBlanked);
        // 20000 ms at 10 ms an update give 2000 updates, so the loop cannot have rested for any
        // long stretch.
        EXPECT_NEAR(app->updateCount - updates, 2000, 100);
    }
}

// No input is sent: leaving the window mode alone must end the blank at the next check, within
// 1100 ms.
TEST_F(IdleBlankingTest, LeavingTheWindowEndsTheBlank)
{
    RunUntil(clock.Milliseconds() + 4100);
    ASSERT_TRUE(app->idleBlanked);
    app->windowedCurrent = false;
    RunUntil(clock.Milliseconds() + 1100);
    EXPECT_FALSE(app->idleBlanked);
}
