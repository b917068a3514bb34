#include "game/lint/OpenerLint.h"

#include "game/boards/comics/CComicsBoard.h"
#include "game/lint/DataLint.h"
#include "game/lint/LevelState.h"
#include "game/lint/PlaceNames.h"
#include "game/lint/ThingNames.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>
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

// The names of a scene and of what leads to it: the titles of the boards that go on to it by
// themselves, and the names of the zones whose way leads to one of them.
void AddLeadingNames(DataLint& lint, const std::string& level, int steps,
                     std::set<std::wstring>& names, std::set<std::string>& seen)
{
    const std::string folded = LevelState::Folded(level);
    if (steps < 0 || !seen.insert(folded).second)
        return;
    AddTitle(names, PlaceNames::LevelTitle(lint, level));
    for (const LintManifest::Level& other : lint.GetManifest().levels)
    {
        if (LevelState::NextLevel(other.path) == folded)
            AddLeadingNames(lint, other.path, steps - 1, names, seen);
        for (const LintManifest::Zone& zone : other.zones)
            if (!zone.called.empty() && LevelState::Folded(zone.target) == folded)
                names.insert(Platform::Utf8ToWide(zone.called));
    }
}

Openers OpenersOf(DataLint& lint, const ZoneRecord& zone, int lockedText)
{
    Openers openers;
    for (const std::string* item : {&zone.openedBy, &zone.itemName})
        if (!item->empty())
            openers.items.insert(*item);
    const std::string arrival = "item:";
    for (const LintManifest::TextState& state : lint.GetManifest().textStates)
        if (state.id == lockedText && state.until.rfind(arrival, 0) == 0)
            openers.items.insert(state.until.substr(arrival.size()));
    for (const auto& [scene, opened] : CComicsBoard::ZonesOpened())
        if (opened == zone.name)
        {
            std::set<std::string> seen;
            AddLeadingNames(lint, scene, kStepsBack, openers.events, seen);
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

} // namespace

void OpenerLint::RefusalsNameTheirOpeners(DataLint& lint)
{
    const LintManifest& manifest = lint.GetManifest();
    const std::vector<std::wstring> names = ThingNames::ItemNames(manifest);
    const std::vector<std::wstring> shown = ShownNames(manifest);
    for (const auto& [level, zone] : LevelState::AllZones(lint))
    {
        const std::wstring& refusal = zone.lockedText;
        if (refusal.empty())
            continue;
        const int id = TextId(lint, refusal);
        const Openers openers = OpenersOf(lint, zone, id);
        if (openers.items.empty() && openers.events.empty())
            continue;
        const std::string what = level->path + ": the refusal " + std::to_string(id) + " \"" +
                                 Platform::WideToUtf8(refusal) + "\" of the shut " + zone.name;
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
}

} // namespace Vorn
