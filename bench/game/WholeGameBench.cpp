// What the whole game costs a player's machine, on the generated sample data:
// - the whole story, the walkthrough of the end-to-end tests from a fresh start to the credits,
//   on the virtual clock with every frame timed in real time from the end of the preload on
//   (the driver waits for the preload in real time). A frame is the updates since the previous
//   draw and that draw (the driver draws every fourth update; an update run without drawing is
//   a frame of its own). Prints the distribution, the worst frame's board, the frames over
//   10 ms and those over 20 ms within 5 updates of a level change, and resident memory after
//   the preload and at the end with the images' share of it by kind. The frames are also
//   timed in processor time of the game's thread ("_cpu"), which a busy machine does not
//   stretch. Each level-change frame over 20 ms of processor time is listed on stderr with its
//   board and its span on the monotonic clock, to be matched with a profile taken by
//   `perf record -k CLOCK_MONOTONIC` (`perf report --time from,to`).
// - the processor time of the idle main menu (with a player in the save, and without one:
//   the name dialog with its blinking caret) and of the busiest location over 20 s of real
//   time, the main loop running as in the game on a display without vertical sync (SDL's
//   dummy video driver, or an X server such as Xvfb with SDL_VIDEODRIVER=x11); the label
//   names the drawing path the 3-D test chose. Each is measured twice: as the game presents
//   (a frame equal to the one shown is not presented, only changed rows are uploaded) and,
//   "_whole_frames", with every frame uploaded whole and presented as before that
//   (bench/app/xvfb_present_bench.sh runs them under Xvfb).
// Ends with the goals beside the medians of the repetitions (the story runs once), e.g.
//   taskset -c 3 build/bench/game/whole_game_bench --benchmark_repetitions=3
#include "bench/GoalTable.h"
#include "bench/game/BusiestLocation.h"
#include "framework/app/AppDisplay.h"
#include "framework/app/ImageDump.h"
#include "framework/core/CriticalLockGuard.h"
#include "game/app/CGameApp.h"
#include "game/story/ProfileManager.h"
#include "game/story/StoryServices.h"
#include "platform/display/ScreenDevice.h"
#include "platform/system/Clock.h"
#include "tests/game/e2e/GameDriver.h"
#include "tests/game/e2e/GameProbe.h"
#include "tests/game/e2e/Scenario.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

constexpr int kLevelChangeUpdates = 5;
constexpr int kIdleSeconds = 20;

double ResidentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The pixel memory of the live images by kind: the pixels, the surfaces made for drawing
// beside them, the display-format copies of alpha pictures and the run and palette tables.
Vorn::ImageDump::Sizes ImageMemory(Vorn::CGameApp& app)
{
    Vorn::ImageDump::Sizes total;
    if (!app.display)
        return total;
    Vorn::CriticalLockGuard guard(app.display->Lock());
    for (Vorn::MemoryImage* image : app.display->LiveImages())
    {
        const Vorn::ImageDump::Sizes sizes = Vorn::ImageDump::Measure(*image);
        total.bits += sizes.bits;
        total.surface += sizes.surface;
        total.nativeAlpha += sizes.nativeAlpha;
        total.alphaRuns += sizes.alphaRuns + sizes.additiveRuns + sizes.palettized;
    }
    return total;
}

void ReportImageMemory(benchmark::State& state, const std::string& when,
                       const Vorn::ImageDump::Sizes& sizes)
{
    const double mib = 1024.0 * 1024.0;
    state.counters[when + "_pixels_MiB"] = double(sizes.bits) / mib;
    state.counters[when + "_surfaces_MiB"] = double(sizes.surface) / mib;
    state.counters[when + "_alpha_copies_MiB"] = double(sizes.nativeAlpha) / mib;
    state.counters[when + "_tables_MiB"] = double(sizes.alphaRuns) / mib;
}

double ProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double ThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double Milliseconds(Steady::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// A fresh per-user folder for one game, removed afterwards.
struct Home
{
    explicit Home(const char* stem)
        : path((fs::temp_directory_path() / (stem + std::to_string(getpid()))).string())
    {
        fs::remove_all(path);
    }
    ~Home() { fs::remove_all(path); }
    std::string path;
};

// The frames of a game, timed as the driver runs them.
class FrameLog
{
public:
    explicit FrameLog(VornTest::GameDriver& driver) : driver(driver)
    {
        driver.SetFrameObserver([this](bool frameEnds) { OnUpdate(frameEnds); });
    }
    ~FrameLog() { driver.SetFrameObserver(nullptr); }

    void Report(benchmark::State& state)
    {
        std::sort(frames.begin(), frames.end());
        std::sort(cpuFrames.begin(), cpuFrames.end());
        const auto at = [](const std::vector<double>& sorted, double q)
        { return sorted[size_t(q * double(sorted.size() - 1))]; };
        state.counters["frames"] = double(frames.size());
        state.counters["median_ms"] = at(frames, 0.5);
        state.counters["p99_ms"] = at(frames, 0.99);
        state.counters["worst_ms"] = frames.back();
        state.counters["p99_cpu_ms"] = at(cpuFrames, 0.99);
        state.counters["worst_cpu_ms"] = cpuFrames.back();
        state.counters["over_10ms"] = overTen;
        state.counters["level_changes"] = double(levels);
        state.counters["change_over_20ms"] = levelChangeOverTwenty;
        state.counters["change_over_20ms_cpu"] = levelChangeCpuOverTwenty;
        state.counters["preload_MiB"] = preloadMiB;
        state.counters["end_MiB"] = ResidentMiB();
        ReportImageMemory(state, "preload", preloadImages);
        ReportImageMemory(state, "end", ImageMemory(driver.App()));
        state.SetLabel("worst frame on " + worstBoard);
        for (const SlowFrame& slow : slowFrames)
            fprintf(stderr,
                    "slow frame: %s, update %d after the level change, %.1f ms (%.1f ms "
                    "processor), monotonic %.6f-%.6f\n",
                    slow.board.c_str(), slow.sinceLevelChange, slow.ms, slow.cpuMs, slow.from,
                    slow.to);
    }
    bool Empty() const { return frames.empty(); }

private:
    void OnUpdate(bool frameEnds)
    {
        const Steady::time_point now = Steady::now();
        frameMs += Milliseconds(now - last);
        last = now;
        const double cpuNow = ThreadMilliseconds();
        frameCpuMs += cpuNow - lastCpu;
        lastCpu = cpuNow;
        const bool loaded = driver.App().loadingDone;
        if (!loaded || !preloaded)
        {
            // The driver waits for the preload in real time: frames are timed from the first
            // update after it on.
            preloaded = loaded;
            frameMs = 0;
            frameCpuMs = 0;
            frameStart = now;
            return;
        }
        const size_t history = driver.App().LevelHistory().size();
        sinceLevelChange = history != levels ? 0 : sinceLevelChange + 1;
        levels = history;
        if (preloadMiB == 0)
        {
            preloadMiB = ResidentMiB();
            preloadImages = ImageMemory(driver.App());
        }
        if (!frameEnds)
            return;
        frames.push_back(frameMs);
        cpuFrames.push_back(frameCpuMs);
        overTen += frameMs > 10;
        const bool atLevelChange = sinceLevelChange <= kLevelChangeUpdates;
        levelChangeOverTwenty += frameMs > 20 && atLevelChange;
        levelChangeCpuOverTwenty += frameCpuMs > 20 && atLevelChange;
        if (frameCpuMs > 20 && atLevelChange)
            slowFrames.push_back({driver.Probe().LevelPath(), sinceLevelChange, frameMs, frameCpuMs,
                                  Seconds(frameStart), Seconds(now)});
        if (frameMs >= worstMs)
        {
            worstMs = frameMs;
            worstBoard = driver.Probe().LevelPath();
        }
        frameMs = 0;
        frameCpuMs = 0;
        last = frameStart = Steady::now(); // the log's own work is not the game's
        lastCpu = ThreadMilliseconds();
    }

    struct SlowFrame
    {
        std::string board;
        int sinceLevelChange;
        double ms;
        double cpuMs;
        double from; // seconds of the monotonic clock, for matching a profile's samples
        double to;
    };
    static double Seconds(Steady::time_point at)
    {
        return std::chrono::duration<double>(at.time_since_epoch()).count();
    }

    VornTest::GameDriver& driver;
    Steady::time_point last = Steady::now();
    Steady::time_point frameStart = last;
    std::vector<SlowFrame> slowFrames;
    double frameMs = 0;
    double lastCpu = ThreadMilliseconds();
    double frameCpuMs = 0;
    std::vector<double> frames;
    std::vector<double> cpuFrames;
    int overTen = 0;
    int levelChangeOverTwenty = 0;
    int levelChangeCpuOverTwenty = 0;
    size_t levels = 0;
    int sinceLevelChange = 0;
    double worstMs = 0;
    std::string worstBoard;
    double preloadMiB = 0;
    Vorn::ImageDump::Sizes preloadImages;
    bool preloaded = false;
};

void WholeStory(benchmark::State& state)
{
    for (auto _ : state)
    {
        Home home("tavik_story_bench_");
        VornTest::GameDriver driver(VORN_SAMPLE_DATA, home.path);
        FrameLog log(driver);
        driver.Start();
        VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
        std::string failed = scenario.Run({"story_start"});
        for (const std::string& chapter : VornTest::Scenario::Chapters())
            if (failed.empty())
                failed = scenario.Run({chapter});
        if (!failed.empty() || log.Empty())
        {
            state.SkipWithError(("the story stopped: " + failed).c_str());
            break;
        }
        log.Report(state);
    }
}
// Once per process: a second game in the same process starts from process-wide state the
// first one left (its story stops at the flat's hint); run the program again for medians.
BENCHMARK(WholeStory)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond)->UseRealTime();

