/*
 * Drives the main window procedure and the queue that holds messages back for later handling.
 * MainWindowProc either deals with a message at once, as with Alt+F4, or puts it into
 * deferredMessages. Tests that look at this first stage call it directly; the others use the
 * fixture's Send and then look at the widget log, the app's flags and what the windows object
 * recorded. Held keys and buttons, mute counts and the mouse state carry over from one message to
 * the next, so the order of calls within a test matters.
 */
#include "AppFixture.h"

#include "framework/app/DeferredQueue.h"
#include "platform/window/VirtualKeys.h"

using namespace Vorn;
using namespace Vorn::Platform;
using VornTest::AppFixture;

TEST(DeferredQueueTest, CoalescingRules)
{
    const WindowMessage timer{1, Msg::Timer, 100, 0};
    const WindowMessage key{1, Msg::KeyDown, 'A', 0};
    const WindowMessage colours{1, Msg::SysColorChange, 0, 0};
    const WindowMessage display{1, Msg::DisplayChange, 0, 0};
    const WindowMessage close{1, Msg::Close, 0, 0};
    // A timer is merged only with a timer directly in front of it, so its place among other
    // messages is kept. A display change is dropped even though a key and a timer stand between it
    // and the waiting colour change. After a close nothing more is taken in, so two of the five
    // messages in the last row remain.
    const struct
    {
        const char* name;
        std::vector<WindowMessage> pushed;
        std::vector<uint32_t> queued;
    } cases[] = {
        {"ten timers leave one", std::vector<WindowMessage>(10, timer), {Msg::Timer}},
        {"timer after another message is kept",
         {timer, key, timer},
         {Msg::Timer, Msg::KeyDown, Msg::Timer}},
        {"display change dropped while a colour change waits anywhere",
         {colours, key, timer, display},
         {Msg::SysColorChange, Msg::KeyDown, Msg::Timer}},
        {"colour change dropped behind a display change", {display, colours}, {Msg::DisplayChange}},
        {"nothing after close", {key, close, key, timer, close}, {Msg::KeyDown, Msg::Close}},
    };
    for (const auto& c : cases)
    {
        DeferredQueue queue;
        for (const WindowMessage& m : c.pushed)
            queue.Push(m);
        std::vector<uint32_t> queued;
        for (const WindowMessage& m : queue.Messages())
            queued.push_back(m.message);
        EXPECT_EQ(queued, c.queued) << c.name;
    }
}

TEST_F(AppFixture, SystemKeysAnswerZeroExceptAltF4WhichCloses)
{
    // By Windows convention zero says that the message has been handled.
    EXPECT_EQ(app->MainWindowProc({kMain, Msg::SysKeyDown, 'X', 0}), 0);
    EXPECT_TRUE(windows.posted.empty());
    // Alt+F4 does not end the run by itself. It posts a close to the same window, and the flags
    // change only when that message is handled.
    app->MainWindowProc({kMain, Msg::SysKeyDown, VKey::F4, 0});
    ASSERT_EQ(windows.posted.size(), 1u);
    EXPECT_EQ(windows.posted[0], (WindowMessage{kMain, Msg::Close, 0, 0}));

    // The posted close comes back through the pump and ends the run.
    WindowMessage m;
    ASSERT_TRUE(windows.PeekMessage(m));
    Send(m.message, m.wParam, m.lParam, m.window);
    EXPECT_TRUE(app->closedByUser);
    EXPECT_TRUE(app->shuttingDown);
}

TEST_F(AppFixture, CloseOfTheHiddenWindowAlsoShutsDown)
{
    // The close is not filtered by window handle, so the hidden window ends the run just as the
    // main one does.
    Send(Msg::Close, 0, 0, kHidden);
    EXPECT_TRUE(app->shuttingDown);
}

