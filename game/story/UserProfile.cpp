#include "game/story/UserProfile.h"

#include "framework/core/Strings.h"
#include "game/services/GameGlobals.h"
#include "game/services/SamePath.h"
#include "game/story/ProfileFileReader.h"
#include "game/story/ProfileFileWriter.h"
#include "game/story/ProfileHost.h"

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

// Reads a section from its start line on: hands the first line of each record to record
// (which reads the rest of it) until endWord. False when the section is damaged: another start
// line, a record that does not read, or the end of the file before endWord.
bool ReadSection(ProfileFileReader& in, const char* startWord, const char* endWord,
                 const std::function<bool(const std::string&)>& record)
{
    if (in.ReadLine() != startWord)
        return false;
    for (;;)
    {
        const std::string line = in.ReadLine();
        if (line == endWord)
            return true;
        if (line.empty() || line == ProfileFileReader::kProfileStart || !record(line))
            return false;
    }
}

// A text field of a record (false at the end of the file).
bool ReadText(ProfileFileReader& in, std::string& text)
{
    text = in.ReadLine();
    return !text.empty();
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
        out.WriteLineOr(object.level, kEmpty);
        out.WriteLineOr(object.image, kEmpty);
        out.WriteFloatPair(object.x, object.y);
        out.WriteInt(object.layer);
    }
    out.WriteLine(end);
}

bool ReadObjects(ProfileFileReader& in, const char* start, const char* end,
                 std::vector<PlacedObjectRecord>& objects)
{
    return ReadSection(in, start, end,
                       [&](const std::string& level)
                       {
                           PlacedObjectRecord record;
                           record.level = level;
                           if (!ReadText(in, record.image) ||
                               !in.ReadFloatPair(record.x, record.y) || !in.ReadInt(record.layer))
                               return false;
                           objects.push_back(record);
                           return true;
                       });
}

bool ReadZones(ProfileFileReader& in, const char* start, const char* end,
               std::vector<std::string>& zones)
{
    return ReadSection(in, start, end,
                       [&](const std::string& zone)
                       {
                           zones.push_back(zone);
                           return true;
                       });
}

} // namespace

UserProfile::UserProfile(std::wstring playerName, bool newPlayer) : name(std::move(playerName))
{
    if (!newPlayer)
        return;
    for (const char* picture : kSecretShedPictures)
        deletedObjects.push_back({kSecretShedLevel, picture, 0, 0, 254});
}

bool UserProfile::IsValidName(const std::wstring& candidate)
{
    return !candidate.empty() &&
           std::none_of(candidate.begin(), candidate.end(),
                        [](wchar_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); });
}

std::string UserProfile::GetFlag(const std::string& flag) const
{
    const auto it = flags.find(flag);
    return it == flags.end() ? kNoFlag : it->second;
}

void UserProfile::SetFlag(const std::string& flag, const std::string& value)
{
    flags[flag] = value;
}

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
    std::erase_if(deletedObjects, [&](const PlacedObjectRecord& r)
                  { return SamePath(r.level, record.level) && SamePath(r.image, record.image); });
}

void UserProfile::AddItem(std::unique_ptr<InventoryItemRecord> item, bool atScroll)
{
    if (!atScroll)
    {
        items.push_back(std::move(item));
        return;
    }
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
        out.WriteLineOr(item->name, kEmpty);
        out.WriteLineOr(item->imagePath, kEmpty);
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

bool UserProfile::Read(ProfileFileReader& in, const ProfileHost* host)
{
    name = in.ReadWideLine();
    return in.ReadLine() == "curent_level" && ReadText(in, currentLevel) &&
           ReadZones(in, "start_unlocked_zones", "end_unlocked_zones", unlockedZones) &&
           ReadZones(in, "start_disabled_zones", "end_disabled_zones", disabledZones) &&
           ReadZones(in, "start_enabled_zones", "end_enabled_zones", enabledZones) &&
           ReadSection(
               in, "start_locked_zones", "end_locked_zones",
               [&](const std::string& zone)
               {
                   int id = 0;
                   if (!in.ReadInt(id))
                       return false;
                   lockedZones.push_back({zone, host ? host->GetText(id) : std::wstring(), id});
                   return true;
               }) &&
           ReadObjects(in, "start_added_objects", "end_added_objects", addedObjects) &&
           ReadObjects(in, "start_deleted_objects", "end_deleted_objects", deletedObjects) &&
           ReadSection(in, "start_flags", "end_flags",
                       [&](const std::string& flag)
                       {
                           std::string value;
                           if (!ReadText(in, value))
                               return false;
                           flags[flag] = value;
                           return true;
                       }) &&
           ReadSection(in, "start_items", "end_items",
                       [&](const std::string& itemName)
                       {
                           auto item = std::make_unique<InventoryItemRecord>(-1);
                           item->name = itemName;
                           if (!ReadText(in, item->imagePath) || !in.ReadFloat(item->x) ||
                               !in.ReadFloat(item->y) || !in.ReadInt(item->textId))
                               return false;
                           items.push_back(std::move(item));
                           return true;
                       }) &&
           ReadSection(in, "start_cpc_info", "end_cpc_info",
                       [&](const std::string& key)
                       {
                           int id = 0;
                           if (!in.ReadInt(id))
                               return false;
                           cpcNotes.push_back({id, key == kEmpty ? std::string() : key});
                           return true;
                       }) &&
           in.ReadLine() == "end_user_info";
}

} // namespace Vorn
