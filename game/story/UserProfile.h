#pragma once

#include "game/story/CpcNoteRecord.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/LevelNames.h"
#include "game/story/LockedZoneRecord.h"
#include "game/story/PlacedObjectRecord.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

class ProfileFileReader;
class ProfileFileWriter;
class ProfileHost;

// One player's progress: the current level, zone lists, placed and removed level objects,
// story flags, the inventory and the pocket-PC notes.
class UserProfile
{
public:
    static constexpr const char* kNoFlag = "no_flag";
    static constexpr const char* kNoLevel = "empty";
    // The level whose bull pictures a new player starts without.
    static constexpr const char* kSecretShedLevel = LevelNames::kSecretShedInside;

    // newPlayer adds the three hidden pictures of the secret shed.
    UserProfile(std::wstring name, bool newPlayer);

    // Whether a name can be a profile's: not empty, no control characters.
    static bool IsValidName(const std::wstring& name);
    // Whether a line is one of the words of a profile block's own lines ("curent_level",
    // "start_flags", "end_user_info", ...).
    static bool IsBlockWord(const std::string& line);

    const std::wstring& GetName() const { return name; }
    const std::string& GetCurrentLevel() const { return currentLevel; }
    void SetCurrentLevel(const std::string& level) { currentLevel = level; }

    std::string GetFlag(const std::string& flag) const;
    void SetFlag(const std::string& flag, const std::string& value);
    const std::map<std::string, std::string>& Flags() const { return flags; }

    void DisableZone(const std::string& zone);
    void EnableZone(const std::string& zone);
    void UnlockZone(const std::string& zone);
    void LockZone(const std::string& zone, int textId, const std::wstring& text);
    const std::vector<std::string>& UnlockedZones() const { return unlockedZones; }
    const std::vector<std::string>& DisabledZones() const { return disabledZones; }
    const std::vector<std::string>& EnabledZones() const { return enabledZones; }
    const std::vector<LockedZoneRecord>& LockedZones() const { return lockedZones; }

    // Added objects are stored with both paths in lower case.
    void AddAddedObject(PlacedObjectRecord record);
    void AddDeletedObject(const PlacedObjectRecord& record);
    // Removes every deleted-object record of the same level and image (case and separators
    // folded).
    void RemoveDeletedObjects(const PlacedObjectRecord& record);
    const std::vector<PlacedObjectRecord>& AddedObjects() const { return addedObjects; }
    const std::vector<PlacedObjectRecord>& DeletedObjects() const { return deletedObjects; }

    // With atScroll the item goes to the first visible slot of the inventory bar (the
    // index clamped to the inventory's size), else to the end.
    void AddItem(std::unique_ptr<InventoryItemRecord> item, bool atScroll);
    void RemoveItem(const std::string& itemName);
    bool HasItem(const std::string& itemName) const;
    const std::vector<std::unique_ptr<InventoryItemRecord>>& Items() const { return items; }

    void AddCpcNote(const std::string& key, int noteId);
    const std::vector<CpcNoteRecord>& GetCpcNotes() const { return cpcNotes; }

    // How reading a block went: whole, or where it broke off.
    struct ReadOutcome
    {
        bool whole = true;
        const char* part = "name"; // the part it broke off in ("flags")
        std::string finding;       // what was found there ("it is not text")
        size_t foundAt = 0;        // the byte offset of the line it was found in
        size_t lostFrom = 0;       // the byte offset of the first line not taken
        // Lines taken with characters kept or replaced that a reader should hear of: the
        // first one (its byte offset, part and what was done) and how many there were.
        size_t oddLines = 0;
        size_t oddAt = 0;
        const char* oddPart = "";
        std::string oddFinding;
    };

    // One block of the profile file, from its "start_user_info" line on.
    void Write(ProfileFileWriter& out) const;
    // Reads a block after its "start_user_info" line as the format's reader does: the start
    // lines of the parts and the "curent_level" line may say anything, the last part ends the
    // block, numbers are read as far as they go. Locked-zone texts come from host. The block
    // breaks off where that reader would misread it: at the end of the file, at a line that is
    // no text, and at a line that the file's top level reads (the block would swallow the next
    // player's); what was read before is kept, the part it broke off in cut back to before the
    // first of the block's own keywords read as its data.
    ReadOutcome Read(ProfileFileReader& in, const ProfileHost* host);

private:
    std::string currentLevel = kNoLevel;
    std::wstring name;
    std::vector<std::string> unlockedZones;
    std::vector<std::string> disabledZones;
    std::vector<std::string> enabledZones;
    std::vector<LockedZoneRecord> lockedZones;
    std::vector<PlacedObjectRecord> addedObjects;
    std::vector<PlacedObjectRecord> deletedObjects;
    std::map<std::string, std::string> flags;
    std::vector<std::unique_ptr<InventoryItemRecord>> items;
    std::vector<CpcNoteRecord> cpcNotes;
};

} // namespace Vorn
