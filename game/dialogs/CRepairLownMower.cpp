/*
 * Runs a close-up in which three inventory parts are fitted onto a lawn mower. The constructor
 * makes one slot per row of the part table, in the same order, and later code relies on slot i and
 * row i being the same part. A click goes from MouseDown to ClickInForm, which lets FitHeldItem
 * try the held item, drops it and shows a hint. Fitting also sets a story flag that the
 * constructor reads back, so a part stays fitted when the dialog is opened anew. Once every slot
 * is fitted, Update runs finishTimer up to the delay and starts the closing, and OnClosed changes
 * the level.
 */
#include "game/dialogs/CRepairLownMower.h"

#include "framework/graphics/Graphics.h"
#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/services/ParseXmlFile.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/LevelNames.h"
#include "game/story/StoryServices.h"

#include <algorithm>

namespace Vorn
{

namespace
{

// A part of the mower and its object on the steps.
struct PartSpec
{
    const char* itemName;
    const char* image;
    float x;
    float y;
    const char* objectOnSteps;
    float stepsX;
    float stepsY;
    int hintText;   // shown while the part is missing
    int fittedText; // said once it is fitted
};

// The row order is shared with the slots and sets the order of the sentences in the hint. x and y
// are places in the form, stepsX and stepsY places on the steps level.
constexpr PartSpec kParts[] = {
    {"lawn_mower_tank", "images/levels/level_10_lawn_mower/tank", 258, 59,
     "images/levels/Level_10_house_steps/bak_far", 802, 471, 6202, 6204},
    {"bicycle_chain", "images/levels/level_10_lawn_mower/chain", 200, 191,
     "images/levels/Level_10_house_steps/chain_far", 762, 542, 6203, 6205},
    {"lawn_mower_casters", "images/levels/level_10_lawn_mower/casters", 64, 288,
     "images/levels/Level_10_house_steps/wheels_far", 683, 587, 6201, 6206},
};
// Every slot gets this same rectangle, with its corner left at 0, 0: a click fits a part from x 1
// to 568 and y 1 to 560, wherever the part itself is drawn.
constexpr int kFitWidth = 569;
constexpr int kFitHeight = 561;
constexpr const char* kHouseSteps = LevelNames::kHouseSteps;
constexpr int kStepsLayer = 2;
constexpr const char* kHandle = "images/levels/level_10_lawn_mower/handle";
// Added once per Update and not scaled by the update step, so the delay of 3.5 takes about 350
// updates.
constexpr float kRepairStep = 0.01f;

// The constructor and FitHeldItem must build the same name, or a fitted part would be forgotten:
// "bicycle_chain" gives "bicycle_chain_on_right_place".
std::string FlagOf(const std::string& itemName)
{
    return itemName + "_on_right_place";
}

} // namespace

std::vector<int> CRepairLownMower::TextIds()
{
    std::vector<int> ids;
    for (const PartSpec& part : kParts)
    {
        ids.push_back(part.hintText);
        ids.push_back(part.fittedText);
    }
    return ids;
}

std::vector<std::string> CRepairLownMower::PicturePaths()
{
    std::vector<std::string> paths{kHandle};
    for (const PartSpec& part : kParts)
    {
        paths.push_back(part.image);
        paths.push_back(part.objectOnSteps);
    }
    return paths;
}

std::vector<CRepairLownMower::PartPlace> CRepairLownMower::PartPlaces()
{
    std::vector<PartPlace> places;
    // The casts cut off fractions just as Compose does, so these places match the drawn ones.
    for (const PartSpec& part : kParts)
        places.push_back({part.image, static_cast<int>(part.x), static_cast<int>(part.y),
                          part.itemName, part.objectOnSteps});
    return places;
}

CRepairLownMower::CRepairLownMower(const std::string& levelPath)
    : CInGameDialog(kRepairLawnMowerDialog, kCloseUpForm, true), closeUpPath(levelPath)
{
    AddCloseButton();
    // When the file gives no root, picturePath stays empty and Compose leaves the mower's picture
    // out.
    if (const std::unique_ptr<XmlNode> root = ParseXmlFile(closeUpPath))
        picturePath = root->AttributeValue("back");
    BoardHost& host = Host();
    for (const PartSpec& part : kParts)
    {
        RepairPartSlot slot;
        slot.image = host.GetImage(part.image, true);
        slot.fitWidth = kFitWidth;
        slot.fitHeight = kFitHeight;
        slot.itemName = part.itemName;
        slot.x = part.x;
        slot.y = part.y;
        slot.fitted = host.Story().GetFlag(FlagOf(part.itemName)) == StoryServices::kYes;
        slots.push_back(slot);
    }
    // A mower already whole needs no further click.
    repaired = AllFitted();
}

CRepairLownMower::~CRepairLownMower() = default;

// Painted from back to front: the mower, the fitted parts, the handle over them and the form last.
// A picture that is null is skipped.
void CRepairLownMower::Compose(Graphics& graphics)
{
    BoardHost& host = Host();
    if (!picturePath.empty())
        if (Image* picture = host.GetImage(picturePath, true))
            graphics.DrawImageAt(picture, kPictureX, kPictureY);
    for (const RepairPartSlot& slot : slots)
        if (slot.fitted && slot.image)
            graphics.DrawImageAt(slot.image, static_cast<int>(slot.x), static_cast<int>(slot.y));
    if (Image* handle = host.GetImage(kHandle, true))
        graphics.DrawImageAt(handle, 183, 13);
    if (form)
        graphics.DrawImageAt(form, 0, 0);
}

void CRepairLownMower::Update()
{
    // The order matters: the widget and the open timer must be stepped while the mower is still
    // broken too, so repaired is tested last.
    if (!StepWidget() || !StepOpenTimer() || !repaired)
        return;
    finishTimer += kRepairStep;
    if (finishTimer > kFinishDelay)
        StartClosing();
}

void CRepairLownMower::OnClosed()
{
    // Tests repaired and not finishTimer, so a closing before the delay is over changes the level
    // as well.
    if (repaired)
        Host().Story().ChangeLevel(kMowerInAction);
}

bool CRepairLownMower::AllFitted() const
{
    return std::all_of(slots.begin(), slots.end(),
                       [](const RepairPartSlot& slot) { return slot.fitted; });
}

void CRepairLownMower::MouseDown(int32_t px, int32_t py, int clickCount)
{
    if (!ClickHandledOutsideForm(px, py, clickCount))
        ClickInForm(px, py);
}

bool CRepairLownMower::TakesOpeningItem(const std::string& item) const
{
    // Uses the same name test as FitHeldItem, so an item whose part is already fitted is not
    // taken.
    return std::any_of(slots.begin(), slots.end(),
                       [&](const RepairPartSlot& slot)
                       { return !slot.fitted && slot.itemName == item; });
}

void CRepairLownMower::UseOpeningItem()
{
    // The middle of the form has to lie inside the fit rectangle, or the opening item would count
    // as a miss.
    ClickInForm(width / 2, height / 2);
}

// The held item is dropped whether it fitted or not. A click with nothing held, or with an item
// that does not fit, ends in the miss sound and mark; both outcomes show the hint.
void CRepairLownMower::ClickInForm(int px, int py)
{
    CBaseBoard* board = Board();
    if (board && board->GetHeldItem())
    {
        const bool fitted = FitHeldItem(px, py);
        if (AllFitted())
            repaired = true;
        // Comes after FitHeldItem, which still needs the held item to read its name.
        board->DropHeldItem();
        if (fitted)
        {
            PlayOnce("sounds/levels/level_10_lawn_mower/install_item");
            ShowPartsHint();
            return;
        }
    }
    PlayOnce("sounds/game/xo_click_wrong");
    ShowMiss(px, py);
    ShowPartsHint();
}

// The caller must have checked that there is a board and a held item; neither is tested here.
bool CRepairLownMower::FitHeldItem(int px, int py)
{
    // A copy, so the name does not depend on the item's record while the story calls below run.
    const std::string held = Board()->GetHeldItem()->name;
    for (size_t i = 0; i < slots.size(); ++i)
    {
        RepairPartSlot& slot = slots[i];
        const bool inside = px > slot.fitX && px < slot.fitX + slot.fitWidth && py > slot.fitY &&
                            py < slot.fitY + slot.fitHeight;
        if (slot.fitted || slot.itemName != held || !inside)
            continue;
        StoryServices& story = Host().Story();
        const PartSpec& part = kParts[i];
        // The flag serves later openings, the level object the steps outside, and slot.fitted this
        // dialog; all three must change together.
        story.SetFlag(FlagOf(slot.itemName), StoryServices::kYes);
        story.AddLevelObject(
            {kHouseSteps, part.objectOnSteps, part.stepsX, part.stepsY, kStepsLayer});
        slot.fitted = true;
        story.RemoveItem(held);
        return true;
    }
    return false;
}

void CRepairLownMower::ShowPartsHint()
{
    CBaseBoard* board = Board();
    if (!board)
        return;
    // Each part fitted, then the parts missing that the item bar holds, then where each other
    // missing part is found.
    std::vector<std::wstring> texts;
    std::vector<std::string> inBar;
    std::vector<std::wstring> elsewhere;
    // With the tank fitted, the chain in the bar and the casters not found, the hint is text 6204,
    // then the bar's text for the chain, then text 6201.
    for (size_t i = 0; i < slots.size(); ++i)
    {
        const PartSpec& part = kParts[i];
        if (slots[i].fitted)
            texts.push_back(Host().GetText(part.fittedText));
        else if (board->ItemInBarFits({part.itemName}).empty())
            elsewhere.push_back(Host().GetText(part.hintText));
        else
            inBar.push_back(part.itemName);
    }
    // Asked once more with all the names together, so that the parts in the bar share one text.
    if (!inBar.empty())
        texts.push_back(board->ItemInBarFits(inBar));
    texts.insert(texts.end(), elsewhere.begin(), elsewhere.end());
    std::wstring hint;
    for (const std::wstring& text : texts)
        hint += (hint.empty() ? L"" : L" ") + text;
    board->ShowPanelMessage(hint, PanelTopic());
}

void CRepairLownMower::StartClosing()
{
    // Has to precede BeginClosing, so that the image used for closing includes the part fitted
    // last.
    RebuildImage();
    BeginClosing();
}

CInGameDialog* CRepairLownMower::Open(CBaseBoard& board, const std::string& levelPath)
{
    return OpenOver(board, std::make_unique<CRepairLownMower>(levelPath), false);
}

} // namespace Vorn