TEST_F(AppFixture, ClicksReachTheWidgetsWithTheirCounts)
{
    // The logged number carries both button and click count: 1 and 2 for the left button, -1 and
    // -2 for the right, 3 for the middle. The rows share one app and must stay in order, because a
    // press takes the capture and the release gives it back.
    const struct
    {
        uint32_t message;
        const char* logged; // after the move
        bool captured;
    } cases[] = {
        {Msg::LButtonDown, "down 1", true},   {Msg::LButtonUp, "up 1", false},
        {Msg::LButtonDblClk, "down 2", true}, {Msg::LButtonUp, "up 1", false},
        {Msg::RButtonDown, "down -1", true},  {Msg::RButtonDblClk, "down -2", true},
        {Msg::RButtonUp, "up -1", false},     {Msg::MButtonDown, "down 3", true},
        {Msg::MButtonUp, "up 3", false},
    };
    for (const auto& c : cases)
    {
        widgets->log.clear();
        // The negative y has to survive the packing into 16 bits: -20 travels as 0xFFEC and must
        // be read back as signed. The position is logged before the button, so the widgets know
        // where the click falls.
        Send(c.message, 0, MakeLParam(10, -20));
        ASSERT_EQ(widgets->log.size(), 2u) << c.logged;
        EXPECT_EQ(widgets->log[0], "move 10,-20");
        EXPECT_EQ(widgets->log[1], c.logged);
        EXPECT_EQ(windows.captured, c.captured) << c.logged;
    }
    // A middle double click is not passed on.
    widgets->log.clear();
    Send(Msg::MButtonDblClk, 0, MakeLParam(1, 1));
    EXPECT_TRUE(widgets->log.empty());
}

TEST_F(AppFixture, CaptureStaysWhileAnotherButtonIsHeld)
{
    Send(Msg::LButtonDown, 0, 0);
    Send(Msg::RButtonDown, 0, 0);
    // The right button is still down, so capture must outlast this release. Without it, a release
    // outside the window would not reach the app.
    Send(Msg::LButtonUp, 0, 0);
    EXPECT_TRUE(windows.captured);
    Send(Msg::RButtonUp, 0, 0);
    EXPECT_FALSE(windows.captured);
}

TEST_F(AppFixture, WheelStepsAreWholeNotchesTowardZero)
{
    // One notch is 120, and the division cuts toward zero: -359 gives -2, not -3. A turn of 100 is
    // still passed on, as a step of 0.
    const struct
    {
        int delta;
        const char* logged;
    } cases[] = {{120, "wheel 1"}, {-240, "wheel -2"}, {100, "wheel 0"}, {-359, "wheel -2"}};
    for (const auto& c : cases)
    {
        widgets->log.clear();
        Send(Msg::MouseWheel, MakeWheelWParam(c.delta, 0), 0);
        ASSERT_EQ(widgets->log.size(), 1u);
        EXPECT_EQ(widgets->log[0], c.logged) << c.delta;
    }
}

TEST_F(AppFixture, AltEnterSwitchesScreenModeUnlessFullScreenWasForced)
{
    app->windowed = true;
    Send(Msg::SysKeyDown, VKey::Return, 0);
    EXPECT_FALSE(app->windowed);
    EXPECT_FALSE(app->windowedCurrent);
    ASSERT_FALSE(windows.created.empty());
    EXPECT_TRUE(windows.created.back().fullScreen);
    Send(Msg::SysKeyDown, VKey::Return, 0);
    EXPECT_TRUE(app->windowed);

    // With full screen forced, the combination is no longer a mode switch and goes to the widgets
    // like an ordinary key; Return is 13.
    app->forcedFullScreen = true;
    app->windowed = false;
    widgets->log.clear();
    const size_t windowsBefore = windows.created.size();
    Send(Msg::SysKeyDown, VKey::Return, 0);
    EXPECT_FALSE(app->windowed);
    EXPECT_EQ(windows.created.size(), windowsBefore);
    EXPECT_EQ(widgets->log, std::vector<std::string>{"keydown 13"});
}

TEST_F(AppFixture, SysCharSwallowsAltEnterAndAltR)
{
    // 13 is the carriage return that Enter produces, while the line feed, 10, passes. R is listed
    // in both cases because Shift or Caps Lock changes the character that arrives.
    const struct
    {
        wchar_t character;
        bool swallowed;
    } cases[] = {{13, true}, {L'r', true}, {L'R', true}, {L'q', false}, {10, false}};
    for (const auto& c : cases)
        EXPECT_EQ(app->HandleSysChar(c.character), c.swallowed) << int(c.character);
}

