/*
 * Measures one widget manager frame, an update followed by a draw, on a 1024 x 768 image in
 * memory. The board repaints the whole area and the buttons are added after it. Screen, widgets
 * and manager are set up once, outside the timed loop.
 */
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

// A full-screen widget that redraws itself every frame, as a board does.
class Board : public Vorn::Widget
{
public:
    Board() { flagsMod.addFlags = Vorn::FlagMarkDirty; }
    void Draw(Vorn::Graphics& graphics) override
    {
        graphics.SetDrawColor(Vorn::Color(20, 40, 60));
        graphics.FillRectangle(0, 0, width, height);
    }
};

// One update and one draw of a 1024 x 768 screen with a board and 50 buttons.
void UpdateAndDrawFrame(benchmark::State& state)
{
    auto screen = std::make_unique<Vorn::MemoryImage>(nullptr);
    std::vector<uint32_t> pixels(1024 * 768, 0);
    screen->ReplacePixels(pixels.data(), 1024, 768, true);
    Vorn::WidgetManager manager(nullptr);
    manager.SetMouseRemap(Vorn::Rect(0, 0, 1024, 768), Vorn::Rect(0, 0, 1024, 768));
    manager.screenImage = screen.get();
    Board board;
    board.Resize(0, 0, 1024, 768);
    manager.AddWidget(&board);
    std::vector<std::unique_ptr<Vorn::ButtonWidget>> buttons;
    for (int i = 0; i < 50; ++i)
    {
        buttons.push_back(std::make_unique<Vorn::ButtonWidget>(i, nullptr));
        // Ten buttons to a row, five rows: button 37 lands at x = 20 + 7 * 100 = 720 and y = 20 +
        // 3 * 60 = 200.
        buttons.back()->Resize(20 + (i % 10) * 100, 20 + (i / 10) * 60, 90, 40);
        manager.AddWidget(buttons.back().get());
    }
    for (auto _ : state)
    {
        manager.UpdateFrame();
        benchmark::DoNotOptimize(manager.DrawScreen());
    }
    // The widgets are declared after the manager and so destroyed before it; they are taken out
    // while they still exist.
    manager.RemoveAllWidgets();
}
BENCHMARK(UpdateAndDrawFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
