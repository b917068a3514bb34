// The found item flying to the inventory bar and the story its arrival runs.
#include "game/boards/base/CBaseBoard.h"

#include "framework/graphics/Graphics.h"
#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/base/CFoundItemDialog.h"
#include "game/boards/base/FlyingItemRecord.h"
#include "game/services/CDialog.h"
#include "game/services/GameMath.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/LevelNames.h"
#include "game/story/ScriptCoverage.h"
#include "game/story/StoryServices.h"

#include <algorithm>
#include <optional>

namespace Vorn
{

namespace
{

// Carries a found item to the inventory bar step by step and then changes the story according to
// what landed. OnFoundItemArrived is the hub: it waits for open dialogs, moves the flight, takes
// the record off the board and then either shows a dialog and puts the record back for a second
// pass, or goes on to RunArrival. RunArrival handles two items in code and looks the others up in
// the kArrivals table, whose actions RunArrivalAction performs. The force flag skips the waiting,
// the movement and the dialogs but still makes the story changes.
constexpr const char* kDetector = "universal_detector";
constexpr const char* kNotepad = "hero_notepad";
constexpr const char* kPayment = "payment";
constexpr const char* kTapedPhoto = "photo_with_scotch";
// The notes, read as they arrive, go into the notepad.
constexpr const char* kNotes[] = {"note", "note_on_wing"};
constexpr const char* kStickerImage =
    "images/interface/help_dialog/stickers/level_1_suitcase_sticker";
// Must stay the same text as kSpecialActionFlag in CBaseBoardUpdate.cpp: RunSpecialAction there
// reads the request that an arrival writes here.
constexpr const char* kSpecialAction = "special_action";

// One action of an arrival row. Switches and messages are the user-interface side: a board
// that is going away skips them.
struct ArrivalAction
{
    enum Kind
    {
        None,
        Disable,
        Enable,
        Switch,
        Note,
        Flag,
        Message,
        RemoveItem,
        DeleteObject,
    };
    // None is the default so that the slots a row leaves unfilled do nothing when they are run.
    Kind kind = None;
    const char* name = nullptr;  // zone, level, flag, item or image
    const char* value = nullptr; // flag value or the deleted object's level
    int id = 0;                  // note or text id
};

// One item's script, run from the first slot to the last. The array has room for five actions;
// "crow_bar" fills one, and its other four stay None. A sixth action needs a larger array.
struct ArrivalRow
{
    const char* item;
    ArrivalAction actions[5];
};

using A = ArrivalAction;

using namespace LevelNames;

// What happens when an item arrives, by item name (at most one row runs). A way the item's
// place closes for good loses its sign and the shut zone that answered under it.
const ArrivalRow kArrivals[] = {
    {"sticker_with_code", {{A::Switch, kHeroRoomWithSeif}}},
    {"back_entrance_key",
     {{A::Disable, "to_farmer_room_back_entrance_key"},
      {A::Switch, kHoldingAlley},
      {A::DeleteObject, "images/levels/level_13_farmer_house_holding_alley/farmer_room_door",
       kHoldingAlley},
      {A::Disable, "farmer_room_door_shut"},
      {A::Note, nullptr, nullptr, 6030}}},
    {"note_on_wing",
     {{A::Message, nullptr, nullptr, 2252},
      {A::Disable, "to_wing"},
      {A::Enable, "to_wing_mirror"},
      {A::Flag, kSpecialAction, "after_note_on_wing"},
      {A::Note, nullptr, nullptr, 6013}}},
    {"mirror_from_wing", {{A::Disable, "to_wing_mirror"}, {A::Switch, kRearYard}}},
    {"pieces_of_photo",
     {{A::Switch, LevelNames::kAttic},
      {A::Disable, "to_wall_with_photos"},
      {A::Note, nullptr, nullptr, 6019}}},
    {"stairs",
     {{A::Disable, "to_stall_stairs"}, {A::Switch, kStableInside}, {A::Enable, "stall_searched"}}},
    {"accounts",
     {{A::Disable, "to_cabinet_wardrobe"}, {A::Switch, LevelNames::kBalanceCalculating}}},
    {"drugs", {{A::Disable, "to_farmer_room"}, {A::Switch, kHoldingAlley}}},
    {"matches", {{A::Disable, "to_cabinet_wardrobe_matches"}, {A::Switch, LevelNames::kCabinet}}},
    {"thin_whisky_bottle",
     {{A::Disable, "to_bar_counter_thin_whisky_bottle"},
      {A::Switch, kBarTable},
      {A::Enable, "to_cupboard_on_steps_rusty_keys"},
      {A::DeleteObject, "images/levels/level_12_bar_table_and_farmer/sign_bar_counter", kBarTable},
      {A::Disable, "sign_bar_counter_shut"}}},
    {"whisky_bottle", {{A::Disable, "to_bar_counter"}, {A::Switch, kBarTable}}},
    {"cutting_pliers",
     {{A::Disable, "to_stall_cutting_pliers"},
      {A::Switch, kStableInside},
      {A::Enable, "tool_corner_searched"}}},
    {"telescope_lens",
     {{A::Disable, "to_garage_inside"},
      {A::Switch, kGarageOutside},
      {A::DeleteObject, "images/levels/level_9_garage_outside/garage_inside", kGarageOutside},
      {A::Disable, "garage_inside_shut"}}},
    {"bottle_of_perfume",
     {{A::Disable, "to_cupboard_on_steps_bottle_of_perfume"}, {A::Switch, kHouseStepsCapitalL}}},
    {"rusty_key",
     {{A::Disable, "to_cupboard_on_steps_rusty_keys"},
      {A::Switch, kHouseStepsCapitalL},
      {A::Enable, "cupboard_drawer_searched"}}},
    {"scrap", {{A::Disable, "to_garage_scrap"}, {A::Switch, kGarageOutside}}},
    {"note", {{A::Flag, "need_note_dlg", "no"}}},
    {"computer_code", {{A::Flag, "need_found_code_dlg", "no"}}},
    {"lampa",
     {{A::Disable, "to_garage_lampa"},
      {A::Switch, kGarageOutside},
      {A::Enable, "to_cupboard_on_steps_bottle_of_perfume"},
      {A::DeleteObject, "images/levels/level_9_garage_outside/lamp_shelf", kGarageOutside},
      {A::Disable, "lamp_shelf_shut"}}},
    {"criminals_records",
     {{A::Disable, "to_scientist_table_unlocked"},
      {A::Enable, "to_scientist_table_with_computer"},
      {A::Switch, LevelNames::kDecodingRecords}}},
    {"car_mirror", {{A::Disable, "to_scarecrow"}, {A::Switch, kAlley}}},
    {"feed", {{A::Disable, "to_warehouse_with_corn"}, {A::Switch, kLaboratory}}},
    {"corn_cob",
     {{A::Disable, "to_warehouse_with_corn_cob"},
      {A::Switch, kLaboratory},
      {A::DeleteObject, "images/levels/level_22_laboratory/sign_warehouse", kLaboratory},
      {A::Disable, "sign_warehouse_shut"}}},
    {"walking_stick", {{A::Disable, "to_thing_on_floor"}, {A::Switch, LevelNames::kCowShed}}},
    {"silver_mirror",
     {{A::RemoveItem, "screwdriver"},
      {A::Disable, "to_toilet_mirror"},
      {A::DeleteObject, "data/levels/level_12_bar_toilet/toilet_mirror", LevelNames::kBarToilet}}},
    {"steel_mirror",
     {{A::Disable, CBaseBoard::kSteelMirrorWay},
      {A::Switch, kRoadToFarm},
      {A::DeleteObject, "images/levels/level_4_road_to_farm/hole", kRoadToFarm},
      {A::Disable, "hole_shut"},
      {A::Note, nullptr, nullptr, 6031}}},
    {"copper_mirror", {{A::Disable, "to_scarecrow_copper_mirror"}, {A::Switch, kAlley}}},
    {"palmatogram",
     {{A::Disable, "from_farm_yard_to_cowshed"},
      {A::Switch, LevelNames::kFarmYard},
      {A::Note, nullptr, nullptr, 6004}}},
    {"lawn_mower_casters", {{A::Switch, kRoadToFarm}, {A::Disable, "to_dust_hole"}}},
    {"scotch_tape", {{A::Switch, kHouseStepsCapitalL}, {A::Disable, "to_cupboard_on_steps"}}},
    {"crow_bar", {{A::Switch, LevelNames::kWayToFarmComic}}},
};

// The coverage rows: the table's rows by item name, then the items with a script of their own.
constexpr const char* kDetectorRow = "special: universal_detector";
constexpr const char* kNotepadRow = "special: hero_notepad";
constexpr const char* kPaymentRow = "special: payment";
constexpr const char* kTapedPhotoRow = "special: photo_with_scotch kept out of the inventory";

// Joins the item names of the table with the four rows that are fired from code. A new table row
// is covered without a change here, but a new special case needs its own constant in this list.
std::vector<std::string> ArrivalCoverageRowNames()
{
    std::vector<std::string> names;
    for (const ArrivalRow& row : kArrivals)
        names.push_back(row.item);
    names.insert(names.end(), {kDetectorRow, kNotepadRow, kPaymentRow, kTapedPhotoRow});
    return names;
}

// Built during static initialization from kArrivals, so it has to stay below the table in this
// file.
const ScriptCoverage::Rows kArrivalCoverage("arrival", ArrivalCoverageRowNames());

// The change the action makes to the zones and flags; none for the other kinds.
std::optional<StoryChange> ChangeOf(const ArrivalRow& row, const ArrivalAction& action)
{
    // Both the running script and the list from ArrivalChanges go through this one mapping, so a
    // new kind of zone or flag action added here reaches both.
    return StoryChangeOf(action.kind,
                         {{ArrivalAction::Disable, StoryChange::DisableZone},
                          {ArrivalAction::Enable, StoryChange::EnableZone},
                          {ArrivalAction::Flag, StoryChange::SetFlag}},
                         row.item, action.name, action.value);
}

// switches: the switch is taken (not when the board is going away, but as the game ends or the
// menu takes over, when it becomes the level kept).
void RunArrivalAction(CBaseBoard& board, const ArrivalRow& row, const ArrivalAction& action,
                      bool force, bool switches)
{
    BoardHost& host = BoardHost::Current();
    StoryServices& story = host.Story();
    // Zone and flag changes are made first and do not look at force or switches, so they happen
    // even when the board is going away.
    if (const std::optional<StoryChange> change = ChangeOf(row, action))
    {
        ApplyStoryChange(story, *change);
        return;
    }
    switch (action.kind)
    {
    case ArrivalAction::Switch:
        // When the switch is not taken, the row's remaining actions still run, so zones listed
        // after a Switch are changed all the same.
        if (switches)
            story.ChangeLevel(action.name);
        break;
    case ArrivalAction::Note:
        story.AddNote("", action.id);
        break;
    case ArrivalAction::Message:
        // Only while this board is current: after a switch the message would pause the new
        // board from the old one.
        if (!force && !board.IsReplaced())
            board.ShowMessage(host.GetText(action.id), nullptr);
        break;
    case ArrivalAction::RemoveItem:
        story.RemoveItem(action.name);
        break;
    case ArrivalAction::DeleteObject:
    {
        // For this kind the action's fields are read as image in name and level in value; the
        // record is matched on those two, and its other fields keep their defaults.
        PlacedObjectRecord record;
        record.level = action.value;
        record.image = action.name;
        story.DeleteLevelObject(record);
        break;
    }
    case ArrivalAction::Disable:
    case ArrivalAction::Enable:
    case ArrivalAction::Flag: // a story change, made above
    case ArrivalAction::None:
        break;
    }
}

} // namespace

// Gives pairs of item name and image path, one for each DeleteObject in the table. "steel_mirror"
// gives one pair with the hole's image, while "scrap" deletes nothing and gives none. The level of
// the object is not part of the pair.
std::vector<std::pair<std::string, std::string>> CBaseBoard::ObjectsTakenOnArrival()
{
    std::vector<std::pair<std::string, std::string>> taken;
    for (const ArrivalRow& row : kArrivals)
        for (const ArrivalAction& action : row.actions)
            if (action.kind == ArrivalAction::DeleteObject)
                taken.emplace_back(row.item, action.name);
    return taken;
}

// Lists the zone and flag changes of the table without making them. What ShowArrivalDialog and
// RunArrival set in code for the payment, the detector and the notepad is not in the list.
StoryChanges CBaseBoard::ArrivalChanges()
{
    StoryChanges changes;
    for (const ArrivalRow& row : kArrivals)
        for (const ArrivalAction& action : row.actions)
            if (const std::optional<StoryChange> change = ChangeOf(row, action))
                changes.push_back(*change);
    return changes;
}

// Kept by hand beside the code that does the work: RunArrival returns early for the detector and
// the notepad, ShowArrivalDialog does not add the payment or the taped photo, and
// OnFoundItemArrived marks the notes. A third entry in kNotes would have to be added here as well.
// The list is built on the first call and the reference stays good afterwards.
const std::vector<std::string>& CBaseBoard::ItemsKeptOutOfTheBar()
{
    static const std::vector<std::string> kept = {kDetector,   kNotepad,  kPayment,
                                                  kTapedPhoto, kNotes[0], kNotes[1]};
    return kept;
}

// The board takes ownership and holds one flight at a time. A record that is still here is
// destroyed, and its arrival script does not run.
void CBaseBoard::SetFlyingItem(std::unique_ptr<FlyingItemRecord> record)
{
    flyingItem = std::move(record);
}

void CBaseBoard::DrawFlyingItem(Graphics& graphics)
{
    // A landed record can stay on the board while its dialog is open, and its item may already
    // have moved to the inventory, so both are tested before the picture is used.
    if (!flyingItem || flyingItem->landed || !flyingItem->item || !flyingItem->item->image)
        return;
    graphics.DrawImageAt(flyingItem->item->image, static_cast<int>(flyingItem->x),
                         static_cast<int>(flyingItem->y));
}

// Called on every unpaused step with force false, and with force true when the item has to be
// settled at once. A record with dialogFirst needs two unforced passes: the first opens the dialog
// and puts the record back, the second runs the script. A forced call does both in one go.
void CBaseBoard::OnFoundItemArrived(bool force)
{
    if (!force && FlightWaitsForDialog())
        return;
    if (!flyingItem)
        return;
    if (!force && !StepFlyingItem())
        return;
    // The record leaves the board before its script runs: a switch or a dialog from the
    // script never finds it half done.
    std::unique_ptr<FlyingItemRecord> flight = std::move(flyingItem);
    // On the second pass the item itself may already be in the inventory, leaving flight->item
    // null; itemName then holds the name that ShowArrivalDialog saved.
    const std::string name = flight->item ? flight->item->name : flight->itemName;
    // Set before either path is chosen, because RunArrival tests this mark when it decides whether
    // to add the item.
    if (std::find(std::begin(kNotes), std::end(kNotes), name) != std::end(kNotes))
        flight->keepOutOfInventory = true;
    if (flight->dialogFirst)
    {
        ShowArrivalDialog(*flight, name, force);
        if (!force)
        {
            flyingItem = std::move(flight); // the script goes on once the dialog has closed
            return;
        }
    }
    RunArrival(*flight, name, force);
}

// Settles whatever the player has earned without waiting. There is a single flight slot, so the
// first forced arrival empties it before FlyEarnedReward may fill it again, and the second lands
// that reward or returns at once if there is none.
void CBaseBoard::GiveFoundItemNow()
{
    if (auto* box = dynamic_cast<CFoundItemDialog*>(Host().FindDialog(CDialog::kFoundItemDialog)))
        box->LetItemFly(*this);
    // RunArrival reads this to take level switches although force is set; it is cleared again so
    // that other forced arrivals leave the level alone.
    givingNow = true;
    OnFoundItemArrived(true);
    FlyEarnedReward();
    OnFoundItemArrived(true);
    givingNow = false;
}

// A dialog counts for as long as the host can find it, even while it is closing, unlike the test
// UpdateDimmer uses.
bool CBaseBoard::FlightWaitsForDialog() const
{
    // An item found in one of these flies once it has closed.
    BoardHost& host = Host();
    return host.FindDialog(CDialog::kFoundItemDialog) ||
           host.FindDialog(CDialog::kIncreaseDialog) ||
           host.FindDialog(CDialog::kCrowBarGameDialog);
}

// Needs a flying item; both callers check for one first. The flight advances by kFlightStep per
// call, so its speed follows the number of steps and not the elapsed time. The new position is
// written back on the arriving step too.
bool CBaseBoard::StepFlyingItem()
{
    FloatPoint at{flyingItem->x, flyingItem->y};
    const bool arrived = StepPointToward(at, flyingItem->targetX, flyingItem->targetY, kFlightStep);
    flyingItem->x = at.x;
    flyingItem->y = at.y;
    return arrived;
}

void CBaseBoard::UpdateFlightsWhilePaused()
{
    // The item waits at the bar: its arrival script runs once the board goes on.
    if (flyingItem && !flyingItem->landed && !FlightWaitsForDialog())
        StepFlyingItem();
    // Objects being collected keep moving under a dialog, but finished ones are not deleted here;
    // UpdateObjects does that once the board runs again.
    for (CDrawableObject* object : objects)
        if (object->GetState() == CDrawableObject::kCollecting)
            object->Update();
}

// First half of a dialogFirst arrival. The payment opens no dialog and changes the story directly,
// and as it has no row in kArrivals its second pass adds nothing. For other items the dialog is
// skipped when forced, but the inventory is still filled.
void CBaseBoard::ShowArrivalDialog(FlyingItemRecord& flight, const std::string& name, bool force)
{
    StoryServices& story = Host().Story();
    if (name == kPayment)
    {
        story.SetFlag("have_payment", StoryServices::kYes);
        story.DisableZone("start_crow_bar_game");
        story.AddNote("", 6002);
        kArrivalCoverage.Fire(kPaymentRow);
    }
    else
    {
        // The item has already made its flight, so closing this dialog must not send it off again.
        if (!force)
            if (CFoundItemDialog* dialog =
                    OpenFoundItemDialog(flight.largeImage, flight.dialogText))
                dialog->SetFlyOnClose(false);
        if (name != kNotepad && name != kTapedPhoto && flight.item)
        {
            // The name is saved before the move, since the record has no item to ask afterwards
            // and the second pass still has to find the table row.
            flight.itemName = name;
            story.AddItem(std::move(flight.item), true);
        }
        if (name == kTapedPhoto)
            kArrivalCoverage.Fire(kTapedPhotoRow);
    }
    // These three marks shape the second pass: it goes straight to the script, the picture is
    // neither drawn nor moved while paused, and the item is not added to the inventory twice.
    flight.dialogFirst = false;
    flight.landed = true;
    flight.keepOutOfInventory = true;
}

// Second half of an arrival. The detector and the notepad return before the inventory and the
// table are reached; other items are added first, because their row may switch the level.
void CBaseBoard::RunArrival(FlyingItemRecord& flight, const std::string& name, bool force)
{
    BoardHost& host = Host();
    StoryServices& story = host.Story();
    if (name == kDetector)
    {
        story.SetFlag("have_detector", StoryServices::kYes);
        // This asks for a level change without making it. RunSpecialAction picks the request up on
        // a step when the board is not paused, so the help dialog opened below is read first.
        story.SetFlag(kSpecialAction, "need_suitcase_board");
        kArrivalCoverage.Fire(kDetectorRow);
        // The story flags above are set in either case; a forced arrival leaves out the
        // notification and the dialog.
        if (force)
            return;
        OnItemAdded(kDetector);
        OpenHelpDialog(host.GetText(kDetectorHelpText), host.GetImage(kStickerImage, true));
        return;
    }
    if (name == kNotepad)
    {
        story.SetFlag(kSpecialAction, "need_level_2_hero_room_crow_bar");
        story.DisableZone("to_seif");
        story.SetFlag("have_notepad", StoryServices::kYes);
        story.AddNote("", 6000);
        kArrivalCoverage.Fire(kNotepadRow);
        if (!force)
            ShowMessage(host.GetText(306), nullptr);
        return;
    }
    // The item is null here when ShowArrivalDialog has already handed it over.
    if (!flight.keepOutOfInventory && flight.item)
        story.AddItem(std::move(flight.item), true);
    // An item without a row has simply landed: nothing more happens and no coverage row is fired.
    for (const ArrivalRow& row : kArrivals)
    {
        if (name != row.item)
            continue;
        // The last argument decides on level switches: an ordinary landing gives true, a forced
        // one gives false, and a forced one inside GiveFoundItemNow gives true again.
        for (const ArrivalAction& action : row.actions)
            RunArrivalAction(*this, row, action, force, !force || givingNow);
        kArrivalCoverage.Fire(name);
        return;
    }
}

} // namespace Vorn
