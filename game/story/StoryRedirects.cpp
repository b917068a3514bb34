/*
 * Decides where an arrival at a level leads, from a fixed table of detours. Target and Apply both
 * fold the path to lower case and take the first row of that level whose conditions hold; Target
 * only names the result, while Apply also deals with the house-steps note, runs the row's actions
 * and marks it for coverage. Targets, Changes and Handovers walk the same table without a story,
 * so they tell what could happen, not what would happen now.
 */
#include "game/story/StoryRedirects.h"

#include "framework/core/Paths.h"
#include "framework/core/Strings.h"
#include "game/story/LevelNames.h"
#include "game/story/ScriptCoverage.h"
#include "game/story/StoryServices.h"

#include <iterator>
#include <string>
#include <vector>

namespace Vorn
{

namespace
{

constexpr const char* kHouseSteps = LevelNames::kHouseSteps;
constexpr const char* kCpcNoteFlag = "need_to_cpc_note_info";
constexpr int kHouseStepsNote = 6008;

constexpr const char* kCabinet = LevelNames::kCabinet;
constexpr const char* kBlockageWay = LevelNames::kBlockageWay;

// One detour: when the level matches and every condition given holds, its actions run in
// field order (flag, target, item, zone, note). Null fields are left out.
struct Redirect
{
    // Compared as it stands with the lower-cased path, so it must be in lower case itself or the
    // row never matches.
    const char* level;
    const char* unsetFlag;    // condition: reads "no_flag"
    const char* setFlag;      // condition: reads "yes"
    const char* heldItem;     // condition: in the inventory
    const char* flagToSet;    // set to "yes"
    const char* target;       // the level shown instead, used as written
    const char* itemToRemove; // taken out of the inventory
    const char* zoneToEnable;
    int note; // 0: none
};

// The first matching row applies; its target is not tested again.
constexpr Redirect kRedirects[] = {
    {LevelNames::kFarmYard, "has_dialog_whith_farmer", nullptr, nullptr, "has_dialog_whith_farmer",
     LevelNames::kFarmYardDialogWithFarmerComic, nullptr, nullptr, 6003},
    {LevelNames::kStableOutside, "has_dialog_whith_plumer", "have_payment", nullptr,
     "has_dialog_whith_plumer", LevelNames::kPlumberDialogComic, nullptr, "to_stall_stairs", 6005},
    {LevelNames::kBarTable, "farmer_dialog_1", nullptr, nullptr, "farmer_dialog_1",
     LevelNames::kBarTableAndFarmerDialog1Comic, nullptr, nullptr, 0},
    {LevelNames::kGarageOutside, "dialog_with_stableman", "photo_with_scotch", nullptr,
     "dialog_with_stableman", LevelNames::kGarageOutsideDialogWithStablemanComic, nullptr, nullptr,
     0},
    {kCabinet, "dialog_with_farmet_in_cabinet", nullptr, nullptr, "dialog_with_farmet_in_cabinet",
     LevelNames::kFarmerHouseCabinetComic, nullptr, nullptr, 0},
    {kCabinet, nullptr, nullptr, "drugs", nullptr, LevelNames::kCabinetComic3, "drugs",
     "to_farmer_room_back_entrance_key", 0},
    {LevelNames::kServerRoom, "dialog_with_scientist", nullptr, nullptr, "dialog_with_scientist",
     LevelNames::kServerRoomComic, nullptr, nullptr, 0},
    {kBlockageWay, nullptr, "goaf_sorted", nullptr, nullptr, LevelNames::kUnblockedWay, nullptr,
     nullptr, 0},
    {kBlockageWay, nullptr, nullptr, nullptr, nullptr, LevelNames::kSortOfGoaf, nullptr, nullptr,
     0},
};

// The coverage rows: each redirect by its number, level and target, then the note check.
constexpr const char* kNoteCheckRow = "note check: house steps note 6008";

// Row i of the table gets name i here, so that Apply can fire a row by its offset in kRedirects;
// the number in the text starts at 1. The note check comes last to leave those offsets alone.
std::vector<std::string> CoverageRowNames()
{
    std::vector<std::string> names;
    for (size_t i = 0; i < std::size(kRedirects); ++i)
        names.push_back("row " + std::to_string(i + 1) + " " +
                        GetFileName(kRedirects[i].level, true) + " -> " +
                        GetFileName(kRedirects[i].target, true));
    names.push_back(kNoteCheckRow);
    return names;
}

const ScriptCoverage::Rows kCoverage("redirect", CoverageRowNames());

bool Holds(const Redirect& row, const StoryServices& story)
{
    // A null condition counts as met, so a row with three nulls always holds. The second
    // kBlockageWay row is such a one: it must stay behind the "goaf_sorted" row, which would
    // otherwise never be reached.
    return (!row.unsetFlag || story.GetFlag(row.unsetFlag) == StoryServices::kNoFlag) &&
           (!row.setFlag || story.GetFlag(row.setFlag) == StoryServices::kYes) &&
           (!row.heldItem || story.HasItem(row.heldItem));
}

void Run(const Redirect& row, StoryServices& story)
{
    // Where flagToSet is also the unsetFlag, this makes the detour happen once: the flag then
    // reads "yes" and no longer "no_flag". At kCabinet, a later arrival with "drugs" held so falls
    // through to the second row.
    if (row.flagToSet)
        story.SetFlag(row.flagToSet, StoryServices::kYes);
    if (row.itemToRemove)
        story.RemoveItem(row.itemToRemove);
    if (row.zoneToEnable)
        story.EnableZone(row.zoneToEnable);
    if (row.note)
        story.AddNote("", row.note);
}

// The row that applies to an arrival at levelPath (lower case), or null.
const Redirect* RowFor(const std::string& levelPath, const StoryServices& story)
{
    for (const Redirect& row : kRedirects)
        if (levelPath == row.level && Holds(row, story))
            return &row;
    return nullptr;
}

} // namespace

std::string StoryRedirects::Target(const std::string& path, const StoryServices& story)
{
    const std::string levelPath = LowerCaseCp1251(path);
    const Redirect* row = RowFor(levelPath, story);
    return row ? row->target : levelPath;
}

std::string StoryRedirects::Apply(const std::string& path, StoryServices& story)
{
    const std::string levelPath = LowerCaseCp1251(path);
    // Checked before the table and apart from it. Setting the flag to "no" keeps the next arrival
    // from adding the note again; no row tests this flag, so Target still agrees with Apply.
    if (levelPath == kHouseSteps && story.GetFlag(kCpcNoteFlag) == StoryServices::kYes)
    {
        story.AddNote("", kHouseStepsNote);
        story.SetFlag(kCpcNoteFlag, "no");
        kCoverage.Fire(kNoteCheckRow);
    }
    const Redirect* row = RowFor(levelPath, story);
    if (!row)
        return levelPath;
    Run(*row, story);
    // The farm yard row has offset 0 and fires the name that begins with "row 1".
    kCoverage.Fire(static_cast<size_t>(row - kRedirects));
    return row->target;
}

StoryChanges StoryRedirects::Changes()
{
    // Lists flags and zones alone: items taken are in Handovers, and neither the notes nor the
    // flag Apply sets for the house steps appear.
    StoryChanges changes;
    for (const Redirect& row : kRedirects)
    {
        if (row.flagToSet)
            changes.push_back(
                {row.level, StoryChange::SetFlag, row.flagToSet, StoryServices::kYes});
        if (row.zoneToEnable)
            changes.push_back({row.level, StoryChange::EnableZone, row.zoneToEnable, ""});
    }
    return changes;
}

std::vector<std::string> StoryRedirects::Targets(const std::string& path)
{
    const std::string levelPath = LowerCaseCp1251(path);
    std::vector<std::string> targets;
    bool always = false;
    for (const Redirect& row : kRedirects)
        if (levelPath == row.level)
        {
            targets.push_back(row.target);
            // One row without conditions is enough to rule out staying at the level. kBlockageWay
            // gives just its two replacements, while kFarmYard gives its own path first and then
            // the comic.
            always = always || (!row.unsetFlag && !row.setFlag && !row.heldItem);
        }
    if (!always)
        targets.insert(targets.begin(), levelPath);
    return targets;
}

std::vector<StoryRedirects::Handover> StoryRedirects::Handovers()
{
    std::vector<Handover> handovers;
    for (const Redirect& row : kRedirects)
        if (row.itemToRemove)
            handovers.push_back({row.itemToRemove, row.target});
    return handovers;
}

} // namespace Vorn
