// What a present costs on the video driver of the moment (run it under Xvfb with
// SDL_VIDEODRIVER=x11 to see a desktop without a graphics card), for a 1024 x 768 frame of 32
// bits copied onto the primary where it differs and shown with what changed, as the display
// does: a still frame (only the comparison with the picture shown), a cursor moved (two small
// rectangles), every row changed, and every frame uploaded whole and presented, which is what
// tracking the blitters' writes would come to in the game, whose boards redraw their whole
// area at every update. ChangedRows alone is the comparison and copy without the screen.
#include "platform/display/ChangedRows.h"
#include "platform/display/SdlScreen.h"
#include "platform/display/Surface.h"
#include "platform/window/SdlWindowSystem.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace
{

using namespace Vorn::Platform;

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;

enum class Change
{
    Still,
    Cursor,
    EveryRow,
    WholeFrames,
};

void Paint(Surface& frame, int32_t left, int32_t top, int32_t size, uint32_t value)
{
    SurfaceDesc desc;
    if (frame.Lock(desc) != SurfaceResult::Ok)
        return;
    for (int32_t y = top; y < top + size; ++y)
        for (int32_t x = left; x < left + size; ++x)
            std::memcpy(desc.bits + ptrdiff_t(y) * desc.pitch + x * 4, &value, 4);
    frame.Unlock();
}

// One frame's change; i counts the frames.
void Alter(Surface& frame, Change change, int64_t i)
{
    switch (change)
    {
    case Change::Cursor:
        // The cursor leaves one place for the other.
        Paint(frame, i % 2 ? 500 : 530, 400, 32, 0xFF808080u);
        Paint(frame, i % 2 ? 530 : 500, 400, 32, 0xFF00FF00u);
        break;
    case Change::EveryRow:
        for (int32_t y = 0; y < kHeight; ++y)
            Paint(frame, int32_t((i + y) % kWidth), y, 1, uint32_t(i));
        break;
    case Change::Still:
    case Change::WholeFrames:
        break;
    }
}

void Show(benchmark::State& state, Change change)
{
    static SdlWindowSystem windows;
    WindowParams params;
    params.titleUtf8 = "present bench";
    params.width = kWidth;
    params.height = kHeight;
    const WindowHandle window = windows.CreateWindow(params);
    SdlScreen screen;
    if (!window || !screen.Create() || !screen.SetFullScreen(uint32_t(window), false) ||
        !screen.SetMode(kWidth, kHeight, 32))
    {
        state.SkipWithError("no window");
        return;
    }
    screen.showEveryFrame = change == Change::WholeFrames;
    Surface frame(kWidth, kHeight, screen.PrimaryFormat());
    Surface primary(kWidth, kHeight, screen.PrimaryFormat());
    ChangedRows rows;
    const SurfaceRect all{0, 0, kWidth, kHeight};
    Paint(frame, 0, 0, kHeight, 0xFF808080u);
    rows.Copy(primary, all, frame, all);
    screen.Show(primary, rows.Changed(), false);
    const uint64_t presents = screen.presentCount;
    int64_t i = 0;
    for (auto _ : state)
    {
        Alter(frame, change, ++i);
        rows.Copy(primary, all, frame, all);
        screen.Show(primary, rows.Changed(), false);
    }
    state.counters["presents"] = benchmark::Counter(double(screen.presentCount - presents),
                                                    benchmark::Counter::kAvgIterations);
    screen.Close();
    windows.DestroyWindow(window);
}
BENCHMARK_CAPTURE(Show, still, Change::Still)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Show, cursor, Change::Cursor)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Show, every_row, Change::EveryRow)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Show, whole_frames, Change::WholeFrames)->Unit(benchmark::kMicrosecond);

void CopyChangedRows(benchmark::State& state, Change change)
{
    Surface frame(kWidth, kHeight, PixelFormat::Xrgb8888());
    Surface primary(kWidth, kHeight, PixelFormat::Xrgb8888());
    ChangedRows rows;
    const SurfaceRect all{0, 0, kWidth, kHeight};
    int64_t i = 0;
    for (auto _ : state)
    {
        Alter(frame, change, ++i);
        rows.Copy(primary, all, frame, all);
        benchmark::DoNotOptimize(rows.Changed().size());
    }
}
BENCHMARK_CAPTURE(CopyChangedRows, still, Change::Still)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CopyChangedRows, cursor, Change::Cursor)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CopyChangedRows, every_row, Change::EveryRow)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
