/*
 * Loads the help message, the hero's icon and twenty arrow pictures from the host, then loops the
 * arrow through its frames.
 */
#include "game/boards/StartHelpPanel.h"

#include "framework/core/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "game/boards/BoardHost.h"

#include <cstdio>

namespace Vorn
{

namespace
{

constexpr const char* kIconBack = "images/interface/comics_icons/icons_back";
constexpr const char* kHeroIcon = "images/interface/comics_icons/hero";
constexpr int kPanelX = 15, kPanelY = 15;
constexpr int kArrowX = 930, kArrowY = 675;

std::string ArrowFramePath(int number)
{
    // The number is padded to four digits: 7 gives arrow_0007.
    char path[64];
    std::snprintf(path, sizeof path, "images/interface/arrow/arrow_%.4i", number);
    return path;
}

} // namespace

StartHelpPanel::StartHelpPanel(BoardHost& host)
    : text(host.GetText(kTextId)), icon(host.GetImage(kHeroIcon, true)),
      iconBack(host.GetImage(kIconBack, true))
{
    for (int number = 1; number <= kArrowFrames; ++number)
        arrowFrames.push_back(host.GetImage(ArrowFramePath(number), true));
}

void StartHelpPanel::Update()
{
    // A quarter of a picture per step, so an arrow picture stays for four updates and the loop
    // takes 80.
    frame += kFramesPerStep;
    if (frame >= kArrowFrames)
        frame = 0;
}

void StartHelpPanel::Draw(Graphics& graphics)
{
    if (iconBack)
        graphics.DrawImageAt(iconBack, kPanelX, kPanelY);
    if (icon)
        graphics.DrawImageAt(icon, kPanelX, kPanelY);
    // Truncation picks the picture: 3.75 draws index 3, arrow_0004. Update keeps frame below 20,
    // inside the list.
    if (Image* arrow = arrowFrames[static_cast<size_t>(frame)])
        graphics.DrawImageAt(arrow, kArrowX, kArrowY);
}

} // namespace Vorn
