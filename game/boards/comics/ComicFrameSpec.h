#pragma once

#include "framework/core/Rect.h"

#include <string>
#include <vector>

namespace Vorn
{

// A speech bubble of a framed comic panel: its picture and text fade in once the panel's
// bubble clock reaches the start time.
struct ComicBubble
{
    // Used when the page gives no four-word "text_pos".
    static constexpr int kDefaultWrapWidth = 200;

    std::wstring text;
    float startTime = 0;
    std::string image;
    float x = 0, y = 0;
    float textX = 0, textY = 0;
    int lineSpacing = -1; // -1: the font's own line advance
    int wrapWidth = kDefaultWrapWidth;
};

// A panel of a framed comic page still to be shown: its frame file, its clip rectangle and
// its bubbles.
struct ComicFrameSpec
{
    std::string path;
    Rect clip{0, 0, 1024, 768};
    std::vector<ComicBubble> bubbles;
};

} // namespace Vorn
