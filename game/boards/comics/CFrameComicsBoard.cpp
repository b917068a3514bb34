/*
 * Plays a comic page panel by panel: the page file is read into a queue of panel specs, and a spec
 * becomes a live panel only when its turn comes. Update moves on when the newest panel reports
 * that it is over and MouseDown moves on at once; both go through ShowNextFrame, which ends the
 * page when the queue is empty. Finish sets the leaving flag, which keeps later steps, clicks and
 * button releases from ending the page again. The skip-all button also raises the global
 * gSkipFrameComics, which Update reads to finish a page straight away.
 */
#include "game/boards/comics/CFrameComicsBoard.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/comics/ComicFrame.h"
#include "game/services/GameGlobals.h"
#include "game/services/GameTextLines.h"
#include "game/services/ParseXmlFile.h"
#include "game/services/XmlNode.h"

#include <cstdlib>

namespace Vorn
{

CFrameComicsBoard::CFrameComicsBoard(const std::string& levelPath,
                                     const std::vector<std::string>& playingSounds)
    : CBaseBoard(levelPath, playingSounds, true)
{
    // The queue must be filled before it is tested. A page file that cannot be parsed leaves it
    // empty too, so such a page also finishes on its first step.
    ReadPage();
    if (pending.empty())
        finishOnFirstStep = true;
    else
        ShowNextFrame();
}

// Defined here because the header only forward-declares ComicFrame, and destroying the unique_ptrs
// needs the full type.
CFrameComicsBoard::~CFrameComicsBoard()
{
    for (const auto& frame : frames)
        frame->Clear();
}

std::vector<std::string> CFrameComicsBoard::PicturePaths()
{
    return {kSkipAll, kSkipAllOver, kSkipAllClicked, kSkipAllSub};
}

// ---------------------------------------------------------------------------
// The page file

void CFrameComicsBoard::ReadPage()
{
    const std::unique_ptr<XmlNode> root = ParseXmlFile(GetLevelPath());
    if (!root)
        return;
    BoardHost& host = Host();
    if (const XmlAttribute* background = root->FindAttribute("background"))
        ReadBackgroundObjects(background->value);
    if (const XmlAttribute* over = root->FindAttribute("over_image"))
        overImage = host.GetImage(over->value, true);
    if (const XmlAttribute* next = root->FindAttribute("next_level"))
        SetNextLevelPath(next->value);
    // The budget is asked for all the children at once, before any is read. On a refusal the queue
    // stays empty, but the background and the next level are already set, so the page can still
    // move on.
    if (!ObjectBudget().Take(GetLevelPath(), root->children.size(), "its frames are not shown"))
        return;
    for (const XmlNode* child : root->children)
        pending.push_back(ReadFrameSpec(*child, host));
}

ComicFrameSpec CFrameComicsBoard::ReadFrameSpec(const XmlNode& element, BoardHost& host)
{
    ComicFrameSpec spec;
    spec.path = element.AttributeValue("xml");
    const std::vector<std::string> clip = Words(element.AttributeValue("clip_rect"));
    // The file gives two corners while Rect takes a corner and a size: "100 50 400 350" becomes x
    // 100, y 50, width 300, height 300. With any other number of words the spec keeps its full
    // 1024 by 768 default.
    if (clip.size() == 4)
    {
        const int x1 = std::atoi(clip[0].c_str()), y1 = std::atoi(clip[1].c_str());
        spec.clip = Rect(x1, y1, std::atoi(clip[2].c_str()) - x1, std::atoi(clip[3].c_str()) - y1);
    }
    for (const XmlNode* bubble : element.children)
        spec.bubbles.push_back(ReadBubble(*bubble, host));
    return spec;
}

ComicBubble CFrameComicsBoard::ReadBubble(const XmlNode& element, BoardHost& host)
{
    ComicBubble bubble;
    const XmlAttribute* text = element.FindAttribute("text");
    // A bubble without a "text" attribute asks for id -1, while a value that is not a number
    // becomes id 0 through atoi.
    bubble.text = host.GetText(text ? std::atoi(text->value.c_str()) : -1);
    bubble.startTime = ReadFloat(element.AttributeValue("start_time", "0"));
    bubble.image = element.AttributeValue("bulb_image");
    const std::vector<std::string> position = Words(element.AttributeValue("bulb_pos"));
    if (position.size() == 2)
    {
        bubble.x = ReadFloat(position[0]);
        bubble.y = ReadFloat(position[1]);
    }
    // Without its own text position the text starts at the bubble's corner.
    bubble.textX = bubble.x;
    bubble.textY = bubble.y;
    const std::vector<std::string> textPosition = Words(element.AttributeValue("text_pos"));
    // The four words are x, y, wrap width and line spacing, in that order. With any other count
    // none of them is used, not even the position.
    if (textPosition.size() == 4)
    {
        bubble.textX = ReadFloat(textPosition[0]);
        bubble.textY = ReadFloat(textPosition[1]);
        bubble.wrapWidth = std::atoi(textPosition[2].c_str());
        bubble.lineSpacing = std::atoi(textPosition[3].c_str());
    }
    return bubble;
}

// ---------------------------------------------------------------------------
// The skip-all button

void CFrameComicsBoard::AddedToManager(WidgetManager* manager)
{
    CBaseBoard::AddedToManager(manager);
    BoardHost& host = Host();
    // The board owns the button and the manager is handed a plain pointer, so RemovedFromManager
    // has to take the button out while the board still holds it.
    skipAll = std::make_unique<ButtonWidget>(kSkipAllButton, this);
    skipAll->normalImage = host.GetImage(kSkipAll, true);
    skipAll->overImage = host.GetImage(kSkipAllOver, true);
    skipAll->downImage = host.GetImage(kSkipAllClicked, true);
    Image* normal = skipAll->normalImage;
    // The button takes the size of its normal picture; if that did not load it gets size 0 by 0.
    skipAll->Resize(kSkipAllX, kSkipAllY, normal ? normal->Width() : 0,
                    normal ? normal->Height() : 0);
    manager->AddWidget(skipAll.get());
}

void CFrameComicsBoard::RemovedFromManager(WidgetManager* manager)
{
    CBaseBoard::RemovedFromManager(manager);
    if (skipAll)
        manager->RemoveWidget(skipAll.get());
}

void CFrameComicsBoard::ButtonReleased(int id)
{
    CBaseBoard::ButtonReleased(id);
    if (id != kSkipAllButton || leaving)
        return;
    // Raised before the switch is asked for, so that it is already set for the page that follows.
    gSkipFrameComics = true;
    Finish();
}

// ---------------------------------------------------------------------------
// Panels

void CFrameComicsBoard::Finish()
{
    // Set before the base class acts, so that anything called back during the switch already sees
    // the page as leaving.
    leaving = true;
    CBaseBoard::Finish();
}

bool CFrameComicsBoard::ShowNextFrame()
{
    if (pending.empty())
    {
        Finish();
        return false;
    }
    // This is a reference into the queue, so the erase below must stay after the last use of spec.
    const ComicFrameSpec& spec = pending.front();
    auto frame = std::make_unique<ComicFrame>(spec.path, spec.clip, ObjectBudget());
    for (const ComicBubble& bubble : spec.bubbles)
        frame->AddBubble(bubble);
    frames.push_back(std::move(frame));
    pending.erase(pending.begin());
    return true;
}

void CFrameComicsBoard::Update()
{
    CBaseBoard::Update();
    MarkDirty();
    if (leaving || IsReplaced())
        return;
    // Tested before focus and pause, so a skipped or empty page leaves even while the window is in
    // the background.
    if (gSkipFrameComics || finishOnFirstStep)
    {
        Finish();
        return;
    }
    if (!Host().HasFocus() || IsPaused())
        return;
    bool lastOver = false;
    // Every panel is stepped, so earlier ones keep animating, but only the answer of the newest
    // survives the loop. The next panel is added after the loop because growing the vector inside
    // it would invalidate the iteration.
    for (const auto& frame : frames)
        lastOver = frame->Update();
    if (lastOver)
        ShowNextFrame();
}

void CFrameComicsBoard::MouseDown(int32_t /*px*/, int32_t /*py*/, int /*clickKind*/)
{
    if (leaving || !ShowNextFrame())
        return;
    // The new panel is now at the back, so the one the click cut short is second from the end:
    // with three panels on screen, index 1. It is completed rather than left half faded.
    if (frames.size() >= 2)
        frames[frames.size() - 2]->Restart();
}

// ---------------------------------------------------------------------------
// Drawing

void CFrameComicsBoard::Draw(Graphics& graphics)
{
    CBaseBoard::Draw(graphics);
    for (const auto& frame : frames)
        frame->Draw(graphics);
    // The panels leave their clip set; what follows covers the whole screen.
    graphics.SetClip(0, 0, gScreenWidth, gScreenHeight);
    // The over image lies above the panels drawn so far and would also cover the places of those
    // to come, so these are painted again on top of it.
    if (overImage)
    {
        graphics.DrawImageAt(overImage, 0, 0);
        DrawPendingPanels(graphics);
    }
    if (Image* sub = Host().GetImage(kSkipAllSub, true))
        graphics.DrawImageAt(sub, 0, gScreenHeight - sub->Height());
}

void CFrameComicsBoard::DrawPendingPanels(Graphics& graphics)
{
    if (Objects().empty())
        return;
    // The first board object serves as the plain page.
    Image* page = Objects().front()->GetCurrentImage();
    if (!page)
        return;
    // Source and target are the same rectangle, so each part of the page lands exactly where it
    // belongs, unscaled.
    for (const ComicFrameSpec& spec : pending)
        graphics.DrawImagePartScaled(page, spec.clip, spec.clip);
}

} // namespace Vorn
