/*
 * Holds one player's progress and moves it to and from the profile file. Game code changes the
 * lists of zones, placed objects, flags, items and notes through small methods that keep paired
 * lists in step, such as enabled and disabled zones. Write prints the state as sections of lines
 * between a start and an end word. Read takes them back by position, skipping the start lines
 * without checking them, so the order of sections and of the lines in a record must stay the same
 * in both.
 */
#include "game/app/UserProfile.h"

#include "framework/core/Strings.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameTextLines.h"
#include "game/app/ProfileFileReader.h"
#include "game/app/ProfileFileWriter.h"
#include "game/app/ProfileHost.h"
#include "game/app/SamePath.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace Vorn
{

namespace
{

constexpr const char* kEmptyZone = "empty_zone";
constexpr const char* kEmpty = "empty";
constexpr const char* kSecretShedPictures[] = {
    "images/levels/level_19_secret_shed_inside/taurus_sleeping",
    "images/levels/level_19_secret_shed_inside/taurus_slipping_head",
    "images/levels/level_19_secret_shed_inside/taurus_sleeping_shade",
};

template <typename T> void EraseFirst(std::vector<T>& list, const T& value)
{
    const auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end())
        list.erase(it);
}

void AppendUnique(std::vector<std::string>& list, const std::string& value)
{
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

// Skips the start line, then hands each line to record until endWord or the end of the file.
void ReadSection(ProfileFileReader& in, const char* endWord,
                 const std::function<void(const std::string&)>& record)
{
    in.ReadLine(); // the start line
    for (;;)
    {
        const std::string line = in.ReadLine();
        // A blank line alone does not stop the loop, but a blank line at the end of the data does,
        // so a file cut short ends each remaining section instead of looping forever.
        if (line == endWord || (line.empty() && in.AtEnd()))
            return;
        // The callback may read further lines from the same reader, which is how records of
        // several lines work. The end word is looked for just at the first line of each record.
        record(line);
    }
}

void WriteZones(ProfileFileWriter& out, const char* start, const std::vector<std::string>& zones,
                const char* end)
{
    out.WriteLine(start);
    for (const std::string& zone : zones)
        out.WriteLineOr(zone, kEmptyZone);
    out.WriteLine(end);
}

void WriteObjects(ProfileFileWriter& out, const char* start,
                  const std::vector<PlacedObjectRecord>& objects, const char* end)
{
    out.WriteLine(start);
    for (const PlacedObjectRecord& object : objects)
    {
        out.WriteLine(object.level);
        out.WriteLine(object.image);
        out.WriteFloatPair(object.x, object.y);
        out.WriteInt(object.layer);
    }
    out.WriteLine(end);
}

// Reads four lines per object in the order WriteObjects puts them: level, image, position pair,
// layer. The section loop has already read the level.
void ReadObjects(ProfileFileReader& in, const char* end, std::vector<PlacedObjectRecord>& objects)
{
    ReadSection(in, end,
                [&](const std::string& level)
                {
                    PlacedObjectRecord record;
                    record.level = level;
                    record.image = in.ReadLine();
                    std::vector<std::string> words;
                    SplitWords(in.ReadLine(), words);
                    // A missing or unreadable number becomes 0: the line "12.5" alone gives x 12.5
                    // and y 0.
                    record.x = words.size() > 0 ? std::strtof(words[0].c_str(), nullptr) : 0;
                    record.y = words.size() > 1 ? std::strtof(words[1].c_str(), nullptr) : 0;
                    record.layer = in.ReadInt();
                    objects.push_back(record);
                });
}

} // namespace

UserProfile::UserProfile(std::wstring playerName, bool newPlayer) : name(std::move(playerName))
{
    // Read appends to deletedObjects, so a profile about to be loaded must pass false, or the shed
    // pictures would be listed once from here and again from the file.
    if (!newPlayer)
        return;
    for (const char* picture : kSecretShedPictures)
        deletedObjects.push_back({kSecretShedLevel, picture, 0, 0, 254});
}

// Refuses the empty name and control characters, 0x00 to 0x1F and 0x7F to 0x9F. A tab (0x09)
// fails; a space (0x20) and 0xA0 pass.
bool UserProfile::IsValidName(const std::wstring& candidate)
{
    return !candidate.empty() &&
           std::none_of(candidate.begin(), candidate.end(),
                        [](wchar_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); });
}

std::string UserProfile::GetFlag(const std::string& flag) const
{
    // Uses find because operator[] would insert the flag, which a const method cannot do.
    const auto it = flags.find(flag);
    return it == flags.end() ? kNoFlag : it->second;
}

void UserProfile::SetFlag(const std::string& flag, const std::string& value)
{
    flags[flag] = value;
}

// Moves the zone from one list to the other, as EnableZone does the opposite way. Both append
// without duplicates, so erasing the first match is enough for lists built through these methods.
void UserProfile::DisableZone(const std::string& zone)
{
    AppendUnique(disabledZones, zone);
    EraseFirst(enabledZones, zone);
}

void UserProfile::EnableZone(const std::string& zone)
{
    AppendUnique(enabledZones, zone);
    EraseFirst(disabledZones, zone);
}

void UserProfile::UnlockZone(const std::string& zone)
{
    unlockedZones.push_back(zone);
    const auto it = std::find_if(lockedZones.begin(), lockedZones.end(),
                                 [&](const LockedZoneRecord& r) { return r.zone == zone; });
    if (it != lockedZones.end())
        lockedZones.erase(it);
}

// Write saves textId but not the text; Read asks the host for the text again by that id.
void UserProfile::LockZone(const std::string& zone, int textId, const std::wstring& text)
{
    lockedZones.push_back({zone, text, textId});
    EraseFirst(unlockedZones, zone);
}

