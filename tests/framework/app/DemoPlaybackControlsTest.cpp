/*
 * Plays a generated demo in a fake application and checks the character keys, the overlay and the
 * dialogs that steer playback. The fixture writes the demo and starts the application with it on
 * the command line; the tests then type characters straight into the window procedure. Digits,
 * jumps, markers and single steps all set demoTargetUpdate, which the main loop pursues while
 * RunFor steps it. A dialog handles its messages inside the call that opens it, so its input has
 * to be queued beforehand. One update stands for 10 ms, so 100 updates are one second.
 */
#include "AppFixture.h"

#include "framework/app/DemoCommand.h"
#include "framework/app/DemoFile.h"
#include "framework/app/DemoMarkerDialog.h"
#include "framework/app/DemoPlaybackControls.h"
#include "framework/core/Buffer.h"
#include "framework/graphics/DDImage.h"
#include "framework/widgets/ListWidget.h"
#include "platform/window/VirtualKeys.h"
#include "tests/platform/system/TempFolder.h"

#include <gtest/gtest.h>

namespace VornTest
{
namespace
{

using namespace Vorn;
using namespace Vorn::Platform;

constexpr int kLength = 60000; // ten minutes of updates

// A demo of kLength updates without input and without a close: the display command and the
// end of loading at update 0, then idle commands, and two markers.
void WriteIdleDemo(const std::string& path)
{
    Buffer stream;
    // A command starts with the updates since the previous command in 4 bits, then a 0 bit for the
    // full form, then its code in 5 bits.
    stream.PutBits(0, 4);
    stream.PutBits(0, 1);
    stream.PutBits(uint32_t(DemoCommand::DisplayMode), 5);
    stream.PutBool(true);
    stream.PutByte(60);
    stream.PutBits(0, 4);
    stream.PutBits(0, 1);
    stream.PutBits(uint32_t(DemoCommand::LoadingDone), 5);
    for (int update = 0; update < kLength; update += 15)
    {
        // 15 is the largest distance 4 bits can hold, so a longer gap needs a chain of idle
        // commands. 4000 of them at 15 updates each end exactly at kLength, which has to stay a
        // multiple of 15.
        stream.PutBits(15, 4);
        stream.PutBits(0, 1);
        stream.PutBits(uint32_t(DemoCommand::Idle), 5);
    }
    DemoFile file;
    file.seed = 99;
    file.productVersion = "";
    // At the start of playback the first marker is no longer ahead and the second lies one second
    // before the end.
    file.markers = {{"gone", 0}, {"late", kLength - 100}};
    file.runLength = kLength;
    file.stream.assign(stream.data.begin(), stream.data.begin() + stream.ByteLength());
    ASSERT_TRUE(file.Write(path));
}

class PlaybackControls : public AppFixture
{
protected:
    // The demo must be on disk before Init, which acts on the command line. The path stands inside
    // the quotes with its option, so a space in the temporary folder's name does not split it.
    PlaybackControls()
    {
        const std::string demo = (folder.Path() / "idle.dmo").string();
        WriteIdleDemo(demo);
        app->startFolder = "";
        app->SetCommandLine("app -play \"-demofile=" + demo + "\"");
        app->Init();
        app->registryKey = "Tavik";
        app->loadingDone = true; // the loading thread has finished
    }
    // Runs before the base fixture's destructor, so the application is taken down with playback
    // already off.
    ~PlaybackControls() override { app->playing = false; }

    // Bypasses the queue: the key has taken effect when this returns, including any dialog it
    // opened and closed.
    void Type(wchar_t character)
    {
        app->MainWindowProc({app->mainWindow, Msg::Char, uint32_t(character), 0});
    }

    // Live input waiting for a dialog.
    void Queue(uint32_t message, uint32_t wParam, int32_t lParam = 0)
    {
        windows.queue.push_back({app->mainWindow, message, wParam, lParam});
    }

    // Runs the main loop for ms of fake time.
    void RunFor(uint32_t ms)
    {
        // The signed difference keeps working when the 32-bit clock wraps. With end at 5 and the
        // clock at 0xFFFFFFF0 it is -21, so the loop goes on, where a plain comparison would stop
        // at once.
        const uint32_t end = clock.Milliseconds() + ms;
        while (int32_t(clock.Milliseconds() - end) < 0)
            app->StepLoop(nullptr);
    }

