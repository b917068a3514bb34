// The location board's input: the click flow, the object under the mouse, the find list's
// targets and their flights, containers, wrong clicks with the shaking cursor, the terrain
// item pick-up and the developer key that collects the whole list.
#include "game/boards/location/CXoBoard.h"

#include "framework/graphics/Image.h"
#include "framework/sound/SoundInstance.h"
#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/base/FlyingItemRecord.h"
#include "game/dialogs/NotepadButton.h"
#include "game/services/GameGlobals.h"
#include "game/services/SoundPlayer.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/LevelNames.h"
#include "game/story/ScriptCoverage.h"
#include "game/story/StoryServices.h"

#include <algorithm>

namespace Vorn
{

namespace
{

// Turns presses on the board into actions and keeps the find list's progress. MouseDown is a chain
// of early returns, so the first rule that takes a press ends it, and ClickObject is reached last.
// A find passes through stages: the click marks its target clicked and starts a flight, the
// landing marks it arrived, and the entry is done once its targets have all landed. Wrong clicks
// on a list are stored as ages in badClicks, and enough recent ones start the shake, which blocks
// object clicks until its animation ends.
constexpr int kLeftClick = 1;
constexpr int kDoubleClick = 2;
constexpr int kRightClick = -1;

constexpr const char* kGameClickSound = "sounds/game/game_click";
constexpr const char* kRightClickSound = "sounds/game/xo_click_right";
constexpr const char* kWrongClickSound = "sounds/game/xo_click_wrong";
constexpr const char* kTvSound = "sounds\\levels\\level_1_flat\\tv";

constexpr const char* kPhotoGlueLevel = LevelNames::kPhotoGlue;

constexpr float kListLeft = 266;
constexpr float kListTop = 691;
constexpr float kListColumnWidth = 245;
constexpr float kListRowHeight = 22;
constexpr float kStickersTargetY = 720;
constexpr float kInventoryFirstSlotX = 217;
constexpr float kInventoryFirstSlotY = 670;
constexpr float kNotepadCornerX = 0;
constexpr float kNotepadCornerY = 631;
// A radius of 2 makes a 5 by 5 grid, so up to 25 extra probes around the pointer.
constexpr int kPreferRadius = 2;
// Start value for the search in FindObjectAt. The comparison there is strict, so an object at this
// queue or below could not be picked.
constexpr int kNoQueue = -255;
constexpr int kHiddenCursor = 1;

// The coverage rows of the click rules and the container hook.
constexpr const char* kPhotoTextRow = "click: level_8_attic_table photo without an item, text 1202";
constexpr const char* kPhotoGlueRow =
    "click: level_8_attic_table photo with scotch_tape, to the glue";
constexpr const char* kPiecesTextRow =
    "click: level_8_attic_table puzzle zone without the pieces, text 1203";
constexpr const char* kCowShedRow =
    "click: level_20_cow_shed before the farmer has eaten, text 2360";
constexpr const char* kDustHoleClickRow =
    "click: level_5_dust_hole object beside the skunk, text 400";
constexpr const char* kTelekRow = "container: telek mutes the tv";

// Each row fired in this file appears in this list, through the same constants.
const ScriptCoverage::Rows kXoClickCoverage("level script",
                                            {kPhotoTextRow, kPhotoGlueRow, kPiecesTextRow,
                                             kCowShedRow, kDustHoleClickRow, kTelekRow});

} // namespace

// ---------------------------------------------------------------------------
// The click flow

void CXoBoard::MouseDown(int32_t px, int32_t py, int clickKind)
{
    if (IgnoresClicks())
    {
        ShowMiss(px, py);
        return;
    }
    // Tested before the start help, so the label above the hint button still works while the help
    // is up. A double click does not get this far and goes on down the chain.
    if (clickKind == kLeftClick && ClickHintLabel(px, py))
        return;
    if (GetStartHelp())
    {
        // Only the hint button the help points at takes a click.
        ShowMiss(px, py);
        return;
    }
    if (NotepadButton* notepad = Host().Notepad())
    {
        // The notepad sees the press with its kind, right clicks included, so it can take one
        // before the held item is put back.
        if (notepad->Press(px, py, clickKind))
            return;
        // The book under a screen, or greyed till the notepad is found, turns the press down.
        if (notepad->PressedUnderScreen(px, py, clickKind) ||
            (clickKind != kRightClick && notepad->IsOnGreyedBook(px, py)))
        {
            ShowMiss(px, py);
            return;
        }
    }
    if (clickKind == kRightClick)
    {
        // A right click puts back what is held; with nothing held it cannot act.
        if (!GetHeldItem())
            ShowMiss(px, py);
        DropHeldItem();
        return;
    }
    // Other kinds end here. From this point a left and a double click are treated alike.
    if (clickKind != kLeftClick && clickKind != kDoubleClick)
        return;
    // On a board with a find list this sound is left out, as finds and wrong guesses there play
    // sounds of their own.
    if (findList.empty())
        PlayOnce(kGameClickSound);
    if (!ShowsHintButton() && !GetHeldItem() && IsOnHelpCorner(px, py))
    {
        // The greyed hint button: with nothing to find here it says so.
        ShowMiss(px, py, NothingToFind() ? Host().GetText(kNoHintText) : std::wstring());
        return;
    }
    const float x = static_cast<float>(px);
    const float y = static_cast<float>(py);
    // The attic rules may show a text and still return false, in which case the same click goes on
    // to zones and objects. A changed level or a replaced board must end the flow here, before
    // more of this board's state is used.
    if (RunAtticTableClick(FindObjectAt(x, y, true)) || IsReplaced())
        return;
    if (const ZoneRecord* zone = GetZoneUnderCursor())
    {
        // Zones come before bar items, the held item and objects, so an object lying inside an
        // active zone does not get the click.
        if (zone->locked)
            ActivateLockedZone();
        else
            ActivateZone();
        return;
    }
    StoryServices& story = Host().Story();
    // A click that takes an item from the bar is no click on the cow shed.
    if (GetLevelPath() == kCowShedLevel && !hoveredItem &&
        story.GetFlag("farmer_end_eat_combicorm") != StoryServices::kYes)
    {
        // This rule has no return: after the message the click still goes on to the held item or
        // the object below.
        ShowPanelMessage(Host().GetText(2360));
        kXoClickCoverage.Fire(kCowShedRow);
    }
    if (hoveredItem)
    {
        // The hovered item is the one PointerAt stored, not a fresh lookup at px, py. Standing
        // before the held item test, it lets a click on the bar reach HoldItem even when something
        // is already held.
        HoldItem(hoveredItem);
        return;
    }
    if (GetHeldItem())
    {
        RefuseHeldItem(px, py);
        return;
    }
    // While the cursor shakes, object clicks are dropped, so they add nothing to badClicks. Zones
    // and bar items were handled above and still respond.
    if (!shaking)
        ClickObject(x, y);
}

// True when the click switched level.
bool CXoBoard::RunAtticTableClick(CDrawableObject* object)
{
    // Both rules below need an object under the mouse, the zone rule too, because a null object
    // leaves at once.
    if (!object || GetLevelPath() != kAtticTableLevel)
        return false;
    BoardHost& host = Host();
    if (object->GetName() == "photo_on_table")
    {
        // This test looks at the hand, while the next one asks the story for the tape, so the tape
        // need not be the held item for the level change.
        if (!GetHeldItem())
        {
            ShowPanelMessage(host.GetText(1202));
            kXoClickCoverage.Fire(kPhotoTextRow);
        }
        if (host.Story().HasItem("scotch_tape"))
        {
            kXoClickCoverage.Fire(kPhotoGlueRow);
            host.Story().ChangeLevel(kPhotoGlueLevel);
            // Returning true makes MouseDown stop at once, as the level has just been changed.
            return true;
        }
    }
    const ZoneRecord* zone = GetZoneUnderCursor();
    // Holding the pieces themselves silences this text. A different held item does not.
    if (zone && zone->itemName == kPhotoPiecesItem &&
        (!GetHeldItem() || GetHeldItem()->name != kPhotoPiecesItem))
    {
        ShowPanelMessage(host.GetText(1203));
        kXoClickCoverage.Fire(kPiecesTextRow);
    }
    return false;
}

// Tries the possible meanings of an object click in a fixed order: story block, terrain item, list
// target, container, wrong guess. An object that fits two of them is handled by the earlier one,
// so a listed container is collected rather than opened.
void CXoBoard::ClickObject(float x, float y)
{
    CDrawableObject* object = FindObjectAt(x, y, true);
    if (!object)
    {
        // Bare background: nothing there takes the click.
        ShowMiss(static_cast<int>(x), static_cast<int>(y));
        return;
    }
    // As long as the skunk flag is unset, this comes before the object's own rules, so nothing
    // here can be taken or opened. The click sounds wrong but is not added to badClicks.
    if (GetLevelPath() == kDustHoleLevel &&
        Host().Story().GetFlag("skunk") == StoryServices::kNoFlag)
    {
        PlayOnce(kWrongClickSound);
        ShowMiss(static_cast<int>(x), static_cast<int>(y));
        SaySkunkIsInTheWay();
        kXoClickCoverage.Fire(kDustHoleClickRow);
        return;
    }
    // A reference into the object, not a copy, so it is good only as long as the object lives.
    // PickUpTerrainItem asks the story to delete the level object, and the name is not read after
    // it succeeds.
    const std::string& name = object->GetName();
    if (PickUpTerrainItem(name))
        return;
    // Marks the target before the flight starts. It succeeds once per target, so a second click on
    // the same object cannot launch it again and falls through to the rules below.
    if (SetTargetClicked(name))
    {
        const auto [targetX, targetY] = GetTargetFlightEnd(name);
        object->StartCollect(targetX, targetY);
        PlayOnce(kRightClickSound);
        return;
    }
    if (object->HasOpenedImage())
    {
        object->ToggleOpen(true);
        NoteToggled(name);
        // Toggling may show or hide the contents, so what lies under the pointer is looked up
        // again, at the mouse's present position rather than the click's.
        hoveredObject = FindObjectAt(static_cast<float>(Host().MouseX()),
                                     static_cast<float>(Host().MouseY()), false);
        return;
    }
    // A wrong guess on a list is heard and counted; anywhere the click did nothing.
    if (!findList.empty())
    {
        PlayOnce(kWrongClickSound);
        // The entry is the click's age, starting at zero. UpdateWrongClicks raises it and drops it
        // when it gets too old.
        badClicks.push_back(0);
    }
    ShowMiss(static_cast<int>(x), static_cast<int>(y));
}

// Joins two kinds of flight: those the base board tracks, and listed objects in their collecting
// state.
bool CXoBoard::Flying() const
{
    const std::vector<CDrawableObject*>& all = Objects();
    return CBaseBoard::Flying() ||
           std::any_of(all.begin(), all.end(),
                       [](const CDrawableObject* object)
                       { return object->GetState() == CDrawableObject::kCollecting; });
}

// Tells whether a click at this place should wait for a flight. With no flight nothing waits, with
// a flight to the bar or the list's last flights everything but a find waits, and otherwise just
// the container the flying object came out of.
bool CXoBoard::WaitsForFlightAt(int x, int y) const
{
    if (!Flying())
        return false;
    // An item flying to the bar runs the story when it lands: only a find counts meanwhile.
    if (CBaseBoard::Flying() || ListEndsWithFlights())
        return !IsFindAt(x, y);
    // A thing found flying to its line: its container waits.
    const CDrawableObject* under =
        FindObjectAt(static_cast<float>(x), static_cast<float>(y), false);
    if (!under || IsFindAt(x, y))
        return false;
    for (const CDrawableObject* object : Objects())
        if (object->GetState() == CDrawableObject::kCollecting)
            for (const auto& [name, container] : containers)
                if (name == object->GetName() && container == under->GetName())
                    return true;
    return false;
}

// The empty list is ruled out by hand, because all_of over nothing is true and a board without a
// list would seem to be finishing one.
bool CXoBoard::ListEndsWithFlights() const
{
    // Every thing found: the last landing brings the list's reward.
    return !findList.empty() &&
           std::all_of(findList.begin(), findList.end(),
                       [](const FindListEntry& entry)
                       {
                           return std::all_of(entry.targets.begin(), entry.targets.end(),
                                              [](const FindTarget& t) { return t.clicked; });
                       });
}

bool CXoBoard::IsFindAt(int x, int y) const
{
    // What the click flow would take before the thing under the pointer.
    BoardHost& host = Host();
    const NotepadButton* notepad = host.Notepad();
    // These are the things MouseDown serves before it reaches an object. A change to the order
    // there needs the same change here, or the two will disagree on what a click would do.
    if (GetHeldItem() || GetStartHelp() || ZoneAt(x, y) || InventoryItemAt(x, y) ||
        (notepad && notepad->IsOnBook(x, y)))
        return false;
    // Uses the same listed-first search as ClickObject, so a near miss of up to two pixels counts
    // as a find here too.
    const CDrawableObject* object =
        FindObjectAt(static_cast<float>(x), static_cast<float>(y), true);
    if (!object)
        return false;
    for (const FindListEntry& entry : findList)
        for (const FindTarget& target : entry.targets)
            if (target.name == object->GetName() && !target.clicked)
                return true;
    return false;
}

void CXoBoard::UpdateFlightsWhilePaused()
{
    CBaseBoard::UpdateFlightsWhilePaused();
    UpdateStrikeThrough();
}

void CXoBoard::PointerAt(int x, int y)
{
    CBaseBoard::PointerAt(x, y);
    // Hovering takes the object exactly under the pointer, without the listed-first search that
    // clicks use.
    hoveredObject = FindObjectAt(static_cast<float>(x), static_cast<float>(y), false);
    hoveredItem = InventoryItemAt(x, y);
}

void CXoBoard::KeyDown(uint32_t key)
{
    CBaseBoard::KeyDown(key);
    // The base handler may have replaced this board, so the developer key must not act after that.
    if (IsReplaced())
        return;
    if (gDeveloperMode && key == kDeveloperCollectKey)
        CollectWholeList();
}

void CXoBoard::CollectWholeList()
{
    for (FindListEntry& entry : findList)
        for (FindTarget& target : entry.targets)
        {
            if (target.clicked)
                continue;
            CDrawableObject* object = FindObject(target.name);
            // A target with no object on the board stays unclicked, so its entry cannot be
            // completed by this key.
            if (!object)
                continue;
            // The object may still be hidden in a closed container and has to be shown before it
            // flies. The landing is then handled as for a clicked find.
            object->Show();
            const auto [targetX, targetY] = GetTargetFlightEnd(target.name);
            object->StartCollect(targetX, targetY);
            target.clicked = true;
        }
}

void CXoBoard::PlayOnce(const std::string& path)
{
    Host().Sounds().PlaySound(path, false);
}

void CXoBoard::ShowMissAtMouse()
{
    ShowMiss(Host().MouseX(), Host().MouseY());
}

// An empty takes means no particular item is wanted here. The result is true when one is named and
// ItemInBarFits finds something for it, and the caller then leaves out its own explanation.
bool CXoBoard::ShowItemRefused(int x, int y, const std::string& takes)
{
    const std::vector<std::string> items =
        takes.empty() ? std::vector<std::string>{} : std::vector<std::string>{takes};
    ShowMiss(x, y, ItemRefusal(items));
    return !items.empty() && !ItemInBarFits(items).empty();
}

void CXoBoard::RefuseHeldItem(int x, int y)
{
    // Comes first, so the refusal text is worked out with the hand already empty.
    DropHeldItem();
    // A held item passes over plain zones: a locked one still says why it is shut.
    const ZoneRecord* zone = PickZone(Zones(), x, y, false, [](int) {});
    const bool shut = zone && zone->locked && !zone->lockedText.empty();
    // The refusal stands on the left of the test so that it is shown for shut and open places
    // alike. The zone's own text follows only for a shut zone whose refusal returned false.
    if (!ShowItemRefused(x, y, shut ? zone->itemName : std::string()) && shut)
        SayWhyTheZoneIsShut(*zone);
}

// ---------------------------------------------------------------------------
// Objects and the find list

CDrawableObject* CXoBoard::FindObjectAt(float x, float y, bool preferListed) const
{
    CDrawableObject* best = nullptr;
    int bestQueue = kNoQueue;
    const std::vector<CDrawableObject*>& all = Objects();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
    {
        CDrawableObject* object = *it;
        // The walk runs from the end of the list and needs a strictly higher queue to replace the
        // best, so of two hit objects with equal queues the later one in the list wins.
        if (object->GetRenderQueue() <= bestQueue || !object->HitTest(x, y))
            continue;
        // A hit on a child counts as its parent, and the parent's queue is what later objects must
        // beat. If a child at queue 9 belongs to a parent at 3, an object at 4 met afterwards
        // still takes the click.
        best = object->GetParent() ? object->GetParent() : object;
        bestQueue = best->GetRenderQueue();
    }
    if (!preferListed || (best && IsOnFindList(best->GetName())))
        return best;
    for (int dx = -kPreferRadius; dx <= kPreferRadius; ++dx)
        for (int dy = -kPreferRadius; dy <= kPreferRadius; ++dy)
        {
            // Probes run column by column: for a click at (100, 50) from (98, 48) to (102, 52).
            // The first listed object met wins, not the nearest. Passing false keeps each probe
            // from starting a grid of its own.
            CDrawableObject* near = FindObjectAt(x + dx, y + dy, false);
            if (near && IsOnFindList(near->GetName()))
                return near;
        }
    return best;
}

// Clicked state is not looked at, so a target already found is still preferred by FindObjectAt.
bool CXoBoard::IsOnFindList(const std::string& name) const
{
    return std::any_of(findList.begin(), findList.end(),
                       [&](const FindListEntry& entry)
                       {
                           return std::any_of(entry.targets.begin(), entry.targets.end(),
                                              [&](const FindTarget& t) { return t.name == name; });
                       });
}

// Marks one target per call. If two targets share a name, the first call takes the first and the
// second call the other.
bool CXoBoard::SetTargetClicked(const std::string& name)
{
    for (FindListEntry& entry : findList)
        for (FindTarget& target : entry.targets)
            if (target.name == name && !target.clicked)
            {
                target.clicked = true;
                return true;
            }
    return false;
}

// Slots fill a row from left to right before the next one starts. Index 0 is at (266, 691), and
// index kListColumns is back at x 266, one row down at y 713.
std::pair<float, float> CXoBoard::GetListSlotPosition(int index)
{
    return {static_cast<float>(index % kListColumns) * kListColumnWidth + kListLeft,
            static_cast<float>(index / kListColumns) * kListRowHeight + kListTop};
}

// Targets of one entry share that entry's slot. A name in two entries flies to the first of them,
// and a name on no entry gives (0, 0).
std::pair<float, float> CXoBoard::GetTargetFlightEnd(const std::string& name) const
{
    if (GetLevelPath() == kStickersLevel)
        return {static_cast<float>(gScreenWidth) / 2, kStickersTargetY};
    for (size_t i = 0; i < findList.size(); ++i)
        for (const FindTarget& target : findList[i].targets)
            if (target.name == name)
                return GetListSlotPosition(static_cast<int>(i));
    return {0, 0};
}

void CXoBoard::OnCollectedObjectArrived(const std::string& name)
{
    for (FindListEntry& entry : findList)
        for (FindTarget& target : entry.targets)
        {
            // Each landing settles one target that was clicked and has not yet arrived, then
            // returns, so a repeated call for the same name cannot count a target twice.
            if (target.name != name || !target.clicked || target.arrived)
                continue;
            target.arrived = true;
            const bool allArrived = std::all_of(entry.targets.begin(), entry.targets.end(),
                                                [](const FindTarget& t) { return t.arrived; });
            // An entry with three targets is done at the third landing. The done flag keeps the
            // sound to a single play.
            if (allArrived && !entry.done)
            {
                entry.done = true;
                PlayNextFoundItemSound();
            }
            return;
        }
}

void CXoBoard::PlayNextFoundItemSound()
{
    if (gFoundItemSoundPool.empty())
        return;
    // Steps through the pool in a ring: with three sounds, index 2 is followed by 0. A null slot
    // uses up its turn in silence.
    foundItemSoundIndex = (foundItemSoundIndex + 1) % static_cast<int>(gFoundItemSoundPool.size());
    if (SoundInstance* sound = gFoundItemSoundPool[foundItemSoundIndex])
        sound->Play(false, false);
}

bool CXoBoard::IsFindListComplete() const
{
    // Done entries must also have their strike line fully drawn, so completion comes later than
    // the last landing. An empty list counts as complete.
    return std::all_of(findList.begin(), findList.end(),
                       [](const FindListEntry& entry)
                       { return entry.done && entry.strikeAlpha >= 255; });
}

// ---------------------------------------------------------------------------
// Containers

void CXoBoard::OnContainerOpened(const std::string& name)
{
    if (name == "telek")
    {
        Host().SetCachedSoundVolume(kTvSound, 0);
        kXoClickCoverage.Fire(kTelekRow);
    }
    ShowContained(name, true);
}

void CXoBoard::OnContainerClosed(const std::string& name)
{
    if (name == "telek")
        Host().SetCachedSoundVolume(kTvSound, 1);
    ShowContained(name, false);
}

void CXoBoard::ShowContained(const std::string& container, bool show)
{
    for (const auto& [objectName, holder] : containers)
    {
        // A find already clicked is left alone, so closing its container does not hide it in
        // flight and reopening does not bring it back.
        if (holder != container || IsClickedFirstTarget(objectName))
            continue;
        if (CDrawableObject* object = FindObject(objectName))
        {
            if (show)
                object->Show();
            else
                object->Hide();
        }
    }
}

bool CXoBoard::IsClickedFirstTarget(const std::string& name) const
{
    return std::any_of(findList.begin(), findList.end(),
                       [&](const FindListEntry& entry)
                       {
                           // The empty test has to come first, since front() on an empty vector is
                           // undefined.
                           return !entry.targets.empty() && entry.targets.front().name == name &&
                                  entry.targets.front().clicked;
                       });
}

// ---------------------------------------------------------------------------
// Wrong clicks and the shake

void CXoBoard::UpdateWrongClicks()
{
    for (float& age : badClicks)
        age += gUpdateStep;
    // Old clicks go before the count, so the shake needs kWrongClicksToShake clicks that are all
    // within the memory time.
    std::erase_if(badClicks, [](float age) { return age > kWrongClickMemory; });
    if (badClicks.size() >= kWrongClicksToShake)
    {
        // Without this the same clicks would start the shake again at the next update.
        badClicks.clear();
        StartBadClickShake();
    }
}

void CXoBoard::StartBadClickShake()
{
    BoardHost& host = Host();
    int systemX = 0, systemY = 0;
    // Cleared first, so that if the system position cannot be read no offset from an earlier shake
    // is used.
    cursorOffset.reset();
    // Holds board position minus system position. With the mouse at 400 and the system cursor at
    // 1000 it is -600, and an animated x of 410 later maps back to 410 + 600 = 1010.
    if (host.GetSystemCursorPos(systemX, systemY))
        cursorOffset = FloatPoint{static_cast<float>(host.MouseX() - systemX),
                                  static_cast<float>(host.MouseY() - systemY)};
    shaking = true;
    cursorObject->SetPosition(static_cast<float>(host.MouseX()), static_cast<float>(host.MouseY()));
    cursorObject->SetMeshAnimation(kBadClicksAnimation, false);
}

void CXoBoard::UpdateBadClickShake()
{
    if (!shaking)
        return;
    BoardHost& host = Host();
    if (cursorObject->IsAnimationFinished())
    {
        shaking = false;
        host.SetCursorIfCustom(0);
        return;
    }
    const bool custom = host.CustomCursorsOn();
    // Only the custom cursor follows the mouse. The system pointer is moved by the shake itself,
    // so feeding its position back in would make it drift.
    if (custom && isOver)
        cursorObject->SetPosition(static_cast<float>(host.MouseX()),
                                  static_cast<float>(host.MouseY()));
    host.SetCursorIfCustom(kHiddenCursor);
    if (custom)
        return; // the overlay draws the shaking pointer
    // The system's own pointer shakes instead, when it is over the window.
    if (!cursorOffset)
        return;
    const FloatPoint at = cursorObject->GetAnimatedPosition();
    host.SetSystemCursorPos(static_cast<int>(at.x - cursorOffset->x),
                            static_cast<int>(at.y - cursorOffset->y));
}

// ---------------------------------------------------------------------------
// Terrain items

bool CXoBoard::PickUpTerrainItem(const std::string& name)
{
    const std::vector<TerrainItemRecord>& items = TerrainItems();
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const TerrainItemRecord& i) { return i.name == name; });
    // Not a terrain item: false lets ClickObject try its remaining rules.
    if (found == items.end())
        return false;
    BoardHost& host = Host();
    CDrawableObject* object = FindObject(name);
    // A missing object does not stop the pick-up. The flight then keeps the record's default start
    // and no level object is deleted.
    if (object)
        object->Hide();
    // The inventory shows the item text: read back from a save, the label is that of its id.
    auto item = std::make_unique<InventoryItemRecord>(found->itemTextId);
    item->text = found->itemText;
    item->name = name;
    item->imagePath = found->itemImage;
    item->image = host.GetImage(found->itemImage, true);
    auto flight = std::make_unique<FlyingItemRecord>();
    if (object)
    {
        const FloatPoint at = object->GetAnimatedPosition();
        // The object's position is taken as the picture's centre, while the flight uses its
        // corner: a 64 pixel wide image at x 300 starts at 268. Without an image nothing is
        // subtracted.
        flight->x = at.x - (item->image ? item->image->Width() / 2.0f : 0);
        flight->y = at.y - (item->image ? item->image->Height() / 2.0f : 0);
    }
    // The item's image is read just above, so the move must stay below those lines.
    flight->item = std::move(item);
    flight->targetX = kInventoryFirstSlotX;
    flight->targetY = kInventoryFirstSlotY;
    flight->dialogFirst = true;
    flight->dialogText = found->text;
    flight->largeImage = host.GetImage(found->image, true);
    flight->box = {found->image, found->textId};
    StoryServices& story = host.Story();
    if (name == kTapedPhoto)
    {
        // The target has to change before SetFlyingItem takes the record, which is why the same
        // name is tested twice.
        flight->targetX = kNotepadCornerX;
        flight->targetY = kNotepadCornerY;
    }
    SetFlyingItem(std::move(flight));
    if (name == kTapedPhoto)
    {
        story.EnableZone("to_stall_cutting_pliers");
        // The item's name also serves as the name of its story flag.
        story.SetFlag(kTapedPhoto, StoryServices::kYes);
        if (NotepadButton* notepad = host.Notepad())
            notepad->AddNote("", 6006);
        story.EnableZone("to_dust_hole");
        story.DisableZone("to_attic_table");
    }
    if (object)
        story.DeleteLevelObject({GetLevelPath(), object->GetImagePath(), 0, 0, kLastQueue});
    return true;
}

} // namespace Vorn
