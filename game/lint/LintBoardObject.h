#pragma once

#include "framework/core/Rect.h"
#include "game/lint/LintPicture.h"

#include <string>
#include <vector>

namespace Vorn
{

// An object of a level's background part as the lint reads it: the name its board knows it by,
// its picture (path without the extension, and pixels), where it stands, its render queue
// and whether the level turns or mirrors it ("angle", a negative "scale").
struct LintBoardObject
{
    std::string name;
    std::string picture;
    int x = 0, y = 0;
    int queue = 1;
    bool turned = false;
    bool scrolls = false; // drifts across the screen, wrapping round
    LintPicture pixels;

    Rect Bounds() const { return {x, y, pixels.width, pixels.height}; }
    // A seen pixel of it lies at that point of the screen.
    bool SeenAt(int screenX, int screenY) const { return pixels.Seen(screenX - x, screenY - y); }

    // The objects of the level file's background part in the order its board draws them (by
    // render queue, the file's order within one); particle emitters are left out. Without
    // pixels, their pictures are not read.
    static std::vector<LintBoardObject> OfLevel(const std::string& levelPath,
                                                bool withPixels = true);
    // The object drawn last of those seen at the point, or null.
    static const LintBoardObject* TopAt(const std::vector<LintBoardObject>& objects, int x, int y);
};

} // namespace Vorn
