// The story services of the game application: queries and changes of the active profile.
#include "game/app/CGameApp.h"

#include "framework/core/Paths.h"
#include "game/app/ProfileManager.h"
#include "game/app/SamePath.h"
#include "game/app/UserProfile.h"
#include "game/boards/CBaseBoard.h"
#include "game/boards/CDrawableObject.h"
#include "game/boards/NotepadButton.h"

namespace Vorn
{

namespace
{

// The queries below return references, so without an active profile they need an empty list that
// outlives the call. These constants last as long as the program; a list made inside the query
// would be gone before the caller could read it.
const std::vector<std::string> kNoNames;
const std::vector<LockedZoneRecord> kNoLockedZones;
const std::vector<PlacedObjectRecord> kNoObjects;
const std::vector<std::unique_ptr<InventoryItemRecord>> kNoItems;

// The board object a placed-object record names: its image's file name.
CDrawableObject* ObjectOf(CBaseBoard* board, const PlacedObjectRecord& record)
{
    // Without a board the result is null, the same as when nothing is found, so callers test only
    // the result.
    return board ? board->FindObject(GetFileName(record.image, true)) : nullptr;
}

} // namespace

// Null both before the profile manager exists and while it has no active profile. The queries then
// answer with an empty value, and the changes do nothing.
UserProfile* CGameApp::ActiveProfile() const
{
    return profiles ? profiles->GetActiveProfile() : nullptr;
}

// Uses the profile manager without a test. The changes below call it only after ActiveProfile()
// returned a profile, which proves that the manager exists.
void CGameApp::SaveStory()
{
    profiles->Save();
}

// ---------------------------------------------------------------------------
// Queries

std::string CGameApp::GetFlag(const std::string& flag) const
{
    const UserProfile* profile = ActiveProfile();
    return profile ? profile->GetFlag(flag) : kNoFlag;
}

bool CGameApp::HasItem(const std::string& itemName) const
{
    const UserProfile* profile = ActiveProfile();
    return profile && profile->HasItem(itemName);
}

const std::vector<std::string>& CGameApp::GetUnlockedZones() const
{
    const UserProfile* profile = ActiveProfile();
    return profile ? profile->UnlockedZones() : kNoNames;
}

const std::vector<std::string>& CGameApp::GetDisabledZones() const
{
    const UserProfile* profile = ActiveProfile();
    return profile ? profile->DisabledZones() : kNoNames;
}

const std::vector<std::string>& CGameApp::GetEnabledZones() const
{
    const UserProfile* profile = ActiveProfile();
    return profile ? profile->EnabledZones() : kNoNames;
}

const std::vector<LockedZoneRecord>& CGameApp::GetLockedZones() const
{
    const UserProfile* profile = ActiveProfile();
    return profile ? profile->LockedZones() : kNoLockedZones;
}

const std::vector<PlacedObjectRecord>& CGameApp::GetAddedObjects() const
{
    const UserProfile* profile = ActiveProfile();
    return profile ? profile->AddedObjects() : kNoObjects;
}

const std::vector<PlacedObjectRecord>& CGameApp::GetDeletedObjects() const
{
    const UserProfile* profile = ActiveProfile();
    return profile ? profile->DeletedObjects() : kNoObjects;
}

const std::vector<std::unique_ptr<InventoryItemRecord>>& CGameApp::GetItems() const
{
    // The list holds unique pointers and cannot be copied: the caller gets a view, and the records
    // stay owned by the list.
    const UserProfile* profile = ActiveProfile();
    return profile ? profile->Items() : kNoItems;
}

// ---------------------------------------------------------------------------
// Changes: the profile, then the file, then the current board

void CGameApp::SetFlag(const std::string& flag, const std::string& value)
{
    if (UserProfile* profile = ActiveProfile())
    {
        profile->SetFlag(flag, value);
        SaveStory();
    }
}

void CGameApp::DisableZone(const std::string& zone)
{
    if (UserProfile* profile = ActiveProfile())
    {
        // The profile has to change first: ApplyDisabledZones() is not told which zone is meant.
        // The other zone changes keep the same order.
        profile->DisableZone(zone);
        SaveStory();
        if (board)
            board->ApplyDisabledZones();
    }
}

void CGameApp::EnableZone(const std::string& zone)
{
    if (UserProfile* profile = ActiveProfile())
    {
        profile->EnableZone(zone);
        SaveStory();
        if (board)
            board->ApplyEnabledZones();
    }
}

void CGameApp::UnlockZone(const std::string& zone)
{
    if (UserProfile* profile = ActiveProfile())
    {
        profile->UnlockZone(zone);
        SaveStory();
        if (board)
            board->ApplyUnlockedZones();
    }
}

void CGameApp::LockZone(const std::string& zone, int textId)
{
    if (UserProfile* profile = ActiveProfile())
    {
        // The record gets the text id together with the wording looked up at this moment.
        profile->LockZone(zone, textId, GetText(textId));
        SaveStory();
        if (board)
            board->ApplyLockedZones();
    }
}

void CGameApp::AddItem(std::unique_ptr<InventoryItemRecord> item, bool atScroll)
{
    if (UserProfile* profile = ActiveProfile())
    {
        // Ownership moves to the profile. With no active profile this is not reached, and the item
        // is destroyed when the method returns.
        profile->AddItem(std::move(item), atScroll);
        SaveStory();
    }
}

void CGameApp::RemoveItem(const std::string& itemName)
{
    if (UserProfile* profile = ActiveProfile())
    {
        // Here the board comes before the profile, unlike in the other changes: it lets go of the
        // item while the profile still has it.
        if (board)
            board->ForgetInventoryItem(itemName);
        profile->RemoveItem(itemName);
        SaveStory();
    }
}

void CGameApp::DeleteLevelObject(const PlacedObjectRecord& record)
{
    if (UserProfile* profile = ActiveProfile())
    {
        // Recorded and saved before the board is looked at, so the deletion is kept even when no
        // board exists.
        profile->AddDeletedObject(record);
        SaveStory();
        if (board && board->GetLevelPath() == record.level)
            if (CDrawableObject* object = ObjectOf(board, record))
                object->Hide();
    }
}

void CGameApp::RestoreLevelObject(const PlacedObjectRecord& record)
{
    if (UserProfile* profile = ActiveProfile())
    {
        // Undoes a recorded deletion. An object hidden on the current board is still there, so it
        // only has to be shown again, not rebuilt.
        profile->RemoveDeletedObjects(record);
        SaveStory();
        if (board && SamePath(board->GetLevelPath(), record.level))
            if (CDrawableObject* object = ObjectOf(board, record))
                object->Show();
    }
}

void CGameApp::AddLevelObject(const PlacedObjectRecord& record)
{
    if (UserProfile* profile = ActiveProfile())
    {
        profile->AddAddedObject(record);
        SaveStory();
        // The record is already saved at this point; leaving here only skips building the object
        // on a board that shows another level.
        if (!board || !SamePath(board->GetLevelPath(), record.level))
            return;
        // Layer and position are set before the board receives the object. With x 120 and y 80 its
        // top left corner, not its centre, lands at (120, 80).
        auto* object = new CDrawableObject(record.image);
        object->SetRenderQueue(record.layer);
        object->SetTopLeft(record.x, record.y);
        board->AddObject(object);
    }
}

void CGameApp::AddNote(const std::string& key, int noteId)
{
    // Goes straight to the notepad, with no profile test or save here; without a notepad the note
    // is dropped.
    if (notepad)
        notepad->AddNote(key, noteId);
}

} // namespace Vorn
