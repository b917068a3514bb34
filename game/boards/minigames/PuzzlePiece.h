#pragma once

#include <cstdint>
#include <vector>

namespace Vorn
{

class Graphics;
class Image;

// One piece of the torn photo: where it lies and where it belongs (top-left corners), its
// picture and the mask of the picture's non-transparent pixels, and whether it has snapped
// into place.
class PuzzlePiece
{
public:
    static constexpr int kDefaultDeviation = 6;
    static constexpr const char* kRightSound = "sounds/game/xo_click_right";
    static constexpr const char* kWrongSound = "sounds/game/xo_click_wrong";

    PuzzlePiece(Image* image, float x, float y, float rightX, float rightY);

    // On a pixel of the picture that is not fully transparent (the frame's edges included).
    bool HitTest(float px, float py) const;
    // Snaps into place when nearer than the deviation (with the right sound), else plays the
    // wrong sound.
    void TrySnap();
    void Draw(Graphics& graphics) const;
    void MoveBy(float dx, float dy);
    // Puts the piece on its place (not yet snapped).
    void MoveToRightPlace();

    float rightX;
    float rightY;
    Image* image; // not owned (image cache)
    float x;
    float y;
    bool placed = false;
    int deviation = kDefaultDeviation;

private:
    void BuildMask();

    std::vector<uint8_t> mask;
};

} // namespace Vorn
