/*
 * Lets story code run in a test against a profile held in memory. Queries read that profile, and
 * most changes are made in it and also added to the log as a line of text, so a test can check
 * both the final state and the order of the steps. Notes and level changes go to the log alone.
 * Filling the profile directly sets up a starting state without adding log lines.
 */
#pragma once

#include "game/story/StoryServices.h"
#include "game/story/UserProfile.h"

#include <string>
#include <vector>

namespace VornTest
{

// Story services over a profile in memory that log every change in order ("flag a=yes",
// "disable z", "enable z", "unlock z", "lock z 12", "add item", "remove item", "delete o",
// "restore o", "place o", "note 6000", "switch path"). Queries read the profile.
class FakeStory : public Vorn::StoryServices
{
public:
    std::string GetFlag(const std::string& flag) const override { return profile.GetFlag(flag); }
    bool HasItem(const std::string& item) const override { return profile.HasItem(item); }
    // This and the other list queries return references, not copies. Code that changes the zones
    // while looping over such a list should copy it first.
    const std::vector<std::string>& GetUnlockedZones() const override
    {
        return profile.UnlockedZones();
    }
    const std::vector<std::string>& GetDisabledZones() const override
    {
        return profile.DisabledZones();
    }
    const std::vector<std::string>& GetEnabledZones() const override
    {
        return profile.EnabledZones();
    }
    const std::vector<Vorn::LockedZoneRecord>& GetLockedZones() const override
    {
        return profile.LockedZones();
    }
    const std::vector<Vorn::PlacedObjectRecord>& GetAddedObjects() const override
    {
        return profile.AddedObjects();
    }
    const std::vector<Vorn::PlacedObjectRecord>& GetDeletedObjects() const override
    {
        return profile.DeletedObjects();
    }
    // The profile keeps ownership of the items; a caller may look at them but must not hold on to
    // one after it is removed.
    const std::vector<std::unique_ptr<Vorn::InventoryItemRecord>>& GetItems() const override
    {
        return profile.Items();
    }

    void SetFlag(const std::string& flag, const std::string& value) override
    {
        profile.SetFlag(flag, value);
        log.push_back("flag " + flag + "=" + value);
    }
    void DisableZone(const std::string& zone) override
    {
        profile.DisableZone(zone);
        log.push_back("disable " + zone);
    }
    void EnableZone(const std::string& zone) override
    {
        profile.EnableZone(zone);
        log.push_back("enable " + zone);
    }
    void UnlockZone(const std::string& zone) override
    {
        profile.UnlockZone(zone);
        log.push_back("unlock " + zone);
    }
    void LockZone(const std::string& zone, int textId) override
    {
        profile.LockZone(zone, textId, L"");
        log.push_back("lock " + zone + " " + std::to_string(textId));
    }
    void AddItem(std::unique_ptr<Vorn::InventoryItemRecord> item, bool atScroll) override
    {
        // The name is logged first because the next line moves the item away and leaves the
        // pointer null. The item must not be null, and atScroll does not show in the log.
        log.push_back("add " + item->name);
        profile.AddItem(std::move(item), atScroll);
    }
    void RemoveItem(const std::string& item) override
    {
        profile.RemoveItem(item);
        log.push_back("remove " + item);
    }
    void DeleteLevelObject(const Vorn::PlacedObjectRecord& record) override
    {
        profile.AddDeletedObject(record);
        // Only the image is logged, so two objects with the same image give equal lines; the
        // profile's records tell them apart.
        log.push_back("delete " + record.image);
    }
    void RestoreLevelObject(const Vorn::PlacedObjectRecord& record) override
    {
        // Restoring takes the record off the deleted list instead of adding an object, so it
        // undoes an earlier DeleteLevelObject.
        profile.RemoveDeletedObjects(record);
        log.push_back("restore " + record.image);
    }
    void AddLevelObject(const Vorn::PlacedObjectRecord& record) override
    {
        profile.AddAddedObject(record);
        log.push_back("place " + record.image);
    }
    void AddNote(const std::string& key, int noteId) override
    {
        // The key is not logged, so a test sees the note's number alone.
        log.push_back("note " + std::to_string(noteId));
    }
    void ChangeLevel(const std::string& levelPath) override
    {
        // No level is loaded and the profile stays as it is, so later steps still act on the same
        // state.
        log.push_back("switch " + levelPath);
    }

    Vorn::UserProfile profile{L"Tester", false};
    // Nothing here clears the log; a test interested in one step alone has to clear it first.
    std::vector<std::string> log;
};

} // namespace VornTest