// Runs the game's own main loop on the real clock for the given time; processor %.
double IdlePercent(Vorn::CGameApp& app, int seconds, benchmark::State& state)
{
    Vorn::Platform::ScreenDevice* screen = app.display ? app.display->Display().screen : nullptr;
    const uint64_t presents = screen ? screen->presentCount : 0;
    const uint64_t uploaded = screen ? screen->uploadedPixels : 0;
    Vorn::Platform::SetClock(nullptr);
    app.waitForVSync = true; // the game's setting; the driver turns it off
    app.ResetFrameClock();
    app.lastDrawTime = app.nextDrawTime = Vorn::Platform::TickCount();
    const int updates = app.updateCount;
    const int draws = app.drawCount;
    const int sleeps = app.sleepCount;
    const double cpu = ProcessorSeconds();
    const Steady::time_point start = Steady::now();
    const Steady::time_point end = start + std::chrono::seconds(seconds);
    while (Steady::now() < end && !app.shuttingDown)
        app.StepLoop(nullptr);
    const double wall = std::chrono::duration<double>(Steady::now() - start).count();
    state.counters["updates/s"] = (app.updateCount - updates) / wall;
    state.counters["draws/s"] = (app.drawCount - draws) / wall;
    state.counters["sleeps/s"] = (app.sleepCount - sleeps) / wall;
    if (screen)
    {
        state.counters["presents/s"] = double(screen->presentCount - presents) / wall;
        // Uploaded pixels a second, in whole 1024 x 768 frames.
        state.counters["uploaded_frames/s"] =
            double(screen->uploadedPixels - uploaded) / (1024.0 * 768.0) / wall;
    }
    state.SetLabel(app.is3D ? "3-D path" : "software path");
    return 100 * (ProcessorSeconds() - cpu) / wall;
}

