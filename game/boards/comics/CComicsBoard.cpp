/*
 * Runs a comic scene: phrases shown one after another, plus the story changes that opening the
 * scene brings. The constructor reads the level file, applies the profile's state, then performs
 * the scene's row from a fixed table and adds the file's notes. Afterwards Update moves current
 * from phrase to phrase and finishes the board after the last, Draw paints the phrases relative to
 * current, and a click is passed to the current phrase. The same table also yields the lists of
 * changes and levels that callers can read without opening a scene.
 */
#include "game/boards/comics/CComicsBoard.h"

#include "framework/core/Paths.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/boards/base/BoardHost.h"
#include "game/services/ParseXmlFile.h"
#include "game/services/SoundPlayer.h"
#include "game/services/XmlNode.h"
#include "game/story/LevelNames.h"
#include "game/story/ScriptCoverage.h"
#include "game/story/StoryServices.h"

#include <cstdlib>
#include <optional>

namespace Vorn
{

namespace
{

// One story change a scene makes when it opens.
struct SceneAction
{
    enum Kind
    {
        SetFlag,
        Note,
        DisableZone,
        EnableZone,
        UnlockZone,
        DeleteObject,
    };
    // Decides which of the fields below are read; the table fills them by position, so their order
    // must not change.
    Kind kind;
    const char* name = "";  // flag, zone or the deleted object's level
    const char* value = ""; // flag value or the deleted object's image
    int note = 0;
    // A note that asks for a step the player may have taken first is left out once the flag
    // saying so is "yes": the note that step gave stays the newest.
    const char* doneFlag = "";
};

// A row of the table. The level is matched against the board's path as exact text, letter case
// included, and the actions run in the order written.
struct Scene
{
    const char* level;
    std::vector<SceneAction> actions;
};

using A = SceneAction;

// Built on the first call, so it is ready even for kCoverage, which needs it while the program's
// statics are being set up.
const std::vector<Scene>& Scenes()
{
    static const std::vector<Scene> scenes = {
        {LevelNames::kBarTelescopeView,
         {{A::SetFlag, "need_telescope_message", "true"},
          {A::Note, "", "", 6017},
          {A::DisableZone, "telescope"},
          {A::UnlockZone, "road_to_bar"}}},
        {LevelNames::kBarTableAndFarmerDialog3Comic,
         {{A::EnableZone, "to_bar_counter_thin_whisky_bottle"},
          {A::EnableZone, "to_scarecrow_copper_mirror"},
          {A::UnlockZone, "to_farmer_house"},
          {A::DeleteObject, LevelNames::kBarTable, "images/persons/farmer_siting"}}},
        {LevelNames::kFarmerHouseCabinetComic2,
         {{A::EnableZone, "to_farmer_room"}, {A::EnableZone, "farmer_help_zone"}}},
        {LevelNames::kCabinetComic3, {{A::DisableZone, "farmer_help_zone"}}},
        {LevelNames::kCowShedComic,
         {{A::EnableZone, "to_farm_yard_from_cow_shed"},
          {A::SetFlag, "farmer_end_eat_combicorm", StoryServices::kYes},
          {A::Note, "", "", 6015, "air_trunc_fun_broken"},
          {A::DeleteObject, LevelNames::kCowShed,
           "images/levels/level_20_cow_shed/farmer_eating"}}},
    };
    return scenes;
}

// Both the declared coverage rows and the fired one get their name here, so the two cannot drift
// apart.
std::string SceneRow(const Scene& scene)
{
    return "scene: " + GetFileName(scene.level, true);
}

std::vector<std::string> CoverageRowNames()
{
    std::vector<std::string> names;
    for (const Scene& scene : Scenes())
        names.push_back(SceneRow(scene));
    return names;
}

const ScriptCoverage::Rows kCoverage("level script", CoverageRowNames());

// The change the action makes to the zones and flags; none for a note or a deleted object.
std::optional<StoryChange> ChangeOf(const Scene& scene, const SceneAction& action)
{
    return StoryChangeOf(action.kind,
                         {{A::DisableZone, StoryChange::DisableZone},
                          {A::EnableZone, StoryChange::EnableZone},
                          {A::UnlockZone, StoryChange::UnlockZone},
                          {A::SetFlag, StoryChange::SetFlag}},
                         scene.level, action.name, action.value);
}

// Zone and flag actions go through ChangeOf, the same conversion SceneChanges uses, so the
// reported changes match those really made. Notes and deleted objects give no change and fall
// through to the switch.
void Apply(StoryServices& story, const Scene& scene, const SceneAction& action)
{
    if (const std::optional<StoryChange> change = ChangeOf(scene, action))
    {
        ApplyStoryChange(story, *change);
        return;
    }
    switch (action.kind)
    {
    case A::Note:
        // An empty doneFlag means no condition, and no flag is looked up. Note 6015, for example,
        // is left out when air_trunc_fun_broken already holds kYes.
        if (!*action.doneFlag || story.GetFlag(action.doneFlag) != StoryServices::kYes)
            story.AddNote("", action.note);
        break;
    case A::DeleteObject:
    {
        // Level and image are enough: ProfileStory finds the object to hide by these two.
        PlacedObjectRecord record;
        record.level = action.name;
        record.image = action.value;
        story.DeleteLevelObject(record);
        break;
    }
    case A::SetFlag:
    case A::DisableZone:
    case A::EnableZone:
    case A::UnlockZone:
        break; // a story change, made above
    }
}

} // namespace

CComicsBoard::CComicsBoard(const std::string& levelPath,
                           const std::vector<std::string>& playingSounds)
    : CBaseBoard(levelPath, playingSounds, true)
{
    // The order matters. The file comes first because it fills the notes added at the end; the
    // scene's changes follow the profile's state; and the file's notes come after any note of the
    // scene. The scene's row depends only on the path, so it is applied even if the file could not
    // be read.
    ReadComicsFile();
    ApplyProfileState();
    ApplySceneActions();
    AddSceneNotes();
}

// Only lists the changes and applies none; notes and deleted objects are not among them.
StoryChanges CComicsBoard::SceneChanges()
{
    StoryChanges changes;
    for (const Scene& scene : Scenes())
        for (const SceneAction& action : scene.actions)
            if (const std::optional<StoryChange> change = ChangeOf(scene, action))
                changes.push_back(*change);
    return changes;
}

std::vector<std::string> CComicsBoard::SceneLevels()
{
    std::vector<std::string> levels;
    for (const Scene& scene : Scenes())
        levels.push_back(scene.level);
    return levels;
}

void CComicsBoard::ReadComicsFile()
{
    const std::unique_ptr<XmlNode> root = ParseXmlFile(GetLevelPath());
    if (!root)
        return;
    if (const XmlAttribute* background = root->FindAttribute("background"))
        ReadBackgroundObjects(background->value);
    if (const XmlAttribute* next = root->FindAttribute("next_level"))
        SetNextLevelPath(next->value);
    BoardHost& host = Host();
    // Counts every child, whatever its name, and accepts them together or not at all. On refusal
    // both phrases and notes stay empty, while the background and next level read above remain in
    // force.
    if (!ObjectBudget().Take(GetLevelPath(), root->children.size(), "its phrases are not shown"))
        return;
    for (const XmlNode* child : root->children)
    {
        const XmlAttribute* text = child->FindAttribute("text");
        // A phrase without a text attribute is still made, with -1 as its number, whereas a note
        // without one is skipped. Text that is not a number reads as 0.
        if (child->name == "Phrase")
            phrases.emplace_back(host, text ? std::atoi(text->value.c_str()) : -1,
                                 child->AttributeValue("icon"));
        else if (child->name == "Note" && text)
            notes.push_back(std::atoi(text->value.c_str()));
    }
}

void CComicsBoard::ApplySceneActions()
{
    for (const Scene& scene : Scenes())
    {
        // At most one row is applied, since the loop ends at the first match; a level without a
        // row changes nothing.
        if (GetLevelPath() != scene.level)
            continue;
        StoryServices& story = Host().Story();
        for (const SceneAction& action : scene.actions)
            Apply(story, scene, action);
        kCoverage.Fire(SceneRow(scene));
        return;
    }
}

void CComicsBoard::AddSceneNotes()
{
    StoryServices& story = Host().Story();
    for (int note : notes)
        story.AddNote("", note);
}

void CComicsBoard::Update()
{
    CBaseBoard::Update();
    // Comes before the check below, so the board is marked for redrawing even while its phrases
    // stand still.
    MarkDirty();
    if (IsReplaced() || !Host().HasFocus() || IsPaused())
        return;
    const int count = static_cast<int>(phrases.size());
    for (int index = 0; index < count; ++index)
    {
        // PhraseFade has to stay on the left of the ||: it then runs for each phrase the loop
        // reaches, not just the current one. Its true result counts for the current phrase alone.
        if (!PhraseFade(phrases[static_cast<size_t>(index)], index, current) || index != current)
            continue;
        // The next pass already sees the new value: with three phrases and current going from 0 to
        // 1, index 1 is treated as the current phrase in this same update.
        if (++current < count)
            continue;
        // Current is now one past the end, 3 for three phrases. It goes back to 2 because Draw and
        // MouseDown still use it after Finish.
        current = count - 1;
        Finish();
        return;
    }
}

void CComicsBoard::Draw(Graphics& graphics)
{
    CBaseBoard::Draw(graphics);
    if (phrases.empty())
        return;
    // Drawn once, before the phrases, so it lies beneath them; if the picture is missing, the
    // phrases are drawn all the same.
    if (Image* back = Host().GetImage(ComicsPhrase::kIconBackImage, true))
        graphics.DrawImageAt(back, ComicsPhrase::kIconX, ComicsPhrase::kIconY);
    for (int index = 0; index < static_cast<int>(phrases.size()); ++index)
        phrases[static_cast<size_t>(index)].Draw(graphics, index, current);
}

// A click counts wherever it lands and whatever its kind.
void CComicsBoard::MouseDown(int32_t /*px*/, int32_t /*py*/, int /*clickKind*/)
{
    Host().Sounds().PlaySound(kClickSound, false);
    // Without phrases the loop in Update never runs, so the click itself finishes the board. The
    // test also keeps current, then 0, from indexing an empty list.
    if (phrases.empty())
        Finish();
    else
        phrases[static_cast<size_t>(current)].OnClick();
}

} // namespace Vorn
