/*
 * Builds the common part of a board from its level file, lays the story's changes over it and
 * frees it again. The readers fill the lists of objects, zones, terrain items and sounds, sharing
 * one object budget; the Apply methods then alter what is in those lists, so they must come after
 * the readers. Background objects come before terrain items, which look up their picture among
 * them. Objects, arrows and emitters are held by raw pointer and released in the destructor.
 * Flags, texts, pictures and sounds are reached through the current BoardHost.
 */
#include "game/boards/base/CBaseBoard.h"

#include "framework/core/Paths.h"
#include "framework/core/Strings.h"
#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/base/FlyingItemRecord.h"
#include "game/boards/base/LevelFile.h"
#include "game/boards/base/PanelMessage.h"
#include "game/effects/MP_Emitter.h"
#include "game/effects/MP_Manager.h"
#include "game/effects/ParticleEmitterList.h"
#include "game/services/AmbientSound.h"
#include "game/services/GameGlobals.h"
#include "game/services/ParseXmlFile.h"
#include "game/services/SamePath.h"
#include "game/services/ScreenFader.h"
#include "game/services/SoundPlayer.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/LevelNames.h"
#include "game/story/ScriptCoverage.h"
#include "game/story/StoryServices.h"
#include "game/story/UserProfile.h"

#include <algorithm>
#include <iterator>

