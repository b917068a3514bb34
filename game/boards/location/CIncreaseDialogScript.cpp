// The close-up's item-use script: story logic keyed on the close-up file, the held item and
// profile flags (pictures by story state, item uses, the laser barrier's mirror slots, the
// lantern hand-over, what taking particular items changes, the feeder animation).
#include "game/boards/location/CIncreaseDialog.h"

#include "framework/core/Paths.h"
#include "framework/core/Rect.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/base/FlyingItemRecord.h"
#include "game/boards/location/CXoBoard.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/LevelNames.h"
#include "game/story/ScriptCoverage.h"
#include "game/story/StoryServices.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace Vorn
{

// One action of an item use.
struct CIncreaseDialog::Step
{
    // The note beside each value says which fields of Step it reads. A new value needs a case in
    // RunStep, or an entry in ChangeOf if it is a plain zone or flag change; without either,
    // RunStep falls through its switch, does nothing and still reports success.
    enum class Op
    {
        Sound,          // a: sound
        RemoveItem,     // a: item
        Flag,           // a = b
        DisableZone,    // a: zone
        EnableZone,     // a: zone
        AddObject,      // a: level, b: image, at (x, y) on layer
        DeleteObject,   // a: level, b: image
        Picture,        // a: picture path
        Rebuild,        //
        Close,          //
        NextLevel,      // a: level file
        StopLevelSound, // a: sound
        ReadCloseUp,    // a: the close-up file read in place (then rebuilt)
        ShowOpenSeif,   // the board's closed safe becomes the open one
        PlaceMirror,    // the held mirror goes into the slot clicked
        Say,            // text: the message saying what the use did
        Note,           // text: the note the use adds to the notepad
    };
    Op op;
    // Borrowed text that the step does not own, so it must outlive the static table. The default
    // is empty text rather than null, so a step that leaves a or b out can still be turned into a
    // string.
    const char* a = "";
    const char* b = "";
    // The position and the layer are read by AddObject alone; DeleteObject passes on just the
    // level and the image.
    float x = 0;
    float y = 0;
    int layer = 254;
    // A text id, read by Say and Note.
    int text = 0;
};

namespace
{

using Step = CIncreaseDialog::Step;
using Op = Step::Op;

Step Sound(const char* path)
{
    return {Op::Sound, path};
}
Step RemoveItem(const char* item)
{
    return {Op::RemoveItem, item};
}
Step Flag(const char* flag, const char* value)
{
    return {Op::Flag, flag, value};
}
Step DisableZone(const char* zone)
{
    return {Op::DisableZone, zone};
}
Step EnableZone(const char* zone)
{
    return {Op::EnableZone, zone};
}
Step AddObject(const char* level, const char* image, float x, float y, int layer)
{
    return {Op::AddObject, level, image, x, y, layer};
}
Step DeleteObject(const char* level, const char* image)
{
    return {Op::DeleteObject, level, image};
}
Step Picture(const char* path)
{
    return {Op::Picture, path};
}
Step Rebuild()
{
    return {Op::Rebuild};
}
Step Close()
{
    return {Op::Close};
}
Step NextLevel(const char* level)
{
    return {Op::NextLevel, level};
}
Step StopLevelSound(const char* path)
{
    return {Op::StopLevelSound, path};
}
Step Say(int text)
{
    // The text id is the last field of Step, so it is set by name; a positional list would first
    // have to spell out both strings, the position and the layer.
    Step step{Op::Say};
    step.text = text;
    return step;
}

Step Note(int text)
{
    Step step{Op::Note};
    step.text = text;
    return step;
}

constexpr const char* kNoFlag = StoryServices::kNoFlag;
constexpr const char* kYes = StoryServices::kYes;

using namespace LevelNames;

// A flag test; no flag means always.
struct Condition
{
    // Null means there is no test, which is what an empty {} in the tables gives.
    const char* flag = nullptr;
    const char* value = nullptr;
    // False turns the test round: the condition then holds for every value of the flag except the
    // one given.
    bool equal = true;

    bool Holds(const StoryServices& story) const
    {
        // The null check comes first so that GetFlag is not asked about a missing name. With
        // {"kerosine_in_lantern", kYes, false} the comparison is false while the lantern is dry,
        // and false == false lets the row hold; once the flag is kYes, true == false ends it.
        return !flag || (story.GetFlag(flag) == value) == equal;
    }
};

// One line of the item-use table: on that close-up in that state, the items that act and
// what they do; any other item (or none) shows the message.
struct ItemUse
{
    // Several rows may share a close-up; their conditions and their order in the table decide
    // which one answers.
    const char* closeUp;
    Condition when;
    // Any one of these is enough; they are alternatives, not a set to be collected.
    std::vector<const char*> items;
    // Run in the order written, for whichever of the items was used.
    std::vector<Step> steps;
    // Also the text that RefusalOf returns and that TextIds, AskTextIds and ShutPlaces report.
    int message;
};

const std::vector<ItemUse>& ItemUses()
{
    // Row order matters twice. AnswerNow takes the first row that holds, so the lantern wants the
    // canister before the matches, and the unconditional perfume row must stay below the two
    // conditional rows of the same close-up. The position of a row is also its coverage index in
    // UseHeldItem. The table is built on the first call, so it is ready even for callers that run
    // during static initialization.
    static const std::vector<ItemUse> table = {
        {kSeifClosed,
         {},
         {"sticker_with_code"},
         {Sound("sounds/levels/level_2_hero_room_crow_bar/seif_opened"),
          Flag("seif_opened", kYes),
          {Op::ReadCloseUp, kSeifOpen},
          RemoveItem("sticker_with_code"),
          {Op::ShowOpenSeif}},
         312},
        {kComputer,
         {},
         {"computer_code"},
         {Sound("sounds/levels/level_22_criminals_table_computer/computer_code"),
          RemoveItem("computer_code"), DisableZone("to_criminals_computer"),
          DisableZone("to_room_with_converter_locked"),
          EnableZone("to_room_with_converter_unlocked"), Flag("need_change_lock_color", kYes),
          Note(6029), Close(), Say(5611)},
         5608},
        {kConverter,
         {},
         {"corn_cob"},
         {Sound("sounds/levels/level_22_converter/corn_cob"), RemoveItem("corn_cob"), Close(),
          NextLevel(LevelNames::kFinalComic)},
         5609},
        {kLantern,
         {"kerosine_in_lantern", kYes, false},
         {"canister"},
         {Sound("sounds/levels/level_10_house_steps_lantern/canister"), RemoveItem("canister"),
          Flag("kerosine_in_lantern", kYes),
          Picture("images/levels/level_10_house_steps_lantern/picture_2"), Rebuild()},
         552},
        {kLantern,
         {"matches_in_lantern", kYes, false},
         {"matches"},
         {Sound("sounds/levels/level_10_house_steps_lantern/matches"), RemoveItem("matches"),
          Flag("matches_in_lantern", kYes),
          Picture("images/levels/level_10_house_steps_lantern/picture_3"), Rebuild()},
         553},
        {kGarageDoor,
         {},
         {"cutting_pliers"},
         {Sound("sounds/levels/level_9_garage_door/cutting_pliers"), RemoveItem("cutting_pliers"),
          DisableZone("to_garage_door"), EnableZone("to_garage_lampa"),
          Picture("images/levels/level_9_garage_door/lock_open"), Rebuild(),
          AddObject(LevelNames::kGarageOutside,
                    "images/levels/level_9_garage_outside/level_9_without_lock", 731, 407, 3)},
         1603},
        {kServerLaser,
         {},
         {"corn_coctail"},
         {RemoveItem("corn_coctail"), DisableZone("to_server_room_laser_barrier"),
          DisableZone("to_scientist_table"), EnableZone("to_room_with_converter_locked"),
          EnableZone("to_scientist_table_unlocked"),
          DeleteObject(kServerRoom, "images/levels/level_22_server_room/laser_barier"),
          Flag("laser_rays_broken", kYes),
          StopLevelSound("sounds/levels/level_22_server_room/laser"),
          Sound("sounds/levels/level_22_server_room/laser_broken"),
          AddObject(kServerRoom, "images/levels/level_22_server_room/wisp", 665, 254, 4),
          Note(6028), Close(), Say(5612)},
         5607},
        {kBackEntrance,
         {},
         {"back_entrance_key"},
         {Sound("sounds/levels/level_13_farmer_house_back_entrance/back_entrance_key"),
          DisableZone("to_back_entrance"), EnableZone("to_rear_yard"),
          RemoveItem("back_entrance_key"), NextLevel(LevelNames::kRearYard), Close()},
         2200},
        {kCombainEmpty,
         {},
         {"feed"},
         {Sound("sounds/levels/level_22_laboratory_combain_empty/feed"),
          DisableZone("to_combain_empty"), EnableZone("to_combain_full"), RemoveItem("feed"),
          Picture("images/levels/level_22_laboratory_combain_empty/picture_2"),
          AddObject(kLaboratory, "images/levels/level_22_laboratory/blender_with_seeds", 839, 295,
                    5),
          Rebuild(), Note(6027), Close(), Say(5613)},
         5606},
        {kLaserBarrier,
         {},
         {"mirror_from_wing", "silver_mirror", "steel_mirror", "copper_mirror"},
         {{Op::PlaceMirror}},
         5602},
        {kTelescope,
         {},
         {"telescope_lens"},
         {Sound("sounds/levels/level_8_telescope/telescope_lens"), RemoveItem("telescope_lens"),
          Flag("telescope_lens_installed", "true"),
          Picture("images/levels/level_8_telescope/telescop_with_linz"), Rebuild(), Close(),
          Say(1209)},
         1206},
        {kCowShedDoor,
         {},
         {"rusty_key"},
         {Sound("sounds/levels/level_20_cows_shed_door/rusty_key"), RemoveItem("rusty_key"),
          DisableZone("to_cow_shed_door"), EnableZone("to_cow_shed_up"), Close(),
          DeleteObject(LevelNames::kCabinet, "images/levels/level_14_farmer_house_cabinet/farmer"),
          Say(5614)},
         5605},
        {kFeeder,
         {},
         {"walking_stick"},
         {Sound("sounds/levels/level_20_cow_shed_feeder/walking_stick"),
          StopLevelSound("sounds/levels/level_20_cow_shed_feeder/pump"),
          Flag("walking_stick_used", kYes), RemoveItem("walking_stick"),
          DisableZone("to_use_walking_stick"), NextLevel(LevelNames::kCowShedComic),
          AddObject(LevelNames::kCowShed, "images/levels/level_20_cow_shed/mehanism_stoped", 62,
                    325, 5),
          Close()},
         2361},
        {kApparat,
         {"lampa_in_apparat", kNoFlag},
         {"lampa"},
         {Sound("sounds/levels/level_8_apparat/lampa"), RemoveItem("lampa"),
          Flag("lampa_in_apparat", "true"), Picture("images/levels/level_8_apparat/picture_2"),
          AddObject(LevelNames::kAttic, "images/levels/level_8_attic/apparat_light", 89, 374, 4),
          Note(6007), Rebuild()},
         1204},
        {kApparat,
         {"palmatogram_in_apparat", kNoFlag},
         {"palmatogram"},
         {Sound("sounds/levels/level_8_apparat/palmatogram"), RemoveItem("palmatogram"),
          Flag("palmatogram_in_apparat", "true"),
          Picture("images/levels/level_8_apparat/picture_3"), Rebuild()},
         1205},
        {kApparat,
         {},
         {"bottle_of_perfume"},
         {Sound("sounds/levels/level_8_apparat/bottle_of_perfume"), Close(),
          Flag("prints_compared", "true"),
          NextLevel(LevelNames::kAtticComparePalmatogramBottleOfPerfume),
          RemoveItem("bottle_of_perfume")},
         1208},
    };
    return table;
}

// A close-up whose work is done: in that state a click with any item (or none) shows the
// message.
struct DoneAnswer
{
    // Compared with the close-up's path by content, as in ItemUse.
    const char* closeUp;
    Condition when;
    int message;
};

// The second entry is needed because the perfume row has no condition and would go on matching
// after the prints are compared; AnswerNow looks here first, so this message wins.
const DoneAnswer kDoneAnswers[] = {
    {kLantern, {"matches_in_lantern", kYes}, 550},
    {kApparat, {"prints_compared", "true"}, 1211},
};

// What answers a click onto the close-up in the story's state now: its done answer, else the
// item use of that state, else nothing (the close-up takes no item).
struct Answer
{
    // At most one of the two pointers is set. Both point into static tables, so an Answer stays
    // valid while steps change the dialog or the story.
    const DoneAnswer* done = nullptr;
    const ItemUse* use = nullptr;
};

Answer AnswerNow(const std::string& closeUpPath, const StoryServices& story)
{
    // Done answers are searched before item uses, so a finished close-up no longer takes an item
    // even where a row of the item table still holds.
    const auto done = std::find_if(std::begin(kDoneAnswers), std::end(kDoneAnswers),
                                   [&](const DoneAnswer& line) {
                                       return closeUpPath == line.closeUp && line.when.Holds(story);
                                   });
    if (done != std::end(kDoneAnswers))
        return {done, nullptr};
    // The first row that holds wins. On the lantern with neither flag set this is the canister
    // row, so matches are refused with 552 until the kerosene is in.
    const auto use = std::find_if(
        ItemUses().begin(), ItemUses().end(),
        [&](const ItemUse& line) { return closeUpPath == line.closeUp && line.when.Holds(story); });
    // Turns the iterator into a plain pointer, with null for a close-up that has no row in this
    // state.
    return {nullptr, use != ItemUses().end() ? &*use : nullptr};
}

bool Uses(const ItemUse& use, const std::string& item)
{
    // The list holds C strings but the item is a std::string, so the comparison is by content and
    // not by address.
    return std::find(use.items.begin(), use.items.end(), item) != use.items.end();
}

// A mirror slot of the laser barrier: empty while its flag is unset, else the flag holds
// the mirror's item name.
// A mirror's frame: where a click places it, and where its icon is drawn centred.
struct MirrorSlot
{
    // Holds kNoFlag while the slot is free; PlaceMirror writes the item name into it and the
    // drawing code reads that name back.
    const char* flag;
    Rect click;
};

// The order is used: OpeningItemSpot offers the first free slot, and DrawMirrorIcons pairs each
// slot with the icon spot of the same index. The rectangles do not overlap, so a click belongs to
// one slot at most.
const MirrorSlot kMirrorSlots[] = {
    {"laser_barrier_slot_1", Rect(68, 85, 153, 90)},
    {"laser_barrier_slot_2", Rect(406, 85, 100, 90)},
    {"laser_barrier_slot_3", Rect(86, 322, 100, 90)},
    {"laser_barrier_slot_4", Rect(406, 322, 100, 90)},
};

// Each name serves as the inventory item, the value stored in a slot flag and the file name of the
// icon, so the three must stay the same. The laser barrier row of the item table lists them too.
constexpr const char* kMirrors[] = {"mirror_from_wing", "silver_mirror", "steel_mirror",
                                    "copper_mirror"};
// What the box says it lacks, after a mirror is placed and on a click without one: the mirrors
// neither placed nor at hand (the text of each, in the order of kMirrors, names it and where it
// lies), or, when those left are all at hand, that they are in the item bar. With some at hand,
// the list says it leaves out those.
constexpr int kMissingMirrorsText = 3660;
// Takes the place of the plain heading when at least one unplaced mirror is in the inventory.
constexpr int kMissingBesidesAtHandText = 3668;
// Indexed in step with kMirrors, so a mirror added or moved there needs the same change here. The
// steel mirror, at index 2, normally gets 3663.
constexpr int kMirrorWhereTexts[] = {3661, 3662, 3663, 3664};
constexpr int kMirrorsAtHandText = 3666;
// The steel mirror once the accounts have opened its way down: where it lies, without the
// accounts.
constexpr int kSteelMirrorWayOpenText = 3667;
// The mirror's item name is appended to this folder as it stands.
constexpr const char* kMirrorIconFolder = "images/interface/mirror_icons_on_increase/";

bool IsMirror(const std::string& name)
{
    // Compares content, since the name is a std::string. An unset slot's value is not among the
    // mirrors, so it gives false.
    return std::find(std::begin(kMirrors), std::end(kMirrors), name) != std::end(kMirrors);
}

// The feeder's pump: a strip of 5 x 5 cells, 25 a second.
constexpr const char* kFeederStrip = "images/levels/level_20_cow_shed_feeder/mehanizm";
// Size of one cell in pixels; DrawFeeder multiplies it by the column and the row to find a cell in
// the strip.
constexpr int kFeederCellWidth = 231;
constexpr int kFeederCellHeight = 249;
constexpr int kFeederColumns = 5;
// Index of the last cell, 5 x 5 - 1, counted from 0. It has to change together with the grid.
constexpr float kFeederLastFrame = 24;

constexpr float kScriptInventoryTargetX = 217;
constexpr float kScriptInventoryTargetY = 670;

// The coverage rows: the item uses by close-up and item, the picture rules, the mirror slots,
// the barrier closing, the lantern hand-over, the found-item extras and the feeder strip.
constexpr const char* kApparatPictureRow = "picture: level_8_apparat after the lamp";
constexpr const char* kLanternPictureRow = "picture: level_10_house_steps_lantern after kerosene";
constexpr const char* kBarrierClosedRow = "laser barrier full: to its game";
constexpr const char* kLanternRow = "lantern hand-over";
// RunFoundItemExtras fires a row just for these names, so an item given a new branch there must be
// added here to be counted.
constexpr const char* kExtraItems[] = {"hero_notepad", "lawn_mower_tank", "corn_coctail"};
constexpr const char* kFeederRow = "feeder strip";

std::string ItemUseRow(const ItemUse& use)
{
    // Naming the items keeps apart the rows that share a close-up, such as the three for the
    // apparatus. A row with several items joins them with "or", as in "mirror_from_wing or
    // silver_mirror or steel_mirror or copper_mirror".
    std::string row = GetFileName(use.closeUp, true) + ":";
    for (size_t i = 0; i < use.items.size(); ++i)
        row += (i ? " or " : " ") + std::string(use.items[i]);
    return row;
}

std::string MirrorSlotRow(const MirrorSlot& slot)
{
    return std::string("mirror slot ") + slot.flag;
}

std::string ExtraRow(const std::string& item)
{
    return "found-item extra: " + item;
}

std::vector<std::string> CloseUpScriptCoverageRowNames()
{
    // The item uses must come first and in table order, because UseHeldItem fires them by index.
    // The rows after them are fired by name, so their order is free.
    std::vector<std::string> names;
    for (const ItemUse& use : ItemUses())
        names.push_back(ItemUseRow(use));
    names.insert(names.end(), {kApparatPictureRow, kLanternPictureRow});
    for (const MirrorSlot& slot : kMirrorSlots)
        names.push_back(MirrorSlotRow(slot));
    names.insert(names.end(), {kBarrierClosedRow, kLanternRow});
    for (const char* item : kExtraItems)
        names.push_back(ExtraRow(item));
    names.push_back(kFeederRow);
    return names;
}

// Built during static initialization. Definitions in one file are initialized from top to bottom,
// so this must stay below kMirrorSlots and the row names it reads.
const ScriptCoverage::Rows kCloseUpScriptCoverage("close-up", CloseUpScriptCoverageRowNames());

// The change the step makes to the zones and flags, made by using the item; none for the other
// steps.
std::optional<StoryChange> ChangeOf(const Step& step, const std::string& item)
{
    // ItemUseChanges and RunStep both go through this mapping, so the changes listed in advance
    // are the same ones that using the item makes. The item goes along as the one responsible for
    // the change.
    return StoryChangeOf(step.op,
                         {{Op::DisableZone, StoryChange::DisableZone},
                          {Op::EnableZone, StoryChange::EnableZone},
                          {Op::Flag, StoryChange::SetFlag}},
                         item, step.a, step.b);
}

} // namespace

// ---------------------------------------------------------------------------
// The picture by story state

void CIncreaseDialog::ChoosePicture()
{
    // Restores the picture from the flags, so that a close-up opened again shows what was done
    // earlier. Other close-ups, and these two before their first step, keep the picture path they
    // already have.
    const StoryServices& story = Host().Story();
    if (closeUpPath == kApparat && story.GetFlag("lampa_in_apparat") == "true")
    {
        kCloseUpScriptCoverage.Fire(kApparatPictureRow);
        picturePath = "images/levels/level_8_apparat/picture_2";
        // Each later test overwrites the one before, so the furthest stage wins: with the lamp and
        // the palmatogram in but the prints not compared, the path ends as picture_3. Both tests
        // sit inside the lamp's branch and count only once the lamp is in.
        if (story.GetFlag("palmatogram_in_apparat") == "true")
            picturePath = "images/levels/level_8_apparat/picture_3";
        if (story.GetFlag("prints_compared") == "true")
            picturePath = "images/levels/level_8_apparat/picture_4";
    }
    else if (closeUpPath == kLantern && story.GetFlag("kerosine_in_lantern") == kYes)
    {
        kCloseUpScriptCoverage.Fire(kLanternPictureRow);
        picturePath = "images/levels/level_10_house_steps_lantern/picture_2";
    }
}

// ---------------------------------------------------------------------------
// Item use

std::vector<int> CIncreaseDialog::TextIds(const std::string& closeUpPath)
{
    // An empty path selects every close-up, which gives the ids of the whole script.
    const auto of = [&](const char* closeUp)
    { return closeUpPath.empty() || closeUpPath == closeUp; };
    std::vector<int> ids;
    for (const ItemUse& use : ItemUses())
    {
        if (!of(use.closeUp))
            continue;
        // For one close-up the ids come from all its rows, whatever the story's state: the lantern
        // gives 552 and 553, then 550 from the done answers.
        ids.push_back(use.message);
        // Note steps carry a text id as well, but it goes to the notepad and is not a message, so
        // it is left out.
        for (const Step& step : use.steps)
            if (step.op == Op::Say)
                ids.push_back(step.text);
    }
    for (const DoneAnswer& done : kDoneAnswers)
        if (of(done.closeUp))
            ids.push_back(done.message);
    return ids;
}

StoryChanges CIncreaseDialog::ItemUseChanges()
{
    // Lists what the table could change without running anything, one entry per item that could
    // cause it. It covers table steps only: the flags set by PlaceMirror and the zones switched by
    // CloseFilledLaserBarrier, HandOverLantern and RunFoundItemExtras are made in code and do not
    // appear.
    StoryChanges changes;
    for (const ItemUse& use : ItemUses())
        for (const Step& step : use.steps)
            for (const char* item : use.items)
                if (const std::optional<StoryChange> change = ChangeOf(step, item))
                    changes.push_back(*change);
    return changes;
}

std::vector<int> CIncreaseDialog::AskTextIds()
{
    // The counterpart of ShutPlaces: the two split the table by whether a row has a DisableZone
    // step, so each row's message lands in exactly one of them. The safe's 312 comes here, while
    // the computer's 5608 goes there. The laser barrier counts here, since its row holds just
    // PlaceMirror.
    std::vector<int> ids;
    for (const ItemUse& use : ItemUses())
        if (std::none_of(use.steps.begin(), use.steps.end(),
                         [](const Step& step) { return step.op == Op::DisableZone; }))
            ids.push_back(use.message);
    return ids;
}

std::vector<CIncreaseDialog::ShutPlace> CIncreaseDialog::ShutPlaces()
{
    // Rows whose use switches a zone off, each with its refusal text and a copy of the items that
    // get past it.
    std::vector<ShutPlace> places;
    for (const ItemUse& use : ItemUses())
        if (std::any_of(use.steps.begin(), use.steps.end(),
                        [](const Step& step) { return step.op == Op::DisableZone; }))
            places.push_back({use.closeUp, use.message, {use.items.begin(), use.items.end()}});
    return places;
}

bool CIncreaseDialog::TakesItem(const std::string& closeUpPath, const std::string& item)
{
    // A static query with no dialog to ask, so the story comes from the current host. A close-up
    // with a done answer takes nothing, because its use pointer is null.
    const Answer answer = AnswerNow(closeUpPath, BoardHost::Current().Story());
    return answer.use && Uses(*answer.use, item);
}

std::wstring CIncreaseDialog::RefusalOf(const std::string& item) const
{
    // Gives a text only for an item that belongs to this close-up but not to its present state.
    // Matches offered to a lantern without kerosene give text 552; an item foreign to the
    // close-up, or one that would work now, gives an empty string.
    const Answer answer = AnswerNow(closeUpPath, Host().Story());
    // The rows' conditions are deliberately not tested here, as the question is whether the item
    // fits in any state at all.
    const bool own = std::any_of(ItemUses().begin(), ItemUses().end(),
                                 [&](const ItemUse& use)
                                 { return closeUpPath == use.closeUp && Uses(use, item); });
    if (!own || !answer.use || Uses(*answer.use, item))
        return {};
    return Host().GetText(answer.use->message);
}

void CIncreaseDialog::UseHeldItem(int px, int py)
{
    // A click is settled in a fixed order: the done message, then nothing for a close-up that
    // takes no item, then the refusal, and only then the steps.
    const Answer answer = AnswerNow(closeUpPath, Host().Story());
    if (answer.done)
    {
        ShowMessage(answer.done->message);
        return;
    }
    const ItemUse* use = answer.use;
    if (!use)
        return;
    // Kept as a string of its own, so that steps running after RemoveItem can still name the item.
    const std::string held = HeldItemName();
    if (!Uses(*use, held))
    {
        RefuseItem(use->message, {use->items.begin(), use->items.end()});
        return;
    }
    // The distance from the start of the table is the row's index, which matches the coverage rows
    // because the item uses are listed first there.
    kCloseUpScriptCoverage.Fire(static_cast<size_t>(use - ItemUses().data()));
    bool used = true;
    for (const Step& step : use->steps)
        used = RunStep(step, held, px, py) && used;
    // A mirror that found no empty slot leaves the click sound on.
    if (used)
        clickSound = false;
}

// Carries out one step and returns false only when PlaceMirror found no slot. The click position
// matters to that step alone.
bool CIncreaseDialog::RunStep(const Step& step, const std::string& heldItem, int px, int py)
{
    BoardHost& host = Host();
    StoryServices& story = host.Story();
    // May be null, so whatever needs the board tests it first; the changes to the story are made
    // either way.
    CBaseBoard* board = Board();
    // Zone and flag steps end here, before the switch is reached.
    if (const std::optional<StoryChange> change = ChangeOf(step, heldItem))
    {
        ApplyStoryChange(story, *change);
        return true;
    }
    switch (step.op)
    {
    case Op::Sound:
        PlayOnce(step.a);
        break;
    case Op::RemoveItem:
        story.RemoveItem(step.a);
        break;
    case Op::Flag:
    case Op::DisableZone:
    case Op::EnableZone: // a story change, made above
        break;
    case Op::AddObject:
        story.AddLevelObject({step.a, step.b, step.x, step.y, step.layer});
        break;
    case Op::DeleteObject:
        story.DeleteLevelObject({step.a, step.b});
        break;
    case Op::Picture:
        // Sets the path only. The table follows each Picture step with Rebuild, which has to come
        // after it to build from the new path.
        picturePath = step.a;
        break;
    case Op::Rebuild:
        RebuildImage();
        break;
    case Op::Close:
        StartClosing();
        break;
    case Op::NextLevel:
        // Only remembers the level. Each table row that names one also has a Close step, before or
        // after it.
        pendingLevel = step.a;
        break;
    case Op::StopLevelSound:
        if (board)
            board->StopLevelSound(step.a);
        break;
    case Op::ReadCloseUp:
        // The path must change before the file is read. From here on AnswerNow sees the open safe,
        // which has no row, so the close-up takes no more items; the steps still to run are
        // unaffected, since they live in the static table.
        closeUpPath = step.a;
        ReadCloseUpFile();
        RebuildImage();
        break;
    case Op::ShowOpenSeif:
        ShowOpenSeif();
        break;
    case Op::PlaceMirror:
        return PlaceMirror(heldItem, px, py);
    case Op::Say:
        ShowMessage(step.text);
        break;
    case Op::Note:
        story.AddNote("", step.text);
        break;
    }
    return true;
}

// The safe on the board: hidden, and the open one placed where it stood; skipped on a board
// without it.
void CIncreaseDialog::ShowOpenSeif()
{
    // A missing board and a board without the safe are treated alike: nothing is changed, neither
    // on screen nor in the story.
    CBaseBoard* board = Board();
    CDrawableObject* seif = board ? board->FindObject("seif_close") : nullptr;
    if (!seif)
        return;
    // Hides the object that is on the board now; the two story calls below deal with the level's
    // list of objects.
    seif->Hide();
    // The corner and the layer are read from the closed safe itself, so the open one takes its
    // exact place without a second set of coordinates to maintain.
    const FloatPoint corner = seif->GetTopLeft();
    const int layer = seif->GetRenderQueue();
    StoryServices& story = Host().Story();
    story.AddLevelObject({kHeroRoomWithSeif, "images/levels/level_2_hero_room/seif_open.png",
                          corner.x, corner.y, layer});
    story.DeleteLevelObject({kHeroRoomWithSeif, "images/levels/level_2_hero_room/seif_close.png",
                             corner.x, corner.y, layer});
}

// ---------------------------------------------------------------------------
// The laser barrier's mirrors

CIncreaseDialog::MissingMirrors CIncreaseDialog::FindMissingMirrors() const
{
    // Sorts each mirror into one of three groups: placed, which is passed over; in the inventory,
    // which sets atHand; or elsewhere, which adds its text to the list. With all four placed the
    // result is empty and false, and callers then have nothing to say.
    BoardHost& host = Host();
    const StoryServices& story = host.Story();
    MissingMirrors missing;
    for (size_t i = 0; i < std::size(kMirrors); ++i)
    {
        // Any slot will do, as a mirror is not tied to a particular one.
        const bool placed = std::any_of(std::begin(kMirrorSlots), std::end(kMirrorSlots),
                                        [&](const MirrorSlot& slot)
                                        { return story.GetFlag(slot.flag) == kMirrors[i]; });
        if (placed)
            continue;
        if (story.HasItem(kMirrors[i]))
        {
            missing.atHand = true;
            continue;
        }
        const auto& enabled = story.GetEnabledZones();
        // The string_view makes this a comparison of content; two C strings compared directly
        // would compare addresses.
        const bool wayOpen =
            std::string_view(kMirrors[i]) == "steel_mirror" &&
            std::find(enabled.begin(), enabled.end(), CBaseBoard::kSteelMirrorWay) != enabled.end();
        // The first entry is led by a space, to follow the heading, and later ones by a semicolon,
        // so two mirrors read as heading, first; second, with a full stop added at the end.
        missing.elsewhere += (missing.elsewhere.empty() ? L" " : L"; ") +
                             host.GetText(wayOpen ? kSteelMirrorWayOpenText : kMirrorWhereTexts[i]);
    }
    // The heading goes in front only after the loop, because its wording depends on atHand, which
    // the last mirror may still set. An empty list gets no heading, so callers can test it with
    // empty().
    if (!missing.elsewhere.empty())
        missing.elsewhere =
            host.GetText(missing.atHand ? kMissingBesidesAtHandText : kMissingMirrorsText) +
            missing.elsewhere + L".";
    return missing;
}

void CIncreaseDialog::RefuseItem(int textId, const std::vector<std::string>& takes)
{
    // Outside the laser barrier, the refusal goes to one of three places: refusedFor, the board's
    // own hint about a fitting item in the bar, or the plain message. Without a board it is the
    // message.
    CBaseBoard* board = Board();
    if (closeUpPath != kLaserBarrier || !board)
    {
        // The refusal of an item offered names the one in the bar beside its mark.
        if (offersItem && board && !board->ItemInBarFits(takes).empty())
            refusedFor = takes;
        else if (!board || !board->SayItemInBarFits(takes, PanelTopic()))
            ShowMessage(textId);
        return;
    }
    // The panel holds one line: a mirror at hand is said there; the list of those lying
    // elsewhere, with where each lies, goes into a message to read.
    const MissingMirrors missing = FindMissingMirrors();
    // The refusal always goes to the panel, with the hint about the item bar added when an
    // unplaced mirror is in the inventory.
    std::wstring text = Host().GetText(textId);
    if (missing.atHand)
        text += L" " + Host().GetText(kMirrorsAtHandText);
    board->ShowPanelMessage(text, PanelTopic());
    // The list stays back while a mirror is at hand, since that one can be placed first.
    // PlaceMirror shows it after a mirror goes in.
    if (!missing.atHand && !missing.elsewhere.empty())
        board->ShowMessage(missing.elsewhere, nullptr);
}

bool CIncreaseDialog::PlaceMirror(const std::string& mirror, int px, int py)
{
    // Puts the mirror into the free slot under the click. A click beside the slots or on a filled
    // one changes nothing and returns false, so the mirror stays in the inventory.
    StoryServices& story = Host().Story();
    for (const MirrorSlot& slot : kMirrorSlots)
    {
        if (story.GetFlag(slot.flag) != kNoFlag || !slot.click.Contains(px, py))
            continue;
        kCloseUpScriptCoverage.Fire(MirrorSlotRow(slot));
        // The flag and the inventory must both be updated before FindMissingMirrors below. If only
        // the item were removed, this mirror would count as lying elsewhere; if neither were done,
        // it would still count as at hand.
        story.SetFlag(slot.flag, mirror);
        story.RemoveItem(mirror);
        RebuildImage();
        PlayOnce("sounds/levels/level_18_laser_barrier/install_mirror");
        // Those lying elsewhere are said in a message to read; those at hand on the panel,
        // which leaves the next one free to be picked up.
        const MissingMirrors missing = FindMissingMirrors();
        // Here the list of mirrors lying elsewhere comes before the hint about those at hand, and
        // only one of the two is shown. After the fourth mirror neither applies.
        CBaseBoard* board = Board();
        if (board && !missing.elsewhere.empty())
            board->ShowMessage(missing.elsewhere, nullptr);
        else if (board && missing.atHand)
            board->ShowPanelMessage(Host().GetText(kMirrorsAtHandText), PanelTopic());
        return true;
    }
    return false;
}

std::pair<int, int> CIncreaseDialog::OpeningItemSpot() const
{
    // Gives a point where an item can be used: the middle of the first free slot on the barrier,
    // otherwise the middle of the picture. With slot 1 free that is 68 + 153 / 2 = 144 and 85 + 90
    // / 2 = 130, by integer division.
    const StoryServices& story = Host().Story();
    if (closeUpPath == kLaserBarrier)
        for (const MirrorSlot& slot : kMirrorSlots)
            if (story.GetFlag(slot.flag) == kNoFlag)
                return {slot.click.x + slot.click.width / 2, slot.click.y + slot.click.height / 2};
    // A barrier with all slots filled comes through here too. With no picture path, or no image
    // for it, the middle of the dialog is used.
    Image* picture = picturePath.empty() ? nullptr : Host().GetImage(picturePath, true);
    if (!picture)
        return {width / 2, height / 2};
    return {kPictureX + picture->Width() / 2, kPictureY + picture->Height() / 2};
}

std::vector<std::pair<int, int>> CIncreaseDialog::MirrorIconSpots(int iconWidth, int iconHeight)
{
    std::vector<std::pair<int, int>> spots;
    // An icon of 60 x 50 in slot 2 lands at 406 + (100 - 60) / 2 = 426 and 85 + (90 - 50) / 2 =
    // 105. One larger than the slot gets a negative offset and sticks out evenly on both sides.
    for (const MirrorSlot& slot : kMirrorSlots)
        spots.emplace_back(slot.click.x + (slot.click.width - iconWidth) / 2,
                           slot.click.y + (slot.click.height - iconHeight) / 2);
    return spots;
}

void CIncreaseDialog::DrawMirrorIcons(Graphics& graphics)
{
    if (closeUpPath != kLaserBarrier)
        return;
    BoardHost& host = Host();
    for (size_t i = 0; i < std::size(kMirrorSlots); ++i)
    {
        // Only the mirrors' own icons, whatever the profile holds.
        const std::string mirror = host.Story().GetFlag(kMirrorSlots[i].flag);
        // An empty slot, or a value that is not a mirror's name, yields null without an image
        // being requested.
        Image* icon = IsMirror(mirror) ? host.GetImage(kMirrorIconFolder + mirror, true) : nullptr;
        if (!icon)
            continue;
        // The spots come back in slot order, so the same index fits both lists. They are worked
        // out for each icon because sizes may differ.
        const auto [x, y] = MirrorIconSpots(icon->Width(), icon->Height())[i];
        graphics.DrawImageAt(icon, x, y);
    }
}

void CIncreaseDialog::CloseFilledLaserBarrier()
{
    // Looks at the slot flags rather than at the mirror just placed, so it acts on any call that
    // finds all four slots filled.
    if (closeUpPath != kLaserBarrier)
        return;
    StoryServices& story = Host().Story();
    // A single free slot is enough to leave everything as it is.
    for (const MirrorSlot& slot : kMirrorSlots)
        if (story.GetFlag(slot.flag) == kNoFlag)
            return;
    kCloseUpScriptCoverage.Fire(kBarrierClosedRow);
    StartClosing();
    // Goes with StartClosing, like the NextLevel and Close steps of the table.
    pendingLevel = LevelNames::kLaserBarrierGame;
    // The way to the barrier is exchanged for the way past it, and the laser is taken off the rear
    // yard to match.
    story.DisableZone("to_laser_barrier");
    story.EnableZone("to_secret_shed_inside");
    story.DeleteLevelObject({LevelNames::kRearYard, "images/levels/level_16_rear_yard/laser"});
}

// ---------------------------------------------------------------------------
// Items handed over

void CIncreaseDialog::HandOverLantern()
{
    // Acts only on the lantern's close-up once the matches are in. The table's kerosene row comes
    // first, so by then the lantern has been filled as well.
    BoardHost& host = Host();
    StoryServices& story = host.Story();
    if (closeUpPath != kLantern || story.GetFlag("matches_in_lantern") != kYes)
        return;
    kCloseUpScriptCoverage.Fire(kLanternRow);
    // The story changes come before the board check, so they are made even when no board is there
    // to show the flight.
    story.DisableZone("to_cerosine_lantern");
    story.EnableZone(CXoBoard::kLitLanternWayZone);
    story.DeleteLevelObject({kHouseSteps, "kerosene_lantern"});
    CBaseBoard* board = Board();
    if (!board)
        return;
    // Filled in by hand, as the lantern is assembled here and not picked up from a level. The item
    // has text 551 and its box text 550, the same id as the lantern's done answer.
    FoundItemRecord lantern;
    lantern.name = "kerosene_lantern";
    lantern.itemTextId = 551;
    lantern.itemText = host.GetText(551);
    lantern.itemImagePath = "images/interface/icons/kerosene_lantern";
    lantern.itemImage = host.GetImage(lantern.itemImagePath, true);
    lantern.box = {"images/interface/icons/kerosene_lantern_big", 550};
    lantern.text = host.GetText(lantern.box.textId);
    lantern.image = host.GetImage(lantern.box.picture, true);
    auto flight = MakeItemFlight(lantern, static_cast<float>(x + 250), static_cast<float>(y + 250),
                                 kScriptInventoryTargetX, kScriptInventoryTargetY);
    // The board takes over the flight; the local variable must not be used after the move.
    board->SetFlyingItem(std::move(flight));
}

void CIncreaseDialog::RunFoundItemExtras(FlyingItemRecord& flight)
{
    // Refers into the flight's item, which must therefore be present. The flight is changed in
    // place, and an item with no branch below leaves both it and the story as they were.
    const std::string& name = flight.item->name;
    StoryServices& story = Host().Story();
    // Only names listed in kExtraItems have a coverage row, so the check keeps ordinary items from
    // firing one that does not exist.
    if (std::find(std::begin(kExtraItems), std::end(kExtraItems), name) != std::end(kExtraItems))
        kCloseUpScriptCoverage.Fire(ExtraRow(name));
    if (name == "hero_notepad")
    {
        // To the notepad button rather than the inventory.
        flight.targetX = 0;
        flight.targetY = 631;
    }
    else if (name == "lawn_mower_tank")
    {
        // With the tank taken, its zone is closed and its object removed from both levels that
        // show it.
        story.DisableZone("to_lawn_mower_tank");
        story.DeleteLevelObject({LevelNames::kStableOutside, "bak"});
        story.DeleteLevelObject({LevelNames::kPlumberDialogComic, "bak"});
    }
    else if (name == "corn_coctail")
    {
        // Closes the zone that the feed row of the item table opened, so the full machine is
        // reachable only between putting the feed in and taking the drink.
        story.DisableZone("to_combain_full");
        story.DeleteLevelObject(
            {kLaboratory, "images/levels/level_22_laboratory/blender_with_gruel"});
        story.DeleteLevelObject({kLaboratory, "images/levels/level_22_laboratory/blender_glass"});
    }
}

// ---------------------------------------------------------------------------
// The feeder

void CIncreaseDialog::DrawFeeder(Graphics& graphics)
{
    if (closeUpPath != kFeeder)
        return;
    // Starts the loop again past the last cell, which keeps the index at 24 or below and the
    // source rectangle inside the strip.
    if (animationFrame > kFeederLastFrame)
        animationFrame = 0;
    // Fetched on the first draw and then kept. If the image is missing, nothing is drawn and the
    // next draw asks again.
    if (!feederStrip)
        feederStrip = Host().GetImage(kFeederStrip, true);
    if (!feederStrip)
        return;
    kCloseUpScriptCoverage.Fire(kFeederRow);
    const int frame = static_cast<int>(animationFrame);
    // Cells run from left to right, then down: frame 7 is column 7 % 5 = 2 in row 7 / 5 = 1, so
    // its corner is at 462, 249. The last, frame 24, starts at 924, 996.
    const Rect cell((frame % kFeederColumns) * kFeederCellWidth,
                    (frame / kFeederColumns) * kFeederCellHeight, kFeederCellWidth,
                    kFeederCellHeight);
    graphics.DrawImagePart(feederStrip, 163, 144, cell);
}

} // namespace Vorn
