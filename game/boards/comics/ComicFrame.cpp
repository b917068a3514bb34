/*
 * Runs one panel on screen: the constructor builds the fading objects from the frame file, Update
 * steps them along with two clocks, and Draw paints the objects and then the bubbles. The bubble
 * clock runs from the first step and decides which bubbles show and how opaque they are. The hold
 * clock advances only in steps where no key-frame animation is still playing, and decides when the
 * panel is over.
 */
#include "game/boards/comics/ComicFrame.h"

#include "framework/core/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/base/LevelFile.h"
#include "game/services/GameGlobals.h"
#include "game/services/XmlNode.h"

#include <algorithm>

namespace Vorn
{

ComicFrame::ComicFrame(const std::string& framePath, const Rect& frameClip,
                       BoardObjectBudget& budget)
    : clip(frameClip)
{
    LevelFile::ForEachElement(
        framePath,
        [this](const XmlNode& element)
        {
            if (element.name != "Object")
                return;
            auto object = std::make_unique<CDrawableObject>();
            object->ReadDrawableElement(element);
            object->FadeInAtRate(kObjectFadeRate);
            objects.push_back(std::move(object));
        },
        budget);
}

// Defined here, where CDrawableObject is a complete type, as the unique_ptrs need.
ComicFrame::~ComicFrame() = default;

bool ComicFrame::Update()
{
    bubbleClock += gUpdateStep;
    // The index stays put after an erase, so the object that slides into the gap is still updated
    // in this step.
    for (size_t i = 0; i < objects.size();)
    {
        objects[i]->Update();
        if (objects[i]->IsDone())
            objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    // Objects without a mesh animation count as finished, and so does an empty list: a panel with
    // no objects starts its hold on the first step.
    const bool animationsDone =
        std::all_of(objects.begin(), objects.end(),
                    [](const auto& object)
                    { return !object->HasMeshAnimation() || object->IsAnimationFinished(); });
    if (animationsDone)
        holdClock += gUpdateStep;
    return holdClock > kHoldSeconds;
}

void ComicFrame::Restart()
{
    // 1000 is far past the 3 second hold, so the next Update reports the panel as over, and a
    // bubble starting at 5 gets (1000 - 5) * 555, capped to 255.
    holdClock = bubbleClock = kRestartClock;
    for (const auto& object : objects)
        object->FinishAnimation();
}

void ComicFrame::Draw(Graphics& graphics)
{
    graphics.SetClip(clip);
    // All objects are gone through for one queue before the next, so the queue decides what lies
    // on top before the order in the file does.
    for (int queue = CBaseBoard::kFirstQueue; queue <= CBaseBoard::kLastQueue; ++queue)
        for (const auto& object : objects)
            object->Draw(graphics, queue);
    DrawBubbles(graphics);
}

int ComicFrame::BubbleAlpha(const ComicBubble& bubble, float clock)
{
    if (bubble.startTime > clock)
        return 0;
    // The fade takes about 0.46 seconds: a bubble starting at 2 has alpha 138 at clock 2.25, as
    // 0.25 * 555 is cut to a whole number.
    return std::min(static_cast<int>((clock - bubble.startTime) * kBubbleFadeRate), 255);
}

void ComicFrame::DrawBubbles(Graphics& graphics)
{
    BoardHost& host = BoardHost::Current();
    ImageFont* font = host.FrameComicsFont();
    for (const ComicBubble& bubble : bubbles)
    {
        if (bubble.startTime > bubbleClock)
            continue;
        const int alpha = BubbleAlpha(bubble, bubbleClock);
        graphics.SetTintImages(true);
        // White keeps the picture's own colours and applies only the alpha; the text below is
        // black with the same alpha, so both fade in together.
        graphics.SetDrawColor(Color(255, 255, 255, alpha));
        if (Image* image = bubble.image.empty() ? nullptr : host.GetImage(bubble.image, true))
            graphics.DrawImageAt(image, static_cast<int>(bubble.x), static_cast<int>(bubble.y));
        graphics.SetDrawColor(Color(0, 0, 0, alpha));
        if (font)
        {
            graphics.SetTextFont(font);
            graphics.DrawWrappedTextAt(bubble.text, static_cast<int>(bubble.textX),
                                       static_cast<int>(bubble.textY), bubble.wrapWidth,
                                       bubble.lineSpacing, Graphics::kLeft);
        }
        graphics.SetTintImages(false);
    }
}

void ComicFrame::Clear()
{
    objects.clear();
    bubbles.clear();
}

} // namespace Vorn