TEST_F(AppFixture, CtrlAltDTogglesDeveloperKeys)
{
    // Ctrl and Alt are tracked from their own key messages, so both must go down before D. While
    // they are held, each D flips the flag.
    Send(Msg::KeyDown, VKey::Control, 0);
    Send(Msg::KeyDown, VKey::Menu, 0);
    EXPECT_TRUE(app->ctrlDown);
    EXPECT_TRUE(app->altDown);
    Send(Msg::KeyDown, 'D', 0);
    EXPECT_TRUE(app->developerKeys);
    Send(Msg::KeyDown, 'D', 0);
    EXPECT_FALSE(app->developerKeys);
    // Without Alt, D is a plain key. A third flip would have turned the flag on again.
    Send(Msg::KeyUp, VKey::Menu, 0);
    Send(Msg::KeyDown, 'D', 0);
    EXPECT_FALSE(app->developerKeys);
}

TEST_F(AppFixture, InputIsNotQueuedWhilePopupIsActive)
{
    app->popupActive = true;
    // Called directly, so that the queue can be counted before anything empties it. Input during a
    // popup is dropped, not kept for later: the final size is 1, not 3.
    app->MainWindowProc({kMain, Msg::KeyDown, 'A', 0});
    app->MainWindowProc({kMain, Msg::LButtonDown, 0, 0});
    EXPECT_TRUE(app->deferredMessages.IsEmpty());
    app->popupActive = false;
    app->MainWindowProc({kMain, Msg::KeyDown, 'A', 0});
    EXPECT_EQ(app->deferredMessages.Size(), 1u);
}

TEST_F(AppFixture, PlaybackIgnoresLiveInputButClose)
{
    // Live input mixed into a playback would change its course, so keys, clicks and characters
    // stop short of the widgets. Close still works, which lets the user end the run.
    app->playing = true;
    Send(Msg::KeyDown, 'A', 0);
    Send(Msg::LButtonDown, 0, 0);
    Send(Msg::Char, 'a', 0);
    EXPECT_TRUE(widgets->log.empty());
    Send(Msg::Close);
    EXPECT_TRUE(app->shuttingDown);
}

TEST_F(AppFixture, FocusLossMutesAndRestoresThroughActivationAndMinimising)
{
    // Windows sends 0 here when the app loses activation and a nonzero value when it gains it.
    Send(Msg::ActivateApp, 0);
    EXPECT_FALSE(app->hasFocus);
    EXPECT_TRUE(app->IsMuted());
    Send(Msg::ActivateApp, 1);
    EXPECT_TRUE(app->hasFocus);
    EXPECT_FALSE(app->IsMuted());
    Send(Msg::Size, SizeKind::Minimized);
    EXPECT_TRUE(app->minimised);
    EXPECT_EQ(app->muteCount, 2); // minimising and the lost focus each count
    // One restore takes back both automatic mutes, 2 down to 0. A count left over would keep the
    // sound off in an active window.
    Send(Msg::Size, SizeKind::Restored);
    EXPECT_EQ(app->muteCount, 0);
    EXPECT_EQ(app->autoMuteCount, 0);
}

TEST_F(AppFixture, NotifyMessageBringsTheWindowForward)
{
    // Windows hands out registered message numbers from 0xC000 up at run time, so the app compares
    // with a field, not a constant.
    app->notifyMessage = 0xC123;
    windows.minimized = true;
    Send(0xC123, 1); // not from a second copy
    EXPECT_TRUE(windows.raised.empty());
    Send(0xC123, 0);
    EXPECT_EQ(windows.restored, std::vector<WindowHandle>{kMain});
    EXPECT_EQ(windows.raised, std::vector<WindowHandle>{kMain});
}

TEST_F(AppFixture, MouseLeavingOnATimerTickIsNoticed)
{
    // Once the cursor has left the window no move message tells of it, so the timer tick has to
    // look. 639 is the last column inside, and the step to 640 logs a single exit.
    app->running = true;
    windows.cursorOver = true;
    windows.cursorX = 639;
    windows.cursorY = 0;
    Send(Msg::Timer, 100);
    EXPECT_TRUE(app->mouseInside);
    windows.cursorX = 640; // right edge lies outside
    Send(Msg::Timer, 100);
    EXPECT_FALSE(app->mouseInside);
    EXPECT_EQ(widgets->log, std::vector<std::string>{"exit"});
}

