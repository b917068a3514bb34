/*
 * Holds one player's progress in memory and turns it into a block of lines and back. The setters
 * keep paired lists in step, disabled against enabled zones and locked against unlocked ones, and
 * write nothing to the file themselves. Write puts the parts out in a fixed order, with a
 * placeholder for an empty text, and Read takes them by position in the same order, so a change to
 * one must be made in the other. Apart from "start_user_info", the words Write uses are also
 * listed in kBlockWords, by which IsBlockWord knows a block's own lines.
 */
#include "game/story/UserProfile.h"

#include "framework/core/Strings.h"
#include "game/services/GameGlobals.h"
#include "game/services/SamePath.h"
#include "game/story/ProfileBlockLines.h"
#include "game/story/ProfileFileReader.h"
#include "game/story/ProfileFileWriter.h"
#include "game/story/ProfileHost.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>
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

// The flags as their lines hold them, in the order the reader gives them back: by the names
// written, an empty name or value as "empty". A flag without a name so gives way to one named
// "empty", as it would on reading.
std::map<std::string, std::string> WrittenFlags(const std::map<std::string, std::string>& flags)
{
    // For a flag "" with "yes" and a flag "empty" with "no", the map yields "" first, which enters
    // "empty" as "yes"; then "empty" itself overwrites it with "no", and one flag is written.
    std::map<std::string, std::string> written;
    for (const auto& [flag, value] : flags)
        written[ProfileFileWriter::TextOr(flag, kEmpty)] = ProfileFileWriter::TextOr(value, kEmpty);
    return written;
}

// The words of a block's own lines.
constexpr std::string_view kBlockWords[] = {
    "curent_level",        "start_unlocked_zones", "end_unlocked_zones", "start_disabled_zones",
    "end_disabled_zones",  "start_enabled_zones",  "end_enabled_zones",  "start_locked_zones",
    "end_locked_zones",    "start_added_objects",  "end_added_objects",  "start_deleted_objects",
    "end_deleted_objects", "start_flags",          "end_flags",          "start_items",
    "end_items",           "start_cpc_info",       "end_cpc_info",       "end_user_info",
};

bool ReadZones(ProfileBlockLines& lines, const char* part, const char* endWord,
               std::vector<std::string>& zones)
{
    return lines.ReadPart(part, endWord, zones,
                          [](const std::string& zone, std::string& entry)
                          {
                              entry = zone;
                              return true;
                          });
}

bool ReadObjects(ProfileBlockLines& lines, const char* part, const char* endWord,
                 std::vector<PlacedObjectRecord>& objects)
{
    // ReadPart hands over an entry's first line, here the level; the callback reads the rest
    // itself and returns false at the first field that fails.
    return lines.ReadPart(part, endWord, objects,
                          [&](const std::string& level, PlacedObjectRecord& entry)
                          {
                              entry.level = level;
                              return lines.Text(entry.image) && lines.Pair(entry.x, entry.y) &&
                                     lines.Int(entry.layer);
                          });
}

} // namespace

UserProfile::UserProfile(std::wstring playerName, bool newPlayer) : name(std::move(playerName))
{
    if (!newPlayer)
        return;
    // The pictures are hidden by records in the deleted list, which are saved with the profile and
    // can be dropped by RemoveDeletedObjects.
    for (const char* picture : kSecretShedPictures)
        deletedObjects.push_back({kSecretShedLevel, picture, 0, 0, 254});
}

// The name is written as one line of its own in the block, so a line break in it would shift the
// lines after it. Besides the codes below 0x20, 0x7F to 0x9F are refused; 0xA0 is allowed.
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

// Together with EnableZone this moves a zone between two lists: it is added to one unless already
// there and taken out of the other. Doing it twice adds no second entry.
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

// The text is for use in memory: Write saves only the text id, and Read asks the host for the text
// again.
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
    // Deleted records keep the case they came with, unlike added ones, so the paths are compared
    // through SamePath.
    std::erase_if(deletedObjects, [&](const PlacedObjectRecord& r)
                  { return SamePath(r.level, record.level) && SamePath(r.image, record.image); });
}

