// The game application on the generated sample data:
// - the preload of the picture set, as the loading thread runs it (folder walk, cache keys,
//   the cache lock, side-file checks, pictures taken over by images), against decoding the
//   same files alone on one thread;
// - the game's idle frame: one fixed update and one draw of the main menu, headless.
#include "bench/GoalTable.h"
#include "framework/graphics/AdoptPicture.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/Image.h"
#include "framework/resources/ImageLib.h"
#include "game/app/CGameApp.h"
#include "game/services/ImageCache.h"
#include "game/services/ImageCacheHost.h"
#include "game/services/ImagePreloader.h"
#include "tests/game/e2e/GameDriver.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Runs in the data folder for the lifetime of the benchmark.
struct InDataFolder
{
    InDataFolder() : previous(fs::current_path()) { fs::current_path(VORN_SAMPLE_DATA); }
    ~InDataFolder() { fs::current_path(previous); }
    fs::path previous;
};

// Decodes into memory images as the display's loader does, without a display.
class MemoryImageHost : public Vorn::ImageCacheHost
{
public:
    Vorn::Image* DecodeImage(const std::string& path) override
    {
        const auto picture = ImageLib::GetImage(path, true);
        if (!picture)
            return nullptr;
        auto* image = new Vorn::MemoryImage(nullptr);
        Vorn::AdoptPicture(*image, *picture, true);
        return image;
    }
    bool SideFileExists(const std::string& path) override { return fs::exists(path); }
    void ReportMissingImage(const std::string&, const std::string&, bool) override {}
};

void BM_DecodeAlone(benchmark::State& state)
{
    InDataFolder here;
    std::vector<std::string> paths;
    Vorn::ImagePreloader::Walk("images", [&](const std::string& path) { paths.push_back(path); });
    for (auto _ : state)
        for (const std::string& path : paths)
            benchmark::DoNotOptimize(ImageLib::GetImage(path, true));
    state.counters["pictures"] = static_cast<double>(paths.size());
}
BENCHMARK(BM_DecodeAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same, each picture also made an image as the preload does.
void BM_DecodeIntoImagesAlone(benchmark::State& state)
{
    InDataFolder here;
    MemoryImageHost host;
    std::vector<std::string> paths;
    Vorn::ImagePreloader::Walk("images", [&](const std::string& path) { paths.push_back(path); });
    for (auto _ : state)
    {
        std::vector<std::unique_ptr<Vorn::Image>> images;
        for (const std::string& path : paths)
            images.emplace_back(host.DecodeImage(path));
        state.PauseTiming(); // freeing is not part of the preload
        images.clear();
        state.ResumeTiming();
    }
    state.counters["pictures"] = static_cast<double>(paths.size());
}
BENCHMARK(BM_DecodeIntoImagesAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PreloadOnLoadingThread(benchmark::State& state)
{
    InDataFolder here;
    MemoryImageHost host;
    int loaded = 0;
    for (auto _ : state)
    {
        Vorn::ImageCache cache(host);
        std::thread loading(
            [&]
            {
                Vorn::ImagePreloader::Walk("images", [&](const std::string& path)
                                           { cache.GetImage(path, true); });
            });
        loading.join();
        loaded = cache.LoadedCount();
        state.PauseTiming();
        cache.Clear();
        state.ResumeTiming();
    }
    state.counters["pictures"] = loaded;
}
BENCHMARK(BM_PreloadOnLoadingThread)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IdleFrame(benchmark::State& state)
{
    const fs::path home =
        fs::temp_directory_path() / ("tavik_frame_bench_" + std::to_string(getpid()));
    {
        VornTest::GameDriver driver(VORN_SAMPLE_DATA, home.string());
        driver.Start();
        driver.WaitForLoading();
        // The logos and the load screen's end take some 1,640 updates.
        if (!driver.UpdateUntil([&] { return driver.Probe().BoardKind() == "main_menu"; }, 5000))
        {
            state.SkipWithError(
                ("the main menu did not come: " + driver.Probe().BoardKind()).c_str());
            return;
        }
        for (auto _ : state)
        {
            driver.Update();
            driver.App().forceDraw = true;
            driver.App().Draw();
        }
        state.SetLabel(driver.Probe().BoardKind());
    }
    fs::remove_all(home);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Vorn::Bench::GoalTable table;
    benchmark::RunSpecifiedBenchmarks(&table);
    table.Print("Goals of the preload",
                {{"preload / decoding the same pictures alone",
                  [&]
                  {
                      const double decode = table.Median("BM_DecodeAlone", "real_time");
                      return decode > 0
                                 ? table.Median("BM_PreloadOnLoadingThread", "real_time") / decode
                                 : -1;
                  },
                  1.5, "x"}});
    benchmark::Shutdown();
    return 0;
}
