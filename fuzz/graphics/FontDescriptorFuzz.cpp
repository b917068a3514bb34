// Feeds arbitrary bytes to the font descriptor reader as a descriptor file, then
// measures and draws with the font it gives.

#include "framework/graphics/FontHost.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/MemoryImage.h"
#include "fuzz/FuzzInputFile.h"

#include <cstdint>
#include <memory>
#include <string>

namespace
{

// Every picture is a small opaque square; errors are dropped.
class QuietHost final : public Vorn::FontHost
{
public:
    std::unique_ptr<Vorn::Image> LoadImageFromFile(const std::string&) override
    {
        auto image = std::make_unique<Vorn::MemoryImage>(nullptr);
        image->Allocate(64, 32);
        uint32_t* pixels = image->ArgbPixels();
        std::fill(pixels, pixels + image->PixelCount(), 0xFFFFFFFFu);
        image->MarkPixelsChanged();
        return image;
    }
    void ShowFatalError(const std::wstring&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzInputFile input(".txt", data, size);
    QuietHost host;
    Vorn::ImageFont font(&host, input.Path());
    auto canvas = std::make_unique<Vorn::MemoryImage>(nullptr);
    canvas->Allocate(64, 32);
    Vorn::Graphics graphics(canvas.get());
    graphics.SetTextFont(&font);
    const std::wstring text = L"Ab ^FF0000!\u0416 x";
    font.MeasureText(text);
    graphics.DrawWrappedText(text, Vorn::Rect(0, 0, 40, 0));
    font.ChangePointSize(font.DefaultPointSize() * 2 + 1);
    font.AddLayerTag("bold");
    graphics.WriteTextLine(text, 2, 20, 60, Vorn::Graphics::kRight, true);
    return 0;
}