enum class Screen
{
    MainMenu,
    NameDialog,
    BusiestLocation
};

enum class Frames
{
    ChangedOnly,
    Whole
};

void IdleCpu(benchmark::State& state, Screen screen, Frames frames)
{
    for (auto _ : state)
    {
        Home home("tavik_idle_bench_");
        VornTest::GameDriver driver(VORN_SAMPLE_DATA, home.path);
        driver.Start();
        driver.WaitForLoading();
        driver.Update();
        if (screen != Screen::NameDialog)
            driver.App().GetProfileManager()->AddProfile(L"Bench");
        // The logos and the load screen's end take some 1,640 updates.
        driver.UpdateUntil(
            [&]
            {
                return driver.Probe().BoardKind() == "main_menu" &&
                       (screen != Screen::NameDialog || !driver.Probe().OpenDialogIds().empty());
            },
            5000);
        if (driver.App().display)
            driver.App().display->Display().screen->showEveryFrame = frames == Frames::Whole;
        if (screen == Screen::BusiestLocation)
        {
            driver.App().Story().SetFlag("have_detector", "yes");
            driver.App().Story().SetFlag("start_help", "started");
            driver.App().ChangeLevel(Vorn::Bench::BusiestLocation(VORN_SAMPLE_MANIFEST).first);
            for (int i = 0; i < 300; ++i) // fade in, HUD slide and emitters under way
                driver.Update();
        }
        else if (driver.Probe().BoardKind() != "main_menu")
        {
            state.SkipWithError("the main menu did not come");
            break;
        }
        else if (screen == Screen::NameDialog && driver.Probe().OpenDialogIds().empty())
        {
            state.SkipWithError("the name dialog did not come");
            break;
        }
        state.counters["cpu_%"] = IdlePercent(driver.App(), kIdleSeconds, state);
    }
}
BENCHMARK_CAPTURE(IdleCpu, main_menu, Screen::MainMenu, Frames::ChangedOnly)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(IdleCpu, main_menu_whole_frames, Screen::MainMenu, Frames::Whole)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(IdleCpu, name_dialog, Screen::NameDialog, Frames::ChangedOnly)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(IdleCpu, name_dialog_whole_frames, Screen::NameDialog, Frames::Whole)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(IdleCpu, busiest_location, Screen::BusiestLocation, Frames::ChangedOnly)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(IdleCpu, busiest_location_whole_frames, Screen::BusiestLocation, Frames::Whole)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Vorn::Bench::GoalTable table;
    benchmark::RunSpecifiedBenchmarks(&table);
    const auto median = [&](const char* benchmark, const char* counter)
    { return [&table, benchmark, counter] { return table.Median(benchmark, counter); }; };
    const auto growth = [&]
    {
        const double preload = table.Median("WholeStory", "preload_MiB");
        return preload > 0 ? table.Median("WholeStory", "end_MiB") / preload : -1;
    };
    table.Print(
        "Goals of the whole game",
        {
            {"idle main menu, processor of one core", median("IdleCpu/main_menu", "cpu_%"), 10,
             "%"},
            {"busiest location, processor of one core", median("IdleCpu/busiest_location", "cpu_%"),
             30, "%"},
            {"name dialog, processor of one core", median("IdleCpu/name_dialog", "cpu_%"), 10, "%"},
            {"worst frame of the story", median("WholeStory", "worst_ms"), 30, "ms"},
            {"frames over 20 ms at a level change", median("WholeStory", "change_over_20ms"), 0,
             "frames"},
            {"the same in processor time", median("WholeStory", "change_over_20ms_cpu"), 0,
             "frames"},
            {"resident memory at the end / after preload", growth, 1.2, "x"},
        });
    benchmark::Shutdown();
    return 0;
}
