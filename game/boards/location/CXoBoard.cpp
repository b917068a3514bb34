// Construction of the location board: its level parts, find list, containers, the start
// scripts of particular levels and the find list remembered across a visit to the menu or an
// end of the game.
#include "game/boards/location/CXoBoard.h"

#include "game/dialogs/CCrowBarGameDialog.h"

#include "framework/core/Paths.h"
#include "framework/core/Strings.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/base/LevelFile.h"
#include "game/boards/location/StartHelpPanel.h"
#include "game/dialogs/NotepadButton.h"
#include "game/effects/MP_Emitter.h"
#include "game/effects/MP_Manager.h"
#include "game/services/GameGlobals.h"
#include "game/services/XmlNode.h"
#include "game/story/LevelNames.h"
#include "game/story/ScriptCoverage.h"
#include "game/story/StoryServices.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

namespace Vorn
{

namespace
{

// Builds a location board from its level file and carries its search progress from one board
// object to the next. The constructor fills the find list, rewards and containers, trims the list,
// chooses between list and inventory bar, and only then runs the start scripts, which can override
// that choice and write story flags. Progress travels through the gRemembered globals:
// RememberLevel copies the board's state into them, and a later constructor applies them only when
// gAutoStartLevel names its own level. That constructor empties them either way, so what was
// remembered reaches one board at most.
constexpr const char* kFlatLevel = LevelNames::kFlat;
constexpr const char* kUndergroundLevel = LevelNames::kUnderground;
constexpr int kUndergroundNote = 6014;

// Zones whose emitter only shows while they are locked.
constexpr const char* kEmitterWhileLockedZones[] = {"window_to_attic", "road_to_bar"};

// A start script that, once per profile, sets a flag and enables a zone of the same story step.
struct EnableOnceScript
{
    const char* level;
    const char* flag;
    const char* zone;
};

constexpr EnableOnceScript kEnableOnceScripts[] = {
    {CXoBoard::kCowShedLevel, "to_cowhed_2_enabled", "from_farm_yard_to_cowshed_2"},
    // The wardrobe's drawer opens with the note that sends the player to it.
    {kUndergroundLevel, "to_cabinet_wardrobe_matches", "to_cabinet_wardrobe_matches"},
};

// The coverage rows of the start scripts.
constexpr const char* kStartHelpRow = "start: level_1_flat start help";
constexpr const char* kDustHoleStartRow =
    "start: level_5_dust_hole inventory while the skunk is there";
constexpr const char* kUndergroundRow = "start: level_20_underground note 6014";

// Both the registration of the rows and the firing of a script build the name here, so the two
// texts cannot drift apart.
std::string EnableOnceRow(const EnableOnceScript& script)
{
    return "start: " + GetFileName(script.level, true) + " enables " + script.zone;
}

std::vector<std::string> XoCoverageRowNames()
{
    std::vector<std::string> names = {kStartHelpRow, kDustHoleStartRow};
    for (const EnableOnceScript& script : kEnableOnceScripts)
        names.push_back(EnableOnceRow(script));
    names.push_back(kUndergroundRow);
    return names;
}

// Built during static initialisation; the script table it reads is constexpr and so is ready by
// then.
const ScriptCoverage::Rows kXoCoverage("level script", XoCoverageRowNames());

// A value that does not start with a number gives 0, since atoi reports no error.
int TextId(const XmlNode& element, const char* attribute)
{
    return std::atoi(element.AttributeValue(attribute).c_str());
}

} // namespace

// The order of the steps matters: each one works on what the earlier ones loaded or changed.
CXoBoard::CXoBoard(const std::string& levelPath, const std::vector<std::string>& playingSounds)
    : CBaseBoard(levelPath, playingSounds, true)
{
    LoadLevelParts();
    TakeCarriedItem();
    DropTargetsWithoutPicture();
    ApplyProfileState();
    // Taken after the trimming, so a list whose lines were all dropped starts with the inventory
    // bar, and before the start scripts, which may still switch the bar on.
    inventoryMode = findList.empty();
    RunStartScripts();
    for (const ZoneRecord& zone : Zones())
        for (const char* name : kEmitterWhileLockedZones)
            if (zone.name == name && !zone.locked)
                DropZoneEmitters(name);
    // Without a particle manager both pointers stay null, which the destructor allows for.
    if (gParticleManager)
    {
        hintEmitter = gParticleManager->FindEmitter("hint");
        burstEmitter = gParticleManager->FindEmitter("hint_2");
    }
    cursorObject = std::make_unique<CDrawableObject>(kPointerCursor);
    if (gAutoStartLevel == GetLevelPath())
    {
        // Toggling comes first because it passes each container's new state on to its contents;
        // the progress step then has the last word and hides what was already found.
        RestoreToggled();
        RestoreRememberedProgress();
        keptCrowBarPoints = std::move(gRememberedPlaced);
    }
    // Cleared even when another level was started, so stale progress cannot be applied on a later
    // visit.
    gAutoStartLevel.clear();
    gRememberedFindList.clear();
    gRememberedPlaced.clear();
    gRememberedToggled.clear();
}

CXoBoard::~CXoBoard()
{
    // The emitters belong to the particle manager, so they are stopped here and not deleted.
    for (MP_Emitter* emitter : {hintEmitter, burstEmitter})
        if (emitter)
            emitter->SetState(MP_Emitter::kStopped);
}

void CXoBoard::LoadLevelParts()
{
    // A level file that cannot be read leaves the board without parts; its empty find list then
    // puts it into inventory mode.
    const std::optional<LevelFile> level = LevelFile::Read(GetLevelPath());
    if (!level)
        return;
    if (!level->background.empty())
        ReadBackgroundObjects(level->background);
    if (!level->onTerrainItems.empty())
        ReadTerrainItems(level->onTerrainItems);
    if (!level->xoObjects.empty())
        ReadXoObjects(level->xoObjects);
    if (!level->transfertZones.empty())
        ReadTransferZones(level->transfertZones);
    // Comes last because it looks up objects already on the board in order to hide them.
    if (!level->objectsInContainers.empty())
        ReadObjectsInContainers(level->objectsInContainers);
}

void CXoBoard::ReadXoObjects(const std::string& path)
{
    BoardHost& host = Host();
    LevelFile::ForEachElement(
        path,
        [&](const XmlNode& element)
        {
            if (element.name == "Object")
            {
                FindListEntry entry;
                // Each attribute with "image" anywhere in its name adds a target to the same line:
                // an element with image, image2 and text gives one line with two targets.
                for (const XmlAttribute* attribute : element.attributes)
                    if (attribute->name.find("image") != std::string::npos)
                        entry.targets.push_back({LowerCaseCp1251(attribute->value)});
                entry.label = host.GetText(TextId(element, "text"));
                findList.push_back(std::move(entry));
            }
            else if (element.name == "FoundItem")
            {
                foundItems.push_back(ReadFoundItemRecord(element, host));
            }
            else if (element.name == "LockZoneAfterCollect")
            {
                // A second such element would overwrite the first, so a level has one zone of this
                // kind.
                lockAfterCollectZone = element.AttributeValue("name");
                lockAfterCollectTextId = TextId(element, "text");
                lockAfterCollectText = host.GetText(lockAfterCollectTextId);
            }
        },
        ObjectBudget());
}

void CXoBoard::DropTargetsWithoutPicture()
{
    // The first object of each name, as FindObject answers, looked up once for every target.
    std::unordered_map<std::string, const CDrawableObject*> firstByName;
    // emplace leaves an existing entry alone, so a later object of the same name does not replace
    // the first.
    for (const CDrawableObject* object : Objects())
        firstByName.emplace(object->GetName(), object);
    const auto unseen = [&](const FindTarget& target)
    {
        // A target with no object on the board at all is kept; only an object that exists without
        // a current picture counts as unseen.
        const auto found = firstByName.find(target.name);
        return found != firstByName.end() && !found->second->GetCurrentImage();
    };
    std::erase_if(findList,
                  [&](FindListEntry& entry)
                  {
                      // The count before trimming tells a line emptied here from one read without
                      // targets, which stays. Of two targets with one unseen, the line keeps the
                      // other; with both unseen, the line goes.
                      const size_t before = entry.targets.size();
                      std::erase_if(entry.targets, unseen);
                      return before > 0 && entry.targets.empty();
                  });
}

void CXoBoard::ReadObjectsInContainers(const std::string& path)
{
    // An object listed twice ends up in the container named last.
    LevelFile::ForEachElement(
        path,
        [this](const XmlNode& element)
        { containers[element.AttributeValue("object")] = element.AttributeValue("container"); },
        ObjectBudget());
    // Contained objects start hidden; names without an object on the board are passed over.
    for (const auto& [objectName, container] : containers)
        if (CDrawableObject* object = FindObject(objectName))
            object->Hide();
}

StoryChanges CXoBoard::StartScriptChanges()
{
    StoryChanges changes;
    // Reads the same table as RunStartScripts, giving two changes per row, so a new row is
    // reported without further edits.
    for (const EnableOnceScript& script : kEnableOnceScripts)
    {
        changes.push_back({script.level, StoryChange::SetFlag, script.flag, StoryServices::kYes});
        changes.push_back({script.level, StoryChange::EnableZone, script.zone, ""});
    }
    return changes;
}

void CXoBoard::RunStartScripts()
{
    StoryServices& story = Host().Story();
    const std::string& level = GetLevelPath();
    // Writing "started" replaces the unset value tested here, so the panel is created and the
    // detector handed out once per profile.
    if (level == kFlatLevel && story.GetFlag(StartHelpPanel::kFlag) == StoryServices::kNoFlag)
    {
        startHelp = std::make_unique<StartHelpPanel>(Host());
        story.SetFlag(StartHelpPanel::kFlag, "started");
        story.SetFlag("have_detector", StoryServices::kYes);
        kXoCoverage.Fire(kStartHelpRow);
    }
    // Shows the inventory even if the find list still has lines. The flag is only read here, so
    // this repeats on each visit until something else sets it.
    if (level == kDustHoleLevel && story.GetFlag("skunk") == StoryServices::kNoFlag)
    {
        inventoryMode = true;
        kXoCoverage.Fire(kDustHoleStartRow);
    }
    // Any value other than yes, unset included, runs the script; the flag is then set so that the
    // next visit skips it.
    for (const EnableOnceScript& script : kEnableOnceScripts)
        if (level == script.level && story.GetFlag(script.flag) != StoryServices::kYes)
        {
            story.SetFlag(script.flag, StoryServices::kYes);
            story.EnableZone(script.zone);
            kXoCoverage.Fire(EnableOnceRow(script));
        }
    // No flag guards this step, so it runs each time the level's board is built, and the row fires
    // even when there is no notepad.
    if (level == kUndergroundLevel)
    {
        kXoCoverage.Fire(kUndergroundRow);
        if (NotepadButton* notepad = Host().Notepad())
            notepad->AddNote("", kUndergroundNote);
    }
}

void CXoBoard::RestoreToggled()
{
    // The names are objects that differ from their starting state, so each is flipped and not set
    // to a stored state: a box that starts shut and was opened comes back open. A repeated name is
    // skipped, since a second flip would undo the first.
    for (const std::string& name : gRememberedToggled)
    {
        CDrawableObject* object = FindObject(name);
        if (!object || !object->HasOpenedImage() ||
            std::find(toggled.begin(), toggled.end(), name) != toggled.end())
            continue;
        object->RestoreOpened(!object->IsOpened());
        ShowContained(name, object->IsOpened());
        // Noted again on this board, so that leaving once more still remembers the change.
        toggled.push_back(name);
    }
}

void CXoBoard::NoteToggled(const std::string& name)
{
    // A name is in the list exactly while it has been toggled an odd number of times: opening a
    // shut box adds it, shutting it removes it, opening it again adds it back.
    const auto found = std::find(toggled.begin(), toggled.end(), name);
    if (found == toggled.end())
        toggled.push_back(name);
    else
        toggled.erase(found);
}

void CXoBoard::RestoreRememberedProgress()
{
    // One mark per remembered line, so two lines asking for the same objects restore from two
    // different remembered lines.
    std::vector<bool> used(gRememberedFindList.size(), false);
    for (FindListEntry& entry : findList)
    {
        // The remembered line of the same objects; the labels stay this board's.
        const FindListEntry* remembered = TakeRememberedLine(entry, used);
        if (!remembered)
            continue;
        bool allArrived = true;
        for (size_t i = 0; i < entry.targets.size(); ++i)
        {
            FindTarget& target = entry.targets[i];
            // The shared index is valid because the matched line has the same targets in the same
            // order.
            if (remembered->targets[i].clicked)
            {
                // A thing still flying when the board was left counts as arrived, since its flight
                // is not resumed.
                target.clicked = target.arrived = true;
                if (CDrawableObject* object = FindObject(target.name))
                    object->Hide();
            }
            allArrived = allArrived && target.arrived;
        }
        // If both targets of a line were clicked but the second was still flying, the remembered
        // line is not done, yet both now count as arrived and the line becomes done. Its
        // strike-through goes on from the remembered values.
        entry.done = remembered->done || allArrived;
        if (entry.done)
        {
            entry.strikeAlpha = remembered->strikeAlpha;
            entry.strikeProgress = remembered->strikeProgress;
        }
    }
    // A list remembered complete has handed out its reward: the step that completes a list
    // gives it.
    if (!findList.empty() && IsFindListComplete())
        foundItems.clear();
}

const FindListEntry* CXoBoard::TakeRememberedLine(const FindListEntry& entry,
                                                  std::vector<bool>& used)
{
    // Names must agree in number and order: a line of a and b does not match one of b and a.
    const auto sameObjects = [&](const FindListEntry& line)
    {
        return std::equal(
            line.targets.begin(), line.targets.end(), entry.targets.begin(), entry.targets.end(),
            [](const FindTarget& a, const FindTarget& b) { return a.name == b.name; });
    };
    for (size_t i = 0; i < gRememberedFindList.size(); ++i)
        if (!used[i] && sameObjects(gRememberedFindList[i]))
        {
            used[i] = true;
            // The pointer leads into the global list, so it must not be used after the constructor
            // clears that list.
            return &gRememberedFindList[i];
        }
    return nullptr;
}

void CXoBoard::RememberLevel()
{
    gRememberedFindList = findList;
    const auto* crowBar =
        dynamic_cast<const CCrowBarGameDialog*>(Host().FindDialog(CDialog::kCrowBarGameDialog));
    // An open crow-bar game supplies its current points; otherwise those kept from an earlier
    // visit are passed on, so leaving again without opening the game does not lose them.
    gRememberedPlaced = crowBar ? crowBar->KeptPoints() : keptCrowBarPoints;
    gRememberedToggled = toggled;
    CBaseBoard::RememberLevel();
}

void CXoBoard::KeepAtEnd()
{
    // The dialog goes first because RememberLevel then reads its kept points.
    if (auto* crowBar =
            dynamic_cast<CCrowBarGameDialog*>(Host().FindDialog(CDialog::kCrowBarGameDialog)))
        crowBar->KeepAtEnd();
    RememberLevel();
}

} // namespace Vorn
