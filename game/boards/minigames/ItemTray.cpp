/*
 * Runs a scrolling row of icons and the layered outlines they fill. The tray owns the slots, and
 * held is a bare pointer to one of them, so it is cleared before that slot is deleted. A press
 * picks a slot up, moves shift it, and DropHeld decides between filling, refusing and carrying on.
 * Filling goes through Fill and PlaceItem, which open the next layer or mark the board solved, and
 * then closes the gap in the row. The arrows only change scrollTarget; StepScroll brings
 * scrollPosition after it and lays the row out again.
 */
#include "game/boards/minigames/ItemTray.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/minigames/MiniGameFrame.h"
#include "game/boards/minigames/SuitcaseItemSlot.h"
#include "game/services/GameGlobals.h"
#include "game/services/SoundPlayer.h"

#include <algorithm>
#include <cmath>

namespace Vorn
{

namespace
{

constexpr const char* kContour = "contour";
constexpr const char* kTrayContourSuffix = "_contour";
constexpr const char* kIconSuffix = "_icon";
constexpr float kScrollStep = 0.04f;
constexpr float kScrollCreep = 0.0002f;

// The name up to the first occurrence of the suffix (all of it without one).
std::string CutAt(const std::string& name, const char* suffix)
{
    return name.substr(0, name.find(suffix));
}

} // namespace

ItemTray::ItemTray(CBaseBoard& board, const ItemTrayStyle& style) : board(board), style(style) {}

ItemTray::~ItemTray() = default;

std::vector<std::string> ItemTray::PicturePaths()
{
    std::vector<std::string> paths{kTileImage, kFrameImage};
    // The endings are the ones MiniGameFrame::DressButton adds to a button's picture, so the two
    // lists must stay alike.
    for (const std::string arrow : {kLeftArrowImage, kRightArrowImage})
        for (const char* state : {"", "_over", "_clicked"})
            paths.push_back(arrow + state);
    return paths;
}

std::vector<std::string> ItemTray::SoundPaths()
{
    return {kClickSound, kRightSound, kWrongSound};
}

// ---------------------------------------------------------------------------
// Scroll buttons

void ItemTray::AddArrowButtons(WidgetManager* manager, ButtonListener* listener)
{
    // The tray keeps ownership and the manager gets plain pointers, so RemoveArrowButtons has to
    // run before the tray is destroyed.
    leftButton =
        MiniGameFrame::MakeButton(kLeftArrowId, listener, kLeftArrowX, kArrowY, kLeftArrowImage);
    rightButton =
        MiniGameFrame::MakeButton(kRightArrowId, listener, kRightArrowX, kArrowY, kRightArrowImage);
    manager->AddWidget(leftButton.get());
    manager->AddWidget(rightButton.get());
}

void ItemTray::RemoveArrowButtons(WidgetManager* manager)
{
    for (ButtonWidget* button : {leftButton.get(), rightButton.get()})
        if (button)
            manager->RemoveWidget(button);
}

bool ItemTray::ArrowReleased(int id)
{
    if (id == kLeftArrowId)
        ScrollLeft();
    else if (id == kRightArrowId)
        ScrollRight();
    else
        return false;
    return true;
}

ButtonWidget* ItemTray::ArrowButton(int id) const
{
    for (ButtonWidget* button : {leftButton.get(), rightButton.get()})
        if (button && button->id == id)
            return button;
    return nullptr;
}

// ---------------------------------------------------------------------------
// The row of icons

void ItemTray::AddSlot(const std::string& imagePath)
{
    slots.push_back(std::make_unique<SuitcaseItemSlot>(imagePath));
}

void ItemTray::RemoveSlotNamed(const std::string& iconName)
{
    // The carried slot is passed over, or held would point at a deleted object. The row keeps its
    // gap until Layout is called.
    std::erase_if(slots, [&](const auto& slot)
                  { return slot.get() != held && slot->Object().GetName() == iconName; });
}

FloatPoint ItemTray::PlaceCentre(int place) const
{
    // Scroll is counted in places and is zero or negative once scrolled right. With the offset of
    // 48, place 0 is centred at 62 + 48 = 110; at scroll -1 it moves to 9.7 and place 1 stands at
    // 110.
    return {scrollPosition * kPitch + kTrayLeft + static_cast<float>(place) * kPitch +
                style.layoutOffset,
            kTrayY};
}

void ItemTray::Layout()
{
    for (size_t i = 0; i < slots.size(); ++i)
    {
        const FloatPoint centre = PlaceCentre(static_cast<int>(i));
        slots[i]->SetTrayPosition(centre.x, centre.y);
    }
}

bool ItemTray::ArrowAtItsEnd(int id) const
{
    // Sixteen icons give 9 - 16 = -7 as the right end. Five give 4, which the min below turns into
    // 0, so a row that fits has both arrows at their end when unscrolled.
    const float last = static_cast<float>(kVisiblePlaces - static_cast<int>(slots.size()));
    return (id == kLeftArrowId && scrollTarget >= 0) ||
           (id == kRightArrowId && scrollTarget <= std::min(last, 0.0f));
}

void ItemTray::ScrollLeft()
{
    scrollTarget = std::min(scrollTarget + 1, 0.0f);
}

void ItemTray::ScrollRight()
{
    // Expects ArrowAtItsEnd to have been asked first: with fewer than nine icons the limit is
    // above zero, and the row would move right instead.
    scrollTarget = std::max(scrollTarget - 1,
                            static_cast<float>(kVisiblePlaces - static_cast<int>(slots.size())));
}

void ItemTray::StepScroll()
{
    if (scrollPosition != scrollTarget)
    {
        const float distance = std::fabs(scrollTarget - scrollPosition);
        // A whole place or more away, the row moves 0.04 per update; nearer, it slows down, for
        // example to 0.0202 at half a place. The creep keeps the step from shrinking toward
        // nothing just before the target.
        const float step = distance < 1 ? kScrollStep * distance + kScrollCreep : kScrollStep;
        StepTowardInPlace(scrollPosition, scrollTarget, step);
        Layout();
        return;
    }
    const int count = static_cast<int>(slots.size());
    // Reached only at rest. After a fill leaves 12 icons, a target of -4 becomes -3 and the next
    // update starts easing there. The count test also keeps the lower bound below the upper one,
    // which std::clamp requires.
    if (count > kVisiblePlaces)
        scrollTarget = std::clamp(scrollTarget, static_cast<float>(kVisiblePlaces - count), 0.0f);
}

void ItemTray::UpdateSlots()
{
    for (const auto& slot : slots)
        slot->Update();
}

SuitcaseItemSlot* ItemTray::FindSlotAt(float x, float y) const
{
    if (x < kPickLeft || x > kPickRight)
        return nullptr;
    for (const auto& slot : slots)
        if (slot.get() != held && slot->HitTest(x, y))
            return slot.get();
    return nullptr;
}

CDrawableObject* ItemTray::FindContourAt(float x, float y) const
{
    const auto& objects = board.Objects();
    CDrawableObject* top = nullptr;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
    {
        CDrawableObject* object = *it;
        const int queue = object->GetRenderQueue();
        // Only a strictly higher queue replaces the current find, so among equal queues the object
        // latest in the list wins.
        if (queue < 0 || (top && queue <= top->GetRenderQueue()))
            continue;
        if (object->HitTest(x, y))
            top = object;
    }
    // Any other object on top hides the outline beneath it: a hit at queue 3 over an outline at
    // queue 1 gives null.
    return top && IsContour(*top) ? top : nullptr;
}

// ---------------------------------------------------------------------------
// Outlines

bool ItemTray::IsContour(const CDrawableObject& object)
{
    return IsContourName(object.GetName());
}

bool ItemTray::IsContourName(const std::string& name)
{
    return name.find(kContour) != std::string::npos;
}

std::string ItemTray::FilledPicture(const std::string& folder, const std::string& contourName)
{
    // The folder "a/" and the name "bear_contour" give "a/bear".
    return folder + CutAt(contourName, kTrayContourSuffix);
}

void ItemTray::HideAllContours()
{
    for (CDrawableObject* object : board.Objects())
        if (IsContour(*object))
            object->Hide();
}

void ItemTray::ShowContourLayer(int shown)
{
    for (CDrawableObject* object : board.Objects())
        if (IsContour(*object) && object->GetRenderQueue() == shown)
        {
            object->Show();
            // Adds to the count without resetting it, so showing the same layer twice counts its
            // outlines twice.
            ++emptyCount;
        }
}

void ItemTray::NextContourLayer()
{
    // The layer starts at 1, so the first call shows queue 2; the first layer has to be shown
    // through ShowContourLayer.
    ++layer;
    ShowContourLayer(layer);
}

void ItemTray::PlaceItem(CDrawableObject& contour)
{
    contour.SetOwnerDrawn(false);
    contour.SetImage(FilledPicture(contour.GetImageFolder(), contour.GetName()));
    // Only the fill that empties the layer moves on: a piece filled before the count was set
    // takes it below zero and never solves the board by itself.
    if (--emptyCount != 0)
        return;
    NextContourLayer();
    // The count was zero before the new layer was shown, so zero now means that no outline has
    // this queue. Layer numbers must therefore follow each other without a gap, or the board is
    // solved early.
    if (emptyCount == 0)
        solved = true;
}

// ---------------------------------------------------------------------------
// Mouse

void ItemTray::MouseDown(int x, int y, int clickCount)
{
    if (clickCount == -1)
        RightClick();
    else if (clickCount == 1)
        LeftClick(x, y);
}

void ItemTray::RightClick()
{
    // The sound is chosen before ReturnHeld, which clears held.
    if (style.rightClickAlwaysClicks)
        PlaySound(kClickSound);
    else if (held)
        PlaySound(kWrongSound);
    ReturnHeld();
}

void ItemTray::LeftClick(int x, int y)
{
    // A drop that fills or is refused uses up the click. Over no outline the click goes on, so one
    // click on another icon puts the carried one back and takes the new one.
    if (held && DropHeld(x, y))
        return;
    // Searched while held is still set, so the carried icon is not found under the pointer and
    // picked up again.
    SuitcaseItemSlot* slot = FindSlotAt(static_cast<float>(x), static_cast<float>(y));
    PlaySound(kClickSound);
    ReturnHeld();
    if (!slot)
    {
        // Put down on no outline, or a click on no icon.
        board.ShowMiss(x, y);
        return;
    }
    held = slot;
    held->BeginDrag();
    lastMouseX = x;
    lastMouseY = y;
}

void ItemTray::LeftMouseUp(int x, int y)
{
    if (held)
        DropHeld(x, y);
}

bool ItemTray::DropHeld(int x, int y)
{
    const std::string base = CutAt(held->Object().GetName(), kIconSuffix);
    CDrawableObject* target = board.FindObject(base + kTrayContourSuffix);
    CDrawableObject* contour = FindContourAt(static_cast<float>(x), static_cast<float>(y));
    // The icon's own outline counts as soon as the two pictures overlap, wherever the pointer is.
    // Otherwise the outline under the pointer is taken, which may be a wrong one.
    if (!(target && held->Object().Overlaps(*target)))
        target = contour;
    if (!target)
        return false;
    // Both names are cut to their base, so "bear_icon" fits "bear_contour" and also
    // "bear_contour2".
    if (CutAt(target->GetName(), kTrayContourSuffix) == base)
    {
        Succeed(*target);
        return true;
    }
    PlaySound(kWrongSound);
    board.ShowMiss(x, y);
    ReturnHeld();
    return true;
}

void ItemTray::ReturnHeld()
{
    if (held)
        held->EndDrag();
    held = nullptr;
}

void ItemTray::Succeed(CDrawableObject& contour)
{
    PlaySound(kRightSound);
    SuitcaseItemSlot* placed = held;
    // Cleared before Fill deletes the slot, so held never points at a dead one.
    held = nullptr;
    Fill(contour, placed);
}

void ItemTray::Fill(CDrawableObject& contour, SuitcaseItemSlot* slot)
{
    // Refilled outlines are recorded here as well as the player's, so the list stays complete
    // after FillAgain. The slot is deleted further down and must not be used after this method.
    filled.push_back(contour.GetName());
    PlaceItem(contour);
    // The icons to its right move up one place at once.
    std::erase_if(slots, [&](const auto& kept) { return kept.get() == slot; });
    Layout();
}

void ItemTray::FillAgain(const std::vector<std::string>& contours)
{
    // The order matters, because a fill that completes a layer shows the outlines that later names
    // need. The list must not be the tray's own filled one, since Fill appends to that during the
    // loop.
    for (const std::string& name : contours)
    {
        CDrawableObject* contour = board.FindObject(name);
        const std::string base = CutAt(name, kTrayContourSuffix);
        const auto slot =
            std::find_if(slots.begin(), slots.end(),
                         [&](const auto& candidate)
                         { return CutAt(candidate->Object().GetName(), kIconSuffix) == base; });
        if (contour && contour->IsVisible() && IsContourName(name) && slot != slots.end() &&
            slot->get() != held)
            Fill(*contour, slot->get());
    }
}

void ItemTray::MouseMove(int x, int y)
{
    if (!held)
        return;
    // Moving by the difference keeps the icon at the distance from the pointer at which it was
    // grabbed.
    held->MoveBy(static_cast<float>(x - lastMouseX), static_cast<float>(y - lastMouseY));
    lastMouseX = x;
    lastMouseY = y;
}

void ItemTray::PlaySound(const char* path) const
{
    BoardHost::Current().Sounds().PlaySound(path, false);
}

// ---------------------------------------------------------------------------
// Drawing

void ItemTray::Draw(Graphics& graphics, FloatPoint& anchor, bool tilesAlways) const
{
    BoardHost& host = BoardHost::Current();
    Image* tile = host.GetImage(kTileImage, true);
    if (tile && (tilesAlways || slots.empty()))
        for (int i = -kEmptyTrayTiles / 2; i < kEmptyTrayTiles / 2; ++i)
            graphics.DrawImageAtFloat(
                tile, anchor.x - static_cast<float>(tile->Width() / 2 - i * tile->Width()),
                anchor.y - static_cast<float>(tile->Height() / 2));
    if (tile && !slots.empty())
        DrawPlaceTiles(graphics, *tile);
    // The anchor follows the last icon's place, so once the tray is empty the tiles are drawn
    // around the spot where that icon stood.
    if (!slots.empty())
        anchor = PlaceCentre(static_cast<int>(slots.size()) - 1);
    // Icons show only between the pick edges, never under the scroll arrows.
    graphics.SaveState();
    graphics.NarrowClip(static_cast<int>(kPickLeft), 0, static_cast<int>(kPickRight - kPickLeft),
                        gScreenHeight);
    for (const auto& slot : slots)
        if (slot.get() != held)
            slot->Draw(graphics);
    graphics.RestoreState();
    // Drawn after the clip is restored, so it spans the whole screen and covers the icons' edges;
    // it sits on the bottom edge.
    if (Image* frame = host.GetImage(kFrameImage, true))
        graphics.DrawImageAt(frame, 0, gScreenHeight - frame->Height());
}

void ItemTray::DrawPlaceTiles(Graphics& graphics, Image& tile) const
{
    const int count = static_cast<int>(slots.size());
    const auto halfWidth = static_cast<float>(tile.Width() / 2);
    const auto top = kTrayY - static_cast<float>(tile.Height() / 2);
    // A tile under each place, and more beyond the first and the last.
    for (int i = -kExtraTiles; i < count + kExtraTiles; ++i)
    {
        // With three icons, i = 4 is held at place 2 and drawn two tile widths beyond it. Needs at
        // least one icon, as an empty row would give the clamp reversed bounds.
        const int place = std::clamp(i, 0, count - 1);
        const float beyond = static_cast<float>((i - place) * tile.Width());
        graphics.DrawImageAtFloat(&tile, PlaceCentre(place).x - halfWidth + beyond, top);
    }
}

void ItemTray::DrawHeld(Graphics& graphics) const
{
    if (held)
        held->Draw(graphics);
}

} // namespace Vorn
