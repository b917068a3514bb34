/*
 * Loads a help phrase and a looping arrow animation once, then steps and draws them. Update
 * advances a fractional frame counter and the phrase's fade; Draw cuts that counter to a whole
 * index into arrowFrames and shifts the phrase and its icon down by kTop.
 */
#include "game/boards/location/StartHelpPanel.h"

#include "framework/core/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "game/boards/base/BoardHost.h"

#include <cstdio>

namespace Vorn
{

namespace
{

constexpr const char* kHeroIcon = "images/interface/comics_icons/hero";

// Pads the number to four digits: 1 gives arrow_0001.
std::string ArrowFramePath(int number)
{
    char path[64];
    std::snprintf(path, sizeof path, "images/interface/arrow/arrow_%.4i", number);
    return path;
}

} // namespace

StartHelpPanel::StartHelpPanel(BoardHost& host)
    : iconBack(host.GetImage(ComicsPhrase::kIconBackImage, true))
{
    phrases.emplace_back(host, kTextId, kHeroIcon);
    for (int number = 1; number <= kArrowFrames; ++number)
        arrowFrames.push_back(host.GetImage(ArrowFramePath(number), true));
}

void StartHelpPanel::Update()
{
    frame += kFramesPerStep;
    // Wrapping at 20 keeps the index Draw takes within arrowFrames. At a quarter frame per update
    // each picture stays for four updates.
    if (frame >= kArrowFrames)
        frame = 0;
    for (int index = 0; index < static_cast<int>(phrases.size()); ++index)
        PhraseFade(phrases[static_cast<size_t>(index)], index, currentPhrase);
}

void StartHelpPanel::Draw(Graphics& graphics)
{
    if (iconBack && !phrases.empty())
        graphics.DrawImageAt(iconBack, ComicsPhrase::kIconX, ComicsPhrase::kIconY + kTop);
    for (int index = 0; index < static_cast<int>(phrases.size()); ++index)
        phrases[static_cast<size_t>(index)].Draw(graphics, index, currentPhrase, kTop);
    if (Image* arrow = arrowFrames[static_cast<size_t>(frame)])
        graphics.DrawImageAt(arrow, kArrowX, kArrowY);
}

} // namespace Vorn
