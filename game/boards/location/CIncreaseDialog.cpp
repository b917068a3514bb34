// The close-up dialog: reading its file, the zoom, the found item and the clicks. What the
// held item does is in CIncreaseDialogScript.cpp.
#include "game/boards/location/CIncreaseDialog.h"

#include "framework/graphics/Graphics.h"
#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/boards/base/FlyingItemRecord.h"
#include "game/services/ParseXmlFile.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/ScriptCoverage.h"
#include "game/story/StoryServices.h"

#include <string>
#include <vector>

namespace Vorn
{

namespace
{

constexpr float kInventoryTargetX = 217;
constexpr float kInventoryTargetY = 670;

// A found item that comes away only with a tool: without it the close-up says so.
struct ToolForFoundItem
{
    const char* item;
    const char* tool;
    int textWithout;
    const char* row;
};

constexpr ToolForFoundItem kToolsForFoundItems[] = {
    {"silver_mirror", "screwdriver", 1751, "silver mirror without the screwdriver: text 1751"},
};

// Null means that the item comes away without a tool, so callers test the result before reading
// the tool.
const ToolForFoundItem* ToolFor(const std::string& item)
{
    for (const ToolForFoundItem& rule : kToolsForFoundItems)
        if (item == rule.item)
            return &rule;
    return nullptr;
}

// MouseDown fires the coverage with the same row field, so the registered and the fired names
// cannot drift apart.
std::vector<std::string> CloseUpCoverageRowNames()
{
    std::vector<std::string> names;
    for (const ToolForFoundItem& rule : kToolsForFoundItems)
        names.push_back(rule.row);
    return names;
}

// Built during static initialisation; this works because the table it reads is constexpr and needs
// no initialisation at run time.
const ScriptCoverage::Rows kCloseUpCoverage("close-up", CloseUpCoverageRowNames());

} // namespace

CIncreaseDialog::CIncreaseDialog(const std::string& path)
    : CInGameDialog(kIncreaseDialog, kCloseUpForm, true), closeUpPath(path)
{
    AddCloseButton();
    ReadCloseUpFile();
    ChoosePicture();
}

CIncreaseDialog::~CIncreaseDialog() = default;

// A file that cannot be parsed leaves the picture path and the found item as they were, and the
// dialog opens without them.
void CIncreaseDialog::ReadCloseUpFile()
{
    const std::unique_ptr<XmlNode> root = ParseXmlFile(closeUpPath);
    if (!root)
        return;
    if (const XmlAttribute* back = root->FindAttribute("back"))
        picturePath = back->value;
    foundItem.Read(*root, Host());
}

void CIncreaseDialog::Compose(Graphics& graphics)
{
    if (!picturePath.empty())
        if (Image* picture = Host().GetImage(picturePath, true))
            graphics.DrawImageAt(picture, kPictureX, kPictureY);
    // Drawn after the picture so that the frame covers its edges, and before the found item, which
    // lies above both.
    if (form)
        graphics.DrawImageAt(form, 0, 0);
    foundItem.Draw(graphics);
    DrawMirrorIcons(graphics);
}

void CIncreaseDialog::DrawLive(Graphics& graphics)
{
    Compose(graphics);
    DrawFeeder(graphics);
}

void CIncreaseDialog::Update()
{
    if (!StepWidget())
        return;
    ResetHandCursor();
    // Advances by 0.25, so four steps make one frame. It already runs while the open timer holds
    // back the cursor and the laser barrier below.
    animationFrame += kFramesPerStep;
    if (!StepOpenTimer())
        return;
    if (!itemTaken)
        ShowHandCursorOver(foundItem);
    CloseFilledLaserBarrier();
}

void CIncreaseDialog::OnClosed()
{
    if (!pendingLevel.empty())
        Host().Story().ChangeLevel(pendingLevel);
}

void CIncreaseDialog::MouseDown(int32_t px, int32_t py, int clickCount)
{
    if (ClickHandledOutsideForm(px, py, clickCount))
        return;
    clickSound = true;
    // Both answers are taken before anything acts, because taking the item sets itemTaken and
    // starts the closing, and EndClick drops the held item.
    const bool takes = !itemTaken && !IsClosing() && foundItem.Contains(px, py);
    const bool holds = !HeldItemName().empty();
    // The item is taken once: not again by the second click of a double click, nor while the
    // close-up closes.
    if (takes)
    {
        const ToolForFoundItem* rule = ToolFor(foundItem.FirstName());
        if (rule && HeldItemName() != rule->tool)
        {
            // The bar's hint comes first; the fixed text is used only when there is no board or it
            // had no such hint to give. The item stays where it is either way.
            if (!Board() || !Board()->SayItemInBarFits({rule->tool}, PanelTopic()))
                ShowMessage(rule->textWithout);
            kCloseUpCoverage.Fire(rule->row);
        }
        else
            TakeFoundItem();
    }
    // A click that hits the found item does not count as offering the held one, so using the right
    // tool on it brings no miss mark.
    EndClick(px, py, holds && !takes);
}

void CIncreaseDialog::EndClick(int px, int py, bool offered)
{
    // The script runs between setting and clearing this flag, so it can tell an offered item from
    // a plain click. The refusal list is emptied first so that nothing from an earlier click
    // reaches ItemRefusal below.
    offersItem = offered;
    refusedFor.clear();
    UseHeldItem(px, py);
    offersItem = false;
    CBaseBoard* board = Board();
    // Dropped only after the script has run, since the script works on the held item.
    if (board)
        board->DropHeldItem();
    // The flag was set before the click was handled; if it is still set here, the script made no
    // use of the item.
    if (clickSound)
        PlayOnce(kGameClickSound);
    // The close-up had no use for the item it was shown: marked and said, as on a location.
    if (clickSound && offered)
        ShowMiss(px, py,
                 board ? board->ItemRefusal(refusedFor)
                       : Host().GetText(MissMark::kItemRefusedText));
}

void CIncreaseDialog::UseOpeningItem()
{
    // An item the lying found item comes away with is used on that item.
    const ToolForFoundItem* rule = itemTaken ? nullptr : ToolFor(foundItem.FirstName());
    if (rule && HeldItemName() == rule->tool)
    {
        // Aims one pixel inside the found item's corner, so the tool goes through the same checks
        // as a real click.
        MouseDown(static_cast<int>(foundItem.X()) + 1, static_cast<int>(foundItem.Y()) + 1, 1);
        return;
    }
    // This path does not pass through MouseDown, so it has to set the flag that EndClick reads.
    clickSound = true;
    const auto [px, py] = OpeningItemSpot();
    EndClick(px, py, true);
}

bool CIncreaseDialog::TakesOpeningItem(const std::string& item) const
{
    // Once the found item is gone its tool no longer counts here, and only the item-use script can
    // still accept it.
    const ToolForFoundItem* rule = itemTaken ? nullptr : ToolFor(foundItem.FirstName());
    return (rule && item == rule->tool) || TakesItem(closeUpPath, item);
}

void CIncreaseDialog::TakeFoundItem()
{
    itemTaken = true;
    CBaseBoard* board = Board();
    std::unique_ptr<FlyingItemRecord> flight =
        foundItem.MakeFlight(x, y, kInventoryTargetX, kInventoryTargetY);
    // Without a board or a flight nothing flies to the inventory, yet the item still counts as
    // taken and the close-up closes. The extras must run before the move, which gives the record
    // away.
    if (board && flight)
    {
        RunFoundItemExtras(*flight);
        board->SetFlyingItem(std::move(flight));
    }
    StartClosing();
}

void CIncreaseDialog::StartClosing()
{
    // Read before BeginClosing, after which the dialog would already count as closing.
    const bool firstTime = !IsClosing();
    BeginClosing();
    // The lantern is handed over once, whatever closes the close-up how often.
    if (firstTime)
        HandOverLantern();
}

void CIncreaseDialog::ShowMessage(int textId)
{
    if (CBaseBoard* board = Board())
        board->ShowPanelMessage(Host().GetText(textId), PanelTopic());
}

// An empty name stands for both no board and no held item, so it never matches a tool.
std::string CIncreaseDialog::HeldItemName() const
{
    CBaseBoard* board = Board();
    const InventoryItemRecord* held = board ? board->GetHeldItem() : nullptr;
    return held ? held->name : std::string();
}

CInGameDialog* CIncreaseDialog::Open(CBaseBoard& board, const std::string& closeUpPath)
{
    return OpenOver(board, std::make_unique<CIncreaseDialog>(closeUpPath), false);
}

} // namespace Vorn
