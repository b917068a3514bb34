/*
 * Answers story queries from the active profile and carries story changes into it. A change looks
 * up the profile, alters it, and goes through Saved, which writes the file and then lets a small
 * callback bring the current board in line. The board is therefore touched last, with one
 * exception in RemoveItem. Notes and level switches take another path: they go straight to the
 * surroundings' callbacks without looking at the profile.
 */
#include "game/boards/base/ProfileStory.h"

#include "framework/core/Paths.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/services/SamePath.h"
#include "game/story/ProfileManager.h"
#include "game/story/UserProfile.h"

namespace Vorn
{

namespace
{

// These empty lists are what the queries return without an active profile. The queries return
// references, so the lists have to outlive every call; a local one would dangle.
const std::vector<std::string> kNoNames;
const std::vector<LockedZoneRecord> kNoLockedZones;
const std::vector<PlacedObjectRecord> kNoObjects;
const std::vector<std::unique_ptr<InventoryItemRecord>> kNoItems;

// The board object a placed-object record names: its image's file name.
CDrawableObject* ObjectOf(CBaseBoard& board, const PlacedObjectRecord& record)
{
    // The result can be null when the board has no such object, so callers test it before use.
    return board.FindObject(GetFileName(record.image, true));
}

} // namespace

ProfileStory::ProfileStory(Surroundings surroundings) : around(std::move(surroundings)) {}

UserProfile* ProfileStory::ActiveProfile() const
{
    // Asked again on each call and not kept, so a switch of profile takes effect at once. A
    // missing callback, a missing manager and no active profile all end as null.
    ProfileManager* profiles = around.profiles ? around.profiles() : nullptr;
    return profiles ? profiles->GetActiveProfile() : nullptr;
}

void ProfileStory::Saved(const std::function<void(CBaseBoard& board)>& refresh)
{
    // The callback and its result are used unchecked: callers come here only after ActiveProfile
    // gave a profile, which proves both exist.
    around.profiles()->Save();
    CBaseBoard* board = around.currentBoard ? around.currentBoard() : nullptr;
    // The refresh runs before Saved returns, which is why the callers' lambdas may capture their
    // parameters by reference.
    if (board && refresh)
        refresh(*board);
}

// ---------------------------------------------------------------------------
// Queries

std::string ProfileStory::GetFlag(const std::string& flag) const
{
    const UserProfile* profile = ActiveProfile();
    return profile ? profile->GetFlag(flag) : kNoFlag;
}

bool ProfileStory::HasItem(const std::string& itemName) const
{
    const UserProfile* profile = ActiveProfile();
    return profile && profile->HasItem(itemName);
}

const std::vector<std::string>& ProfileStory::GetUnlockedZones() const
{
    const UserProfile* profile = ActiveProfile();
    return profile ? profile->UnlockedZones() : kNoNames;
}

const std::vector<std::string>& ProfileStory::GetDisabledZones() const
{
    const UserProfile* profile = ActiveProfile();
    return profile ? profile->DisabledZones() : kNoNames;
}

const std::vector<std::string>& ProfileStory::GetEnabledZones() const
{
    const UserProfile* profile = ActiveProfile();
    return profile ? profile->EnabledZones() : kNoNames;
}

const std::vector<LockedZoneRecord>& ProfileStory::GetLockedZones() const
{
    const UserProfile* profile = ActiveProfile();
    return profile ? profile->LockedZones() : kNoLockedZones;
}

const std::vector<PlacedObjectRecord>& ProfileStory::GetAddedObjects() const
{
    const UserProfile* profile = ActiveProfile();
    return profile ? profile->AddedObjects() : kNoObjects;
}

const std::vector<PlacedObjectRecord>& ProfileStory::GetDeletedObjects() const
{
    const UserProfile* profile = ActiveProfile();
    return profile ? profile->DeletedObjects() : kNoObjects;
}

const std::vector<std::unique_ptr<InventoryItemRecord>>& ProfileStory::GetItems() const
{
    const UserProfile* profile = ActiveProfile();
    return profile ? profile->Items() : kNoItems;
}

// ---------------------------------------------------------------------------
// Changes: the profile, then the file, then the current board

void ProfileStory::SetFlag(const std::string& flag, const std::string& value)
{
    if (UserProfile* profile = ActiveProfile())
    {
        profile->SetFlag(flag, value);
        // No refresh is passed, so a changed flag is saved but the current board is not told.
        Saved();
    }
}

void ProfileStory::DisableZone(const std::string& zone)
{
    if (UserProfile* profile = ActiveProfile())
    {
        profile->DisableZone(zone);
        Saved([](CBaseBoard& board) { board.ApplyDisabledZones(); });
    }
}

void ProfileStory::EnableZone(const std::string& zone)
{
    if (UserProfile* profile = ActiveProfile())
    {
        profile->EnableZone(zone);
        Saved([](CBaseBoard& board) { board.ApplyEnabledZones(); });
    }
}

void ProfileStory::UnlockZone(const std::string& zone)
{
    if (UserProfile* profile = ActiveProfile())
    {
        profile->UnlockZone(zone);
        Saved([](CBaseBoard& board) { board.ApplyUnlockedZones(); });
    }
}

void ProfileStory::LockZone(const std::string& zone, int textId)
{
    if (UserProfile* profile = ActiveProfile())
    {
        // The text is looked up now and handed over along with its id; without a lookup callback
        // it is an empty string.
        profile->LockZone(zone, textId, around.text ? around.text(textId) : std::wstring());
        Saved([](CBaseBoard& board) { board.ApplyLockedZones(); });
    }
}

void ProfileStory::AddItem(std::unique_ptr<InventoryItemRecord> item, bool atScroll)
{
    if (UserProfile* profile = ActiveProfile())
    {
        // Ownership moves on only here. Without an active profile the item is destroyed together
        // with the parameter.
        profile->AddItem(std::move(item), atScroll);
        Saved();
    }
}

void ProfileStory::RemoveItem(const std::string& itemName)
{
    if (UserProfile* profile = ActiveProfile())
    {
        // The board lets go of the item while the profile still holds it. In the other order the
        // board would be asked to forget an item that is already gone from the profile.
        if (CBaseBoard* board = around.currentBoard ? around.currentBoard() : nullptr)
            board->ForgetInventoryItem(itemName);
        profile->RemoveItem(itemName);
        Saved();
    }
}

void ProfileStory::DeleteLevelObject(const PlacedObjectRecord& record)
{
    if (UserProfile* profile = ActiveProfile())
    {
        profile->AddDeletedObject(record);
        Saved(
            [&](CBaseBoard& board)
            {
                if (board.GetLevelPath() == record.level)
                    if (CDrawableObject* object = ObjectOf(board, record))
                        object->Hide();
            });
    }
}

// Can undo DeleteLevelObject on the current board because that method hides the object and does
// not destroy it. When another level is current, only the profile's record changes.
void ProfileStory::RestoreLevelObject(const PlacedObjectRecord& record)
{
    if (UserProfile* profile = ActiveProfile())
    {
        profile->RemoveDeletedObjects(record);
        Saved(
            [&](CBaseBoard& board)
            {
                if (SamePath(board.GetLevelPath(), record.level))
                    if (CDrawableObject* object = ObjectOf(board, record))
                        object->Show();
            });
    }
}

void ProfileStory::AddLevelObject(const PlacedObjectRecord& record)
{
    if (UserProfile* profile = ActiveProfile())
    {
        profile->AddAddedObject(record);
        Saved(
            [&](CBaseBoard& board)
            {
                // On any other level no object is made now; the record in the profile is all that
                // remains of the call.
                if (!SamePath(board.GetLevelPath(), record.level))
                    return;
                // Layer and position are set before the board receives the object, so it never
                // holds one that is half set up.
                auto* object = new CDrawableObject(record.image);
                object->SetRenderQueue(record.layer);
                object->SetTopLeft(record.x, record.y);
                board.AddObject(object);
            });
    }
}

// Works without an active profile and saves nothing itself; without a callback the note is
// dropped.
void ProfileStory::AddNote(const std::string& key, int noteId)
{
    if (around.addNote)
        around.addNote(key, noteId);
}

// Only passes the request on, so it does not go through Saved; without a callback the level stays
// as it is.
void ProfileStory::ChangeLevel(const std::string& levelPath)
{
    if (around.changeLevel)
        around.changeLevel(levelPath);
}

} // namespace Vorn
