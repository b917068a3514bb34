#pragma once

#include "game/story/StoryServices.h"

#include <functional>

namespace Vorn
{

class CBaseBoard;
class ProfileManager;
class UserProfile;

// The story services over the active profile: each change goes into the profile, is written
// to the profile file at once and, where it shows, is applied again to the current board.
// Without an active profile queries read as empty and changes do nothing.
class ProfileStory : public StoryServices
{
public:
    // What the story reaches around the profiles (each may answer null or do nothing).
    struct Surroundings
    {
        std::function<ProfileManager*()> profiles;
        std::function<CBaseBoard*()> currentBoard;
        std::function<std::wstring(int id)> text;
        std::function<void(const std::string& key, int noteId)> addNote;
        std::function<void(const std::string& levelPath)> changeLevel;
    };

    explicit ProfileStory(Surroundings surroundings);

    std::string GetFlag(const std::string& flag) const override;
    bool HasItem(const std::string& itemName) const override;
    const std::vector<std::string>& GetUnlockedZones() const override;
    const std::vector<std::string>& GetDisabledZones() const override;
    const std::vector<std::string>& GetEnabledZones() const override;
    const std::vector<LockedZoneRecord>& GetLockedZones() const override;
    const std::vector<PlacedObjectRecord>& GetAddedObjects() const override;
    const std::vector<PlacedObjectRecord>& GetDeletedObjects() const override;
    const std::vector<std::unique_ptr<InventoryItemRecord>>& GetItems() const override;

    void SetFlag(const std::string& flag, const std::string& value) override;
    void DisableZone(const std::string& zone) override;
    void EnableZone(const std::string& zone) override;
    void UnlockZone(const std::string& zone) override;
    void LockZone(const std::string& zone, int textId) override;
    void AddItem(std::unique_ptr<InventoryItemRecord> item, bool atScroll) override;
    void RemoveItem(const std::string& itemName) override;
    void DeleteLevelObject(const PlacedObjectRecord& record) override;
    void RestoreLevelObject(const PlacedObjectRecord& record) override;
    void AddLevelObject(const PlacedObjectRecord& record) override;
    void AddNote(const std::string& key, int noteId) override;
    void ChangeLevel(const std::string& levelPath) override;

private:
    UserProfile* ActiveProfile() const;
    // Writes the profile file, then (when there is one) hands the current board to refresh.
    void Saved(const std::function<void(CBaseBoard& board)>& refresh = nullptr);

    Surroundings around;
};

} // namespace Vorn
