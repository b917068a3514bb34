/*
 * Paces and draws one line of dialogue from a single clock, progress, which starts below zero for
 * the wait. PhraseFade moves that clock, TypedPercent turns it into the share of text to draw, and
 * OnClick makes it jump ahead.
 */
#include "game/boards/comics/ComicsPhrase.h"

#include "framework/core/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "game/boards/base/BoardHost.h"
#include "game/services/GameGlobals.h"
#include "game/services/TypewriterText.h"

#include <algorithm>
#include <cstdlib>

namespace Vorn
{

// The duration relies on text being declared before it, and so initialised first; 50 characters
// give 2 seconds.
ComicsPhrase::ComicsPhrase(BoardHost& host, int textId, const std::string& iconPath)
    : text(host.GetText(textId)), icon(iconPath.empty() ? nullptr : host.GetImage(iconPath, true)),
      duration(static_cast<float>(text.size()) / kCharactersPerSecond)
{
}

void ComicsPhrase::OnClick()
{
    // For a 2 second line the first click sets 2 and the next one 117, beyond the 12 at which
    // PhraseFade reports the end.
    progress = progress < duration ? duration : duration + kSkipSeconds;
}

float ComicsPhrase::TypedPercent() const
{
    if (duration <= 0)
        return 100;
    // The clamp holds the negative waiting time at 0 percent.
    return std::clamp(progress * 100 / duration, 0.0f, 100.0f);
}

void ComicsPhrase::Draw(Graphics& graphics, int index, int current, int top) const
{
    BoardHost& host = BoardHost::Current();
    // Neighbours are drawn too, so that the previous icon can be seen fading out.
    if (std::abs(index - current) <= 1 && icon)
    {
        graphics.SetTintImages(true);
        graphics.SetDrawColor(Color(255, 255, 255, static_cast<int>(alpha)));
        graphics.DrawImageAt(icon, kIconX, kIconY + top);
        graphics.SetTintImages(false);
    }
    if (index != current)
        return;
    if (Image* panel = host.GetImage(kPanelImage, true))
        graphics.DrawImageAt(panel, 0, top);
    ImageFont* font = host.SimpleFont();
    if (!font || progress < 0)
        return;
    graphics.SetDrawColor(Color(0, 0, 0));
    TypewriterText::DrawTypewriterText(&graphics, text, kTextX, kTextY + top, kLineStep, kTextWidth,
                                       *font, TypedPercent());
}

bool PhraseFade(ComicsPhrase& phrase, int index, int current)
{
    // The opening line has no predecessor to fade from, so its icon shows at once; others need 51
    // steps of 5 to reach 255.
    if (index == 0 && current == 0)
        phrase.alpha = 255;
    else if (index < current)
        phrase.alpha -= ComicsPhrase::kFadeStep;
    else if (index == current)
        phrase.alpha += ComicsPhrase::kFadeStep;
    phrase.alpha = std::clamp(phrase.alpha, 0.0f, 255.0f);
    if (index != current)
        return false;
    phrase.progress += gUpdateStep;
    return phrase.progress >= phrase.duration + ComicsPhrase::kHoldSeconds;
}

} // namespace Vorn
