#pragma once

#include <cstdint>
#include <string>

namespace Vorn
{

class Graphics;
class Image;

// Told what a frame draws: its start and end on the screen image, each top-level layer drawn
// (a widget or its overlay), and every text just before and just after a drawing context draws
// it. A test installs one to look at the layout of the texts on screen; the game installs none.
class DrawObserver
{
public:
    virtual ~DrawObserver() = default;

    virtual void FrameBegins(Image& screen) = 0;
    // What is drawn until the matching LayerEnds belongs to one top-level widget (a layer may
    // begin inside another: overlays drawn before a widget); behindModalLayer: that widget lies
    // under the modal dialog on top (it is meant to be covered).
    virtual void LayerBegins(bool behindModalLayer) = 0;
    virtual void LayerEnds() = 0;
    // x, y: the text's place in the context's coordinates, y being the baseline.
    virtual void TextDrawing(const Graphics& graphics, const std::wstring& text, int32_t x,
                             int32_t y) = 0;
    virtual void TextDrawn(const Graphics& graphics, const std::wstring& text, int32_t x,
                           int32_t y) = 0;
    virtual void FrameEnds(Image& screen) = 0;

    // One observer at a time, on the drawing thread; nullptr removes it.
    static void Install(DrawObserver* observer);
    static DrawObserver* Installed();
};

} // namespace Vorn
