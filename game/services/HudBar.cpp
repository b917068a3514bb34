/*
 * Draws the HUD's horizontal bars from three pictures each. The two shared bars are made at their
 * first draw through the application host and then kept. They hold plain pointers and own no
 * picture, so ForgetHudBars has to run when the image cache goes away; the next draw then asks for
 * the pictures again.
 */
#include "game/services/HudBar.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/services/GameAppHost.h"
#include "game/services/GameGlobals.h"

#include <algorithm>
#include <optional>

namespace Vorn
{

namespace
{

std::optional<HudBar> gHudLine;
std::optional<HudBar> gHudTextBack;

const HudBar& Bar(std::optional<HudBar>& bar, const std::string& prefix)
{
    if (!bar)
    {
        auto load = [&](const char* part)
        { return gGameAppHost ? gGameAppHost->GetImage(prefix + part, true) : nullptr; };
        // Nulls are kept too: a bar made without a host or with a picture missing draws nothing
        // until ForgetHudBars drops it.
        bar.emplace(load("left"), load("middle"), load("right"));
    }
    return *bar;
}

} // namespace

HudBar::HudBar(Image* leftImage, Image* middleImage, Image* rightImage)
    : left(leftImage), middle(middleImage), right(rightImage)
{
}

void HudBar::Draw(Graphics& graphics, float x, float y, float width) const
{
    if (!left || !middle || !right || middle->Width() <= 0)
        return;
    const int top = static_cast<int>(y);
    int at = static_cast<int>(x);
    graphics.DrawImageAt(left, at, top);
    at += left->Width();
    const int count = MiddleCount(width, left->Width(), middle->Width(), right->Width());
    for (int i = 0; i < count; ++i, at += middle->Width())
        graphics.DrawImageAt(middle, at, top);
    graphics.DrawImageAt(right, at, top);
}

int HudBar::MiddleCount(float width, int leftWidth, int middleWidth, int rightWidth)
{
    if (middleWidth <= 0)
        return 0;
    // Width 100 with ends of 10 and a middle of 30 gives 80 / 30, cut to 2, so the bar drawn is 80
    // wide. Ends wider than the bar can give a negative count, which is raised to 0.
    return std::max(0, static_cast<int>((width - static_cast<float>(leftWidth) -
                                         static_cast<float>(rightWidth)) /
                                        static_cast<float>(middleWidth)));
}

void DrawHudLine(Graphics& graphics, float x, float y, float width)
{
    Bar(gHudLine, kHudLinePictures).Draw(graphics, x, y, width);
}

void DrawHudTextBack(Graphics& graphics, float x, float y, float width)
{
    Bar(gHudTextBack, kHudTextBackPictures).Draw(graphics, x, y, width);
}

void ForgetHudBars()
{
    gHudLine.reset();
    gHudTextBack.reset();
}

} // namespace Vorn
