// The frame of the busiest generated location (the level of the manifest with the most board
// objects): one fixed update and one draw, headless on one core, with the background, every
// object and emitter, the find-list HUD and the detector.
#include "bench/game/BusiestLocation.h"
#include "game/app/CGameApp.h"
#include "game/story/ProfileManager.h"
#include "game/story/StoryServices.h"
#include "tests/game/e2e/GameDriver.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

void BM_BusiestLocationFrame(benchmark::State& state)
{
    const auto [level, objects] = Vorn::Bench::BusiestLocation(VORN_SAMPLE_MANIFEST);
    if (level.empty())
    {
        state.SkipWithError("no location in the manifest");
        return;
    }
    const fs::path home =
        fs::temp_directory_path() / ("tavik_location_bench_" + std::to_string(getpid()));
    {
        VornTest::GameDriver driver(VORN_SAMPLE_DATA, home.string());
        driver.Start();
        driver.WaitForLoading();
        driver.Update();
        driver.App().GetProfileManager()->AddProfile(L"Bench");
        // The detector shows; the first visit's start help is already over.
        driver.App().Story().SetFlag("have_detector", "yes");
        driver.App().Story().SetFlag("start_help", "started");
        driver.App().ChangeLevel(level);
        for (int i = 0; i < 300; ++i) // fade in, HUD slide and emitters under way
            driver.Update();
        for (auto _ : state)
        {
            driver.Update();
            driver.App().forceDraw = true;
            driver.App().Draw();
        }
        state.SetLabel(level + " (" + std::to_string(objects) + " objects)");
    }
    fs::remove_all(home);
}
BENCHMARK(BM_BusiestLocationFrame)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