TEST_F(AppFixture, ScaledFullScreenPictureIsWhereTheMouseIsInside)
{
    // The 640 x 480 picture scaled into a 1000 x 810 window below a 30-pixel bar: the whole
    // picture counts, its bottom and right parts too; the bars do not.
    app->running = true;
    // The picture covers x 0 to 999 and y 30 to 779, since 30 + 750 = 780 is the first row below
    // it. Measured against the unscaled 640 x 480, the point (900, 770) would wrongly be outside.
    widgets->SetMouseRemap(Rect(0, 30, 1000, 750), Rect(0, 0, 640, 480));
    windows.cursorOver = true;
    const struct
    {
        int x, y;
        bool inside;
    } cases[] = {{900, 770, true}, {999, 779, true}, {500, 10, false}, {500, 790, false}};
    for (const auto& c : cases)
    {
        windows.cursorX = c.x;
        windows.cursorY = c.y;
        Send(Msg::Timer, 100);
        EXPECT_EQ(app->mouseInside, c.inside) << c.x << ", " << c.y;
        // A move on a bar does not bring the mouse in.
        Send(Msg::MouseMove, 0, (c.y << 16) | c.x);
        EXPECT_EQ(app->mouseInside, c.inside) << c.x << ", " << c.y;
    }
}

TEST_F(AppFixture, PreviewKeyDownCanConsumeAKey)
{
    // The override claims P alone. A claimed key is answered with 0 and never enters the queue,
    // while Q goes the usual way.
    struct Previewing : Vorn::VornAppBase
    {
        using VornAppBase::VornAppBase;
        bool PreviewKeyDown(uint32_t key, bool, bool) override { return key == 'P'; }
    };
    Previewing previewing(&windows);
    previewing.mainWindow = kMain;
    EXPECT_EQ(previewing.MainWindowProc({kMain, Msg::KeyDown, 'P', 0}), 0);
    EXPECT_TRUE(previewing.deferredMessages.IsEmpty());
    previewing.MainWindowProc({kMain, Msg::KeyDown, 'Q', 0});
    EXPECT_EQ(previewing.deferredMessages.Size(), 1u);
}

TEST_F(AppFixture, ScreensaverEndsOnInputAfterThreeMoves)
{
    app->screenSaver = true;
    windows.cursorOver = true;
    windows.cursorX = 5;
    windows.cursorY = 5;
    app->MainWindowProc({kMain, Msg::Create, 0, 0});
    // Answering 0 keeps Windows from starting a screen saver of its own.
    EXPECT_EQ(app->MainWindowProc({kMain, Msg::SysCommand, SysCmd::ScreenSave, 0}), 0);
    app->MainWindowProc({kMain, Msg::MouseMove, 0, MakeLParam(5, 5)}); // not a move
    // Three real moves are forgiven, so a slight knock does not end the screensaver; they are not
    // queued either. The fourth, to x 20, posts the close.
    for (int i = 1; i <= 3; ++i)
    {
        app->MainWindowProc({kMain, Msg::MouseMove, 0, MakeLParam(5 + i, 5)});
        EXPECT_TRUE(windows.posted.empty()) << i;
    }
    EXPECT_EQ(app->deferredMessages.Size(), 1u); // only the first, which was no move
    app->MainWindowProc({kMain, Msg::MouseMove, 0, MakeLParam(20, 5)});
    ASSERT_EQ(windows.posted.size(), 1u);
    EXPECT_EQ(windows.posted[0].message, Msg::Close);
    // Once closing, everything passes and nothing more is posted.
    app->MainWindowProc({kMain, Msg::KeyDown, 'A', 0});
    EXPECT_EQ(windows.posted.size(), 1u);
}

TEST_F(AppFixture, ScreensaverKeyClosesButNotRightAfterMonitorPowerOff)
{
    app->screenSaver = true;
    // A loss of activation straight after the monitor power command does not count as a reason to
    // close. The key press that follows does.
    app->MainWindowProc({kMain, Msg::SysCommand, SysCmd::MonitorPower, 0});
    app->MainWindowProc({kMain, Msg::ActivateApp, 0, 0});
    EXPECT_TRUE(windows.posted.empty());
    app->MainWindowProc({kMain, Msg::KeyDown, 'A', 0});
    ASSERT_EQ(windows.posted.size(), 1u);
    EXPECT_EQ(windows.posted[0].message, Msg::Close);
}
