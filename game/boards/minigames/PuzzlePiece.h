#pragma once

#include "framework/core/Rect.h"

#include <cstdint>
#include <memory>

namespace Vorn
{

class Graphics;
class HitMask;
class Image;

// One piece of the torn photo: where it lies and where it belongs (top-left corners), its
// picture and the mask of the picture's non-transparent pixels, and whether it has snapped
// into place.
class PuzzlePiece
{
public:
    static constexpr int kDefaultDeviation = 6;
    // Alpha bytes from this up are hit.
    static constexpr uint8_t kHitAlpha = 1;
    static constexpr const char* kRightSound = "sounds/game/xo_click_right";
    static constexpr const char* kWrongSound = "sounds/game/xo_click_wrong";
    // A loose piece is drawn with each channel scaled by this out of 255.
    static constexpr int kLooseShade = 150;

    PuzzlePiece(Image* image, float x, float y, float rightX, float rightY);

    // On a pixel of the picture that is not fully transparent (the frame's edges included).
    bool HitTest(float px, float py) const;
    // Snaps into place when nearer than the deviation (with the right sound), else plays the
    // wrong sound.
    // True when it snapped into place.
    bool TrySnap();
    void Draw(Graphics& graphics) const;
    void MoveBy(float dx, float dy);
    // Puts the piece on its place (not yet snapped).
    void MoveToRightPlace();
    // Where the picture lies (empty without one).
    Rect Box() const;

    float rightX;
    float rightY;
    Image* image; // not owned (image cache)
    float x;
    float y;
    bool placed = false;
    int order = 0; // the piece's place in the puzzle file
    int deviation = kDefaultDeviation;

private:
    // Shared with every piece of the same picture; follows the picture's pixels.
    mutable std::shared_ptr<const HitMask> mask;
};

} // namespace Vorn
