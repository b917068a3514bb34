/*
 * Judges the texts on the screen against what the player has held, visited and opened, and
 * collects what does not fit. Look drives it: it records the items and the location, rebuilds the
 * names when the state key changes, then hands texts to Judge and, on a location, refusals to
 * JudgeRefusals. ClauseCheck decides whether a text fits; the code here supplies the names and
 * their state. The names, the things and the judged texts belong to one state and are renewed
 * together, while everHeld, visited and the reported problems last for the whole watch.
 */
#include "ShownTextsCheck.h"

#include "framework/core/Strings.h"
#include "game/app/CGameApp.h"
#include "game/lint/LintPicture.h"
#include "game/lint/PlaceNames.h"
#include "game/lint/ThingNames.h"
#include "game/services/CDialog.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/LevelType.h"
#include "game/story/UserProfile.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>
#include <sstream>

namespace VornTest
{

namespace
{

using Vorn::ThingNames;
using Held = ClauseCheck::Held;

// The small words a tooltip starts with before the name of its thing or place.
constexpr const wchar_t* kLeading[] = {L"the",  L"a",     L"an",      L"to",  L"up", L"down",
                                       L"back", L"under", L"into",    L"in",  L"on", L"at",
                                       L"over", L"round", L"through", L"out", L"of"};
// Words by which a message says a thing here is shut.
constexpr const wchar_t* kShutWords[] = {L"shut",   L"locked", L"in the way",
                                         L"has no", L"barred", L"stuck"};
// This and the two sources below are compared with ShownText::source, so their spelling must match
// the probe's exactly; otherwise the texts concerned take the wrong branch without any error.
const std::string kFoundItemDialog = "dialog " + std::to_string(Vorn::CDialog::kFoundItemDialog);
constexpr const char* kPanel = "the help panel";
constexpr const char* kLockedText = "the locked text of zone ";

std::wstring Wide(const std::string& text)
{
    return Vorn::Platform::Utf8ToWide(text);
}

// The comparisons are strict, so zones that only share an edge do not overlap: one from x 100 to
// 300 and one starting at 300 fail on 300 < 300. A zone with a positive size overlaps itself.
bool Overlap(const GameProbe::Zone& a, const GameProbe::Zone& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

template <typename List, typename Value> bool Has(const List& list, const Value& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

} // namespace

// Small words are dropped only until the first other word, so "To the road out of town" keeps
// "road out of town". A text made of small words alone gives an empty string, which callers have
// to handle.
std::wstring ShownTextsCheck::Bare(const std::wstring& text)
{
    std::wistringstream in(ThingNames::Words(text));
    std::wstring bare;
    bool leading = true;
    for (std::wstring word; in >> word;)
    {
        // Once false, leading stays false, which keeps later small words in the name.
        leading = leading && std::any_of(std::begin(kLeading), std::end(kLeading),
                                         [&](const wchar_t* small) { return word == small; });
        if (!leading)
            bare += (bare.empty() ? L"" : L" ") + word;
    }
    return bare;
}

// The three arguments are kept as references and must outlive this object. The sets filled here
// come from the manifest alone and do not change afterwards.
ShownTextsCheck::ShownTextsCheck(const Vorn::LintManifest& manifest, const Vorn::CGameApp& app,
                                 const StoryBoards& boards)
    : manifest(manifest), app(app), boards(boards)
{
    // A fact such as "unlocked:gate" yields "gate": the prefix is 9 characters long. Other kinds
    // of fact are passed over.
    for (const auto& state : manifest.textStates)
        for (const std::string* fact : {&state.since, &state.until, &state.done})
            if (fact->rfind("unlocked:", 0) == 0)
                unlockedLater.insert(fact->substr(9));
    for (const auto& state : manifest.states)
        unlockedLater.insert(state.unlockedZones.begin(), state.unlockedZones.end());
    for (const auto& item : manifest.items)
        itemZones.insert(item.usedAt.begin(), item.usedAt.end());
}

// Held items go in by name because they can come and go. everHeld and visited only grow, so their
// sizes are enough to show a change.
std::string ShownTextsCheck::StateKey(const GameProbe& probe,
                                      const Vorn::UserProfile& profile) const
{
    std::string key = probe.LevelPath();
    for (const auto& item : profile.Items())
        key += " " + item->name;
    for (const size_t count : {everHeld.size(), visited.size(), profile.DisabledZones().size(),
                               profile.EnabledZones().size(), profile.UnlockedZones().size()})
        key += " " + std::to_string(count);
    return key;
}

void ShownTextsCheck::Recall(const std::set<std::string>& held, const std::set<std::string>& levels)
{
    everHeld.insert(held.begin(), held.end());
    visited.insert(levels.begin(), levels.end());
    // A built key always ends in five counts and so never equals a cleared one. The next Look
    // therefore reads the names again with the recalled items and locations.
    stateKey.clear();
}

void ShownTextsCheck::Look(const GameProbe& probe, const Vorn::UserProfile& profile)
{
    // Recorded before the key is built, since the key counts everHeld. Labels are never removed,
    // so ReadNames can still use the label of an item that has left the inventory.
    for (const auto& item : profile.Items())
    {
        everHeld.insert(item->name);
        if (!item->text.empty())
            itemLabels[item->name] = item->text;
    }
    // On any other kind of board, level keeps the last location, and reports made there name that
    // one.
    const bool location = probe.BoardKind() == Vorn::LevelTypeText(Vorn::LevelType::Xo);
    if (location)
    {
        level = Vorn::LowerCaseCp1251(probe.LevelPath());
        visited.insert(level);
    }
    // Clearing judged makes a text that is still on the screen be judged again under the new
    // state.
    if (const std::string key = StateKey(probe, profile); key != stateKey)
    {
        stateKey = key;
        judged.clear();
        ReadNames(profile);
    }
    for (const GameProbe::ShownText& shown : probe.ShownTexts())
        if (shown.source != kComicLine)
            Judge(shown.source, shown.text,
                  shown.source == kFoundItemDialog ? Held::Unjudged : Held::Judged);
    for (const GameProbe::BoardObject& object : probe.BoardObjects())
        if (object.visible)
            for (const auto* label : LabelsOf(object.picture))
                Judge("the label of " + object.picture, Wide(label->text), Held::Judged);
    // The steps a note asks for are judged as it comes, on a location where it is read; the
    // newest note at the first look came before.
    const auto& notes = profile.GetCpcNotes();
    const int newest = notes.empty() ? 0 : notes.back().noteId;
    // The first look on a location only sets the baseline. newestNote moves on locations alone, so
    // a note received on another board still counts as arriving at the next location.
    const bool arriving = location && notesSeen && newest != newestNote;
    if (location)
    {
        newestNote = newest;
        notesSeen = true;
    }
    if (newest != 0)
    {
        // The loops above may have judged the same words as an ordinary shown text in this very
        // look; without the erase, Judge would return early and the arriving note would go
        // unjudged.
        if (arriving)
            judged.erase(app.GetText(newest));
        Judge("the newest note " + std::to_string(newest), app.GetText(newest),
              arriving ? Held::Arriving : Held::Hedged);
    }
    if (location)
        JudgeRefusals(probe);
}

// The cache is keyed by the full path, and a picture without labels is cached too. References into
// a std::map survive later insertions, so the result stays valid while others are added.
const std::vector<const Vorn::LintManifest::Label*>&
ShownTextsCheck::LabelsOf(const std::string& picture)
{
    const auto known = labelsOf.find(picture);
    if (known != labelsOf.end())
        return known->second;
    return labelsOf
        .emplace(picture, manifest.LabelsOf(Vorn::LintPicture::WithoutExtension(picture)))
        .first->second;
}

// Rebuilds names, nameKeys and things from nothing. names and nameKeys run in parallel: an entry
// added to one needs its key added to the other at once, since the refusal code finds a name's
// thing or item by index.
void ShownTextsCheck::ReadNames(const Vorn::UserProfile& profile)
{
    names.clear();
    nameKeys.clear();
    things.clear();
    const auto& off = profile.DisabledZones();
    disabled = std::set<std::string>(off.begin(), off.end());
    for (const auto& item : manifest.items)
    {
        if (item.called.empty())
            continue;
        ClauseCheck::Name& name = names.emplace_back();
        name.what = Wide(item.called);
        name.forms = {name.what};
        if (const auto label = itemLabels.find(item.name); label != itemLabels.end())
            name.forms.push_back(Bare(label->second));
        name.shortForm = ThingNames::HeadNoun(name.what);
        name.item = true;
        name.held = profile.HasItem(item.name);
        // Used before this game was watched: a zone it is used at is switched off.
        const bool usedThere =
            std::any_of(item.usedAt.begin(), item.usedAt.end(),
                        [&](const std::string& zone) { return disabled.count(zone); });
        // Held now, held earlier, or its use already visible in the profile: any one of these
        // means taken. An item taken but no longer held counts as done.
        name.taken = name.held || everHeld.count(item.name) || usedThere;
        name.done = name.taken && !name.held;
        name.place = Wide(item.foundAt);
        nameKeys.push_back("item:" + item.name);
    }
    std::map<std::string, std::vector<std::wstring>> forms; // by thing or place key
    std::map<std::string, std::set<std::string>> ways;      // the zones leading to each place
    for (const SentPlaceCheck::Board& board : boards.In(profile))
        for (const GameProbe::Zone& zone : board.zones)
        {
            std::vector<std::wstring> zoneForms;
            if (const auto* declared = manifest.FindZone(zone.name); declared)
                zoneForms.push_back(Wide(declared->called));
            // The declared name goes in before the tooltip, so it comes first and also forms the
            // key of a thing.
            zoneForms.push_back(Bare(zone.text));
            std::erase(zoneForms, L"");
            if (zoneForms.empty())
                continue;
            // Zones with the same first form become one thing, even across boards, and ways with
            // the same target become one place, such as "place:data/road.xml".
            const std::string key = zone.target.empty()
                                        ? "thing:" + Vorn::Platform::WideToUtf8(zoneForms.front())
                                        : "place:" + Vorn::LowerCaseCp1251(zone.target);
            auto& known = forms[key];
            for (const std::wstring& form : zoneForms)
                if (!Has(known, form))
                    known.push_back(form);
            if (!zone.target.empty())
                ways[key].insert(zone.name);
            else
            {
                things[key].zones.insert(zone.name);
                if (!zone.wants.empty() || itemZones.count(zone.name))
                    things[key].useZones.insert(zone.name);
                things[key].levels.insert(Vorn::LowerCaseCp1251(board.level));
                // Remembers the ways lying under or over the thing on its own board; with no use
                // zone, one of them switched off marks its step as done.
                for (const GameProbe::Zone& way : board.zones)
                    if (!way.target.empty() && Overlap(zone, way))
                        things[key].ways.insert(way.name);
            }
        }
    // The title goes to the front and so becomes what the place is called. A titled location gets
    // a name even if no way leads to it.
    for (const auto& [path, title] : boards.Titles())
    {
        auto& known = forms["place:" + path];
        known.insert(known.begin(), Wide(Vorn::PlaceNames::Head(title)));
    }
    for (const auto& [key, nameForms] : forms)
    {
        ClauseCheck::Name& name = names.emplace_back();
        name.what = nameForms.front();
        name.forms = nameForms;
        if (const auto thing = things.find(key); thing != things.end())
        {
            const auto off = [&](const std::set<std::string>& zones)
            {
                return std::any_of(zones.begin(), zones.end(),
                                   [&](const std::string& zone) { return disabled.count(zone); });
            };
            name.done = off(thing->second.useZones);
            // A thing that takes an item is finished through done alone; stepDone is left to
            // things with no such zone.
            name.stepDone = thing->second.useZones.empty() &&
                            (off(thing->second.zones) || off(thing->second.ways));
            for (const std::string& at : thing->second.levels)
            {
                name.met = name.met || visited.count(at);
                name.here = name.here || at == level;
            }
        }
        else
        {
            // Keys absent from things are places, and "place:" is 6 characters long.
            const std::string path = key.substr(6);
            name.met = visited.count(path) && path != level;
            name.here = path == level;
            // Stood on, or left for good: a way there switched off (its finds or its game done).
            const auto& there = ways[key];
            name.stepDone = visited.count(path) || std::any_of(there.begin(), there.end(),
                                                               [&](const std::string& zone)
                                                               { return disabled.count(zone); });
        }
        nameKeys.push_back(key);
    }
}

// A text is judged once per state, under the source and the Held value that reach it first; the
// same words from a later source are skipped.
void ShownTextsCheck::Judge(const std::string& source, const std::wstring& text, Held held)
{
    if (text.empty() || !judged.insert(text).second)
        return;
    for (const std::string& problem : ClauseCheck::Judge(text, names, held))
        Report(source + " on " + level + " shows " + problem);
}

// A switched-off zone under this one means its use is over, so that answer wins at once, even over
// unlockedLater. Otherwise one overlapping zone that is off now is enough. With nothing
// overlapping, only the story's later unlock counts.
bool ShownTextsCheck::Shut(const GameProbe::Zone& zone,
                           const std::vector<GameProbe::Zone>& zones) const
{
    bool under = false; // a zone under it has never been on
    for (const GameProbe::Zone& other : zones)
        if (other.name != zone.name && Overlap(zone, other))
        {
            if (disabled.count(other.name))
                return false;
            under = under || !other.enabled;
        }
    return under || unlockedLater.count(zone.name);
}

void ShownTextsCheck::JudgeRefusals(const GameProbe& probe)
{
    const std::vector<GameProbe::Zone> zones = probe.Zones();
    for (const GameProbe::ShownText& shown : probe.ShownTexts())
    {
        // Judge has usually put the plain text into the same set during this look. The prefix
        // keeps the two checks apart, so the refusal is still examined once per state.
        if (!judged.insert(L"refusal " + shown.text).second)
            continue;
        // These point into the local zones, which stays unchanged until JudgeRefusal returns.
        std::vector<const GameProbe::Zone*> shut;
        if (shown.source.rfind(kLockedText, 0) == 0)
        {
            const std::string zone = shown.source.substr(std::string(kLockedText).size());
            for (const GameProbe::Zone& candidate : zones)
                if (candidate.name == zone && Shut(candidate, zones))
                    shut.push_back(&candidate);
        }
        else if (shown.source == kPanel &&
                 std::any_of(std::begin(kShutWords), std::end(kShutWords),
                             [&](const wchar_t* word)
                             { return ThingNames::Names(shown.text, word); }))
            for (size_t i = 0; i < names.size(); ++i)
                if (const auto thing = things.find(nameKeys[i]);
                    thing != things.end() && names[i].here &&
                    std::any_of(names[i].forms.begin(), names[i].forms.end(),
                                [&](const std::wstring& form)
                                { return ThingNames::Names(shown.text, form); }))
                    for (const GameProbe::Zone& zone : zones)
                        if (thing->second.zones.count(zone.name))
                            shut.push_back(&zone);
        // JudgeRefusal reads shut.front(), so an empty list must not reach it.
        if (!shut.empty())
            JudgeRefusal(shown.source, shown.text, shut, zones);
    }
}

// Works from zones to items to names: it gathers the zones that may open the shut ones, then the
// items used at or wanted by them, then the entries in names for those items.
void ShownTextsCheck::JudgeRefusal(const std::string& source, const std::wstring& text,
                                   const std::vector<const GameProbe::Zone*>& shut,
                                   const std::vector<GameProbe::Zone>& zones)
{
    // The zones whose use opens it: the shut ones, those under them and the things named here.
    std::set<std::string> opening;
    for (const GameProbe::Zone* zone : shut)
        for (const GameProbe::Zone& other : zones)
            if (Overlap(*zone, other))
                opening.insert(other.name);
    for (size_t i = 0; i < names.size(); ++i)
        if (const auto thing = things.find(nameKeys[i]);
            thing != things.end() && names[i].here &&
            std::any_of(names[i].forms.begin(), names[i].forms.end(),
                        [&](const std::wstring& form) { return ThingNames::Names(text, form); }))
            opening.insert(thing->second.zones.begin(), thing->second.zones.end());
    std::set<std::string> items;
    for (const auto& item : manifest.items)
        for (const std::string& zone : item.usedAt)
            if (opening.count(zone))
                items.insert(item.name);
    for (const GameProbe::Zone& zone : zones)
        if (opening.count(zone.name) && !zone.wants.empty())
            items.insert(zone.wants);
    // Pointers into names, valid because ReadNames cannot run before this returns. An item with no
    // called text has no entry there and cannot become an opener.
    std::vector<const ClauseCheck::Name*> openers;
    for (size_t i = 0; i < names.size(); ++i)
        if (nameKeys[i].rfind("item:", 0) == 0 && items.count(nameKeys[i].substr(5)))
            openers.push_back(&names[i]);
    const GameProbe::Zone& first = *shut.front();
    // The declared name is preferred, then the bare tooltip, and the raw zone name when both are
    // empty.
    std::wstring called = Bare(first.text);
    if (const auto* declared = manifest.FindZone(first.name); declared && !declared->called.empty())
        called = Wide(declared->called);
    for (const std::string& problem : ClauseCheck::JudgeRefusal(
             text, names, openers, called.empty() ? Wide(first.name) : called))
        Report(source + " on " + level + ": " + problem);
}

// judged is cleared with every new state, so the same problem can turn up again; reported lasts
// and lets it through once.
void ShownTextsCheck::Report(const std::string& problem)
{
    if (reported.insert(problem).second)
        problems.push_back(problem);
}

} // namespace VornTest
