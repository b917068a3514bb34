// Demos: playback running flat out (updates per second, headless, an empty widget tree),
// and the size of an hour of recorded input, idle and busy.
#include "framework/app/DemoFile.h"
#include "framework/app/DemoRecorder.h"
#include "framework/app/VornAppBase.h"
#include "framework/core/Buffer.h"
#include "platform/display/MemoryScreen.h"
#include "platform/window/WindowMessage.h"
#include "tests/framework/app/FakeDemoHost.h"
#include "tests/framework/app/FakeWindowSystem.h"
#include "tests/platform/system/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{

using namespace Vorn;
using namespace Vorn::Platform;

constexpr int kUpdatesPerHour = 60 * 60 * 100;

// A recorded run of the given length: the display mode and the end of loading at update 0;
// busy, the mouse moves every update, a click every 2 s and a key with its character
// every 3 s; then the close.
DemoFile RecordRun(int updates, bool busy)
{
    Buffer stream;
    VornTest::FakeDemoHost host;
    DemoRecorder recorder;
    recorder.Attach(stream, host);
    recorder.RecordDisplayMode(true, 60);
    recorder.RecordLoadingDone();
    auto record = [&](uint32_t message, uint32_t wParam, int32_t lParam) {
        recorder.RecordMessage({1, message, wParam, lParam}, true, false);
    };
    for (host.updates = 0; host.updates < updates; ++host.updates)
    {
        if (!busy)
            continue;
        const int u = host.updates;
        const int32_t at =
            MakeLParam(512 + int(300 * std::sin(u / 97.0)), 384 + int(200 * std::cos(u / 61.0)));
        record(Msg::MouseMove, 0, at);
        if (u % 200 == 0)
        {
            record(Msg::LButtonDown, MouseKeys::Left, at);
            record(Msg::LButtonUp, 0, at);
        }
        if (u % 300 == 0)
        {
            record(Msg::KeyDown, 'A', 0);
            record(Msg::Char, 'a', 0);
            record(Msg::KeyUp, 'A', 0);
        }
    }
    record(Msg::Close, 0, 0);
    DemoFile file;
    file.runLength = uint32_t(updates);
    file.stream.assign(stream.data.begin(), stream.data.begin() + stream.ByteLength());
    return file;
}

void BM_HourOfInput(benchmark::State& state)
{
    const bool busy = state.range(0) != 0;
    size_t bytes = 0;
    for (auto _ : state)
        bytes = RecordRun(kUpdatesPerHour, busy).Encode().size();
    state.counters["file bytes"] = double(bytes);
    state.counters["bytes per minute"] = double(bytes) / 60;
}
BENCHMARK(BM_HourOfInput)->Arg(0)->Arg(1)->ArgNames({"busy"})->Unit(benchmark::kMillisecond);

void BM_PlaybackFastForward(benchmark::State& state)
{
    const int updates = 30000;
    TempFolder folder;
    const std::string demo = (folder.Path() / "busy.dmo").string();
    RecordRun(updates, true).Write(demo);
    double seconds = 0;
    int64_t played = 0;
    for (auto _ : state)
    {
        VornTest::FakeWindowSystem windows;
        MemoryScreen screen;
        VornAppBase app(&windows);
        app.SetScreenDevice(&screen);
        app.noSound = true;
        app.startFolder = "";
        app.SetCommandLine("bench -play \"-demofile=" + demo + "\"");
        app.Init();
        app.loadingDone = true; // no loading thread: its end is known at once
        app.fastForward = true;
        const auto start = std::chrono::steady_clock::now();
        while (!app.shuttingDown)
            app.StepLoop(nullptr);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        played += app.updateCount;
        app.playing = false;
    }
    state.counters["updates/s"] = double(played) / seconds;
    state.counters["updates per run"] = double(played) / double(state.iterations());
}
BENCHMARK(BM_PlaybackFastForward)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
