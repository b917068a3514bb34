/*
 * Keeps the story effects of winning the mini-games in one table, a row for each change. Changes
 * hands the whole table out as data, and Apply makes the rows of one level through
 * ApplyStoryChange. Both build their changes with ChangeOf, so what is listed and what is applied
 * cannot differ.
 */
#include "game/story/MiniGameWins.h"

#include "game/services/SamePath.h"
#include "game/story/LevelNames.h"
#include "game/story/StoryServices.h"

namespace Vorn
{

namespace
{

struct WinRow
{
    const char* level;
    StoryChange::Kind kind;
    const char* name;  // zone or flag
    const char* value; // flag value
};

constexpr const char* kYes = StoryServices::kYes;

// Rows of one level are applied from top to bottom. The value matters for flags only; zone rows
// leave it empty.
constexpr WinRow kWins[] = {
    {LevelNames::kLetterBox, StoryChange::SetFlag, "letter_box_broken", kYes},
    {LevelNames::kPhotoPuzzle, StoryChange::DisableZone, "to_photo_puzzle", ""},
    {LevelNames::kPhotoPuzzle, StoryChange::EnableZone, "to_photo_glue", ""},
    {LevelNames::kTexasDressUp, StoryChange::UnlockZone, "to_bar", ""},
    {LevelNames::kTexasDressUp, StoryChange::DisableZone, "texas_dressup", ""},
    {LevelNames::kLawnMowerInAction, StoryChange::SetFlag, "need_note_dlg", kYes},
    {LevelNames::kLaserBarrierGame, StoryChange::SetFlag, "laser_rays_disabled", kYes},
    {LevelNames::kSortOfGoaf, StoryChange::EnableZone, "to_garage_scrap", ""},
    {LevelNames::kSortOfGoaf, StoryChange::EnableZone, "to_air_trunk", ""},
    {LevelNames::kSortOfGoaf, StoryChange::SetFlag, "goaf_sorted", kYes},
    {LevelNames::kDecodingRecords, StoryChange::SetFlag, "need_found_code_dlg", kYes},
    {LevelNames::kDecodingRecords, StoryChange::EnableZone, "to_warehouse_with_corn_cob", ""},
};

StoryChange ChangeOf(const WinRow& row)
{
    return {row.level, row.kind, row.name, row.value};
}

} // namespace

StoryChanges MiniGameWins::Changes()
{
    StoryChanges changes;
    for (const WinRow& row : kWins)
        changes.push_back(ChangeOf(row));
    return changes;
}

void MiniGameWins::Apply(const std::string& level, StoryServices& story)
{
    // The loop does not stop at the first match, since a level may have several rows: kSortOfGoaf
    // has three.
    for (const WinRow& row : kWins)
        if (SamePath(level, row.level))
            ApplyStoryChange(story, ChangeOf(row));
}

} // namespace Vorn
