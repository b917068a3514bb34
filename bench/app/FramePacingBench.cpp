// The main loop's pacing: updates and sleeps per second of fake time (and the
// processor time that second costs), and the same against the real clock.
#include "framework/app/VornAppBase.h"
#include "platform/system/Clock.h"
#include "platform/system/FakeClock.h"
#include "tests/framework/app/FakeWindowSystem.h"

#include <benchmark/benchmark.h>

namespace
{

// Steps the loop until the current clock has moved on by ms. It never moves the clock itself, so
// under a fake clock it ends only because the steps advance the time; the last step may overshoot.
void RunFor(Vorn::VornAppBase& app, uint32_t ms)
{
    const uint32_t end = Vorn::Platform::TickCount() + ms;
    // The signed difference survives the wrap of the 32-bit tick count: from 0xFFFFFFF6, 1000 ms
    // end at 990, and the difference still starts at -1000. It needs ms below 2^31.
    while (static_cast<int32_t>(Vorn::Platform::TickCount() - end) < 0)
        app.StepLoop(nullptr);
}

void BM_PacedSecondFakeClock(benchmark::State& state)
{
    Vorn::Platform::FakeClock clock;
    clock.SetMilliseconds(1000);
    Vorn::Platform::SetClock(&clock);
    VornTest::FakeWindowSystem windows;
    {
        Vorn::VornAppBase app(&windows);
        app.noSound = true;
        app.mainWindow = 1;
        app.loadingNoticed = true;
        int seconds = 0;
        for (auto _ : state)
        {
            RunFor(app, 1000);
            ++seconds;
        }
        state.counters["updates/s"] = double(app.updateCount) / seconds;
        state.counters["sleeps/s"] = double(app.sleepCount) / seconds;
        state.counters["presents/s"] = double(windows.presents) / seconds;
    }
    // The inner scope has destroyed the app by now, and the clock must be unset before this local
    // one dies.
    Vorn::Platform::SetClock(nullptr);
}
BENCHMARK(BM_PacedSecondFakeClock);

void BM_PacedSecondRealClock(benchmark::State& state)
{
    VornTest::FakeWindowSystem windows;
    Vorn::VornAppBase app(&windows);
    app.noSound = true;
    app.mainWindow = 1;
    app.loadingNoticed = true;
    for (auto _ : state)
        RunFor(app, 1000);
    // Each iteration runs about one real second, so the iteration count serves as the seconds.
    const double seconds = double(state.iterations());
    state.counters["updates/s"] = app.updateCount / seconds;
    state.counters["sleeps/s"] = app.sleepCount / seconds;
}
BENCHMARK(BM_PacedSecondRealClock)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