namespace Vorn
{

namespace
{

// A level sound the level's story has silenced: stopped when the board is that level and the
// flag reads as set (or, with value, equals it; with whenUnset, reads "no_flag").
struct SilencedSound
{
    const char* level;
    const char* flag;
    const char* value; // null: any value but "no_flag"
    // Has no effect in a row that gives a value.
    bool whenUnset;
    const char* sound;
};

constexpr const char* kSecretShedInside = LevelNames::kSecretShedInside;
constexpr const char* kLaserBarrier = LevelNames::kSecretShedWithLaserBarrier;

// A row's index is also its coverage number: BoardCoverageRowNames lists the names in this order
// and StopSilencedSounds fires by the same index. The two taurus_sleep rows are opposites, so one
// of them holds whatever the flag reads.
constexpr SilencedSound kSilencedSounds[] = {
    {LevelNames::kDustHole, "skunk", nullptr, false, "sounds/levels/level_5_dust_hole/skunk2"},
    {LevelNames::kAirTrunk, "air_trunc_fun_broken", nullptr, false,
     "sounds/levels/level_21_air_trunk/fan_underground"},
    {LevelNames::kUnblockedWay, "air_trunc_fun_broken", nullptr, false,
     "sounds/levels/level_21_air_trunk/fan_underground2"},
    {LevelNames::kServerRoom, "laser_rays_broken", nullptr, false,
     "sounds/levels/level_22_server_room/laser"},
    {kSecretShedInside, "taurus_sleep", nullptr, false, "sounds/levels/level_7_cowshed/chaw"},
    {kSecretShedInside, "taurus_sleep", nullptr, true,
     "sounds/levels/level_19_secret_shed_inside/cow_snoring"},
    {kLaserBarrier, "laser_rays_disabled", nullptr, false,
     "sounds/levels/level_18_secret_shed_with_laser_barrier/transformator"},
    {kLaserBarrier, "laser_rays_disabled", nullptr, false,
     "sounds/levels/level_18_secret_shed_with_laser_barrier/electricity"},
    {kLaserBarrier, "laser_rays_disabled", nullptr, false,
     "sounds/levels/level_18_secret_shed_with_laser_barrier/electricity2"},
    {LevelNames::kCowShed, "walking_stick_used", "yes", false,
     "sounds/levels/level_20_cow_shed_feeder/pump"},
};

std::vector<std::string> BoardCoverageRowNames()
{
    std::vector<std::string> names;
    for (const SilencedSound& row : kSilencedSounds)
        names.push_back("sound stop: " + GetFileName(row.level, true) + " " +
                        GetFileName(row.sound));
    return names;
}

const ScriptCoverage::Rows kBoardCoverage("level script", BoardCoverageRowNames());

// Sound paths as the sound cache keys them: lower case, "\" separators.
std::string SoundKey(const std::string& path)
{
    // For example "sounds/Levels/Pump" becomes "sounds\levels\pump". StopLevelSound compares whole
    // strings, so a path that skipped this step would not match.
    std::string key = LowerCaseCp1251(path);
    std::replace(key.begin(), key.end(), '/', '\\');
    return key;
}

bool Listed(const std::vector<std::string>& names, const std::string& name)
{
    // An exact, case-sensitive match, unlike the level paths, which go through SamePath.
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The front end's levels, which are never the player's level whatever their files hold.
bool IsFrontEndLevel(const std::string& level)
{
    static const char* const kFrontEnd[] = {CBaseBoard::kLoadScreenLevel,
                                            CBaseBoard::kMainMenuLevel, LevelNames::kCredits};
    return std::any_of(std::begin(kFrontEnd), std::end(kFrontEnd),
                       [&](const char* path) { return SamePath(level, path); });
}

} // namespace

// ---------------------------------------------------------------------------
// Construction and destruction

CBaseBoard::CBaseBoard(const std::string& level, const std::vector<std::string>& /*playing*/,
                       bool recordLevel)
    : levelPath(level)
{
    BoardHost& host = Host();
    // Both conditions must hold before the profile is touched, so opening the main menu or the
    // credits leaves the player's saved level as it was.
    if (recordLevel && !IsFrontEndLevel(levelPath))
    {
        if (UserProfile* profile = host.ActiveProfile())
        {
            // Set before saving, so that the file written next already holds the new level.
            profile->SetCurrentLevel(levelPath);
            host.SaveProfiles();
        }
    }
    emitters = std::make_unique<ParticleEmitterList>();
    emitters->Init(kEmitterCapacity);
    ScreenFader::Instance().Restart();
    host.ReleaseFinishedSounds();
    // Game files are closed where they are read, so nothing of the previous board is open.
    host.SetCursorImage(0, host.GetImage(kPointerCursor, true));
}

CBaseBoard::~CBaseBoard()
{
    // The board owns these objects. The list is emptied straight after the deletes, so a
    // FindObject during the forced arrival below returns null instead of a deleted object.
    for (CDrawableObject* object : objects)
        delete object;
    objects.clear();
    levelSounds.clear();
    // Lands an item still in flight, so leaving the board does not lose its story consequences.
    // Zones and terrain items are still unreleased at this point. Called from a destructor,
    // virtual hooks resolve to this class, not to the derived board.
    OnFoundItemArrived(true);
    if (emitters)
        emitters->DestroyAll();
    ReleaseZonesAndItems();
}

BoardHost& CBaseBoard::Host() const
{
    return BoardHost::Current();
}

bool CBaseBoard::FlagSet(const std::string& flag) const
{
    // Any value other than kNoFlag counts as set, even a flag whose text is "no".
    return Host().Story().GetFlag(flag) != StoryServices::kNoFlag;
}

// Takes the pointer by reference and nulls it, so a second release does nothing. That lets
// DropZoneEmitters free an emitter early and ReleaseZonesAndItems pass over the same zone later.
void CBaseBoard::ReleaseEmitter(MP_Emitter*& emitter)
{
    if (!emitter)
        return;
    emitter->SetState(MP_Emitter::kStopped);
    // The manager may already be gone; the pointer is cleared all the same.
    if (gParticleManager)
        gParticleManager->ReleaseEmitter(emitter);
    emitter = nullptr;
}

// Gives the caller its own copy of the named emitter, so that moving or stopping it leaves the
// original, and other zones using the same name, alone. Returns null without a manager or when the
// name is not found, which callers must check.
MP_Emitter* CBaseBoard::DuplicateEmitter(const std::string& name)
{
    if (!gParticleManager)
        return nullptr;
    MP_Emitter* original = gParticleManager->FindEmitter(name);
    return original ? gParticleManager->GetEmitter(gParticleManager->DuplicateEmitter(original))
                    : nullptr;
}

void CBaseBoard::DropZoneEmitters(const std::string& zoneName)
{
    // Goes through the whole list without stopping at the first match, since several zones may
    // share a name.
    for (ZoneRecord& zone : zones)
        if (zone.name == zoneName)
            ReleaseEmitter(zone.emitter);
}

void CBaseBoard::ReleaseZonesAndItems()
{
    // Arrows and emitters are the board's; the records only point at them.
    for (ZoneRecord& zone : zones)
    {
        delete zone.arrow;
        zone.arrow = nullptr;
        ReleaseEmitter(zone.emitter);
    }
    for (TerrainItemRecord& item : terrainItems)
    {
        ReleaseEmitter(item.emitter);
    }
    // Cleared so that nothing treats a zone stripped of its arrow and emitter as the one under the
    // mouse.
    zoneUnderCursor = nullptr;
}

// ---------------------------------------------------------------------------
// Profile state

void CBaseBoard::ApplyDisabledZones()
{
    // A zone that is not listed keeps the state it already has; this pass only switches zones off.
    for (ZoneRecord& zone : zones)
        if (Listed(Host().Story().GetDisabledZones(), zone.name))
            zone.enabled = false;
}

void CBaseBoard::ApplyEnabledZones()
{
    for (ZoneRecord& zone : zones)
        if (Listed(Host().Story().GetEnabledZones(), zone.name))
            zone.enabled = true;
}

void CBaseBoard::ApplyLockedZones()
{
    for (const LockedZoneRecord& record : Host().Story().GetLockedZones())
        for (ZoneRecord& zone : zones)
            if (zone.name == record.zone)
            {
                zone.locked = true;
                // The story's text replaces whatever locked text the zone had. Unlocking later
                // clears just the locked mark and leaves this text in place.
                zone.lockedText = record.text;
            }
}

void CBaseBoard::ApplyUnlockedZones()
{
    for (ZoneRecord& zone : zones)
        if (Listed(Host().Story().GetUnlockedZones(), zone.name))
            zone.locked = false;
}

void CBaseBoard::ApplyAddedObjects()
{
    for (const PlacedObjectRecord& record : Host().Story().GetAddedObjects())
    {
        if (!SamePath(record.level, levelPath))
            continue;
        auto* object = new CDrawableObject(record.image);
        object->SetTopLeft(record.x, record.y);
        object->SetRenderQueue(record.layer);
        // Goes to the end of the list, so among objects of an equal render queue an added one is
        // hit before those of the background.
        AddObject(object);
    }
}

void CBaseBoard::ApplyDeletedObjects()
{
    for (const PlacedObjectRecord& record : Host().Story().GetDeletedObjects())
    {
        if (!SamePath(record.level, levelPath))
            continue;
        // Hidden, not removed: the object stays in the list and pointers to it stay valid.
        // FindObject returns the first of that name, so a second object with the same name remains
        // visible.
        if (CDrawableObject* object = FindObject(GetFileName(record.image, true)))
            object->Hide();
    }
}

void CBaseBoard::ApplyProfileState()
{
    // The order settles conflicts: a zone both disabled and enabled ends enabled, and one both
    // locked and unlocked ends unlocked. Objects are added before the deletions, so a deletion can
    // also hide an object added by the story.
    ApplyDisabledZones();
    ApplyEnabledZones();
    ApplyLockedZones();
    ApplyUnlockedZones();
    ApplyAddedObjects();
    ApplyDeletedObjects();
}

// ---------------------------------------------------------------------------
// Objects and items

CDrawableObject* CBaseBoard::FindObject(const std::string& name) const
{
    const auto found = std::find_if(objects.begin(), objects.end(),
                                    [&](const CDrawableObject* o) { return o->GetName() == name; });
    return found == objects.end() ? nullptr : *found;
}

CDrawableObject* CBaseBoard::FindTopObjectAt(float x, float y) const
{
    CDrawableObject* top = nullptr;
    // Walks from the newest object back and replaces the candidate only for a strictly higher
    // queue, so the later one wins a tie. With queues 5, 7, 7 all hit, the third is taken and the
    // other two fail the comparison. The queue is compared first, which spares the hit test for
    // objects that could not win.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if ((!top || (*it)->GetRenderQueue() > top->GetRenderQueue()) && (*it)->HitTest(x, y))
            top = *it;
    // Goes up one level only; a parent's own parent is not looked for.
    if (top && top->GetParent())
        return top->GetParent();
    return top;
}

void CBaseBoard::AddObject(CDrawableObject* object)
{
    // Null is ignored. Otherwise the board owns the object from here on and deletes it in its
    // destructor, so the caller must not.
    if (object)
        objects.push_back(object);
}

void CBaseBoard::ForgetInventoryItem(const std::string& itemName)
{
    // The board does not own item records. Both pointers are checked because the same item can be
    // hovered and held at once.
    if (hoveredItem && hoveredItem->name == itemName)
        hoveredItem = nullptr;
    if (heldItem && heldItem->name == itemName)
        heldItem = nullptr;
}

// ---------------------------------------------------------------------------
// Level readers

void CBaseBoard::ReadBackgroundAndNextLevel()
{
    const std::optional<LevelFile> level = LevelFile::Read(levelPath);
    if (!level)
        return;
    if (!level->background.empty())
        ReadBackgroundObjects(level->background);
    // A level without a next level leaves the path as it was, including one a derived board set
    // through SetNextLevelPath.
    if (!level->nextLevel.empty())
        nextLevelPath = level->nextLevel;
}

void CBaseBoard::ReadBackgroundObjects(const std::string& backgroundPath)
{
    LevelFile::ForEachElement(
        backgroundPath,
        [this](const XmlNode& element)
        {
            if (element.name != "Object")
                return;
            // Elements become objects in file order, and that order later breaks ties in
            // FindTopObjectAt and decides which of two equal names FindObject returns.
            auto* object = new CDrawableObject();
            object->ReadDrawableElement(element);
            AddObject(object);
        },
        objectBudget);
}

void CBaseBoard::ReadTransferZones(const std::string& zonesPath)
{
    const auto text = [this](int id) { return Host().GetText(id); };
    for (ZoneRecord& zone : LevelFile::ReadTransferZones(zonesPath, text, objectBudget))
    {
        // The record joins the list before its arrow and emitter are made, so ReleaseZonesAndItems
        // can reach them. The parts must be made on the stored record, because the local one has
        // been moved from.
        zones.push_back(std::move(zone));
        MakeZoneParts(zones.back());
    }
    zoneUnderCursor = nullptr; // the vector may have moved
}

void CBaseBoard::MakeZoneParts(ZoneRecord& zone)
{
    if (!zone.arrowImage.empty())
    {
        zone.arrow = new CDrawableObject(zone.arrowImage);
        zone.arrow->SetMeshAnimation(zone.arrowAnimation, true);
        // The arrow sits at the middle of the zone: x 100 and width 50 put it at 125.
        zone.arrow->SetPosition(static_cast<float>(zone.rect.x + zone.rect.width / 2),
                                static_cast<float>(zone.rect.y + zone.rect.height / 2));
    }
    if (zone.emitterName.empty())
        return;
    // An emitter the particle file does not have leaves the zone without one.
    zone.emitter = DuplicateEmitter(GetFileName(zone.emitterName, true));
    // Without a position in the zone's data the copy stays where duplication left it.
    if (zone.emitter && zone.hasEmitterPosition)
        zone.emitter->Move(Vector3{zone.emitterX, zone.emitterY, 0}, false);
}

void CBaseBoard::ReadTerrainItems(const std::string& itemsPath)
{
    const auto text = [this](int id) { return Host().GetText(id); };
    for (TerrainItemRecord& item : LevelFile::ReadTerrainItems(itemsPath, text, objectBudget))
    {
        // Stored first for the same reason as a zone: the emitter's pointer has to be written into
        // the record the board keeps.
        terrainItems.push_back(std::move(item));
        MakeTerrainItemEmitter(terrainItems.back());
    }
}

void CBaseBoard::MakeTerrainItemEmitter(TerrainItemRecord& item)
{
    // The item's picture on the ground places and layers its emitter; without one the item
    // has no emitter.
    const CDrawableObject* picture = FindObject(item.name);
    if (item.emitterName.empty() || !picture)
        return;
    item.emitter = DuplicateEmitter(item.emitterName);
    if (!item.emitter)
        return;
    item.emitterRenderQueue = picture->GetRenderQueue();
    // A position from the item's data wins; otherwise the centre of the picture is written back
    // into the record, so emitterX and emitterY hold the place used in both cases.
    if (!item.hasEmitterPosition)
    {
        const FloatPoint centre = picture->GetPosition();
        item.emitterX = centre.x;
        item.emitterY = centre.y;
    }
    item.emitter->SetPosition(Vector3{item.emitterX, item.emitterY, 0});
}

// ---------------------------------------------------------------------------
// Level sounds

void CBaseBoard::LoadLevelAudio()
{
    const std::optional<LevelFile> level = LevelFile::Read(levelPath);
    if (!level)
        return;
    if (!level->sounds.empty())
        ReadLevelSounds(level->sounds);
    if (!level->music.empty())
        Host().PlayMusic(level->music);
}

void CBaseBoard::ReadLevelSounds(const std::string& soundsPath)
{
    LevelFile::ForEachElement(
        soundsPath,
        [this](const XmlNode& element)
        {
            auto sound = std::make_unique<AmbientSound>(Host().Sounds());
            sound->ReadXml(element);
            levelSounds.push_back(std::move(sound));
        },
        objectBudget);
    // Runs once the whole file is in the list, so a silenced sound is found wherever it stands in
    // the file.
    StopSilencedSounds();
}

void CBaseBoard::StopSilencedSounds()
{
    for (size_t i = 0; i < std::size(kSilencedSounds); ++i)
    {
        const SilencedSound& row = kSilencedSounds[i];
        if (!SamePath(levelPath, row.level))
            continue;
        const std::string value = Host().Story().GetFlag(row.flag);
        const bool unset = value == StoryServices::kNoFlag;
        // With a value, the flag must equal it: walking_stick_used stops the pump only at "yes".
        // Without one, the unset state must match whenUnset: while taurus_sleep is unset, the chaw
        // row compares true with false and fails, and the cow_snoring row compares true with true
        // and holds.
        const bool holds = row.value ? value == row.value : unset == row.whenUnset;
        if (!holds)
            continue;
        StopLevelSound(row.sound);
        // Marks the row as reached when its condition holds, whether or not the sound was in the
        // list.
        kBoardCoverage.Fire(i);
    }
}

void CBaseBoard::StartLevelSound(const std::string& path)
{
    // Keyed like the sounds read from a level, so stopping it finds it.
    auto sound = std::make_unique<AmbientSound>(Host().Sounds());
    sound->SetLoopedPath(SoundKey(path));
    sound->Play();
    // Kept with the level's own sounds, so StopLevelSound, StopSoundsNotIn and the destructor
    // cover it too.
    levelSounds.push_back(std::move(sound));
}

void CBaseBoard::StopLevelSound(const std::string& path)
{
    const std::string key = SoundKey(path);
    for (auto it = levelSounds.begin(); it != levelSounds.end();)
    {
        if ((*it)->GetPath() != key)
        {
            ++it;
            continue;
        }
        Host().Sounds().StopSound(key);
        // Erasing returns the next entry, so the iterator is not advanced here. The loop goes on
        // to the end and removes duplicates of the same path as well.
        it = levelSounds.erase(it);
    }
}

std::vector<std::string> CBaseBoard::GetPlayingLevelSounds() const
{
    std::vector<std::string> paths;
    // Sounds that do not loop are left out, so the next board is told just of those that would
    // carry on.
    for (const auto& sound : levelSounds)
        if (sound->IsLooped())
            paths.push_back(sound->GetPath());
    return paths;
}

void CBaseBoard::StopSoundsNotIn(const std::vector<std::string>& paths)
{
    for (const auto& sound : levelSounds)
        if (!Listed(paths, sound->GetPath()))
            sound->Stop();
}

// ---------------------------------------------------------------------------
// Leaving

void CBaseBoard::Finish()
{
    Host().Story().ChangeLevel(nextLevelPath);
}

bool CBaseBoard::IsPlayersLevel(const std::string& level)
{
    return !IsFrontEndLevel(level);
}

void CBaseBoard::RememberLevel()
{
    // Kept in a global because the board itself is gone by the time the main menu needs the way
    // back.
    gAutoStartLevel = levelPath;
}

void CBaseBoard::ButtonReleased(int /*id*/)
{
    // The sound does not depend on the button. A derived board that overrides this must call it to
    // keep the click.
    Host().Sounds().PlaySound(kClickSound, false);
}

void CBaseBoard::ButtonHoverEnter(int /*id*/)
{
    Host().Sounds().PlaySound(kHoverSound, false);
}

} // namespace Vorn
