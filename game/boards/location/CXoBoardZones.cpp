// The location board's zone scripts: what a click on a locked or an open hot zone does, by
// the zone's name, the item it wants, the held item and the story's flags.
#include "game/boards/location/CXoBoard.h"

#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/location/CIncreaseDialog.h"
#include "game/dialogs/CCrowBarGameDialog.h"
#include "game/dialogs/CRepairLownMower.h"
#include "game/services/SamePath.h"
#include "game/services/SoundPlayer.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/LevelNames.h"
#include "game/story/ScriptCoverage.h"
#include "game/story/StoryServices.h"

#include <algorithm>
#include <utility>

namespace Vorn
{

namespace
{

// Decides what a click on a hot zone does. ActivateLockedZone and ActivateZone compare the held
// item with the one the zone wants, then use it, refuse it or say what is missing; a zone that
// wants no item goes to OpenZoneByName, which opens a dialog or changes the level. Story calls may
// rebuild the zone list, so what is needed after them is copied first. An item held on the way
// through a magnifier zone travels in gCarriedItem, is picked up by TakeCarriedItem and is used by
// UseCarriedItem. Each scripted branch also reports a coverage row.
constexpr float kZoneFadeRate = 0.01f;
// The notes that lead on once the lantern lights the way at the fork, once the fan stops and
// once the bull sleeps.
constexpr int kLitWayNote = 6022;
constexpr int kStoppedFanNote = 6023;
constexpr int kSleepingBullNote = 6026;
constexpr const char* kSteelMirrorLevel = LevelNames::kDustHoleSteelMirror;
constexpr const char* kSecretShedLevel = LevelNames::kSecretShedInside;
constexpr const char* kSecretShedImages = "images/levels/level_19_secret_shed_inside/";

// Zones that open a close-up of that file.
struct CloseUpZone
{
    const char* zone;
    const char* closeUp;
};

// Names are matched exactly. An entry added here opens its close-up, gets a coverage row and
// appears in DialogZones without further code.
constexpr CloseUpZone kCloseUpZones[] = {
    {"to_use_corn_cob", LevelNames::kConverter},
    {"to_criminals_computer", LevelNames::kComputer},
    {"to_server_room_laser_barrier", LevelNames::kServerLaser},
    {"to_use_walking_stick", LevelNames::kFeeder},
    {"to_combain_full", LevelNames::kLaboratoryCombainFull},
    {"to_combain_empty", LevelNames::kCombainEmpty},
    {"to_cerosine_lantern", LevelNames::kLantern},
    {"to_cow_shed_door", LevelNames::kCowShedDoor},
    {"to_laser_barrier", LevelNames::kLaserBarrier},
    {"to_back_entrance", LevelNames::kBackEntrance},
    {"to_lawn_mower_tank", LevelNames::kLawnMowerTank},
    {"to_toilet_mirror", LevelNames::kBarToiletMirror},
    {"to_garage_door", LevelNames::kGarageDoor},
    {"apparat", LevelNames::kApparat},
};

constexpr const char* kTelescopeCloseUp = LevelNames::kTelescope;
constexpr const char* kOpenSafeCloseUp = LevelNames::kSeifOpen;
constexpr const char* kClosedSafeCloseUp = LevelNames::kSeifClosed;
constexpr const char* kMowerLevel = LevelNames::kLawnMower;

// The zones that open a dialog of their own.
constexpr const char* kCrowBarZone = "start_crow_bar_game";
constexpr const char* kMowerZone = "to_repair_lown_mower";
constexpr const char* kTelescopeZone = "telescope";
constexpr const char* kSafeZone = "to_seif";

// The panel text shown when a zone wanting that item is clicked without it.
struct WrongItemText
{
    const char* item;
    int text;
};

// A zone whose item is not listed falls back to its own noItemText in SayWhatTheZoneWants.
constexpr WrongItemText kWrongItemTexts[] = {
    {"scrap", 5603},
    {"kerosene_lantern", 6200},
    {"ventilation_part", 5604},
    {"thin_whisky_bottle", 5610},
};

// The coverage rows: the zones that open a dialog (the telescope and the safe by branch), the
// item zones by the item they take, the locked item zones, and the texts of a zone clicked
// without its item.
constexpr const char* kCrowBarRow = "start_crow_bar_game";
constexpr const char* kMowerRow = "to_repair_lown_mower";
constexpr const char* kTelescopeCloseUpRow = "telescope: close-up";
constexpr const char* kTelescopeTransferRow = "telescope: transfer";
constexpr const char* kClosedSafeRow = "to_seif: closed safe";
constexpr const char* kOpenSafeRow = "to_seif: open safe";
constexpr const char* kPhotoZonesRow = "pieces_of_photo or scotch_tape";
// The two photo items share one row, because UseItemOnZone handles them in one branch and reports
// that row for both.
constexpr const char* kItemZones[] = {
    "stairs",           "aromatizator", kPhotoZonesRow,    "thin_whisky_bottle",
    "kerosene_lantern", "scrap",        "ventilation_part"};
constexpr const char* kLockedItemZones[] = {"whisky_bottle", "car_mirror"};
constexpr const char* kDustHoleTextRow = "without the item: dust hole text 400";

std::string ItemZoneRow(const std::string& item)
{
    return "item zone " + item;
}

std::string LockedZoneRow(const std::string& item)
{
    return "locked item zone " + item;
}

std::string WrongItemRow(const WrongItemText& entry)
{
    return "without the item: " + std::string(entry.item) + " text " + std::to_string(entry.text);
}

// Lists each row a branch below can report. The texts must equal those passed to Fire, which is
// why both sides use the same constants and the same row functions.
std::vector<std::string> ZoneCoverageRowNames()
{
    std::vector<std::string> names = {kCrowBarRow};
    for (const CloseUpZone& entry : kCloseUpZones)
        names.push_back(entry.zone);
    names.insert(names.end(), {kMowerRow, kTelescopeCloseUpRow, kTelescopeTransferRow,
                               kClosedSafeRow, kOpenSafeRow});
    for (const char* item : kItemZones)
        names.push_back(ItemZoneRow(item));
    for (const char* item : kLockedItemZones)
        names.push_back(LockedZoneRow(item));
    for (const WrongItemText& entry : kWrongItemTexts)
        names.push_back(WrongItemRow(entry));
    names.push_back(kDustHoleTextRow);
    return names;
}

// Built before main runs, from constexpr tables that need no initialisation of their own, so their
// order in the program does not matter.
const ScriptCoverage::Rows kZoneCoverage("zone script", ZoneCoverageRowNames());

// Returns null for a zone that opens no fixed close-up, which also holds for the telescope and the
// safe: what they open depends on the story's flags.
const char* FindCloseUp(const std::string& zone)
{
    for (const CloseUpZone& entry : kCloseUpZones)
        if (zone == entry.zone)
            return entry.closeUp;
    return nullptr;
}

// An empty hand holds nothing, so a null record gives false for any name.
bool Holds(const InventoryItemRecord* held, const std::string& itemName)
{
    return held && held->name == itemName;
}

// The item held on a way to a level, for that level to use.
struct CarriedItem
{
    std::string item;
    std::string level;
};
// Kept outside the board, because it is written by the board being left and read by the one that
// is entered.
CarriedItem gCarriedItem;

} // namespace

const char* CXoBoard::CloseUpOf(const std::string& zone)
{
    return FindCloseUp(zone);
}

// Gives each close-up a zone can open, whatever the flags say now. The safe therefore has two,
// where OpenZoneByName picks one; a zone without a close-up gives an empty list.
std::vector<std::string> CXoBoard::CloseUpsOf(const std::string& zone)
{
    if (const char* closeUp = FindCloseUp(zone))
        return {closeUp};
    if (zone == kTelescopeZone)
        return {kTelescopeCloseUp};
    if (zone == kSafeZone)
        return {kOpenSafeCloseUp, kClosedSafeCloseUp};
    return {};
}

// Joins the texts of all close-ups the zone can open. The mower has a dialog class of its own and
// is asked directly; the crow bar zone has neither and gives an empty list.
std::vector<int> CXoBoard::DialogTextIds(const std::string& zone)
{
    if (zone == kMowerZone)
        return CRepairLownMower::TextIds();
    std::vector<int> ids;
    for (const std::string& closeUp : CloseUpsOf(zone))
        for (const int id : CIncreaseDialog::TextIds(closeUp))
            ids.push_back(id);
    return ids;
}

// The four zones with branches of their own, followed by those of the table.
std::vector<std::string> CXoBoard::DialogZones()
{
    std::vector<std::string> zones = {kCrowBarZone, kMowerZone, kTelescopeZone, kSafeZone};
    for (const CloseUpZone& entry : kCloseUpZones)
        zones.push_back(entry.zone);
    return zones;
}

// ---------------------------------------------------------------------------
// Locked zones

void CXoBoard::ActivateLockedZone()
{
    const ZoneRecord* zone = GetZoneUnderCursor();
    if (!zone)
        return;
    // The test for an empty name keeps a zone that takes no item from ever counting as matched.
    if (!zone->itemName.empty() && Holds(GetHeldItem(), zone->itemName))
        UseItemOnLockedZone(*zone);
    else
    {
        // A refused item goes back to the bar, as everywhere.
        const bool offered = GetHeldItem() != nullptr;
        // Whether an item was offered is noted before this line, since the hand is empty
        // afterwards.
        DropHeldItem();
        // With an empty hand the zone's reason is given at once. With a wrong item it is given
        // only if ShowItemRefused did not already speak.
        if (!offered || !ShowItemRefused(Host().MouseX(), Host().MouseY(), zone->itemName))
            SayWhyTheZoneIsShut(*zone);
    }
}

// A hint that the bar holds the wanted item goes before the zone's locked text, which is used when
// there is no such hint.
std::wstring CXoBoard::WhyShut(const ZoneRecord& zone) const
{
    // Only the zone that takes the item says the bar holds it: an item that opens it is used
    // elsewhere, which the locked text names.
    const std::wstring held = ItemInBarFits({zone.itemName});
    return held.empty() ? zone.lockedText : held;
}

void CXoBoard::SayWhyTheZoneIsShut(const ZoneRecord& zone)
{
    ShowPanelMessage(WhyShut(zone));
}

// Reached only with the wanted item in hand. Two items have a script here; with any other the
// panel message ends and nothing else happens.
void CXoBoard::UseItemOnLockedZone(const ZoneRecord& zone)
{
    // A refusal on the panel asked for what is now done.
    EndPanelMessage();
    StoryServices& story = Host().Story();
    if (zone.itemName == "whisky_bottle")
    {
        kZoneCoverage.Fire(LockedZoneRow("whisky_bottle"));
        // The item and the zone are settled before the level changes, which comes last, and the
        // zone reference is not read after these calls.
        story.RemoveItem("whisky_bottle");
        story.DisableZone("bar_table");
        story.ChangeLevel(LevelNames::kBarTableAndFarmerDialog2Comic);
    }
    else if (zone.itemName == "car_mirror")
    {
        kZoneCoverage.Fire(LockedZoneRow("car_mirror"));
        const ZoneRecord copy = zone; // the story changes below may rebuild the zone list
        story.AddLevelObject(
            {LevelNames::kBarToilet, "images/levels/level_12_bar_toilet/car_mirror", 800, 220, 2});
        story.RemoveItem("car_mirror");
        story.DisableZone("texas_dressup");
        // The level change comes last, after the mirror has been added to the next room and taken
        // from the bar. It uses the copy, as the reference may no longer be valid.
        Transfer(copy);
    }
}

// ---------------------------------------------------------------------------
// Open zones

void CXoBoard::OpenCrowBarDialog()
{
    OpenForClick(std::make_unique<CCrowBarGameDialog>(CCrowBarGameDialog::kLetterBox));
    // The dialog is looked up instead of taken for granted, because OpenForClick does not open it
    // when it refuses the held item. The kept points are then left for the next try; once restored
    // they are cleared, so that they are not given twice.
    if (auto* crowBar =
            dynamic_cast<CCrowBarGameDialog*>(Host().FindDialog(CDialog::kCrowBarGameDialog)))
    {
        crowBar->RestorePoints(keptCrowBarPoints);
        keptCrowBarPoints.clear();
    }
}

void CXoBoard::OpenIncreaseDialog(const std::string& closeUpPath)
{
    OpenForClick(std::make_unique<CIncreaseDialog>(closeUpPath));
}

void CXoBoard::OpenRepairMowerDialog(const std::string& levelPath)
{
    OpenForClick(std::make_unique<CRepairLownMower>(levelPath));
}

// Opens the dialog unless the player holds an item it does not take. In that case the dialog is
// dropped unshown, the item is refused at the mouse and the dialog's own reason, if it has one,
// goes to the panel.
void CXoBoard::OpenForClick(std::unique_ptr<CInGameDialog> dialog)
{
    const InventoryItemRecord* held = GetHeldItem();
    const int x = Host().MouseX(), y = Host().MouseY();
    if (held && !dialog->TakesOpeningItem(held->name))
    {
        // An item of the thing's own, before it is ready for it, hears what it still lacks.
        const std::wstring refusal = dialog->RefusalOf(held->name);
        // The reason is fetched before this call, while the held record can still be read.
        RefuseHeldItem(x, y);
        if (!refusal.empty())
            ShowPanelMessage(refusal);
        return;
    }
    CInGameDialog* shown = CInGameDialog::OpenOver(*this, std::move(dialog), false);
    // Here held is only tested, not read. The item is used at the place of the click, noted before
    // the dialog opened.
    if (held)
        shown->UseHeldItemOnceOpen(x, y);
}

// A zone that wants no item opens by its name, one offered the right item uses it, and the rest
// are turned down. With an empty hand the player gets a text, or the miss mark if there is none;
// with a wrong item ShowItemRefused goes first.
void CXoBoard::ActivateZone()
{
    const ZoneRecord* zone = GetZoneUnderCursor();
    if (!zone)
        return;
    if (zone->itemName.empty())
    {
        OpenZoneByName(*zone);
        return;
    }
    if (!Holds(GetHeldItem(), zone->itemName))
    {
        const bool offered = GetHeldItem() != nullptr;
        DropHeldItem();
        // Whatever else it says, a click the zone turns down is marked; an item refused while
        // the bar holds the one it takes hears that once, beside the mark.
        if (offered && ShowItemRefused(Host().MouseX(), Host().MouseY(), zone->itemName))
            return;
        if (!SayWhatTheZoneWants(*zone) && !offered)
            ShowMissAtMouse();
        return;
    }
    UseItemOnZone(*zone);
}

// Picks one text, later choices replacing earlier ones: the item's entry in the table, the skunk's
// text, the zone's own text if there is none yet, and last the hint about the bar. Returns whether
// something was shown, which ActivateZone needs to decide on the miss mark.
bool CXoBoard::SayWhatTheZoneWants(const ZoneRecord& zone)
{
    std::wstring said;
    for (const WrongItemText& entry : kWrongItemTexts)
        if (zone.itemName == entry.item)
        {
            said = Host().GetText(entry.text);
            kZoneCoverage.Fire(WrongItemRow(entry));
        }
    // On this level the skunk's text replaces the table's, whatever item the zone wants, as long
    // as the flag is not set.
    if (GetLevelPath() == kDustHoleLevel &&
        Host().Story().GetFlag("skunk") == StoryServices::kNoFlag)
    {
        said = Host().GetText(kSkunkText);
        kZoneCoverage.Fire(kDustHoleTextRow);
    }
    if (said.empty())
        said = zone.noItemText;
    // The item it takes lying in the bar is named instead of where one is found.
    if (const std::wstring held = ItemInBarFits({zone.itemName}); !held.empty())
        said = held;
    if (!said.empty())
        ShowPanelMessage(said);
    return !said.empty();
}

// Answers from the level and the item alone, without looking at flags or at the zone's own text.
// The dust hole therefore counts for every item, although its text is shown only while the skunk's
// flag is not set.
bool CXoBoard::SaysWhatItemZonesWant(const std::string& level, const std::string& itemName)
{
    const auto named = [&](const WrongItemText& entry) { return itemName == entry.item; };
    return std::any_of(std::begin(kWrongItemTexts), std::end(kWrongItemTexts), named) ||
           level == kDustHoleLevel || (level == kAtticTableLevel && itemName == kPhotoPiecesItem);
}

// Runs the first branch that fits the name. The telescope opens its close-up only until the lens
// is installed; after that it falls through to the last branch and leads to another level like an
// ordinary way.
void CXoBoard::OpenZoneByName(const ZoneRecord& zone)
{
    const std::string& name = zone.name;
    StoryServices& story = Host().Story();
    if (name == kCrowBarZone)
    {
        kZoneCoverage.Fire(kCrowBarRow);
        OpenCrowBarDialog();
    }
    else if (const char* closeUp = FindCloseUp(name))
    {
        kZoneCoverage.Fire(name);
        OpenIncreaseDialog(closeUp);
    }
    else if (name == kMowerZone)
    {
        kZoneCoverage.Fire(kMowerRow);
        OpenRepairMowerDialog(kMowerLevel);
    }
    else if (name == kTelescopeZone &&
             story.GetFlag("telescope_lens_installed") == StoryServices::kNoFlag)
    {
        kZoneCoverage.Fire(kTelescopeCloseUpRow);
        OpenIncreaseDialog(kTelescopeCloseUp);
    }
    else if (name == kSafeZone)
    {
        // The flag is read once, so that the row reported and the close-up opened belong together.
        const bool open = story.GetFlag("seif_opened") == StoryServices::kYes;
        kZoneCoverage.Fire(open ? kOpenSafeRow : kClosedSafeRow);
        OpenIncreaseDialog(open ? kOpenSafeCloseUp : kClosedSafeCloseUp);
    }
    else
    {
        if (name == "telescope")
            kZoneCoverage.Fire(kTelescopeTransferRow);
        // A closer look takes the held item along for what lies there; any other way out
        // leaves it in the bar.
        const InventoryItemRecord* held =
            zone.cursor == ZoneRecord::kMagnifierCursor ? GetHeldItem() : nullptr;
        // Written on every way out, also with an empty value, so that an item from an earlier way
        // is not carried further. It must be set before Transfer, after which the zone may be
        // gone.
        gCarriedItem = held ? CarriedItem{held->name, zone.target} : CarriedItem{};
        Transfer(zone);
    }
}

// Keeps the item only if this board is the level it was meant for. The global is emptied in either
// case, so an item carried to one level does not turn up on a later one.
void CXoBoard::TakeCarriedItem()
{
    if (SamePath(gCarriedItem.level, GetLevelPath()))
        itemCarriedIn = gCarriedItem.item;
    gCarriedItem = {};
}

// Called on each step once the fade-in is nearly over, and does its work once: the exchange
// empties itemCarriedIn, so the following calls find no name and return.
void CXoBoard::UseCarriedItem()
{
    const std::string item = std::exchange(itemCarriedIn, {});
    // The item travelled as a name, so its record is looked up again among those the player owns.
    // If it is no longer there, nothing is opened.
    const auto& items = Host().Story().GetItems();
    const auto record = std::find_if(items.begin(), items.end(),
                                     [&](const auto& owned) { return owned->name == item; });
    if (item.empty() || record == items.end())
        return;
    for (const ZoneRecord& zone : Zones())
    {
        // Only a zone the player could open now is considered, and the first whose close-up takes
        // the item wins.
        const char* closeUp = zone.enabled && !zone.locked ? FindCloseUp(zone.name) : nullptr;
        if (closeUp && CIncreaseDialog::TakesItem(closeUp, item))
        {
            HoldItem(record->get());
            // Opened through a copy, as the zone list may change meanwhile. The return that
            // follows keeps the loop from going on over a changed list.
            OpenZoneByName(ZoneRecord(zone));
            return;
        }
    }
}

// Leads to the zone's target. The zone may be an element of the live list, so nothing of it is
// read after the level change.
void CXoBoard::Transfer(const ZoneRecord& zone)
{
    // A zone that names no level is no way: it keeps its click from the zones under it and
    // marks it as one that did nothing.
    if (zone.target.empty())
    {
        ShowMissAtMouse();
        return;
    }
    // The switch may free the zone list; the sound still plays afterwards.
    const std::string sound = zone.sound;
    Host().Story().ChangeLevel(zone.target);
    if (!sound.empty())
        Host().Sounds().PlaySound(sound, false);
}

// Runs the script of the item the zone wants; ActivateZone has already checked that this item is
// held.
void CXoBoard::UseItemOnZone(const ZoneRecord& zone)
{
    // A refusal on the panel asked for what is now done.
    EndPanelMessage();
    StoryServices& story = Host().Story();
    // A copy, because the story calls below may rebuild the zone list. The zone itself is read
    // later only in the photo branch, before any story change.
    const std::string item = zone.itemName;
    // The stair is added to the level's objects, the item is used up and the attic window becomes
    // an open way.
    if (item == "stairs")
    {
        kZoneCoverage.Fire(ItemZoneRow(item));
        story.AddLevelObject(
            {GetLevelPath(), "images/levels/level_8_stable_outside/stair", 255, 223, 254});
        DropZoneEmitters("window_to_attic");
        story.RemoveItem("stairs");
        story.UnlockZone("window_to_attic");
    }
    else if (item == kSkunkItem)
    {
        kZoneCoverage.Fire(ItemZoneRow(item));
        DriveSkunkAway();
    }
    else if (item == "pieces_of_photo" || item == "scotch_tape")
    {
        // Neither item is taken from the bar here: the zone only leads on to its target.
        kZoneCoverage.Fire(ItemZoneRow(kPhotoZonesRow));
        Transfer(ZoneRecord(zone));
    }
    else if (item == "thin_whisky_bottle")
    {
        kZoneCoverage.Fire(ItemZoneRow(item));
        PutTaurusToSleep();
    }
    else if (item == "kerosene_lantern")
    {
        kZoneCoverage.Fire(ItemZoneRow(item));
        // The lantern is used up, and the zone that took it is disabled together with the way that
        // led to it; the lighted way is unlocked in their place.
        story.RemoveItem("kerosene_lantern");
        story.DisableZone("to_use_kerosene_lantern");
        story.DisableZone(kLitLanternWayZone);
        story.UnlockZone("to_secret_way_lighting");
        story.AddNote("", kLitWayNote);
        story.AddLevelObject(
            {LevelNames::kUndergroundRoadFork,
             "images/levels/level_20_underground_road_fork/level_20_underground_road_fork_2", 0, 0,
             2});
        // The lighted road was added just above and is found by the last part of its image path.
        // If the board has no such object, the fade is left out and the story's record remains.
        if (CDrawableObject* road = FindObject("level_20_underground_road_fork_2"))
            road->FadeIn();
    }
    else if (item == "scrap")
    {
        kZoneCoverage.Fire(ItemZoneRow(item));
        BreakFan();
    }
    else if (item == "ventilation_part")
    {
        kZoneCoverage.Fire(ItemZoneRow(item));
        // Fitting the part closes its own zone and enables the corn cob's, which opens the
        // converter close-up through kCloseUpZones.
        story.RemoveItem("ventilation_part");
        story.DisableZone("use_ventilation_part");
        story.EnableZone("to_use_corn_cob");
        story.AddLevelObject({LevelNames::kRoomWithConverter,
                              "images/levels/level_22_room_with_converter/ventilation_part", 282,
                              66, 3});
    }
}

// Removes an object from the story for good while its picture still fades on the board. The same
// image path is used for each level given, so the object must be recorded under that path in all
// of them. A null object is ignored.
void CXoBoard::FadeAwayObject(CDrawableObject* object, const std::vector<std::string>& levels)
{
    if (!object)
        return;
    // Hidden while its records are deleted and shown again for the fade, so the deletion must stay
    // between the two calls.
    object->Hide();
    for (const std::string& level : levels)
        Host().Story().DeleteLevelObject({level, object->GetImagePath()});
    object->Show();
    object->FadeOut(kZoneFadeRate);
}

void CXoBoard::SaySkunkIsInTheWay()
{
    // What was clicked does not take the air freshener: the text names the skunk that does.
    ShowPanelMessage(Host().GetText(kSkunkText));
}

// Closes the two zones tied to the skunk, swaps its sound for the one of its leaving and uses up
// the item.
void CXoBoard::DriveSkunkAway()
{
    StoryServices& story = Host().Story();
    story.DisableZone("from_dust_hole");
    story.DisableZone("to_use_aromatizator");
    StopLevelSound("sounds/levels/level_5_dust_hole/skunk2");
    Host().Sounds().PlaySound("sounds/levels/level_5_dust_hole/hide_skunk", false);
    // The three parts are separate objects that also stand in the steel mirror's level, so each is
    // deleted from both. A part not found on this board is skipped together with its records.
    for (const char* part : {"skunk_body", "skunk_tail", "skunk_head"})
        FadeAwayObject(FindObject(part), {GetLevelPath(), kSteelMirrorLevel});
    story.RemoveItem(kSkunkItem);
    story.SetFlag("skunk", "no");
}

// Swaps the standing bull for the sleeping one, exchanges the chewing sound for snoring and
// unlocks the way underground. The flag and the note keep the change in the story.
void CXoBoard::PutTaurusToSleep()
{
    StoryServices& story = Host().Story();
    const std::string images = kSecretShedImages;
    story.DisableZone("thin_whisky_bottle");
    story.RemoveItem("thin_whisky_bottle");
    story.UnlockZone("to_underground");
    StartLevelSound("sounds/levels/level_19_secret_shed_inside/cow_snoring");
    Host().Sounds().PlaySound("sounds/levels/level_10_house_steps_lantern/canister", false);
    Host().Sounds().PlaySound("sounds/levels/level_19_secret_shed_inside/cow_to_sleep", false);
    StopLevelSound("sounds/levels/level_7_cowshed/chaw");
    story.SetFlag("taurus_sleep", StoryServices::kYes);
    story.AddNote("", kSleepingBullNote);
    for (const char* standing : {"taurus_standing", "taurus_standing_shade"})
    {
        // Deleting the record settles later visits; the object on the present board is faded out
        // separately, if it is there.
        story.DeleteLevelObject({kSecretShedLevel, images + standing});
        if (CDrawableObject* object = FindObject(standing))
            object->FadeOut(kZoneFadeRate);
    }
    // The sleeping parts are restored in the story before the loop below looks for them on the
    // board, where those it finds are faded in.
    for (const char* sleeping :
         {"taurus_sleeping", "taurus_slipping_head", "taurus_sleeping_shade"})
        story.RestoreLevelObject({kSecretShedLevel, images + sleeping});
    for (const char* sleeping :
         {"taurus_slipping_head", "taurus_sleeping", "taurus_sleeping_shade"})
        if (CDrawableObject* object = FindObject(sleeping))
            object->FadeIn();
}

// Uses up the scrap, closes the fan's zone and enables the way to the server room.
void CXoBoard::BreakFan()
{
    StoryServices& story = Host().Story();
    story.RemoveItem("scrap");
    story.DisableZone("to_fun_scrap");
    story.EnableZone("to_server_room");
    story.SetFlag("air_trunc_fun_broken", StoryServices::kYes);
    story.AddNote("", kStoppedFanNote);
    StopLevelSound("sounds/levels/level_21_air_trunk/fan_underground");
    Host().Sounds().PlaySound("sounds/levels/level_21_air_trunk/fan_crash", false);
    // The fan is also seen from the blocked way, under another picture, so that record is deleted
    // by its own path. The fan on this board goes through FadeAwayObject, which clears it from two
    // levels.
    story.DeleteLevelObject(
        {LevelNames::kUnblockedWay, "images/levels/level_21_blockage_way/big_fun"});
    FadeAwayObject(FindObject("fun"), {GetLevelPath(), LevelNames::kAirTrunk});
    // UseItemOnZone ended the earlier panel message before calling this, so the new one is not cut
    // short.
    ShowPanelMessage(Host().GetText(kFanJammedText));
}

} // namespace Vorn
