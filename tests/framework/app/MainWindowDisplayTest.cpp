/*
 * Starts the application's main window on a screen kept in memory and checks what reaches that
 * screen. A test sets the mode flags, calls Create, draws into the display's screen image and
 * calls Redraw, then compares the screen's pixels and counters. Around this path lie the failures:
 * a refused mode, an unusable colour depth, a lost display and a 3-D device that stops working.
 * The last tests cover software cursors, loading and copying images, and shared images asked for
 * by two threads at once.
 */
#include "AppFixture.h"

#include "framework/app/AppDisplay.h"
#include "framework/resources/ImageLib.h"
#include "tests/framework/graphics/FakeDevice3D.h"
#include "tests/platform/system/EventWait.h"
#include "tests/platform/system/TempFolder.h"
#include "tests/platform/system/ThreadWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace VornTest
{
namespace
{

using Vorn::Platform::PixelFormat;

// An application whose display runs on a memory screen.
class MainWindowDisplay : public AppFixture
{
protected:
    // A window is the starting mode; tests that need full screen change the flag before Create,
    // which is when it is read.
    MainWindowDisplay()
    {
        app->fullScreenBits = 32;
        app->windowed = true;
    }
    // The application's display goes before the 3-D device it may use.
    ~MainWindowDisplay() override { app.reset(); }

    // The fatal error's exit code, or -1 when the window came up.
    int Create()
    {
        // A fatal error shows its box and then asks to exit, which arrives here as an exception
        // carrying the exit code. The display pointer is fetched afresh on both paths, because the
        // app owns the display and a test may call this more than once.
        try
        {
            app->CreateMainWindow();
        }
        catch (const ExitCalled& exit)
        {
            display = app->display.get();
            return exit.code;
        }
        display = app->display.get();
        return -1;
    }

    // Members of this class are destroyed before those of the base, where the app lives. That is
    // why the destructor's body has to reset the app while the device still exists.
    Vorn::FakeDevice3D device; // draws nothing
    Vorn::AppDisplay* display = nullptr;
};

TEST_F(MainWindowDisplay, FramesGoThroughTheDisplay)
{
    ASSERT_EQ(Create(), -1);
    ASSERT_TRUE(display);
    EXPECT_TRUE(display->Display().ready);
    EXPECT_EQ(app->placement, Vorn::Rect(0, 0, 640, 480));
    // An image made without naming a display takes the application's, so code deep in the program
    // need not pass one along.
    Vorn::DDImage onTheAppsDisplay;
    EXPECT_EQ(onTheAppsDisplay.display, &display->Display());
    ASSERT_EQ(display->ScreenImage(), display->Display().ScreenImage());
    display->ScreenImage()->FillRectangle(Vorn::Rect(0, 0, 640, 480), Vorn::Color(0, 255, 0),
                                          Vorn::BlendMode::Normal);
    app->Redraw(nullptr);
    // The frame must arrive by way of the display and its screen. A present counted by the window
    // system would mean the app had taken the path it uses without a display.
    EXPECT_EQ(screen.shows, 1);
    EXPECT_EQ(windows.presents, 0);
    EXPECT_EQ(screen.FramePixel(320, 240), 0xFF00FF00u);
    EXPECT_FALSE(app->displayLost);
}

// Full screen, a frame is presented with a page flip that waits for the vertical blank. A
// display that shows it at once (the memory screen, as a virtual X server) is noticed, and the
// loop then waits out the refresh period itself instead of drawing after every update. A
// frame equal to the one shown is not presented at all; it still takes a refresh period, so
// the loop keeps its pace before anything is noticed.
TEST_F(MainWindowDisplay, WithoutVerticalSyncFramesArePacedToTheRefreshPeriod)
{
    struct Case
    {
        const char* name;
        bool changing;
        bool noticed;
    };
    const Case cases[] = {{"every frame new", true, true}, {"a still picture", false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new screen drops the shows counted and whatever was noticed about vertical sync in the
        // case before.
        screen = Vorn::Platform::MemoryScreen();
        app->windowed = false;
        ASSERT_EQ(Create(), -1);
        ASSERT_FALSE(display->Display().windowed);
        app->loadingNoticed = true;
        widgets->dirty = true;
        widgets->changesPicture = c.changing;
        const auto runFor = [&](uint32_t ms)
        {
            const uint32_t end = clock.Milliseconds() + ms;
            while (static_cast<int32_t>(clock.Milliseconds() - end) < 0)
                app->StepLoop(nullptr);
        };
        // The first second gives the display time to notice that flips do not wait. The counts are
        // taken after it, so they describe the settled pace.
        runFor(1000);
        EXPECT_EQ(screen.verticalSync.Missing(), c.noticed);
        const int updates = widgets->updates;
        const int shows = screen.shows;
        const int draws = app->drawCount;
        runFor(1000);
        // The division cuts off: at 60 Hz, for example, the period is 16 ms, 1000 / 16 is 62, and
        // between 60 and 63 draws pass.
        const int period = 1000 / app->refreshRate;
        EXPECT_LE(app->drawCount - draws, 1000 / period + 1);
        EXPECT_GE(app->drawCount - draws, 1000 / period - 2);
        // A still picture is drawn at the same pace, but its unchanged frames are not shown, so
        // the screen's count stands still.
        EXPECT_EQ(screen.shows - shows, c.changing ? app->drawCount - draws : 0);
        // Updates keep to 10 ms whatever the draws do: 100 in a second, give or take one.
        EXPECT_GE(widgets->updates - updates, 99);
        EXPECT_LE(widgets->updates - updates, 101);
    }
}

// The window's picture is scribbled over as the desktop leaves it; each event has the next
// present show the whole frame again, unchanged as it is, and the player sees what was drawn.
TEST_F(MainWindowDisplay, AnExposedOrRestoredWindowOrAModeSwitchShowsTheWholePictureAgain)
{
    struct Case
    {
        const char* name;
        std::function<void()> lose;
    };
    // The order matters: switching back to a window does something only because the case before it
    // went to full screen.
    const Case cases[] = {
        {"exposed",
         [&]
         {
             app->initialised = true;
             Send(Vorn::Platform::Msg::Paint);
             app->initialised = false;
         }},
        {"restored", [&] { Send(Vorn::Platform::Msg::Size, Vorn::Platform::SizeKind::Restored); }},
        {"to full screen", [&] { app->SwitchWindowed(false); }},
        {"back to a window", [&] { app->SwitchWindowed(true); }},
    };
    ASSERT_EQ(Create(), -1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto drawFrame = [&]
        {
            // The image is fetched on each call, since a mode switch may have replaced the one
            // drawn into before.
            Vorn::DDImage* image = display->ScreenImage();
            image->FillRectangle(Vorn::Rect(0, 0, 640, 480), Vorn::Color(0, 0, 128),
                                 Vorn::BlendMode::Normal);
            image->FillRectangle(Vorn::Rect(100, 50, 20, 10), Vorn::Color(255, 0, 0),
                                 Vorn::BlendMode::Normal);
        };
        drawFrame();
        // The second redraw carries the same frame as the first and is not presented. The
        // assertion below makes sure of that, so a later present can only be due to the event.
        app->Redraw(nullptr);
        app->Redraw(nullptr);
        ASSERT_FALSE(display->Display().framePresented);
        // Zero stands for the lost picture: a pixel that is not shown again stays 0 and differs
        // from the drawn one, whose alpha is forced to 0xFF.
        std::fill(screen.frame.begin(), screen.frame.end(), 0u);
        c.lose();
        drawFrame(); // a new mode's screen image starts blank
        app->running = true;
        app->Redraw(nullptr);
        app->running = false;
        EXPECT_TRUE(display->Display().framePresented);
        const uint32_t* drawn = display->ScreenImage()->ArgbPixels();
        ASSERT_EQ(screen.frame.size(), size_t(640 * 480));
        // Checking all 307200 pixels, and not just the red rectangle, shows that the whole frame
        // was sent and not merely a changed part.
        for (size_t i = 0; i < screen.frame.size(); ++i)
            ASSERT_EQ(screen.frame[i], drawn[i] | 0xFF000000u) << i;
    }
}

// Full screen was chosen but not forced, so the refusal is survivable. The app remembers it in
// windowedRefused, which later rules out going back to full screen as a way out.
TEST_F(MainWindowDisplay, RefusedFullScreenFallsBackToAWindow)
{
    app->windowed = false;
    screen.refuseFullScreen = true;
    ASSERT_EQ(Create(), -1);
    EXPECT_TRUE(app->windowedRefused);
    EXPECT_TRUE(app->windowed);
    EXPECT_TRUE(display->Display().ready);
    EXPECT_TRUE(display->Display().windowed);
}

// In each case no mode is left to fall back on. Forced full screen may not become a window, a
// window of unusable depth may not go to full screen after that was refused, and without a screen
// neither can start.
TEST_F(MainWindowDisplay, FailedStartsAreFatal)
{
    struct Case
    {
        const char* name;
        bool windowed;
        bool forcedFullScreen;
        bool windowedRefused;
        bool refuseFullScreen;
        bool depth24;
        const char* text;
    };
    const Case cases[] = {
        {"forced full screen refused", false, true, false, true, false,
         "Failed to initialize DirectDraw: RESULT_EXCLUSIVE_FAIL"},
        {"depth after windowed refused", true, false, true, false, true,
         "Please set your desktop color depth"},
        {"no screen", true, false, false, false, false,
         "Failed to initialize DirectDraw: RESULT_DD_CREATE_FAIL"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Emptied so that the last box belongs to this case and not to an earlier one.
        windows.boxes.clear();
        app->windowed = c.windowed;
        app->forcedFullScreen = c.forcedFullScreen;
        app->windowedRefused = c.windowedRefused;
        screen = Vorn::Platform::MemoryScreen();
        screen.refuseFullScreen = c.refuseFullScreen;
        // This failure has no column in the table and is chosen by the case's name, so renaming
        // the case would turn it off.
        screen.failCreate = std::string(c.name) == "no screen";
        if (c.depth24)
            screen.forcedFormat = {24, 0xFF0000, 0xFF00, 0xFF};
        EXPECT_EQ(Create(), 1);
        ASSERT_FALSE(windows.boxes.empty());
        EXPECT_NE(windows.boxes.back().find(c.text), std::string::npos) << windows.boxes.back();
    }
}

// Being windowed is not enough: the third case is a window too, but the program is itself running
// as a screensaver and keeps the desktop's from starting.
TEST_F(MainWindowDisplay, OnlyAWindowLetsTheDesktopsScreensaverStart)
{
    struct Case
    {
        bool windowed;
        bool screenSaverMode;
        bool allowed;
    };
    for (const Case& c :
         {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}})
    {
        app->windowed = c.windowed;
        app->screenSaver = c.screenSaverMode;
        ASSERT_EQ(Create(), -1);
        EXPECT_EQ(windows.screenSaverAllowed, c.allowed) << c.windowed << c.screenSaverMode;
    }
}

TEST_F(MainWindowDisplay, SwitchingToTheCurrentModeKeepsTheWindow)
{
    ASSERT_EQ(Create(), -1);
    // Counting the windows made tells a switch that did nothing from one that closed the window
    // and opened an equal one.
    const size_t made = windows.created.size();
    app->SwitchWindowed(true);
    EXPECT_EQ(windows.created.size(), made);
    app->SwitchWindowed(false);
    EXPECT_EQ(windows.created.size(), made + 1);
    EXPECT_TRUE(screen.fullScreen);
    EXPECT_FALSE(display->Display().windowed);
}

// The app is told to use 3-D but, unlike in the tests that call SetDevice3D, is handed no device
// here. The start still succeeds, and changed3D records that the setting was altered.
TEST_F(MainWindowDisplay, FailedThreeDStartRestartsWithoutIt)
{
    app->is3D = true;
    ASSERT_EQ(Create(), -1);
    EXPECT_FALSE(app->is3D);
    EXPECT_TRUE(app->changed3D);
    EXPECT_TRUE(display->Display().ready);
}

// A desktop whose colour depth a window cannot use (24 bits); full screen sets its own.
class DepthRefusingScreen : public Vorn::Platform::MemoryScreen
{
public:
    Vorn::Platform::PixelFormat PrimaryFormat() override
    {
        // The refusal hangs on the current mode, so the same desktop that turns a window away
        // accepts full screen a moment later.
        if (desktopDepth24 && !fullScreen)
            return {24, 0xFF0000, 0xFF00, 0xFF};
        return MemoryScreen::PrimaryFormat();
    }
    bool desktopDepth24 = false;
};

class MainWindowDepth : public MainWindowDisplay
{
protected:
    MainWindowDepth() { app->SetScreenDevice(&desktop); }
    // The screen is a member of this class and is gone before the base destructor runs, so the app
    // must be reset here already. The base's own reset then finds an empty pointer and does
    // nothing.
    ~MainWindowDepth() override { app.reset(); }

    DepthRefusingScreen desktop;
};

// A failed show loses the display, and trying to bring it back meets the new depth. Full screen
// has not been refused before, so the app forces it instead of ending with a fatal error as in
// FailedStartsAreFatal.
TEST_F(MainWindowDepth, LostWindowRefusedForItsDepthGoesFullScreenOnceActive)
{
    ASSERT_EQ(Create(), -1);
    const size_t made = windows.created.size();
    // The desktop changed its depth while the window showed.
    desktop.failShow = true;
    desktop.desktopDepth24 = true;

    // While inactive the app must not take over the whole screen, so the mode and the window stay
    // as they were.
    app->active = false;
    app->Redraw(nullptr);
    EXPECT_TRUE(app->windowed) << "inactive: tried again later";
    EXPECT_FALSE(app->forcedFullScreen);
    EXPECT_EQ(windows.created.size(), made);

    app->active = true;
    app->Redraw(nullptr);
    EXPECT_FALSE(app->windowed);
    EXPECT_TRUE(app->forcedFullScreen);
    // Exactly one new window replaces the old one, and no message box troubles the player.
    EXPECT_EQ(windows.created.size(), made + 1);
    EXPECT_TRUE(desktop.fullScreen);
    EXPECT_TRUE(windows.boxes.empty());

    // Shows have failed up to here even in full screen. The first one that works clears the lost
    // state, which is why a single show is counted.
    desktop.failShow = false;
    app->Redraw(nullptr);
    EXPECT_FALSE(app->displayLost);
    EXPECT_EQ(desktop.shows, 1);
}

TEST_F(MainWindowDisplay, FailedThreeDCallRestartsWithoutItAtTheNextFrame)
{
    app->SetDevice3D(&device);
    // The key becomes part of the registry path under which the error is looked up below.
    app->registryKey = "Tavik";
    app->is3D = true;
    ASSERT_EQ(Create(), -1);
    ASSERT_TRUE(app->Is3DAccelerated());
    // Set after the start, so that 3-D comes up properly and fails only at the next drawing call.
    device.drawResult = Vorn::Platform::Device3DResult::Generic;
    display->ScreenImage()->FillRectangle(Vorn::Rect(0, 0, 8, 8), Vorn::Color::White,
                                          Vorn::BlendMode::Normal);
    std::string stored;
    // The error is stored as soon as the call fails, while the switch away from 3-D waits for the
    // next Redraw. The drawing code may still be using the screen image at this point.
    EXPECT_EQ(registry->ReadString("SOFTWARE\\Tavik\\Test3D", "RuntimeError", stored),
              Vorn::Platform::RegistryResult::Ok);
    EXPECT_EQ(stored, "DrawPrimitive (Rect): GENERIC");
    app->Redraw(nullptr);
    // The frame begun in 3-D is dropped, not presented; the restart gives a screen image without
    // 3-D.
    EXPECT_EQ(device.presents, 0);
    EXPECT_FALSE(app->is3D);
    EXPECT_FALSE(app->Is3DAccelerated());
    EXPECT_TRUE(display->Display().ready);
    EXPECT_FALSE(display->ScreenImage()->Is3DScreenImage());
    app->Redraw(nullptr);
    EXPECT_FALSE(app->displayLost);
}

TEST_F(MainWindowDisplay, NewThreeDVerdictForgetsTheStoredChoice)
{
    // Its scenes come out blank, so the test fails.
    app->SetDevice3D(&device);
    app->registryKey = "Tavik";
    app->autoEnable3D = true;
    // Stands for a choice kept from an earlier run. The device accepts calls but draws nothing, so
    // the test's pictures are wrong and its new verdict goes against 3-D.
    app->WriteRegistryBool("Is3D", true);
    ASSERT_EQ(Create(), -1);
    EXPECT_FALSE(app->Is3DAccelerated());
    EXPECT_FALSE(app->Is3DTestPassed());
    bool stored = false;
    // The read itself must fail: the value is gone, not merely stored as false.
    EXPECT_FALSE(app->ReadRegistryBool("Is3D", stored));
}

TEST_F(MainWindowDisplay, CursorImages)
{
    ASSERT_EQ(Create(), -1);
    app->mouseInside = true;
    auto image = std::make_unique<Vorn::DDImage>(&display->Display());
    // Sixteen opaque red pixels, in alpha, red, green, blue order, make a 4 by 4 picture.
    image->ReplacePixels(std::vector<uint32_t>(16, 0xFFFF0000).data(), 4, 4, true);
    // Cursor numbers run from 0 to 12, so 13 and -1 lie just outside on either side and are
    // ignored.
    app->SetCursorImage(13, image.get());
    app->SetCursorImage(-1, image.get());
    EXPECT_EQ(display->Display().cursorImage, nullptr);
    app->SetCursorImage(12, image.get());
    app->SetCursor(12);
    EXPECT_EQ(display->Display().cursorImage, image.get());
    // The system's cursor is hidden while the display draws an image, or two would be seen.
    EXPECT_EQ(windows.cursors.back(), Vorn::Platform::SystemCursor::None);
    EXPECT_TRUE(app->forceDraw);
    // Number 3's image shows only with custom cursors on.
    app->SetCursorImage(3, image.get());
    app->SetCursor(3);
    EXPECT_EQ(display->Display().cursorImage, nullptr);
    EXPECT_EQ(windows.cursors.back(), Vorn::Platform::SystemCursor::IBeam);
    // Turning custom cursors on affects the cursor already set, with no further SetCursor.
    app->EnableCustomCursors(true);
    EXPECT_EQ(display->Display().cursorImage, image.get());
    // Number 12 has no system cursor to fall back on: without its image nothing is shown at all,
    // where number 3 falls back to the I-beam.
    app->SetCursorImage(12, nullptr);
    app->SetCursor(12);
    EXPECT_EQ(display->Display().cursorImage, nullptr);
    EXPECT_EQ(windows.cursors.back(), Vorn::Platform::SystemCursor::None);
    // The app holds a plain pointer and outlives the image, which is destroyed at the end of this
    // test, so it must be told to forget it.
    app->SetCursorImage(3, nullptr);
}

TEST_F(MainWindowDisplay, MouseMovesTheSoftwareCursorOnTheTimerTick)
{
    ASSERT_EQ(Create(), -1);
    app->mouseInside = true;
    auto image = std::make_unique<Vorn::DDImage>(&display->Display());
    image->ReplacePixels(std::vector<uint32_t>(16, 0xFFFF0000).data(), 4, 4, true);
    app->SetCursorImage(12, image.get());
    app->SetCursor(12);
    app->Redraw(nullptr);
    // The position is packed as y 50 in the upper half and x 100 in the lower. The move is only
    // noted here; showing it is left to the timer, so many moves between two ticks cost one show.
    Send(Vorn::Platform::Msg::MouseMove, 0, (50 << 16) | 100);
    EXPECT_TRUE(display->Display().CursorMoveWanted());
    const int shows = screen.shows;
    app->running = true;
    Send(Vorn::Platform::Msg::Timer, 100);
    app->running = false;
    EXPECT_EQ(screen.shows, shows + 1);
    // The cursor's red appears at the very point the mouse message gave.
    EXPECT_EQ(screen.FramePixel(100, 50), 0xFFFF0000u);
    app->SetCursorImage(12, nullptr);
}

TEST_F(MainWindowDisplay, ImageServices)
{
    ASSERT_EQ(Create(), -1);
    TempFolder folder;
    auto picture = ImageLib::Image::Create(3, 2);
    // The blue value tells the six pixels apart: they hold 0, 40, 80, 120, 160 and 200, so the
    // last one, index 5, is 0xC8.
    for (size_t i = 0; i < picture->PixelCount(); ++i)
        picture->GetBits()[i] = 0xFF000000u | uint32_t(i * 40);
    // Picture files are named relative to the working folder.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    const std::string path = "pic.png";
    ASSERT_TRUE(ImageLib::WritePng(path, *picture));
    std::unique_ptr<Vorn::Image> loaded(app->LoadImageFromFile(path, true));
    auto* image = dynamic_cast<Vorn::DDImage*>(loaded.get());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->filePath, path);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->ArgbPixels()[5], 0xFF0000C8u);
    EXPECT_EQ(app->LoadImageFromFile("none.png", true), nullptr);
    std::filesystem::current_path(previous);

    // Three cells across is set only to see that the copy below keeps it, although it is just two
    // pixels wide.
    image->SetCellLayout(3, 1);
    // Starting at (1, 1) in a picture 3 wide, the copy takes indexes 4 and 5, so its second pixel
    // is 0xC8 again. One step of difference is allowed for rounding while drawing.
    std::unique_ptr<Vorn::Image> part(app->CopyImageRect(image, Vorn::Rect(1, 1, 2, 1)));
    auto* copy = dynamic_cast<Vorn::DDImage*>(part.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->width, 2);
    EXPECT_EQ(copy->height, 1);
    EXPECT_EQ(copy->cellsAcross, 3);
    EXPECT_EQ(copy->ArgbPixels()[0] >> 24, 0xFFu);
    EXPECT_NEAR(int(copy->ArgbPixels()[1] & 0xFF), 0xC8, 1);

    bool isNew = false;
    {
        // The leading mark asks for a blank image instead of a file. Names are compared without
        // regard to case, so the second request finds the same image and reports it as not new.
        Vorn::SharedImageHandle blank = display->GetSharedImage("!scratch", "", &isNew);
        EXPECT_TRUE(isNew);
        EXPECT_TRUE(dynamic_cast<Vorn::DDImage*>(blank.GetImage()));
        Vorn::SharedImageHandle again = display->GetSharedImage("!SCRATCH", "", &isNew);
        EXPECT_FALSE(isNew);
    }
    // Both handles ended with the block above. After the tick the unused image is gone, so the
    // same name makes a new one.
    app->UpdateTick();
    display->GetSharedImage("!scratch", "", &isNew);
    EXPECT_TRUE(isNew);
}

// Loads block until the test lets them finish.
class SlowLoadingDisplay : public Vorn::AppDisplay
{
public:
    using AppDisplay::AppDisplay;
    // Both promises serve only once: a second load would throw at set_value. The test therefore
    // also fails if the second request starts a load of its own.
    Vorn::DDImage* LoadImageFromFile(const std::string&, bool) override
    {
        started.set_value();
        release.get_future().wait();
        return new Vorn::DDImage(&Display());
    }
    std::promise<void> started;
    std::promise<void> release;
};

TEST_F(MainWindowDisplay, ASharedImageStillLoadingIsWaitedFor)
{
    Vorn::Platform::MemoryScreen memory;
    SlowLoadingDisplay slow(*app, &memory);
    Vorn::MemoryImage* first = nullptr;
    Vorn::MemoryImage* second = nullptr;
    std::thread loader([&] { first = slow.GetSharedImage("a.png", "").GetSharedImage(); });
    // Wait until the loader is inside its load, so that the asker is certain to come second.
    slow.started.get_future().wait();
    // Zero means that the asker has not given its thread id yet.
    std::atomic<pid_t> askerId{0};
    std::atomic<bool> asked{false};
    std::thread asker(
        [&]
        {
            askerId = ThisThreadId();
            second = slow.GetSharedImage("A.PNG", "").GetSharedImage();
            asked = true;
        });
    // The second request waits on the display's load while the first is still loading.
    WaitFor([&] { return asked || BlockedOn(askerId, slow); });
    // The wait ends either when the asker got through or when it blocked. The two checks tell
    // these apart, so a request that does not wait fails here without hanging.
    EXPECT_FALSE(asked);
    EXPECT_TRUE(BlockedOn(askerId, slow));
    slow.release.set_value();
    // The pointers are plain variables written by the threads, so both must have ended before they
    // are read. Their handles are gone by then, and only the addresses are compared.
    loader.join();
    asker.join();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first);
}

} // namespace
} // namespace VornTest
