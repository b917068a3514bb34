// The location board's step, the reward of a complete find list and its drawing.
#include "game/boards/CXoBoard.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/app/CDialog.h"
#include "game/app/CFoundItemDialog.h"
#include "game/app/InventoryItemRecord.h"
#include "game/app/ScreenFader.h"
#include "game/app/StoryServices.h"
#include "game/boards/BoardHost.h"
#include "game/boards/CDrawableObject.h"
#include "game/boards/NotepadButton.h"

#include <algorithm>

namespace Vorn
{

namespace
{

constexpr const char* kAtticTableLevel = "data/levels/level_8_attic_table/level_8_attic_table.xml";
constexpr const char* kTapedPhoto = "photo_with_scotch";
constexpr const char* kDetector = "universal_detector";
constexpr const char* kSuitcaseSticker =
    "images/interface/help_dialog/stickers/level_1_suitcase_sticker";
constexpr int kDetectorHelpText = 111;
constexpr float kStrikeAlphaStep = 7;
constexpr float kStrikeProgressStep = 0.025f;

// Dialogs above which the board leaves out its flying and held items.
constexpr int kDialogsHidingItems[] = {CDialog::kCrowBarGameDialog, CDialog::kIncreaseDialog,
                                       CDialog::kRepairLawnMowerDialog};

} // namespace

// ---------------------------------------------------------------------------
// The step

void CXoBoard::Update()
{
    CBaseBoard::Update();
    // The base step can leave this board replaced, so the check comes right after it and before
    // the rest of the step.
    if (IsReplaced())
        return;
    BoardHost& host = Host();
    // Without focus or while paused the base step has still run, but clicks, hover, sliding,
    // strike-through and the reward stand still.
    if (!host.HasFocus() || IsPaused())
        return;
    UpdateWrongClicks();
    UpdateBadClickShake();
    UpdateInventoryHover();
    if (NotepadButton* notepad = host.Notepad())
        notepad->Update();
    cursorObject->Update();
    if (GetLevelPath() == kAtticTableLevel)
    {
        const CDrawableObject* photo = FindObject(kTapedPhoto);
        // The photo is picked up without a click, once it is visible and the screen fader's alpha
        // is down to 0.
        if (photo && photo->IsVisible() && ScreenFader::Instance().GetAlpha() == 0)
            PickUpTerrainItem(kTapedPhoto);
    }
    UpdateHudSlide();
    UpdateInventoryBar();
    UpdateStrikeThrough();
    // Comes last, so a find list completed earlier in this step is rewarded in the same step.
    GrantRewardWhenComplete();
}

// Animates the line through found entries and stops at the caps. From 0, alpha reaches 255 in 37
// updates (36 steps give 252, the next is capped), while progress needs about 40 to reach 1.
void CXoBoard::UpdateStrikeThrough()
{
    for (FindListEntry& entry : findList)
        if (entry.done)
        {
            entry.strikeAlpha = std::min(entry.strikeAlpha + kStrikeAlphaStep, 255.0f);
            entry.strikeProgress = std::min(entry.strikeProgress + kStrikeProgressStep, 1.0f);
        }
}

// Runs on each active update, so clearing foundItems is what keeps the reward from being granted
// again. The clearing must follow GrantFoundItem, which reads the first entry.
void CXoBoard::GrantRewardWhenComplete()
{
    if (!IsFindListComplete() || foundItems.empty())
        return;
    if (!lockAfterCollectZone.empty())
        Host().Story().LockZone(lockAfterCollectZone, lockAfterCollectTextId);
    GrantFoundItem();
    foundItems.clear();
}

void CXoBoard::GrantFoundItem()
{
    if (foundItems.empty())
        return;
    // This refers into foundItems, so the entry must stay in place until its last field has been
    // read. Further entries are not granted.
    const FoundItemRecord& reward = foundItems.front();
    BoardHost& host = Host();
    // The detector skips the found-item dialog: it sets its story flags, is reported through
    // OnItemAdded and opens a help dialog instead.
    if (reward.name == kDetector)
    {
        StoryServices& story = host.Story();
        story.SetFlag("have_detector", StoryServices::kYes);
        story.SetFlag("special_action", "need_suitcase_board");
        OnItemAdded(kDetector);
        OpenHelpDialog(host.GetText(kDetectorHelpText), host.GetImage(kSuitcaseSticker, true));
        return;
    }
    CFoundItemDialog* dialog = OpenFoundItemDialog(reward.image, reward.text);
    // The inventory item is handed to the dialog, which takes ownership; this method does not add
    // it to the inventory itself.
    auto item = std::make_unique<InventoryItemRecord>(reward.itemTextId);
    item->text = reward.itemText;
    item->name = reward.name;
    item->imagePath = reward.itemImagePath;
    item->image = reward.itemImage;
    if (dialog)
        dialog->SetItem(std::move(item));
}

// ---------------------------------------------------------------------------
// Drawing

void CXoBoard::Draw(Graphics& graphics)
{
    CBaseBoard::Draw(graphics);
    if (inventoryMode)
        DrawInventoryHud(graphics);
    else
        DrawFindListHud(graphics);
}

void CXoBoard::DrawOverlay(Graphics& graphics)
{
    BoardHost& host = Host();
    if (NotepadButton* notepad = host.Notepad())
        notepad->Draw(graphics);
    // One open dialog from the list is enough to hide the flying item, the held item and the
    // labels. Objects being collected are drawn regardless.
    const bool itemsHidden =
        std::any_of(std::begin(kDialogsHidingItems), std::end(kDialogsHidingItems),
                    [&](int id) { return host.FindDialog(id) != nullptr; });
    if (!itemsHidden)
    {
        DrawFlyingItem(graphics);
        DrawHeldItem(graphics);
        DrawInventoryLabels(graphics);
    }
    for (CDrawableObject* object : Objects())
        if (object->GetState() == CDrawableObject::kCollecting)
            object->DrawCollecting(graphics);
    // The order sets what covers what: the base overlay goes over the items and collecting
    // objects, and during a shake the cursor object goes over everything drawn here.
    CBaseBoard::DrawOverlay(graphics);
    if (shaking)
        cursorObject->DrawNow(graphics);
}

void CXoBoard::DrawHeldItem(Graphics& graphics)
{
    const InventoryItemRecord* held = GetHeldItem();
    if (!held || !held->image)
        return;
    BoardHost& host = Host();
    // Centres the image on the mouse: at (400, 300) a 60 by 40 image is drawn from (370, 280).
    graphics.DrawImageAt(held->image, host.MouseX() - held->image->Width() / 2,
                         host.MouseY() - held->image->Height() / 2);
}

} // namespace Vorn
