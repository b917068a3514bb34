/*
 * Works out whether a story flag could be set by a given story state. The constructor goes through
 * the states in order, keeping for each the places reached so far, and then collects where items
 * are given and which level or item sets each flag. MayHold asks Holds about the state's own flags
 * first and otherwise tests the flag's setters against the places reached by that state. Gaps in
 * the data count in the flag's favour: a fact is refused only if some setter matches it and none
 * of those lies in reach.
 */
#include "game/lint/StoryFlags.h"

#include "game/boards/base/CBaseBoard.h"
#include "game/boards/comics/CComicsBoard.h"
#include "game/boards/location/CIncreaseDialog.h"
#include "game/boards/location/CXoBoard.h"
#include "game/lint/DataLint.h"
#include "game/lint/LevelState.h"
#include "game/lint/LintParts.h"
#include "game/services/ParseXmlFile.h"
#include "game/services/XmlNode.h"
#include "game/story/MiniGameWins.h"
#include "game/story/StoryRedirects.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Vorn
{

namespace
{

constexpr const char* kFlag = "flag:";

// The fact's flag and the value it asks for ("" for any).
std::pair<std::string, std::string> FlagOf(const std::string& fact)
{
    // The fact must start with the prefix, which callers check with IsFlag. "flag:door=open" gives
    // {"door", "open"} and "flag:door" gives {"door", ""}.
    const std::string named = fact.substr(std::strlen(kFlag));
    const size_t equals = named.find('=');
    if (equals == std::string::npos)
        return {named, ""};
    return {named.substr(0, equals), named.substr(equals + 1)};
}

// The places a click on the zone leads to: its way and the detours on it, its close-ups.
std::vector<std::string> LeadsTo(const ZoneRecord& zone)
{
    std::vector<std::string> places;
    if (!zone.target.empty())
        for (const std::string& target : StoryRedirects::Targets(zone.target))
            places.push_back(LevelState::Folded(target));
    for (const std::string& closeUp : CXoBoard::CloseUpsOf(zone.name))
        places.push_back(LevelState::Folded(closeUp));
    return places;
}

std::vector<ZoneRecord> ZonesOf(DataLint& lint, const LintManifest::Level& level,
                                const LintManifest::State* state)
{
    const auto root = ParseXmlFile(level.path);
    return LevelState::ZonesIn(lint, root ? root->AttributeValue("transfert_zones") : "", state);
}

// The levels the player can come to in the state, with the close-ups and detours the open
// zones there lead to.
std::set<std::string> ReachedIn(DataLint& lint, const LintManifest::State* state)
{
    std::set<std::string> reached = LevelState::Reachable(lint, state, true);
    // Gathered apart from the reached set, because adding to that set inside the loop would make
    // the result depend on the order of levels in the manifest. The zones of the places found here
    // are not followed further.
    std::set<std::string> beyond;
    for (const LintManifest::Level& level : lint.GetManifest().levels)
        if (reached.count(LevelState::Folded(level.path)))
            for (const ZoneRecord& zone : ZonesOf(lint, level, state))
                if (zone.enabled && !zone.locked)
                    for (const std::string& place : LeadsTo(zone))
                        beyond.insert(place);
    reached.insert(beyond.begin(), beyond.end());
    return reached;
}

} // namespace

bool StoryFlags::IsFlag(const std::string& fact)
{
    return fact.rfind(kFlag, 0) == 0;
}

StoryFlags::StoryFlags(DataLint& lint, const std::vector<const LintManifest::State*>& states)
    : manifest(lint.GetManifest())
{
    for (const LintManifest::State* state : states)
    {
        // Taken before the push below, so the number is the index this state's set will have in
        // seen.
        order.emplace(state, seen.size());
        std::set<std::string> reached = ReachedIn(lint, state);
        // Each set takes in the one before it, so what was reachable once stays so: states
        // reaching {a} and then {b} give {a} and {a, b}.
        if (!seen.empty())
            reached.insert(seen.back().begin(), seen.back().end());
        seen.push_back(std::move(reached));
    }
    for (const LintManifest::Level& level : manifest.levels)
        if (const std::string next = LevelState::NextLevel(level.path); !next.empty())
            ledTo.insert(next);
    // These zones are taken whether or not a state has them open, so a place behind a shut zone
    // still counts as led to and must really be reached.
    for (const auto& [level, zone] : LevelState::AllZones(lint))
        for (const std::string& place : LeadsTo(zone))
            ledTo.insert(place);

    LintParts::ForEachGivenItem(
        lint, [&](const std::string& where, const XmlNode& item, const XmlNode*)
        { givers[item.AttributeValue("name")].push_back(LevelState::Folded(where)); });

    // The cause of a change is an item or a level depending on its table. Just one of the two
    // fields is filled, and Within tells the kinds apart by whether the level is empty.
    const auto add = [&](const StoryChanges& changes, bool byItem, bool use)
    {
        for (const StoryChange& change : changes)
            if (change.kind == StoryChange::SetFlag)
                setters[change.name].push_back(
                    {change.value, byItem ? "" : change.cause, byItem ? change.cause : "", use});
    };
    add(CBaseBoard::ArrivalChanges(), true, false);
    add(CIncreaseDialog::ItemUseChanges(), true, true);
    for (const StoryChanges& byLevel : {CXoBoard::StartScriptChanges(), StoryRedirects::Changes(),
                                        CComicsBoard::SceneChanges(), MiniGameWins::Changes()})
        add(byLevel, false, false);
}

bool StoryFlags::Holds(const std::string& fact, const LintManifest::State* state)
{
    if (!state)
        return false;
    const auto [name, value] = FlagOf(fact);
    // A state flag "door=open" satisfies "flag:door" and "flag:door=open", but not
    // "flag:door=shut". The names are captured through initialisers because lambdas could not
    // capture structured bindings before C++20.
    return std::any_of(state->flags.begin(), state->flags.end(),
                       [&, &name = name, &value = value](const std::string& flag)
                       {
                           const size_t equals = flag.find('=');
                           return flag.substr(0, equals) == name &&
                                  (value.empty() || flag.substr(equals + 1) == value);
                       });
}

bool StoryFlags::MayHold(const std::string& fact, const LintManifest::State* state) const
{
    if (Holds(fact, state))
        return true;
    const auto [name, value] = FlagOf(fact);
    const auto found = setters.find(name);
    const auto at = order.find(state);
    // With no known setter, or a state that was not given to the constructor, there is nothing to
    // judge by, so the flag is allowed.
    if (found == setters.end() || at == order.end())
        return true;
    // Tells "no setter gives this value", which allows the fact, from "some do, but none is in
    // reach", which refuses it. If the only setter gives "open", then "flag:door=shut" passes
    // here, while "flag:door=open" depends on that setter's reach.
    bool set = false;
    for (const Setter& setter : found->second)
    {
        if (!value.empty() && setter.value != value)
            continue;
        if (Within(setter, at->second))
            return true;
        set = true;
    }
    return !set;
}

bool StoryFlags::Reached(const std::string& level, size_t state) const
{
    // Setters keep the level as their table spells it, so it is folded here to match the folded
    // sets.
    const std::string folded = LevelState::Folded(level);
    return seen[state].count(folded) || !ledTo.count(folded);
}

bool StoryFlags::Obtainable(const std::string& item, size_t state) const
{
    // One giving place in reach is enough, however many the item has.
    const auto places = givers.find(item);
    return places == givers.end() ||
           std::any_of(places->second.begin(), places->second.end(),
                       [&](const std::string& place) { return Reached(place, state); });
}

bool StoryFlags::UsePlaceReached(const std::string& item, size_t state) const
{
    const LintManifest::Item* declared = manifest.FindItem(item);
    // Stays false for an undeclared item or one whose zones no level has. Such an item has no
    // place to wait for, so its use is not held back.
    bool placed = false;
    for (const LintManifest::Level& level : manifest.levels)
        for (const LintManifest::Zone& zone : level.zones)
            if (declared && std::count(declared->usedAt.begin(), declared->usedAt.end(), zone.name))
            {
                if (Reached(level.path, state))
                    return true;
                placed = true;
            }
    return !placed;
}

bool StoryFlags::Within(const Setter& setter, size_t state) const
{
    if (!setter.level.empty())
        return Reached(setter.level, state);
    // An item's use needs both the item and a place to use it by this state, while its arrival
    // needs only the item.
    return Obtainable(setter.item, state) && (!setter.use || UsePlaceReached(setter.item, state));
}

} // namespace Vorn
