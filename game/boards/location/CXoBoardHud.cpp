// The location board's HUD: its buttons, the slide between the find list and the inventory
// bar, the inventory panel that drops out of the way, scrolling, hovered items and the
// drawing of both panels.
#include "game/boards/location/CXoBoard.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/boards/base/BoardHost.h"
#include "game/boards/base/FlyingItemRecord.h"
#include "game/dialogs/CInGameDialog.h"
#include "game/services/CDialog.h"
#include "game/services/GameGlobals.h"
#include "game/services/HudBar.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/LevelNames.h"
#include "game/story/StoryServices.h"

#include <algorithm>
#include <cmath>

namespace Vorn
{

namespace
{

// One row of the table below, from which AddedToManager builds a widget. The id comes back in
// ButtonReleased, and the picture paths go to GetImage.
struct HudButton
{
    int id;
    const char* normal;
    const char* over;
    const char* down;
    // Null for a button without a greyed picture; the widget's disabledImage is then left unset.
    const char* disabled;
    // Top left corner in screen pixels; the size comes from the normal picture. For the two arrows
    // this is just the starting place, as UpdateInventoryBar moves them with the panel.
    int x;
    int y;
};

// In the order they are added to the widget manager.
constexpr HudButton kHudButtons[] = {
    {CXoBoard::kHintButton, "images/interface/hud/hint_button_on",
     "images/interface/hud/hint_button_over", "images/interface/hud/hint_button_clicked",
     "images/interface/hud/hint_button_off", 893, 723},
    {CXoBoard::kRightArrow, "images/interface/hud/button_right",
     "images/interface/hud/button_right_over", "images/interface/hud/button_right_clicked", nullptr,
     830, 699},
    {CXoBoard::kLeftArrow, "images/interface/hud/button_left",
     "images/interface/hud/button_left_over", "images/interface/hud/button_left_clicked", nullptr,
     162, 699},
    {CXoBoard::kMenuButton, "images/interface/hud/button_menu",
     "images/interface/hud/button_menu_over", "images/interface/hud/button_menu_clicked", nullptr,
     111, 662},
};

// The book and help corners stay put while the panels between them slide and drop.
constexpr const char* kBookCorner = "images/interface/hud/book_button";
constexpr const char* kHelpCorner = "images/interface/hud/help_button";
constexpr const char* kListPanel = "images/interface/hud/central_panel_2";
constexpr const char* kInventoryBack = "images/interface/hud/central_panel_1_backgr";
constexpr const char* kInventoryFront = "images/interface/hud/central_panel_1_foregrnd";
constexpr const char* kItemBack = "images/interface/hud/hud_suitcase/item_back";

// Id of the text that ListLineText puts before the number of stickers left.
constexpr int kStickersCounterText = 310;

// Levels whose complete find list hands over to the inventory bar.
constexpr const char* kHandOverLevels[] = {
    LevelNames::kStall,
    LevelNames::kHeroRoomStickers,
    LevelNames::kHeroRoomCrowBar,
    LevelNames::kCowshed,
    LevelNames::kDustHole,
    LevelNames::kCupboardOnSteps,
    LevelNames::kWallWithPhotos,
    LevelNames::kStallCuttingPliers,
    LevelNames::kScarecrow,
    LevelNames::kGarageInside,
    LevelNames::kBarCounter,
    LevelNames::kBarCounterThinWhiskyBottle,
    LevelNames::kGarageInsideLampa,
    LevelNames::kCupboardOnStepsBottleOfPerfume,
    LevelNames::kCupboardOnStepsRustyKey,
    LevelNames::kScarecrowCopperMirror,
    LevelNames::kWardrobe,
    LevelNames::kFarmerRoom,
    LevelNames::kFarmerRoomBackEntranceKey,
    LevelNames::kWing,
    LevelNames::kDustHoleSteelMirror,
    LevelNames::kWingMirror,
    LevelNames::kThingsOnFloor,
    LevelNames::kWardrobeMatches,
    LevelNames::kGarageInsideScrap,
    LevelNames::kWarehouseWithCorn,
    LevelNames::kCriminalsTable,
    LevelNames::kWarehouseWithCornCob,
};

// Pixels per update. From 0 the offset passes kSlideSwitch on the 29th step (29 * 7 = 203), where
// the two panels change places, and it takes 29 more steps back to 0.
constexpr float kSlideStep = 7;
constexpr float kSlideSwitch = 200;
constexpr float kDropStep = 7;
// How far the inventory panel sinks, in pixels. At kDropStep that is 14 steps, the last one cut
// from 7 pixels to 1.
constexpr float kMaxDrop = 92;
// Top of the raised panel's pointer area. The current drop is added to it, so the border lies
// between 642 and 734.
constexpr float kHudTop = 642;
// The pointer must stay above the panel longer than this before it sinks, but just over
// kOverHudDelay on it to bring it back.
constexpr float kAboveHudDelay = 1.0f;
constexpr float kOverHudDelay = 0.1f;
// Put into mouseOverHudTime while an item is held. It only has to exceed kOverHudDelay, so that
// the panel rises without waiting.
constexpr float kHeldOverHudTime = 10;
// In slots, not pixels: one slot of scrolling takes ten updates.
constexpr float kScrollStep = 0.1f;
constexpr float kSlotWidth = 101;
constexpr float kFirstSlotX = 217;
constexpr float kSlotY = 670;
constexpr int kSlotSize = 86;
constexpr int kItemBackLeft = 8;
constexpr int kItemBackAbove = 4;
// The bar's window: its six slots with their backings, between the arrows.
constexpr int kBarWindowLeft = static_cast<int>(kFirstSlotX) - kItemBackLeft;
// With six slots the window runs from 209 to 217 + 5 * 101 + 86 + 8 = 816, which ends short of the
// right arrow at 830.
constexpr int kBarWindowRight = static_cast<int>(kFirstSlotX) +
                                (CXoBoard::kVisibleSlots - 1) * static_cast<int>(kSlotWidth) +
                                kSlotSize + kItemBackLeft;
constexpr float kArrowY = 699;
constexpr int kRightArrowX = 830;
constexpr int kLeftArrowX = 162;
// Part of a slot that the items move aside per update while another flies to the bar; a whole slot
// takes 29 updates.
constexpr float kShiftStep = 0.035f;
// Change of an item's highlight per update; the full way between 0 and 1 takes a hundred.
constexpr float kItemHighlightStep = 0.01f;
// A flight whose targetX is greater than this counts as one to the bar and makes the items move
// aside.
constexpr float kFlyingToBarX = 10;
constexpr float kLabelY = 640;
// Shifted left by the backing's margin, so that the unmoved label's text starts exactly at the
// slot's left edge.
constexpr float kLabelBackX = kFirstSlotX - CXoBoard::kTextBackLeft;
constexpr float kLabelBackY = kLabelY - CXoBoard::kItemLabelBackAbove;
// The dialogs over the board whose buttons an item label keeps clear of.
constexpr int kDialogsWithBarLabels[] = {CDialog::kCrowBarGameDialog, CDialog::kIncreaseDialog,
                                         CDialog::kRepairLawnMowerDialog};
constexpr float kStickersCounterY = 720;

// Compares the whole path, so each variant of a level needs its own entry in the list.
bool HandsOverToInventory(const std::string& level)
{
    return std::any_of(std::begin(kHandOverLevels), std::end(kHandOverLevels),
                       [&](const char* path) { return level == path; });
}

// Moves value towards 0 by step, or away from it; the caller limits it.
void Slide(float& offset, bool grow)
{
    // Only the way back is limited, at 0. Growth ends when UpdateHudSlide flips inventoryMode,
    // which turns the direction round.
    offset = grow ? offset + kSlideStep : std::max(offset - kSlideStep, 0.0f);
}

// The slot may be a fraction during scrolling or shifting. With six slots 5 is still in the bar,
// 5.1 is not.
bool InVisibleBar(float slot)
{
    return slot >= 0 && slot <= CXoBoard::kVisibleSlots - 1;
}

} // namespace

// ---------------------------------------------------------------------------
// Buttons

void CXoBoard::AddedToManager(WidgetManager* manager)
{
    CBaseBoard::AddedToManager(manager);
    BoardHost& host = Host();
    // The board owns the buttons and hands the manager plain pointers, so RemovedFromManager has
    // to take them out before this clear frees them.
    hudButtons.clear();
    for (const HudButton& spec : kHudButtons)
    {
        auto button = std::make_unique<ButtonWidget>(spec.id, this);
        button->normalImage = host.GetImage(spec.normal, true);
        button->overImage = host.GetImage(spec.over, true);
        button->downImage = host.GetImage(spec.down, true);
        if (spec.disabled)
            button->disabledImage = host.GetImage(spec.disabled, true);
        button->SetFont(host.SimpleFont());
        Image* normal = button->normalImage;
        // Without its normal picture a button gets no size, but it still exists and GetHudButton
        // finds it.
        button->Resize(spec.x, spec.y, normal ? normal->Width() : 0, normal ? normal->Height() : 0);
        hudButtons.push_back(std::move(button));
    }
    // A box opened on arrival pauses the board: the button is placed before its first step.
    PlaceHintButton();
    for (const auto& button : hudButtons)
        manager->AddWidget(button.get());
    FillRestoredItems();
}

// Fills in what an item lacks: the picture from its path, the text from its id. Items that already
// have them are left alone, so repeated calls do no harm, and a negative textId means there is no
// text to fetch.
void CXoBoard::FillRestoredItems()
{
    BoardHost& host = Host();
    for (const auto& item : host.Story().GetItems())
    {
        if (!item->image && !item->imagePath.empty())
            item->image = host.GetImage(item->imagePath, true);
        if (item->text.empty() && item->textId >= 0)
            item->text = host.GetText(item->textId);
    }
}

// Takes the buttons from the manager but keeps them in hudButtons; they are freed on the next
// AddedToManager or with the board.
void CXoBoard::RemovedFromManager(WidgetManager* manager)
{
    CBaseBoard::RemovedFromManager(manager);
    for (const auto& button : hudButtons)
        manager->RemoveWidget(button.get());
}

// Returns null for an unknown id, and for every id until AddedToManager has built the buttons, so
// callers check the result.
ButtonWidget* CXoBoard::GetHudButton(int id) const
{
    for (const auto& button : hudButtons)
        if (button->id == id)
            return button.get();
    return nullptr;
}

void CXoBoard::ButtonReleased(int id)
{
    CBaseBoard::ButtonReleased(id);
    switch (id)
    {
    case kHintButton:
        ReleaseHint();
        break;
    case kMenuButton:
        RememberLevel();
        Host().Story().ChangeLevel(kMainMenuLevel);
        break;
    // The scroll is zero or negative. The left arrow adds one, which moves the items right and
    // brings back earlier ones.
    case kLeftArrow:
        ScrollInventory(1);
        break;
    case kRightArrow:
        ScrollInventory(-1);
        break;
    default:
        break;
    }
}

// Sets the target gInventoryScroll in whole slots; UpdateInventoryBar then lets the drawn
// inventoryScroll follow. The range is from kVisibleSlots - itemCount to 0: nine items in six
// slots allow -3 to 0, and six or fewer do not scroll at all.
void CXoBoard::ScrollInventory(int step)
{
    const int itemCount = static_cast<int>(Host().Story().GetItems().size());
    const float floor =
        itemCount > kVisibleSlots ? static_cast<float>(kVisibleSlots - itemCount) : 0;
    const float scrolled = std::clamp(gInventoryScroll + static_cast<float>(step), floor, 0.0f);
    // The bar at its end: the arrow has nothing to scroll.
    if (scrolled == gInventoryScroll)
        ShowMissAtMouse();
    gInventoryScroll = scrolled;
}

void CXoBoard::CollectInventoryButtons(std::vector<Widget*>& buttons)
{
    for (const int id : {kRightArrow, kLeftArrow})
        if (ButtonWidget* button = GetHudButton(id))
            buttons.push_back(button);
}

void CXoBoard::OnItemAdded(const std::string& itemName)
{
    // The hint button appears with this one item; other names change nothing here.
    if (itemName == "universal_detector")
        if (ButtonWidget* hint = GetHudButton(kHintButton))
            hint->SetVisible(true);
}

// ---------------------------------------------------------------------------
// Steps

bool CXoBoard::FoundItemDialogOpen() const
{
    // A dialog that is already closing still counts as open here, unlike in UpdateHudSlide.
    return Host().FindDialog(CDialog::kFoundItemDialog) != nullptr;
}

// One update of both panel movements. The slide swaps the find list and the inventory through
// gHudSlideOffset: the current panel goes down, inventoryMode flips past kSlideSwitch, and the
// other comes up. The drop then lowers or raises the inventory panel by where the pointer has
// been. If a slide's conditions fail midway, the offset stays where it is until they hold again.
void CXoBoard::UpdateHudSlide()
{
    auto* dialog = dynamic_cast<CDialog*>(Host().FindDialog(CDialog::kFoundItemDialog));
    // A closing dialog no longer holds up the slide, so the panels can start moving while it goes
    // away.
    const bool dialogGone = !dialog || dialog->IsClosing();
    const bool complete = IsFindListComplete();
    if (HandsOverToInventory(GetLevelPath()) && dialogGone && complete)
    {
        // Grows while the list is shown and shrinks once the inventory has taken over. At rest in
        // inventory mode it stays at 0, so this can run on every update.
        Slide(gHudSlideOffset, !inventoryMode);
        if (!inventoryMode && gHudSlideOffset > kSlideSwitch)
            inventoryMode = true;
    }
    // The way back from the inventory to the find list. It needs an incomplete list and the slide
    // above a complete one, so the two cannot both move the offset in one update.
    if (GetLevelPath() == kDustHoleLevel && !complete && Host().Story().GetFlag("skunk") == "no")
    {
        Slide(gHudSlideOffset, inventoryMode);
        if (inventoryMode && gHudSlideOffset > kSlideSwitch)
            inventoryMode = false;
    }

    const float dropBefore = inventoryPanelDrop;
    // With the find list shown or an item in flight, the panel rises whatever the pointer does,
    // and the two pointer times stand still.
    if (!inventoryMode || GetFlyingItem())
        inventoryPanelDrop -= kDropStep;
    else
    {
        // The border moves with the panel: once it has dropped fully, the pointer must reach 734
        // rather than 642 to call it back.
        if (static_cast<float>(Host().MouseY()) >= kHudTop + inventoryPanelDrop)
        {
            mouseOverHudTime += gUpdateStep;
            mouseAboveHudTime = 0;
        }
        else
        {
            mouseAboveHudTime += gUpdateStep;
            mouseOverHudTime = 0;
        }
        // Comes after the pointer check to overrule it: a held item keeps the panel up even while
        // it is carried high over the place.
        if (GetHeldItem())
        {
            mouseOverHudTime = kHeldOverHudTime;
            mouseAboveHudTime = 0;
        }
        if (mouseAboveHudTime > kAboveHudDelay)
            inventoryPanelDrop += kDropStep;
        else if (mouseOverHudTime > kOverHudDelay)
            inventoryPanelDrop -= kDropStep;
    }
    inventoryPanelDrop = std::clamp(inventoryPanelDrop, 0.0f, kMaxDrop);
    // Taken after the clamp, so it is the distance really moved: from 91 a step of 7 ends at 92
    // and leaves 1 here. FinishPanelDrop repeats this step.
    panelDropStep = inventoryPanelDrop - dropBefore;
}

// Carries on the last movement of UpdateHudSlide without looking at the pointer, until the panel
// is fully up or down. If the panel was at rest the step is 0 and nothing moves.
void CXoBoard::FinishPanelDrop()
{
    inventoryPanelDrop = std::clamp(inventoryPanelDrop + panelDropStep, 0.0f, kMaxDrop);
    if (inventoryPanelDrop <= 0 || inventoryPanelDrop >= kMaxDrop)
        panelDropStep = 0;
}

void CXoBoard::UpdateInventoryBar()
{
    // The min and max stop the scroll exactly on the target, so it cannot overshoot and swing
    // around it.
    if (inventoryScroll < gInventoryScroll)
        inventoryScroll = std::min(inventoryScroll + kScrollStep, gInventoryScroll);
    else if (inventoryScroll > gInventoryScroll)
        inventoryScroll = std::max(inventoryScroll - kScrollStep, gInventoryScroll);
    // The arrows ride on the panel, so both the slide and the drop are added to their resting
    // height.
    const int y = static_cast<int>(gHudSlideOffset + kArrowY + inventoryPanelDrop);
    for (const auto& [id, x] : {std::pair{kRightArrow, kRightArrowX}, {kLeftArrow, kLeftArrowX}})
        if (ButtonWidget* arrow = GetHudButton(id))
        {
            arrow->SetVisible(inventoryMode);
            if (inventoryMode && arrow->normalImage)
                arrow->Resize(x, y, arrow->normalImage->Width(), arrow->normalImage->Height());
        }
}

// Left edge of an item's cell in pixels. The record's y is a sideways shift in slots, from 0 to 1,
// not a height. With index 2, scroll -1 and no shift this gives (2 - 1) * 101 + 217 = 318. An
// index past the last item is allowed and counts as unshifted.
float CXoBoard::InventorySlotX(size_t index) const
{
    const auto& items = Host().Story().GetItems();
    const float shift = index < items.size() ? items[index]->y : 0;
    return (static_cast<float>(index) + inventoryScroll + shift) * kSlotWidth + kFirstSlotX;
}

int CXoBoard::InventorySlotTop() const
{
    return static_cast<int>(kSlotY + gHudSlideOffset + inventoryPanelDrop);
}

bool CXoBoard::ZonesAnswerAt(int x, int y) const
{
    // The inventory bar lies over the place: its slots take the pointer there.
    const bool overBar =
        inventoryMode && !GetFlyingItem() && static_cast<float>(y) >= kHudTop + inventoryPanelDrop;
    return !overBar && CBaseBoard::ZonesAnswerAt(x, y);
}

// Finds the item whose cell holds the point, or null. Cells are 86 pixels wide and 101 apart, so
// the 15 pixels between them belong to no item.
InventoryItemRecord* CXoBoard::InventoryItemAt(int x, int y) const
{
    if (!inventoryMode)
        return nullptr;
    const int cellY = static_cast<int>(kSlotY + inventoryPanelDrop);
    const auto& items = Host().Story().GetItems();
    InventoryItemRecord* found = nullptr;
    for (size_t i = 0; i < items.size(); ++i)
    {
        InventoryItemRecord& item = *items[i];
        const float slot = static_cast<float>(i) + inventoryScroll;
        // Items only partly scrolled into the bar do not answer, nor does the held one, whose slot
        // is drawn empty.
        if (!InVisibleBar(slot + item.y) || &item == GetHeldItem())
            continue;
        const int cellX = static_cast<int>(InventorySlotX(i));
        if (x >= cellX && x < cellX + kSlotSize && y >= cellY && y < cellY + kSlotSize)
            found = &item;
    }
    return found;
}

// Moves the items aside for one flying in, then finds the hovered item and fades the highlights.
// Outside inventory mode hoveredItem and the highlights stay as they were.
void CXoBoard::UpdateInventoryHover()
{
    if (!inventoryMode)
        return;
    BoardHost& host = Host();
    const FlyingItemRecord* flight = GetFlyingItem();
    const bool flyingToBar =
        flight && !flight->landed && flight->targetX > kFlyingToBarX && !FoundItemDialogOpen();
    const auto& items = host.Story().GetItems();
    for (size_t i = 0; i < items.size(); ++i)
    {
        InventoryItemRecord& item = *items[i];
        const float slot = static_cast<float>(i) + inventoryScroll;
        // Tested without the item's own shift, so an item in the last slot can move right out of
        // the bar. As soon as the flight ends the shift drops to 0 at once.
        item.y = flyingToBar && InVisibleBar(slot) ? item.y + kShiftStep : 0;
        item.y = std::clamp(item.y, 0.0f, 1.0f);
    }
    // Looked up after the shifts, so the answer fits where the items now stand.
    hoveredItem = InventoryItemAt(host.MouseX(), host.MouseY());
    for (const auto& item : items)
    {
        const bool hovered = item.get() == hoveredItem;
        // The record's x is the highlight from 0 to 1, which DrawInventoryLabels turns into the
        // label's opacity.
        item->x =
            std::clamp(item->x + (hovered ? kItemHighlightStep : -kItemHighlightStep), 0.0f, 1.0f);
    }
}

// ---------------------------------------------------------------------------
// Drawing

void CXoBoard::ResetItemShiftsUnlessFlying()
{
    if (GetFlyingItem() && !FoundItemDialogOpen())
        return;
    for (const auto& item : Host().Story().GetItems())
        item->y = 0;
}

void CXoBoard::DrawFindListHud(Graphics& graphics)
{
    BoardHost& host = Host();
    Image* book = host.GetImage(kBookCorner, true);
    Image* panel = host.GetImage(kListPanel, true);
    Image* help = host.GetImage(kHelpCorner, true);
    if (book)
        graphics.DrawImageAt(book, 0, gScreenHeight - book->Height());
    // The panel starts where the book ends, so without the book's picture it is not drawn. Only
    // the panel takes the slide offset.
    if (panel && book)
        graphics.DrawImageAt(panel, book->Width(),
                             gScreenHeight - panel->Height() + static_cast<int>(gHudSlideOffset));
    if (help)
        graphics.DrawImageAt(help, gScreenWidth - help->Width(), gScreenHeight - help->Height());
    DrawGreyedHint(graphics);
    DrawFindListText(graphics);
    DrawPanelMessage(graphics);
}

// Three targets with one arrived give the label followed by ( 2 ). With one or none left the label
// stands alone, while the stickers level shows its count in any case, also 0. The index must be
// valid, as at() throws otherwise.
std::wstring CXoBoard::ListLineText(size_t index) const
{
    const FindListEntry& entry = findList.at(index);
    // A find counts once it has come to its line: till then it still lies or flies there.
    const auto left = std::count_if(entry.targets.begin(), entry.targets.end(),
                                    [](const FindTarget& t) { return !t.arrived; });
    if (GetLevelPath() == kStickersLevel)
        return Host().GetText(kStickersCounterText) + std::to_wstring(left);
    return left > 1 ? entry.label + L" ( " + std::to_wstring(left) + L" )" : entry.label;
}

void CXoBoard::DrawFindListText(Graphics& graphics)
{
    ImageFont* font = Host().ListFont();
    if (!font)
        return;
    graphics.SetTextFont(font);
    // The stickers level has one centred counter in place of the lines, taken from the first
    // entry.
    if (GetLevelPath() == kStickersLevel)
    {
        if (findList.empty())
            return;
        const std::wstring text = ListLineText(0);
        graphics.SetDrawColor(Color(255, 255, 255));
        graphics.DrawText(text, gScreenWidth / 2 - font->MeasureText(text) / 2,
                          static_cast<int>(kStickersCounterY + gHudSlideOffset));
        return;
    }
    for (size_t i = 0; i < findList.size(); ++i)
    {
        const FindListEntry& entry = findList[i];
        const std::wstring text = ListLineText(i);
        const auto [slotX, slotY] = GetListSlotPosition(static_cast<int>(i));
        const int width = font->MeasureText(text);
        const int left = static_cast<int>(slotX) - width / 2;
        const float y = slotY + gHudSlideOffset;
        // A done line darkens as its strike appears: at a strikeAlpha of 255 the grey is 255 -
        // 127.5, cut to 127.
        const int grey = entry.done ? static_cast<int>(255 - entry.strikeAlpha / 2) : 255;
        graphics.SetDrawColor(Color(grey, grey, grey));
        graphics.DrawText(text, left, static_cast<int>(y));
        if (!entry.done)
            continue;
        // Tinting gives the strike its opacity and is switched off again so that later pictures
        // are drawn untinted.
        graphics.SetTintImages(true);
        graphics.SetDrawColor(Color(255, 255, 255, static_cast<int>(entry.strikeAlpha)));
        // The full strike begins 15 pixels before the text and ends 25 after it; strikeProgress
        // lets it grow from the left.
        DrawHudLine(graphics, static_cast<float>(left - 15), y - 10,
                    static_cast<float>(width + 40) * entry.strikeProgress);
        graphics.SetTintImages(false);
    }
}

// Tests the picture's whole rectangle, with right and bottom edges excluded. Without the picture
// nothing counts as the corner.
bool CXoBoard::IsOnHelpCorner(int px, int py) const
{
    Image* help = Host().GetImage(kHelpCorner, true);
    return help && px >= gScreenWidth - help->Width() && px < gScreenWidth &&
           py >= gScreenHeight - help->Height() && py < gScreenHeight;
}

// The higher of the panel's and the help corner's tops. The corner does not move, so it limits the
// result once the panel has sunk below it. With neither picture this is the bottom of the screen.
int CXoBoard::InventoryHudTop() const
{
    int top = gScreenHeight;
    BoardHost& host = Host();
    if (Image* back = host.GetImage(kInventoryBack, true))
        top =
            gScreenHeight - back->Height() + static_cast<int>(gHudSlideOffset + inventoryPanelDrop);
    if (Image* help = host.GetImage(kHelpCorner, true))
        top = std::min(top, gScreenHeight - help->Height());
    return top;
}

// Draws from back to front: panel back, items, corners, hint, then the panel's front, which
// therefore overlaps the items' edges.
void CXoBoard::DrawInventoryHud(Graphics& graphics)
{
    ResetItemShiftsUnlessFlying();
    BoardHost& host = Host();
    Image* book = host.GetImage(kBookCorner, true);
    const int left = book ? book->Width() : 0;
    const float drop = gHudSlideOffset + inventoryPanelDrop;
    if (Image* back = host.GetImage(kInventoryBack, true))
        graphics.DrawImageAt(back, left, gScreenHeight - back->Height() + static_cast<int>(drop));
    Image* itemBack = host.GetImage(kItemBack, true);
    const auto& items = host.Story().GetItems();
    const int y = InventorySlotTop();
    // Only the bar's six slots show items: one scrolled out lies under no arrow.
    graphics.SaveState();
    // Cuts the sides only, over the full screen height, so items sliding through the end slots
    // disappear at the window's edge.
    graphics.NarrowClip(kBarWindowLeft, 0, kBarWindowRight - kBarWindowLeft, gScreenHeight);
    for (size_t i = 0; i < items.size(); ++i)
    {
        const int x = static_cast<int>(InventorySlotX(i));
        if (itemBack)
            graphics.DrawImageAt(itemBack, x - kItemBackLeft, y - kItemBackAbove);
        // A held item leaves just its backing in the slot.
        if (items[i].get() != GetHeldItem() && items[i]->image)
            graphics.DrawImageAt(items[i]->image, x, y);
    }
    // The clip must end here, since the corners lie at the screen's edges, outside the bar's
    // window.
    graphics.RestoreState();
    if (book)
        graphics.DrawImageAt(book, 0, gScreenHeight - book->Height());
    if (Image* help = host.GetImage(kHelpCorner, true))
        graphics.DrawImageAt(help, gScreenWidth - help->Width(), gScreenHeight - help->Height());
    DrawGreyedHint(graphics);
    if (Image* front = host.GetImage(kInventoryFront, true))
        graphics.DrawImageAt(front, left, gScreenHeight - front->Height() + static_cast<int>(drop));
    DrawPanelMessage(graphics);
}

// Looks for a place where the label covers none of the things. It tries columns from the item's
// middle outwards and, in each, four heights, and takes the first free one.
Rect CXoBoard::PlaceItemLabel(const Rect& back, const Rect& item, const std::vector<Rect>& things)
{
    // The label's middle stays over its own item, and the label on the screen.
    const int screenRight = gScreenWidth - kTooltipEdge - back.width;
    // An item at x 318, 86 wide, under a label 200 wide allows columns from 218 to 303, apart from
    // the screen's limits. If those limits leave no room, overItem keeps the column it was given.
    const int lowest = std::max(kTooltipEdge, item.x - back.width / 2);
    const int highest = std::min(screenRight, item.x + item.width - 1 - back.width / 2);
    const auto overItem = [&](int column)
    { return lowest <= highest ? std::clamp(column, lowest, highest) : back.x; };
    const int centred = overItem(item.x + item.width / 2 - back.width / 2);
    // Centred first, then beside each thing, nearest the middle first.
    std::vector<int> columns = {centred};
    for (const Rect& thing : things)
        columns.insert(columns.end(), {overItem(thing.x + thing.width + kTooltipEdge),
                                       overItem(thing.x - back.width - kTooltipEdge)});
    // Stable, so the centred column stays first and equally distant ones keep the order of the
    // things.
    std::stable_sort(columns.begin(), columns.end(),
                     [&](int a, int b) { return std::abs(a - centred) < std::abs(b - centred); });
    // Where given, right over the item, then a row or two higher.
    const int rows[] = {back.y, item.y - back.height, back.y - back.height,
                        back.y - 2 * back.height};
    const auto free = [&](const Rect& placed)
    {
        return std::none_of(things.begin(), things.end(),
                            [&](const Rect& thing)
                            {
                                const Rect both = placed.Intersection(thing);
                                // Rectangles that merely touch do not count as overlapping.
                                return both.width > 0 && both.height > 0;
                            });
    };
    for (int column : columns)
        for (int row : rows)
            if (const Rect placed(column, row, back.width, back.height); free(placed))
                return placed;
    // Nothing is free: the label goes over the middle at its usual height, though it covers
    // something there.
    return Rect(centred, back.y, back.width, back.height);
}

// The first dialog of the list that is open decides alone; with none open the board's own tooltip
// obstacles apply.
std::vector<Rect> CXoBoard::ItemLabelObstacles() const
{
    // Over a dialog the location's pictures lie hidden: only the dialog's buttons count.
    for (int id : kDialogsWithBarLabels)
        if (const auto* dialog = dynamic_cast<const CInGameDialog*>(Host().FindDialog(id)))
            return dialog->ButtonRects();
    return TooltipObstacles();
}

void CXoBoard::DrawInventoryLabels(Graphics& graphics)
{
    ResetItemShiftsUnlessFlying();
    // Cleared before any return, so it is empty whenever no label is drawn.
    shownItemLabel = {};
    ImageFont* font = Host().SimpleFont();
    if (!font)
        return;
    graphics.SetTextFont(font);
    // Only the item under the pointer shows its label, above it as the bar is drawn: one the
    // pointer has left says nothing more, also while its highlight fades or the board waits.
    BoardHost& host = Host();
    const InventoryItemRecord* underPointer = InventoryItemAt(host.MouseX(), host.MouseY());
    const float drop = gHudSlideOffset + inventoryPanelDrop;
    const Image* backLeft = host.GetImage(std::string(kHudTextBackPictures) + "left", false);
    const int backHeight = backLeft ? backLeft->Height() : font->Height();
    const auto& items = host.Story().GetItems();
    for (size_t i = 0; i < items.size(); ++i)
    {
        const InventoryItemRecord& item = *items[i];
        // The highlight starts at 0, so a label shows only after UpdateInventoryHover has raised
        // it at least once.
        if (&item != underPointer || item.x <= 0)
            continue;
        // A highlight of 0.5 gives 127, and a full one 255.
        const int alpha = static_cast<int>(std::min(item.x * 255, 255.0f));
        const float slot = inventoryScroll + static_cast<float>(i) + item.y;
        const int textWidth = font->MeasureText(item.text);
        const Rect above(static_cast<int>(slot * kSlotWidth + kLabelBackX),
                         static_cast<int>(kLabelBackY + drop), textWidth + kTextBackExtra,
                         backHeight);
        // The item's cell as drawn, with the same scroll, shift and drop as the label, so that
        // PlaceItemLabel can keep the two together.
        const Rect cell(static_cast<int>(slot * kSlotWidth + kFirstSlotX),
                        static_cast<int>(kSlotY + drop), kSlotSize, kSlotSize);
        shownItemLabel = PlaceItemLabel(above, cell, ItemLabelObstacles());
        const Rect& back = shownItemLabel;
        graphics.SetTintImages(true);
        graphics.SetDrawColor(Color(255, 255, 255, alpha));
        DrawHudTextBack(graphics, static_cast<float>(back.x), static_cast<float>(back.y),
                        static_cast<float>(back.width));
        graphics.SetTintImages(false);
        graphics.SetDrawColor(Color(0, 0, 0, alpha));
        graphics.DrawText(item.text, back.x + kTextBackLeft, back.y + kItemLabelBackAbove);
    }
}

} // namespace Vorn