    TempFolder folder;
};

TEST_F(PlaybackControls, KeysSetSpeedTargetsPauseAndSound)
{
    ASSERT_TRUE(app->playing);
    EXPECT_EQ(app->GetDemoRecorder().GetDemoLength(), kLength);
    Type(L'-');
    Type(L'-');
    Type(L'+');
    Type(L'+');
    // Two steps down and two up may leave a rounding error, hence the tolerance; the = key sets
    // exactly 1.
    EXPECT_NEAR(app->speed, 1.0, 1e-12);
    Type(L'+');
    EXPECT_DOUBLE_EQ(app->speed, 1.5);
    Type(L'=');
    EXPECT_EQ(app->speed, 1.0);

    // Distances from the end: 0 is the end itself, 4 to 9 are 120, 90, 60, 30, 10 and 5 seconds.
    const struct
    {
        wchar_t key;
        int target;
    } targets[] = {{L'0', kLength},        {L'4', kLength - 12000}, {L'5', kLength - 9000},
                   {L'6', kLength - 6000}, {L'7', kLength - 3000},  {L'8', kLength - 1000},
                   {L'9', kLength - 500}};
    for (const auto& t : targets)
    {
        Type(t.key);
        EXPECT_EQ(app->demoTargetUpdate, t.target) << char(t.key);
    }

    // Pausing drops time already saved up; 50 ms would otherwise be worth five updates.
    app->timeAccumulator = 50;
    Type(L'p');
    EXPECT_TRUE(app->paused);
    EXPECT_EQ(app->timeAccumulator, 0);
    Type(L'P');
    EXPECT_FALSE(app->paused);
    Type(L'n');
    EXPECT_EQ(app->demoTargetUpdate, app->updateCount + 1);
    EXPECT_TRUE(app->singleStep);
    Type(L'm');
    EXPECT_TRUE(app->fastForward);

    // The key flips each volume by itself: music goes from 0.7 to 0 while the silent effects come
    // back at their saved 0.4, and the second press swaps both back.
    app->SetMusicVolume(0.7);
    app->SetSfxVolume(0);
    app->savedSfxVolume = 0.4;
    Type(L's');
    EXPECT_EQ(app->GetMusicVolume(), 0);
    EXPECT_EQ(app->GetSfxVolume(), 0.4);
    Type(L'S');
    EXPECT_EQ(app->GetMusicVolume(), 0.7);
    EXPECT_EQ(app->GetSfxVolume(), 0);

    EXPECT_FALSE(app->GetPlaybackControls().HandleCharacter(L'x'));
}

TEST_F(PlaybackControls, PausedPlaybackStepsOneUpdateAndOneFrameAtATime)
{
    RunFor(100);
    const int before = app->updateCount;
    EXPECT_GT(before, 0);
    Type(L'P');
    RunFor(1000);
    EXPECT_EQ(app->updateCount, before);
    const int draws = app->drawCount;
    Type(L'N');
    // A full second passes, yet one update and one frame result: the step clears singleStep and
    // leaves the pause in force.
    RunFor(1000);
    EXPECT_EQ(app->updateCount, before + 1);
    EXPECT_EQ(app->drawCount, draws + 1);
    EXPECT_TRUE(app->paused);
    EXPECT_FALSE(app->singleStep);
}

TEST_F(PlaybackControls, RunningAheadNeverGoesBackAndStopsAtTheEnd)
{
    Type(L'9');
    const uint32_t start = clock.Milliseconds();
    RunFor(10);
    EXPECT_GE(app->updateCount, kLength - 500);
    EXPECT_LT(clock.Milliseconds() - start, 2000u); // not paced: far less than 595 s
    const int reached = app->updateCount;
    Type(L'4'); // behind: nothing happens
    RunFor(100);
    // At normal speed 100 ms are about ten updates; 20 leaves some room but would expose a run
    // towards the new target.
    EXPECT_LT(app->updateCount, reached + 20);
    EXPECT_FALSE(app->IsMuted()); // muted while running ahead only

    Type(L'M'); // flat out to the end of the stream, and no further
    RunFor(100);
    EXPECT_EQ(app->updateCount, kLength);
    RunFor(3000);
    EXPECT_EQ(app->updateCount, kLength);
    EXPECT_TRUE(app->IsMuted());
}

TEST_F(PlaybackControls, TimeLeftOverlayFollowsThePlaybackSpeedAboveTheFrameRate)
{
    app->updateCount = kLength - 6100; // 61 s before the end
    app->DrawDemoTimeOverlay();
    EXPECT_EQ(app->demoTimeOverlay.Text(), L"00:01:01");
    // 60 seconds are left now, but the old text stays until a full second has passed since it was
    // made.
    app->updateCount += 100;
    clock.Advance(999);
    app->DrawDemoTimeOverlay();
    EXPECT_EQ(app->demoTimeOverlay.Text(), L"00:01:01"); // at most once a second
    clock.Advance(1);
    app->DrawDemoTimeOverlay();
    EXPECT_EQ(app->demoTimeOverlay.Text(), L"00:01:00");
    // At double speed the text is renewed after 500 ms. It still counts demo time: 5900 updates
    // left are 59 seconds.
    app->speed = 2;
    app->updateCount += 100;
    clock.Advance(500);
    app->DrawDemoTimeOverlay();
    EXPECT_EQ(app->demoTimeOverlay.Text(), L"00:00:59");
    app->updateCount = kLength + 5; // past the end
    clock.Advance(500);
    app->DrawDemoTimeOverlay();
    EXPECT_EQ(app->demoTimeOverlay.Text(), L"00:00:00");

    // Drawn frames show it 15 pixels above the frame rate.
    app->display->ScreenImage()->FillRectangle(Rect(0, 0, app->width, app->height),
                                               Color(0, 0, 255), BlendMode::Normal);
    app->statisticsOverlay = true;
    app->forceDraw = true;
    ASSERT_TRUE(app->Draw());
    const DDImage* fps = app->statsOverlay.Image();
    const DDImage* time = app->demoTimeOverlay.Image();
    ASSERT_NE(fps, nullptr);
    ASSERT_NE(time, nullptr);
    // The last row of the time overlay. The frame rate ends 10 pixels above the screen's edge, so
    // 5 rows stay free between the two, and the last check below samples one of them.
    const int timeBottom = app->height - fps->height - 15 - 1;
    EXPECT_EQ(screen.FramePixel(app->width - 11, timeBottom), 0xFF000000u);
    EXPECT_EQ(screen.FramePixel(app->width - 11, app->height - 11), 0xFF000000u);
    EXPECT_NE(screen.FramePixel(app->width - 11, app->height - fps->height - 12), 0xFF000000u);
}

TEST_F(PlaybackControls, JumpDialogTakesATimeBeforeTheEndAndKeepsIt)
{
    for (wchar_t c : std::wstring(L"1:30"))
        Queue(Msg::Char, uint32_t(c));
    Queue(Msg::KeyDown, VKey::Return);
    Type(L'J');
    // 1:30 before the end, and one second earlier.
    EXPECT_EQ(app->demoTargetUpdate, kLength - 9100);
    std::string stored;
    EXPECT_EQ(registry->ReadString(app->RegistryKeyPath(), "DemoJumpTime", stored),
              RegistryResult::Ok);
    // The stored text includes its terminating zero, so the expected string needs the explicit
    // length 5.
    EXPECT_EQ(stored, std::string("1:30\0", 5));

    // The next time the field starts with it, all selected: typing replaces it. Escape
    // cancels.
    for (wchar_t c : std::wstring(L"45"))
        Queue(Msg::Char, uint32_t(c));
    Queue(Msg::KeyDown, VKey::Escape);
    EXPECT_EQ(app->GetPlaybackControls().ShowJumpToTime(), DemoPlaybackControls::kCancel);
    EXPECT_EQ(app->demoTargetUpdate, kLength - 9100);
    EXPECT_TRUE(windows.queue.empty());
}

TEST_F(PlaybackControls, JumpTimesFoldAtColons)
{
    // Each non-empty field is added to 60 times the sum so far, then one extra second is taken
    // off. "1::5" skips the empty field: 1 * 60 + 5 = 65 seconds, 6500 updates, plus 100 makes
    // 6600. Text without digits counts as 0, and a time too large for an int gives INT_MIN instead
    // of wrapping.
    const struct
    {
        const char* text;
        int target;
    } cases[] = {{"90", kLength - 9100},
                 {"1:30", kLength - 9100},
                 {"0:01:30", kLength - 9100},
                 {"abc", kLength - 100},
                 {"1::5", kLength - 6600},
                 {"", kLength - 100},
                 {"99999999:99999999:99999999:99", INT_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(DemoPlaybackControls::JumpTarget(c.text, kLength, 10), c.target) << c.text;
}

TEST_F(PlaybackControls, MarkerListShowsMarkersAheadAndADoubleClickRunsToOne)
{
    // The dialog is centred: its list's first line lies at (169, 126) and below.
    Queue(Msg::MouseMove, 0, MakeLParam(200, 133));
    // A double click arrives as press, release, then the double-click message, so all three are
    // queued in that order.
    Queue(Msg::LButtonDown, MouseKeys::Left, MakeLParam(200, 133));
    Queue(Msg::LButtonUp, 0, MakeLParam(200, 133));
    Queue(Msg::LButtonDblClk, MouseKeys::Left, MakeLParam(200, 133));
    Type(L'L');
    EXPECT_EQ(app->demoTargetUpdate, kLength - 100);
}

TEST_F(PlaybackControls, MarkerListNamesEachMarkerAheadWithItsTimeBeforeTheEnd)
{
    const std::vector<DemoMarker> markers = {
        {"gone", 100}, {"now", 500}, {"far", 10000}, {"late", kLength - 100}};
    // At update 500 the marker at exactly 500 is left out as well. "far" is 9500 updates ahead but
    // is labelled by its distance to the end: 50000 updates are 500 seconds, 00:08:20.
    DemoMarkerDialog dialog(markers, 500, kLength, 10);
    ASSERT_EQ(dialog.List().GetLineCount(), 2);
    EXPECT_EQ(dialog.List().GetLine(0), L"far (00:08:20)");
    EXPECT_EQ(dialog.List().GetLine(1), L"late (00:00:01)");
    EXPECT_EQ(DemoMarkerDialog::MarkerLine({"start", 0}, 400000, 10), L"start (01:06:40)");
}

TEST_F(PlaybackControls, AClosedDialogHandsTheCloseOn)
{
    // The dialog takes the close message to end itself and puts one back, so that the main loop
    // still sees the request to quit.
    Queue(Msg::Close, 0);
    EXPECT_EQ(app->GetPlaybackControls().ShowDemoMarkers(), 0);
    ASSERT_EQ(windows.queue.size(), 1u);
    EXPECT_EQ(windows.queue.front().message, Msg::Close);
}

} // namespace
} // namespace VornTest
