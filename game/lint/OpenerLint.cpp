#include "game/lint/OpenerLint.h"

#include "game/boards/base/CBaseBoard.h"
#include "game/boards/comics/CComicsBoard.h"
#include "game/boards/location/CIncreaseDialog.h"
#include "game/boards/location/CXoBoard.h"
#include "game/lint/DataLint.h"
#include "game/lint/LevelState.h"
#include "game/lint/LintRect.h"
#include "game/lint/PlaceNames.h"
#include "game/lint/ThingNames.h"
#include "game/story/MiniGameWins.h"
#include "game/story/StoryRedirects.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Vorn
{

namespace
{

// How far back from a scene the boards leading to it still name what opens the zone.
constexpr int kStepsBack = 4;

struct Openers
{
    std::set<std::string> items;   // by item name
    std::set<std::wstring> events; // titles and zone names, lower case
};

void AddTitle(std::set<std::wstring>& names, const std::string& title)
{
    if (title.empty())
        return;
    names.insert(Platform::Utf8ToWide(PlaceNames::Words(title)));
    names.insert(Platform::Utf8ToWide(PlaceNames::Words(PlaceNames::Head(title))));
}

// Whether a click on the zone leads straight to the level: by its way or the close-up it opens.
bool LeadsTo(const LintManifest::Zone& zone, const std::string& folded)
{
    if (const char* closeUp = CXoBoard::CloseUpOf(zone.name))
        return LevelState::Folded(closeUp) == folded;
    return !zone.target.empty() && LevelState::Folded(zone.target) == folded;
}

// Whether the story's detours make the zone's way lead to the level.
bool DetoursTo(const LintManifest::Zone& zone, const std::string& folded)
{
    if (zone.target.empty())
        return false;
    const std::vector<std::string> targets = StoryRedirects::Targets(zone.target);
    return std::any_of(targets.begin(), targets.end(),
                       [&](const std::string& target)
                       { return LevelState::Folded(target) == folded; });
}

// The names of a scene or a game and of what leads to it: the titles of the boards that go on
// to it by themselves, and the names of the zones that lead to one of them. withPlaces: also
// the place it starts from, the location of a zone leading straight to it or the place a way
// names that the story's detours make into it.
void AddLeadingNames(DataLint& lint, const std::string& level, int steps, bool withPlaces,
                     std::set<std::wstring>& names, std::set<std::string>& seen)
{
    const std::string folded = LevelState::Folded(level);
    if (steps < 0 || !seen.insert(folded).second)
        return;
    AddTitle(names, PlaceNames::LevelTitle(lint, level));
    for (const LintManifest::Level& other : lint.GetManifest().levels)
    {
        if (LevelState::NextLevel(other.path) == folded)
            AddLeadingNames(lint, other.path, steps - 1, withPlaces, names, seen);
        for (const LintManifest::Zone& zone : other.zones)
        {
            const bool straight = LeadsTo(zone, folded);
            if (!straight && !DetoursTo(zone, folded))
                continue;
            if (!zone.called.empty())
                names.insert(Platform::Utf8ToWide(zone.called));
            if (withPlaces)
                AddTitle(names, PlaceNames::LevelTitle(lint, straight ? other.path : zone.target));
        }
    }
}

// The zones listed before the zone on its location that overlap it: while one of them is on,
// it takes the click the zone's refusal would answer.
// The zones listed before the zone on its location that overlap it: while one of them is on,
// it takes the click the zone's refusal would answer.
std::set<std::string> ZonesAbove(const std::vector<ZoneRecord>& zones, const ZoneRecord& zone)
{
    std::set<std::string> above;
    for (const ZoneRecord& other : zones)
    {
        if (&other == &zone || other.name == zone.name)
            break;
        if (LintRect::Overlap(other.rect, zone.rect))
            above.insert(other.name);
    }
    return above;
}

// Whether the cause turns off one of the zones: a thing closed for good loses its way and the
// shut zone under it at once.
bool TurnsOff(const StoryChanges& changes, const std::string& cause,
              const std::set<std::string>& zones)
{
    return std::any_of(changes.begin(), changes.end(),
                       [&](const StoryChange& change)
                       {
                           return change.cause == cause &&
                                  change.kind == StoryChange::DisableZone &&
                                  zones.count(change.name);
                       });
}

// Whether the change ends the zone's refusal: the fact that ends its span (until), or without
// one, unlocking the zone or turning it off (but for good, with a way above it).
bool Opens(const StoryChange& change, const StoryChanges& changes, const ZoneRecord& zone,
           const std::set<std::string>& above, const std::string& until)
{
    static const char* const kFacts[] = {"disabled:", "enabled:", "unlocked:", "flag:"};
    const std::string fact = kFacts[change.kind] + change.name;
    if (!until.empty())
        return until == fact || until == fact + "=" + change.value;
    if (change.name != zone.name)
        return false;
    return change.kind == StoryChange::UnlockZone ||
           (change.kind == StoryChange::DisableZone && !TurnsOff(changes, change.cause, above));
}

Openers OpenersOf(DataLint& lint, const ZoneRecord& zone, const std::set<std::string>& above,
                  int lockedText)
{
    Openers openers;
    for (const std::string* item : {&zone.openedBy, &zone.itemName})
        if (!item->empty())
            openers.items.insert(*item);
    std::string until;
    for (const LintManifest::TextState& state : lint.GetManifest().textStates)
        if (state.id == lockedText)
            until = state.until;
    const std::string arrival = "item:";
    if (until.rfind(arrival, 0) == 0)
        openers.items.insert(until.substr(arrival.size()));
    for (const StoryChanges& byItem :
         {CBaseBoard::ArrivalChanges(), CIncreaseDialog::ItemUseChanges()})
        for (const StoryChange& change : byItem)
            if (Opens(change, byItem, zone, above, until))
                openers.items.insert(change.cause);
    for (const auto& [events, withPlaces] :
         {std::pair{CComicsBoard::SceneChanges(), false}, std::pair{MiniGameWins::Changes(), true}})
        for (const StoryChange& change : events)
            if (Opens(change, events, zone, above, until))
            {
                std::set<std::string> seen;
                AddLeadingNames(lint, change.cause, kStepsBack, withPlaces, openers.events, seen);
            }
    return openers;
}

// The names of things the screens show: labels and zones' names in the texts.
std::vector<std::wstring> ShownNames(const LintManifest& manifest)
{
    std::vector<std::wstring> names;
    for (const LintManifest::Label& label : manifest.labels)
        if (!label.frameNumber)
            names.push_back(ThingNames::Words(Platform::Utf8ToWide(label.text)));
    for (const LintManifest::Level& level : manifest.levels)
        for (const LintManifest::Zone& zone : level.zones)
            if (!zone.called.empty())
                names.push_back(ThingNames::Words(Platform::Utf8ToWide(zone.called)));
    return names;
}

// Whether the text names the item as a thing of its own: not only inside the name of another
// thing ("lamp" in "the lamp shelf").
bool NamesItself(const std::wstring& text, const std::wstring& item,
                 const std::vector<std::wstring>& items, const std::vector<std::wstring>& shown)
{
    std::wstring words = ThingNames::Words(text);
    for (const std::wstring& name : shown)
        if (ThingNames::Names(name, item) && !ThingNames::Same(name, item))
            for (size_t at; (at = words.find(name)) != std::wstring::npos;)
                words.replace(at, name.size(), L" ");
    return ThingNames::NamesItem(words, item, items);
}

// The locked text's id, from the zones file, by the text itself.
int TextId(DataLint& lint, const std::wstring& text)
{
    for (const auto& [id, shown] : lint.Texts().All())
        if (shown == text)
            return id;
    return 0;
}

std::string Listed(const Openers& openers, const LintManifest& manifest)
{
    std::string list;
    for (const std::string& item : openers.items)
        if (const LintManifest::Item* declared = manifest.FindItem(item))
            list += (list.empty() ? "" : ", ") + declared->called;
    for (const std::wstring& name : openers.events)
        list += (list.empty() ? "" : ", ") + Platform::WideToUtf8(name);
    return list;
}

// Whether the story's tables turn the zone on: a shut thing that comes once its work is done.
bool TurnedOn(const std::string& zone)
{
    for (const StoryChanges& changes :
         {CBaseBoard::ArrivalChanges(), CIncreaseDialog::ItemUseChanges(),
          CComicsBoard::SceneChanges(), MiniGameWins::Changes()})
        for (const StoryChange& change : changes)
            if (change.kind == StoryChange::EnableZone && change.name == zone)
                return true;
    return false;
}

// Reports a refusal that names an item that does not open its thing, or nothing that does.
void Judge(DataLint& lint, const std::string& what, const std::wstring& refusal,
           const Openers& openers, const std::vector<std::wstring>& names,
           const std::vector<std::wstring>& shown)
{
    const LintManifest& manifest = lint.GetManifest();
    bool named =
        std::any_of(openers.events.begin(), openers.events.end(),
                    [&](const std::wstring& name) { return ThingNames::Names(refusal, name); });
    for (const LintManifest::Item& item : manifest.items)
    {
        if (!NamesItself(refusal, Platform::Utf8ToWide(item.called), names, shown))
            continue;
        if (openers.items.count(item.name))
            named = true;
        else
            lint.Fail(what + " names the " + item.called + ", which does not open it");
    }
    if (!named)
        lint.Fail(what + " names nothing that opens it (" + Listed(openers, manifest) + ")");
}

} // namespace

std::vector<std::wstring> OpenerLint::OpenerNames(DataLint& lint,
                                                  const std::vector<ZoneRecord>& zones,
                                                  const ZoneRecord& zone)
{
    const Openers openers =
        OpenersOf(lint, zone, ZonesAbove(zones, zone), TextId(lint, zone.lockedText));
    std::vector<std::wstring> names(openers.events.begin(), openers.events.end());
    for (const std::string& item : openers.items)
        if (const LintManifest::Item* declared = lint.GetManifest().FindItem(item))
            names.push_back(Platform::Utf8ToWide(declared->called));
    return names;
}

void OpenerLint::RefusalsNameTheirOpeners(DataLint& lint)
{
    const LintManifest& manifest = lint.GetManifest();
    const std::vector<std::wstring> names = ThingNames::ItemNames(manifest);
    const std::vector<std::wstring> shown = ShownNames(manifest);
    std::map<const LintManifest::Level*, std::vector<ZoneRecord>> byLevel;
    for (auto& [level, zone] : LevelState::AllZones(lint))
        byLevel[level].push_back(std::move(zone));
    for (const auto& [level, zones] : byLevel)
        for (const ZoneRecord& zone : zones)
        {
            if (zone.lockedText.empty() || TurnedOn(zone.name))
                continue;
            const int id = TextId(lint, zone.lockedText);
            const Openers openers = OpenersOf(lint, zone, ZonesAbove(zones, zone), id);
            if (!openers.items.empty() || !openers.events.empty())
                Judge(lint,
                      level->path + ": the refusal " + std::to_string(id) + " \"" +
                          Platform::WideToUtf8(zone.lockedText) + "\" of the shut " + zone.name,
                      zone.lockedText, openers, names, shown);
        }
}

void OpenerLint::CloseUpRefusalsNameTheirOpeners(DataLint& lint)
{
    const LintManifest& manifest = lint.GetManifest();
    const std::vector<std::wstring> names = ThingNames::ItemNames(manifest);
    const std::vector<std::wstring> shown = ShownNames(manifest);
    for (const CIncreaseDialog::ShutPlace& place : CIncreaseDialog::ShutPlaces())
    {
        if (!lint.Texts().All().count(place.refusal))
            continue;
        Openers openers;
        openers.items.insert(place.items.begin(), place.items.end());
        const std::wstring refusal = lint.Texts().Lookup(place.refusal);
        Judge(lint,
              place.closeUp + ": the refusal " + std::to_string(place.refusal) + " \"" +
                  Platform::WideToUtf8(refusal) + "\" of the shut close-up",
              refusal, openers, names, shown);
    }
}

} // namespace Vorn
