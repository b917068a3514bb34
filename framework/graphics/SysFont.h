#pragma once

#include "framework/graphics/Font.h"

#include <memory>
#include <string>

namespace Vorn
{

namespace Platform
{
class FontFace;
}

// A font drawn by the system's font renderer, by face name and point size at 96
// pixels per inch. Text is rendered off screen with coverage as alpha and blitted, its top
// at y - ascent, or one row lower onto a surface image (the screen's).
class SysFont : public Font
{
public:
    static constexpr int32_t kPixelsPerInch = 96;

    // Each drawing first draws the text in black one pixel right and down.
    bool drawShadow = false;
    // Every pass is drawn a second time one pixel further right.
    bool simulateBold = false;

    SysFont(const std::string& face, int32_t pointSize, bool bold = false, bool italic = false,
            bool underline = false);
    // A new face of the same description; the flags start off again.
    SysFont(const SysFont& other);
    ~SysFont() override;

    int32_t MeasureText(const std::wstring& text) override;
    void DrawText(Graphics& graphics, int32_t x, int32_t y, const std::wstring& text,
                  const Color& color, const Rect& clip) override;
    std::unique_ptr<Font> Clone() const override;

    // Point size to pixels, rounded as the system's multiply-divide does.
    static int32_t PixelSize(int32_t pointSize);

private:
    void Open();

    std::string faceName;
    int32_t pixelSize;
    bool bold;
    bool italic;
    bool underline;
    std::unique_ptr<Platform::FontFace> face;
};

} // namespace Vorn
