#pragma once

#include <memory>
#include <string>

namespace Vorn
{

class DDImage;
class DDInterface;
class Font;

// One line of developer text (frame rate, mouse position, playback time left) drawn in
// white on opaque black into a small image of its own on the display, 50 pixels wide and
// the font's height + 4 high, which the application copies onto the screen.
class DeveloperOverlay
{
public:
    static constexpr int kWidth = 50;

    DeveloperOverlay();
    ~DeveloperOverlay();

    // Redraws the image with the text; the image is made on first use.
    void Show(DDInterface& display, Font& font, const std::wstring& text);

    // Null until the first Show.
    DDImage* Image() const { return image.get(); }
    const std::wstring& Text() const { return shown; }

private:
    std::unique_ptr<DDImage> image;
    std::wstring shown;
};

} // namespace Vorn
