#pragma once

#include <string>

namespace Vorn
{

class Graphics;
class Image;

// A horizontal bar of three pictures: the left end, the middle repeated as often as it fits
// whole, the right end. Nothing is drawn while any of the three is missing.
class HudBar
{
public:
    HudBar(Image* left, Image* middle, Image* right);

    void Draw(Graphics& graphics, float x, float y, float width) const;
    // How often the middle is drawn in a bar asked `width` wide (none when it does not fit).
    static int MiddleCount(float width, int leftWidth, int middleWidth, int rightWidth);

private:
    Image* left;
    Image* middle;
    Image* right;
};

// The HUD's two bars ("images/interface/hud/line_*" and "text_back_*"), their pictures
// loaded through the game's image cache on first use.
void DrawHudLine(Graphics& graphics, float x, float y, float width);
void DrawHudTextBack(Graphics& graphics, float x, float y, float width);
// Drops the loaded bar pictures (the application's image cache is going away).
void ForgetHudBars();

// The pictures of a bar, for the data lint: prefix + "left", "middle", "right".
constexpr const char* kHudLinePictures = "images/interface/hud/line_";
constexpr const char* kHudTextBackPictures = "images/interface/hud/text_back_";

} // namespace Vorn
