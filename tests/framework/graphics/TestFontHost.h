#pragma once

#include "framework/graphics/FontHost.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/fonts/FontFace.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Vorn
{

// Glyphs rendered with FreeType side by side in one white-on-transparent strip.
struct GlyphStrip
{
    explicit GlyphStrip(std::wstring chars) : chars(std::move(chars)) {}

    std::wstring chars;
    std::vector<int32_t> x;
    std::vector<int32_t> widths;
    int32_t height = 0;
    int32_t ascent = 0;

    std::unique_ptr<MemoryImage> Render(int32_t pixelSize)
    {
        auto face = Platform::FontFace::Open("DejaVu Sans", pixelSize, false, false, false);
        height = face->Height();
        ascent = face->Ascent();
        int32_t total = 0;
        for (wchar_t c : chars)
        {
            x.push_back(total);
            widths.push_back(face->MeasureText(std::wstring(1, c)));
            total += widths.back();
        }
        auto image = std::make_unique<MemoryImage>(nullptr);
        image->Allocate(total, height);
        uint32_t* pixels = image->ArgbPixels();
        std::fill(pixels, pixels + image->PixelCount(), 0u);
        const Platform::PixelBuffer buffer{pixels, total, height, total};
        for (size_t i = 0; i < chars.size(); ++i)
        {
            face->DrawText(buffer, Platform::ClipBox{x[i], 0, x[i] + widths[i], height}, x[i], 0,
                           std::wstring(1, chars[i]), 0xFFFFFF);
        }
        image->MarkPixelsChanged();
        return image;
    }
};

// Hands out pictures registered by path and keeps the errors it is shown.
class TestFontHost : public FontHost
{
public:
    std::map<std::string, std::function<std::unique_ptr<Image>()>> pictures;
    std::vector<std::string> asked;
    std::vector<std::wstring> errors;

    std::unique_ptr<Image> LoadImageFromFile(const std::string& path) override
    {
        asked.push_back(path);
        auto found = pictures.find(path);
        return found == pictures.end() ? nullptr : found->second();
    }
    void ShowFatalError(const std::wstring& text) override { errors.push_back(text); }
};

} // namespace Vorn
