/*
 * Drives the program: each StepLoop pass does one piece of work chosen by loopState. State 0 takes
 * window messages, 1 runs an update when one is due, 2 runs the further updates the frame owes,
 * and 3 sends the next pass back to the messages. PaceFrame weighs the time collected in
 * timeAccumulator against the length of a frame and, when no update ran, draws or sleeps. Draw
 * presents through Redraw, which also restores a lost display. Loading runs on its own thread and
 * reports back through loadingDone, which UpdateStep picks up.
 */
#include "framework/app/VornAppBase.h"

#include "framework/app/VornAppBaseDetail.h"
#include "framework/core/DebugOutput.h"
#include "framework/sound/DSoundManager.h"
#include "framework/sound/MusicInterface.h"
#include "platform/display/ScreenDevice.h"
#include "platform/system/Clock.h"
#include "platform/system/ShutdownRequest.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace Vorn
{

namespace
{

using namespace Platform;
using AppDetail::Format;

// Whether a draw waits out the refresh period before it presents: in a window with timed
// vertical sync, and on a display that showed frames at once that were to wait for the
// vertical blank.
bool WaitsOutRefreshPeriod(VornAppBase& app)
{
    return (app.waitForVSync && app.windowedCurrent && app.timedVSyncInWindow) ||
           (app.display && app.display->Display().screen->verticalSync.Missing());
}

} // namespace

// ---------------------------------------------------------------------------
// Main loop and frame pacing

void VornAppBase::RunMainLoop()
{
    while (!shuttingDown)
    {
        // leaveLoop ends one RunUntilUpdate call. Cleared here, it lets the outermost loop carry
        // on until shuttingDown is set.
        if (leaveLoop)
            leaveLoop = false;
        RunUntilUpdate();
    }
}

// Returns true after a pass in which PaceFrame ran an update and false once leaveLoop is set.
bool VornAppBase::RunUntilUpdate()
{
    for (;;)
    {
        bool updated = false;
        if (!StepLoop(&updated))
            return false;
        if (updated)
            return true;
    }
}

bool VornAppBase::StepLoop(bool* updated)
{
    if (updated)
        *updated = false;
    if (leaveLoop)
        return false;
    if (loopState == 3)
        loopState = 0;
    // Counts the nested loops, such as one run from a message handler. DeferDeleteWidget records
    // the depth and ProcessDeferredDeletes compares against it, so each increment needs the
    // decrement at the end.
    ++loopDepth;

    if (loopState == 0)
    {
        DeferredMessage message;
        while (!shuttingDown && windowSystem->PeekMessage(message))
        {
            // A message without a window is treated as the main window's, or the test below would
            // drop it.
            if (message.window == 0)
                message.window = mainWindow;
            if (IsOwnWindow(message.window))
                MainWindowProc(message);
        }
        if (playing)
            ReplayDemoCommands();
        // The state stays 0 until the deferred queue is empty, so no update runs ahead of input
        // that has already arrived.
        PumpDeferredMessage();
        if (deferredMessages.IsEmpty())
            loopState = 1;
    }
    else if (stepMode == 0)
    {
        // The count is compared because PaceFrame's own result tells something else: whether it
        // got by without a forbidden sleep.
        const int before = updateCount;
        PaceFrame(true);
        if (updated && updateCount != before)
            *updated = true;
    }
    else if (stepMode == 1)
    {
        // Moved on to 2 before the update, so one request gives one step.
        stepMode = 2;
        UpdateStep();
        SmoothUpdate(1.0f);
        Draw();
    }
    else
    {
        // Waiting for the next step: the pass rests for a frame and then goes back to the
        // messages, where the key for the next step comes in.
        Platform::Sleep(static_cast<uint32_t>(frameTime));
        loopState = 3;
    }
    --loopDepth;
    return true;
}

void VornAppBase::AccumulateFrameTime()
{
    const uint32_t now = TickCount();
    // A lastAccumulateTime of 0 means there is no earlier reading to measure from. The cap of 200
    // ms limits the catching up after a stall: with 10 ms frames at most 20 are owed, however long
    // it lasted.
    if (lastAccumulateTime != 0)
        timeAccumulator =
            std::min(timeAccumulator + static_cast<double>(now - lastAccumulateTime), 200.0);
    lastAccumulateTime = now;
}

void VornAppBase::ResetFrameClock()
{
    timeAccumulator = 0;
    lastAccumulateTime = TickCount();
}

// Looks at the clock once per group of calls, a second's worth of updates: for a frameTime of 10
// that is 1009 / 10 = 100 calls. A group done in 800 ms or less is a hit, and a slower one sets
// the count back. The third hit in a row sets tooSlowForVSync, after which PaceFrame stops pacing
// by the vertical blank.
void VornAppBase::RunLateFrameDetector(uint32_t t0)
{
    if (++lateUpdateCounter < (frameTime + 999) / frameTime)
        return;
    if (t0 - lateSecondTime <= 800)
    {
        if (++lateSecondCount >= 3)
            tooSlowForVSync = true;
    }
    else
        lateSecondCount = 0;
    lateSecondTime = t0;
    lateUpdateCounter = 0;
}

void VornAppBase::RunOwedUpdates(double updateStep, bool countUpdates)
{
    // The frame's first update has already run, hence the - 1; the rest is carried over. With a 10
    // ms frameTime at 60 Hz updateStep is about 1.67: the first frame leaves 0.67 and adds no
    // update, the second reaches 1.33, runs one more and keeps 0.33.
    updateFraction += updateStep - 1;
    ProcessDeferredDeletes();
    while (updateFraction >= 1)
    {
        if (playing)
            ReplayDemoCommands();
        if (countUpdates)
            ++updatesSinceDraw;
        // When an update is refused, the loop ends with the fraction untouched, so what is owed
        // stays owed.
        if (!UpdateStep())
            break;
        ProcessDeferredDeletes();
        updateFraction -= 1;
    }
    SmoothUpdate(static_cast<float>(updateStep));
    ProcessDeferredDeletes();
}

// Runs demo updates back to back, without waiting, until demoTargetUpdate is reached or
// fastForward is off. True means the pass is used up; false lets PaceFrame go on with an ordinary
// frame.
bool VornAppBase::RunFastPath(double frameMs, double updateStep)
{
    if (!(updateCount < demoTargetUpdate || fastForward))
        return false;
    // Muted once on entry. PaceFrame undoes it in the first pass that the fast path does not take.
    if (!mutedForFastForward && !singleStep)
    {
        mutedForFastForward = true;
        Mute(true);
    }
    if (!fastPathEverEntered)
    {
        fastPathEverEntered = true;
        fastPathTick = TickCount();
    }
    // Each update is preceded by the replay of its due commands; whenever the fast path
    // returns, the next loop pass takes the messages (the playback keys, a close) first.
    while (updateCount < demoTargetUpdate || fastForward)
    {
        // Reset on each round, so that the time spent here is not owed as updates when normal
        // pacing resumes.
        ResetFrameClock();
        ReplayDemoCommands();
        if (shuttingDown)
            return true;
        const int before = updateCount;
        if (UpdateStep())
            RunOwedUpdates(updateStep, false);
        if (updateCount == before)
        {
            // The stream is used up or waits for loading: do not spin a core.
            loopState = 3;
            Platform::Sleep(static_cast<uint32_t>(frameTime));
            return true;
        }
        // One draw a second shows the progress and leaves the rest of the time to updates. A
        // single step draws after its one round.
        if (TickCount() - fastPathTick >= 1000 || singleStep)
        {
            singleStep = false;
            fastPathTick = TickCount();
            loopState = 3;
            Draw();
            return true;
        }
    }
    return false;
}

bool VornAppBase::PaceFrame(bool allowSleep)
{
    // Reads and clears the request in one step, so that it is acted on once and on the loop's own
    // thread.
    if (shutdownFromOtherThread.exchange(false))
        RequestShutdown();

    const bool vsyncPacing = !playing && smoothUpdates && !lastDrawSkipped && !tooSlowForVSync &&
                             (!windowedCurrent || (waitForVSync && !timedVSyncInWindow));
    // Real time per frame. At speed 0.25 a 10 ms frame takes 40 ms. With smooth updates the frame
    // follows the refresh rate instead: 60 Hz gives 16.7 ms, and updateStep tells how many updates
    // of frameTime fit into it, here about 1.67.
    double frameMs = frameTime / speed;
    double updateStep = 1;
    if (smoothUpdates)
    {
        frameMs = 1000.0 / refreshRate / speed;
        updateStep = static_cast<float>(1000.0 / (frameTime * refreshRate));
    }

    if (playing && RunFastPath(frameMs, updateStep))
        return true;
    if (mutedForFastForward)
    {
        mutedForFastForward = false;
        // Sounds started during the muted stretch are stopped before the sound comes back, or they
        // would all be heard together.
        if (soundManager)
            soundManager->StopAllSounds();
        Unmute(true);
    }

    if (paused || !(speed > 0))
    {
        // No update, but the next pass still takes the window's messages.
        loopState = 3;
        ProcessDeferredDeletes();
        if (allowSleep)
            Platform::Sleep(static_cast<uint32_t>(frameTime));
        return true;
    }

    const uint32_t t0 = TickCount();
    int slept = 0;
    // Under vertical sync pacing the time is collected by Draw after the present, so it is not
    // collected here as well.
    if (!vsyncPacing)
        AccumulateFrameTime();

    bool updateRan = false;
    // A played demo holds updates back while it waits for loading or has run out: the
    // last state is drawn and the loop sleeps instead of spinning.
    bool heldBack = false;
    if (loopState == 1)
    {
        ++updatesSinceDraw;
        // Limits the updates without a draw: at speed 1 the count must stay below 10, at 0.25
        // below 3. Beyond that no update runs and the pass draws, so a slow machine still shows
        // frames. The limit applies from the moment loading has been noticed.
        const bool allowed =
            updatesSinceDraw < static_cast<int>(std::ceil(speed * 10)) || !loadingNoticed;
        if (allowed)
        {
            // With vertical sync pacing the first update after a draw is due at once, as the
            // present has done the waiting. A further one needs three quarters of a frame
            // collected, 12 ms at 60 Hz. Otherwise a whole frame must have been collected.
            const bool due = vsyncPacing ? (!updatedSinceDraw ||
                                            static_cast<int>(frameMs * 0.75) <= timeAccumulator)
                                         : frameMs <= timeAccumulator;
            if (due)
            {
                if (!playing && speed == 1.0)
                    RunLateFrameDetector(t0);
                if (UpdateStep())
                    loopState = 2;
                heldBack = playing && loopState != 2;
                if (!heldBack)
                {
                    updatedSinceDraw = true;
                    updateRan = true;
                }
            }
        }
    }
    else if (loopState == 2)
    {
        // Second half of the frame begun in state 1. The frame's time is taken off here, so it is
        // paid once; under vertical sync pacing the remainder is held at 0 or above.
        loopState = 3;
        RunOwedUpdates(updateStep, true);
        if (vsyncPacing)
            timeAccumulator = std::max(timeAccumulator - frameMs - 0.2f, 0.0);
        else
            timeAccumulator -= frameMs;
        updateRan = true;
    }

    if (!updateRan)
    {
        // No update ran, so there is time to draw what the last ones changed. With nothing new to
        // show, the pass sleeps until the next update is due: a 16.7 ms frame with 6 ms collected
        // leaves 10.
        loopState = 3;
        updatesSinceDraw = 0;
        if (updatedSinceDraw)
            Draw();
        else
        {
            const int ms = heldBack ? frameTime : static_cast<int>(frameMs - timeAccumulator);
            if (ms > 0)
            {
                // False tells a caller that did not allow sleeping that the loop would now have to
                // wait.
                if (!allowSleep)
                    return false;
                ++sleepCount;
                Platform::Sleep(static_cast<uint32_t>(ms));
                slept = ms;
            }
        }
    }

    // Not once the program ends or is asked to (a signal): after a long step (a box up) this
    // pause is the longest.
    if (loadingBoost && !shuttingDown && !Platform::ShutdownRequest::Raised())
    {
        // While loading, the loop gives up processor time in proportion to its own work: 30 ms of
        // work and no sleep give a 60 ms pause, and a sleep already taken is subtracted. 200 ms of
        // work would give 400, which is cut to 250.
        const int x = std::min(static_cast<int>(TickCount() - slept - t0) * 2 - slept, 250);
        if (x >= 0)
        {
            if (!allowSleep)
                return false;
            Platform::Sleep(static_cast<uint32_t>(x));
        }
    }
    ProcessDeferredDeletes();
    return true;
}

// Runs on the loop's thread, so OnLoadingComplete is called between updates and not from the
// loading thread.
void VornAppBase::NoticeLoadingDone()
{
    loadingNoticed = true;
    loadingBoost = false;
    OnLoadingComplete();
}

// Returns true when an update really ran. False means the window is blanked or a played demo is
// not ready to go on.
bool VornAppBase::UpdateStep()
{
    if (idleBlanked)
        return false;
    if (playing)
    {
        // In a playback, loading counts as finished when the resources are really there and the
        // demo has also reached the place where the recorded run noticed it.
        if (loadingDone && !loadingNoticed && demoRecorder->IsDemoLoadingDone())
            NoticeLoadingDone();
        // Holds the update back while this run still loads but the recorded one had finished, and
        // while a command recorded for this update has not been replayed.
        if (loadingNoticed != demoRecorder->IsDemoLoadingDone() ||
            demoRecorder->IsCommandDue(updateCount))
            return false;
    }
    else if (loadingDone && !loadingNoticed)
    {
        // Recorded ahead of the update below, so a playback notices the end of loading before the
        // same update.
        NoticeLoadingDone();
        if (recording)
            demoRecorder->RecordLoadingDone();
    }
    UpdateTick();
    return true;
}

void VornAppBase::UpdateTick()
{
    // Counted even when minimised: the widgets rest, but demo commands, timed by this count, keep
    // their place.
    ++updateCount;
    if (!minimised)
        widgetManager->UpdateFrame();
    if (musicInterface)
        musicInterface->Update();
    if (display)
        display->SharedImageCleanup();
}

void VornAppBase::SmoothUpdate(float fraction)
{
    if (smoothUpdates && !minimised)
        widgetManager->UpdateFramePartial(fraction);
}

// Returns true when a frame was presented. The early exits all clear updatedSinceDraw and set
// lastDrawSkipped; the latter turns vertical sync pacing off for the next pass, as without a
// present nothing would slow the loop down.
bool VornAppBase::Draw()
{
    // Asked to end (a signal): the end comes with the next messages, not after another frame
    // (one can take long on a software 3-D renderer).
    if (Platform::ShutdownRequest::Raised())
    {
        updatedSinceDraw = false;
        lastDrawSkipped = true;
        return false;
    }
    if (displayLost)
    {
        // Nothing is drawn while the display is lost. The call is made for its retry, and drawing
        // resumes in a later pass.
        Redraw(nullptr);
        updatedSinceDraw = false;
        lastDrawSkipped = true;
        return false;
    }
    if (statisticsOverlay)
        DrawOverlays();
    const uint32_t now = TickCount();
    if (now - lastIdleCheck > 1000)
        CheckIdleBlanking(now);
    if (idleBlanked)
    {
        updatedSinceDraw = false;
        lastDrawSkipped = true;
        // Blanked, the loop has nothing to do until the next check: it rests a frame.
        Platform::Sleep(static_cast<uint32_t>(frameTime));
        return false;
    }
    // Redraw returns at once while this is set, so a half-drawn screen is not presented.
    inDraw = true;
    const bool dirty = widgetManager->DrawScreen();
    inDraw = false;
    // An unchanged screen is still presented about once a second, or at once with forceDraw.
    // nextDrawTime holds frames back during loading, even changed ones.
    if ((!dirty && now - lastDrawTime < 1000 && !forceDraw) ||
        TickDifference(now, nextDrawTime) < 0)
    {
        updatedSinceDraw = false;
        lastDrawSkipped = true;
        return false;
    }
    ++drawCount;
    lastDrawSkipped = false;
    drawTime += static_cast<int>(TickCount() - now);
    if (statisticsOverlay)
        CopyOverlaysToScreen();

    if (WaitsOutRefreshPeriod(*this) && refreshRate > 0)
    {
        // Sleeps out what is left of the period: 60 Hz gives 16 ms, so 5 ms after the last draw it
        // waits another 11.
        const uint32_t period = 1000 / static_cast<uint32_t>(refreshRate);
        const uint32_t since = TickCount() - lastDrawTime;
        if (since < period)
            Platform::Sleep(period - since);
    }
    // Taken just before the present, so presentTime below measures the present and not the wait
    // above.
    lastDrawTime = TickCount();
    Redraw(nullptr);
    AccumulateFrameTime();
    const uint32_t after = TickCount();
    presentTime += static_cast<int>(after - lastDrawTime);

    if (loadingStarted && !loadingDone)
    {
        // Spaces frames out during loading. Drawing counts as at least 15 ms and 35 are added: a
        // 10 ms frame puts the next one 50 ms on, a 40 ms frame 75. A schedule that has fallen
        // behind starts again from the present time.
        uint32_t next = nextDrawTime + std::max<uint32_t>(after - now, 15) + 35;
        if (TickDifference(next, after) < 0)
            next = after;
        nextDrawTime = next;
    }
    else
        nextDrawTime = after;
    updatedSinceDraw = false;
    forceDraw = false;
    return true;
}

void VornAppBase::NoteWindowPictureLost()
{
    if (display)
        display->Display().PictureLost();
}

void VornAppBase::Redraw(const Rect* area)
{
    if (inDraw || shuttingDown || idleBlanked)
        return;
    // A successful present also clears the retry time. The rest of the method deals with failure.
    if (display ? display->Present() : windowSystem->Present(mainWindow))
    {
        displayLost = false;
        displayRetryTime = 0;
        return;
    }
    displayLost = true;
    if (display)
    {
        // A 3-D failure switched the display to software: the restart keeps it there.
        display->TakeTargetFailed();
        is3D = display->Is3D();
    }
    const uint32_t now = TickCount();
    // A minimised window needs no picture. displayLost stays set, so Draw tries again later.
    if (minimised || windowSystem->IsMinimized(mainWindow))
        return;
    // Without the focus, full screen waits until the program is active again, while a window
    // retries at most once a second.
    if (!active && (!windowedCurrent || now - displayRetryTime < 1000))
        return;
    displayRetryTime = now;

    const ScreenRect work = windowSystem->GetWorkArea();
    // A window as large as the work area or larger does not fit the desktop, so the program goes
    // full screen, unless a window was refused before: then it reports the problem and ends.
    if (windowed && (width >= work.width || height >= work.height))
    {
        if (windowedRefused)
        {
            ShowFatalErrorW(LookupText("PLEASE_SET_COLOR_DEPTH",
                                       L"Please set your desktop color depth to 16 bit."));
            RequestShutdown();
            return;
        }
        forcedFullScreen = true;
        SwitchWindowed(false);
        return;
    }
    const int result = ResetDisplay();
    if (result == AppDetail::kInvalidColorDepth && windowed)
    {
        // The window cannot use the desktop's depth: full screen sets its own.
        if (active)
        {
            SwitchWindowed(false);
            forcedFullScreen = true;
        }
        return;
    }
    if (result == AppDetail::k3DFail)
    {
        // The 3-D restart failed, so the display is set up again without 3-D instead of retrying
        // the same mode.
        InitDirectDraw(false, true);
        return;
    }
    if (result != 0)
        return; // tried again later
    // The order matters: the image surfaces are rebuilt first, then the widgets get the new screen
    // image, and at last everything is marked dirty, because the new screen does not hold the old
    // picture.
    RebuildImageSurfaces();
    if (display)
        widgetManager->SetScreenImage(display->ScreenImage());
    widgetManager->MarkAllDirty();
    lastScreenModeChange = TickCount();
}

void VornAppBase::ProcessDeferredDeletes()
{
    // The due widgets are taken off the list before any is deleted, because a deletion may defer
    // further widgets and so change the list being walked.
    std::vector<Widget*> due;
    for (auto it = deferredDeletes.begin(); it != deferredDeletes.end();)
    {
        // A widget is due when the loop that deferred it, or one outside it, is running again.
        // Deferred at depth 1, it is kept while a nested loop runs at depth 2, since a handler at
        // depth 1 may still be using it, and goes at depth 1.
        if (it->first >= loopDepth)
        {
            due.push_back(it->second);
            it = deferredDeletes.erase(it);
        }
        else
            ++it;
    }
    for (Widget* widget : due)
        widgetManager->DeleteWidget(widget);
}

void VornAppBase::DeferDeleteWidget(Widget* widget)
{
    deferredDeletes.emplace_back(loopDepth, widget);
}

// ---------------------------------------------------------------------------
// Loading and cursor threads

void VornAppBase::StartLoadingThread()
{
    // Loading starts once: loadingStarted is not cleared when it ends, so a later call does
    // nothing.
    if (loadingStarted)
        return;
    // Both flags are set before the thread exists, so even a very short load cannot finish ahead
    // of them.
    loadingBoost = true;
    loadingStarted = true;
    loadingThread = std::thread(LoadingThreadMain, this);
}

void VornAppBase::LoadingThreadMain(VornAppBase* app)
{
    app->LoadingThreadWork();
    DebugOutput::Write(Format("Resource Loading Time: %lld\r\n",
                              static_cast<long long>(TickCount() - app->timeLoaded)));
    // Set last, since UpdateStep takes it as the sign that the resources can be used.
    app->loadingDone = true;
}

void VornAppBase::WaitForLoadingThread()
{
    while (loadingStarted && !loadingDone)
        Platform::Sleep(20);
    // The test covers a thread that was not started or has already been joined, so a repeated call
    // does no harm.
    if (loadingThread.joinable())
        loadingThread.join();
}

void VornAppBase::StartCursorThread()
{
    if (cursorThreadRunning)
        return;
    // Set before the thread starts, because the thread clears it on its way out.
    cursorThreadRunning = true;
    cursorThread = std::thread(CursorThreadMain, this);
}

void VornAppBase::CursorThreadMain(VornAppBase* app)
{
    // The software cursor belongs to the display; until it exists the thread only
    // keeps its place in the start-up and shutdown order.
    while (!app->shuttingDown)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    app->cursorThreadRunning = false;
}

} // namespace Vorn