void UserProfile::AddAddedObject(PlacedObjectRecord record)
{
    record.level = LowerCaseCp1251(record.level);
    record.image = LowerCaseCp1251(record.image);
    addedObjects.push_back(std::move(record));
}

void UserProfile::AddDeletedObject(const PlacedObjectRecord& record)
{
    deletedObjects.push_back(record);
}

void UserProfile::RemoveDeletedObjects(const PlacedObjectRecord& record)
{
    // Position and layer play no part in the match, and every matching record goes, not just the
    // first.
    std::erase_if(deletedObjects, [&](const PlacedObjectRecord& r)
                  { return SamePath(r.level, record.level) && SamePath(r.image, record.image); });
}

// The item must not be null, since the lookups by name and Write dereference each entry.
void UserProfile::AddItem(std::unique_ptr<InventoryItemRecord> item, bool atScroll)
{
    if (!atScroll)
    {
        items.push_back(std::move(item));
        return;
    }
    // Turns the scroll offset into a list position: -2.7 gives slot 2, so the item goes in before
    // index 2, or at the end if the list is shorter. A zero or positive scroll gives the front.
    // The cap at 1e6 comes before the cast because converting a float too large for size_t is
    // undefined.
    const float slot = std::trunc(-gInventoryScroll);
    const size_t index =
        slot > 0 ? std::min(static_cast<size_t>(std::min(slot, 1e6f)), items.size()) : 0;
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
}

void UserProfile::RemoveItem(const std::string& itemName)
{
    const auto it = std::find_if(items.begin(), items.end(),
                                 [&](const auto& item) { return item->name == itemName; });
    if (it != items.end())
        items.erase(it);
}

bool UserProfile::HasItem(const std::string& itemName) const
{
    return std::any_of(items.begin(), items.end(),
                       [&](const auto& item) { return item->name == itemName; });
}

void UserProfile::AddCpcNote(const std::string& key, int noteId)
{
    cpcNotes.push_back({noteId, key});
}

void UserProfile::Write(ProfileFileWriter& out) const
{
    out.WriteLine("start_user_info");
    out.WriteWideLine(name);
    out.WriteLine("curent_level");
    out.WriteLineOr(currentLevel, kNoLevel);
    WriteZones(out, "start_unlocked_zones", unlockedZones, "end_unlocked_zones");
    WriteZones(out, "start_disabled_zones", disabledZones, "end_disabled_zones");
    WriteZones(out, "start_enabled_zones", enabledZones, "end_enabled_zones");
    out.WriteLine("start_locked_zones");
    for (const LockedZoneRecord& record : lockedZones)
    {
        out.WriteLineOr(record.zone, kEmptyZone);
        out.WriteInt(record.textId);
    }
    out.WriteLine("end_locked_zones");
    WriteObjects(out, "start_added_objects", addedObjects, "end_added_objects");
    WriteObjects(out, "start_deleted_objects", deletedObjects, "end_deleted_objects");
    out.WriteLine("start_flags");
    for (const auto& [flag, value] : flags)
    {
        out.WriteLineOr(flag, kEmpty);
        out.WriteLineOr(value, kEmpty);
    }
    out.WriteLine("end_flags");
    out.WriteLine("start_items");
    for (const auto& item : items)
    {
        out.WriteLine(item->name);
        out.WriteLine(item->imagePath);
        out.WriteFloat(item->x);
        out.WriteFloat(item->y);
        out.WriteInt(item->textId);
    }
    out.WriteLine("end_items");
    out.WriteLine("start_cpc_info");
    for (const CpcNoteRecord& note : cpcNotes)
    {
        out.WriteLineOr(note.key, kEmpty);
        out.WriteInt(note.noteId);
    }
    out.WriteLine("end_cpc_info");
    out.WriteLine("end_user_info");
}

// Starts at the name, so the caller must already have consumed the "start_user_info" line; the
// closing "end_user_info" is left unread. The lists are appended to, not cleared, so the profile
// should be freshly made.
void UserProfile::Read(ProfileFileReader& in, const ProfileHost* host)
{
    name = in.ReadWideLine();
    in.ReadLine(); // "curent_level"
    currentLevel = in.ReadLine();
    ReadSection(in, "end_unlocked_zones",
                [&](const std::string& z) { unlockedZones.push_back(z); });
    ReadSection(in, "end_disabled_zones",
                [&](const std::string& z) { disabledZones.push_back(z); });
    ReadSection(in, "end_enabled_zones", [&](const std::string& z) { enabledZones.push_back(z); });
    ReadSection(in, "end_locked_zones",
                [&](const std::string& zone)
                {
                    const int id = in.ReadInt();
                    // Without a host the zone is still restored, with an empty text.
                    lockedZones.push_back({zone, host ? host->GetText(id) : std::wstring(), id});
                });
    ReadObjects(in, "end_added_objects", addedObjects);
    ReadObjects(in, "end_deleted_objects", deletedObjects);
    ReadSection(in, "end_flags", [&](const std::string& flag) { flags[flag] = in.ReadLine(); });
    ReadSection(in, "end_items",
                [&](const std::string& itemName)
                {
                    // The item's text and image are not in the file and are not filled in here.
                    auto item = std::make_unique<InventoryItemRecord>(-1);
                    item->name = itemName;
                    item->imagePath = in.ReadLine();
                    item->x = in.ReadFloat();
                    item->y = in.ReadFloat();
                    item->textId = in.ReadInt();
                    items.push_back(std::move(item));
                });
    ReadSection(in, "end_cpc_info",
                [&](const std::string& key)
                {
                    const int id = in.ReadInt();
                    // Undoes the word Write puts in for an empty key.
                    cpcNotes.push_back({id, key == kEmpty ? std::string() : key});
                });
}

} // namespace Vorn
