#pragma once

#include "game/story/InventoryItemRecord.h"
#include "game/story/LockedZoneRecord.h"
#include "game/story/PlacedObjectRecord.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

// The story operations boards, dialogs and the level switch use: queries and changes of the
// active profile (each change writes the profile file at once and shows on the current
// board), pocket-PC notes and the level switch. The game application is the real one.
class StoryServices
{
public:
    // What a flag reads when it was never set, or when no profile is active.
    static constexpr const char* kNoFlag = "no_flag";
    // The value nearly every story flag is set to.
    static constexpr const char* kYes = "yes";

    virtual ~StoryServices() = default;

    virtual std::string GetFlag(const std::string& flag) const = 0;
    virtual bool HasItem(const std::string& itemName) const = 0;
    virtual const std::vector<std::string>& GetUnlockedZones() const = 0;
    virtual const std::vector<std::string>& GetDisabledZones() const = 0;
    virtual const std::vector<std::string>& GetEnabledZones() const = 0;
    virtual const std::vector<LockedZoneRecord>& GetLockedZones() const = 0;
    virtual const std::vector<PlacedObjectRecord>& GetAddedObjects() const = 0;
    virtual const std::vector<PlacedObjectRecord>& GetDeletedObjects() const = 0;
    virtual const std::vector<std::unique_ptr<InventoryItemRecord>>& GetItems() const = 0;

    virtual void SetFlag(const std::string& flag, const std::string& value) = 0;
    virtual void DisableZone(const std::string& zone) = 0;
    virtual void EnableZone(const std::string& zone) = 0;
    virtual void UnlockZone(const std::string& zone) = 0;
    virtual void LockZone(const std::string& zone, int textId) = 0;
    // atScroll puts the item into the first visible slot of the inventory bar.
    virtual void AddItem(std::unique_ptr<InventoryItemRecord> item, bool atScroll) = 0;
    virtual void RemoveItem(const std::string& itemName) = 0;
    virtual void DeleteLevelObject(const PlacedObjectRecord& record) = 0;
    virtual void RestoreLevelObject(const PlacedObjectRecord& record) = 0;
    virtual void AddLevelObject(const PlacedObjectRecord& record) = 0;

    // A pocket-PC note, recorded once per id (the notepad blinks for a new one).
    virtual void AddNote(const std::string& key, int noteId) = 0;
    // Switches to the level of that level file.
    virtual void ChangeLevel(const std::string& levelPath) = 0;
};

} // namespace Vorn