// The item must not be null, since HasItem, RemoveItem and Write read its fields unchecked.
void UserProfile::AddItem(std::unique_ptr<InventoryItemRecord> item, bool atScroll)
{
    if (!atScroll)
    {
        items.push_back(std::move(item));
        return;
    }
    // The scroll goes negative as the bar moves on: at -2.7 the slot is 2, so the item becomes the
    // third, or the last when fewer than two are held. Zero, a positive scroll or a NaN gives the
    // front. The cap of 1e6 keeps the conversion to size_t defined for huge values.
    const float slot = std::trunc(-gInventoryScroll);
    const size_t index =
        slot > 0 ? std::min(static_cast<size_t>(std::min(slot, 1e6f)), items.size()) : 0;
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
}

void UserProfile::RemoveItem(const std::string& itemName)
{
    // Only the first item of that name goes; with two of them HasItem stays true until a second
    // call.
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
    // A note already held is not looked for, so each call adds a record.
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
    for (const auto& [flag, value] : WrittenFlags(flags))
    {
        out.WriteLine(flag);
        out.WriteLine(value);
    }
    out.WriteLine("end_flags");
    out.WriteLine("start_items");
    // An item has its x and y written apart, where a placed object has them as a pair; Read
    // follows the same split.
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

// The whole line must match, case included. "start_user_info" is not among the words, since Read
// begins after it.
bool UserProfile::IsBlockWord(const std::string& line)
{
    return std::find(std::begin(kBlockWords), std::end(kBlockWords), line) != std::end(kBlockWords);
}

UserProfile::ReadOutcome UserProfile::Read(ProfileFileReader& in, const ProfileHost* host)
{
    ReadOutcome outcome;
    ProfileBlockLines lines(in, outcome);
    std::vector<std::pair<std::string, std::string>> flagList;
    // Skip passes over the "curent_level" line whatever it says, and the line after it is the
    // level. The name needs no such BeginPart, as ReadOutcome starts with the part "name".
    auto level = [&]
    {
        lines.BeginPart("level");
        return lines.Skip() && lines.Text(currentLevel);
    };
    // The chain stops at the first part that fails; later parts are then not read at all, and the
    // members filled before it keep what they got.
    const bool whole =
        lines.Wide(name) && level() &&
        ReadZones(lines, "unlocked zones", "end_unlocked_zones", unlockedZones) &&
        ReadZones(lines, "disabled zones", "end_disabled_zones", disabledZones) &&
        ReadZones(lines, "enabled zones", "end_enabled_zones", enabledZones) &&
        lines.ReadPart("locked zones", "end_locked_zones", lockedZones,
                       [&](const std::string& zone, LockedZoneRecord& entry)
                       {
                           entry.zone = zone;
                           if (!lines.Int(entry.textId))
                               return false;
                           // Without a host the lock is kept with an empty text.
                           entry.text = host ? host->GetText(entry.textId) : std::wstring();
                           return true;
                       }) &&
        ReadObjects(lines, "added objects", "end_added_objects", addedObjects) &&
        ReadObjects(lines, "deleted objects", "end_deleted_objects", deletedObjects) &&
        lines.ReadPart("flags", "end_flags", flagList,
                       [&](const std::string& flag, std::pair<std::string, std::string>& entry)
                       {
                           entry.first = flag;
                           return lines.Text(entry.second);
                       }) &&
        lines.ReadPart("items", "end_items", items,
                       [&](const std::string& itemName, std::unique_ptr<InventoryItemRecord>& entry)
                       {
                           entry = std::make_unique<InventoryItemRecord>(-1);
                           entry->name = itemName;
                           return lines.Text(entry->imagePath) && lines.Float(entry->x) &&
                                  lines.Float(entry->y) && lines.Int(entry->textId);
                       }) &&
        lines.ReadPart("notes", "end_cpc_info", cpcNotes,
                       [&](const std::string& key, CpcNoteRecord& entry)
                       {
                           // Write puts "empty" for a note without a key, so it is turned back
                           // here; a key that really was "empty" also comes back as an empty text.
                           entry.key = key == kEmpty ? std::string() : key;
                           return lines.Int(entry.noteId);
                       });
    // Done even when the block broke off, so the flags gathered up to then are kept. For a flag
    // listed twice the later value wins, and flags the profile already had stay unless named here.
    for (auto& [flag, value] : flagList)
        flags[flag] = std::move(value);
    // Nothing is asked for past the notes, so whole does not tell whether an "end_user_info" line
    // follows.
    outcome.whole = whole;
    return outcome;
}

} // namespace Vorn
