#include "game/lint/PlaceLinksLint.h"

#include "framework/core/Strings.h"
#include "game/boards/location/CXoBoard.h"
#include "game/lint/DataLint.h"
#include "game/lint/LevelState.h"
#include "game/lint/LintRect.h"
#include "game/lint/OpenerLint.h"
#include "game/lint/PlaceNames.h"
#include "game/lint/StoryFlags.h"
#include "game/lint/ThingNames.h"
#include "game/services/ParseXmlFile.h"
#include "game/services/XmlNode.h"
#include "game/story/LevelType.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Vorn
{

namespace
{

// Words that set one place against another, and those that may stand between the first place
// and them.
constexpr const wchar_t* kRelations[] = {L"beyond", L"past", L"behind"};
constexpr const wchar_t* kBetween[] = {L"lies", L"lie", L"is", L"are", L"stands", L"the"};

struct Place
{
    std::vector<std::wstring> words;
    std::string level; // folded
};

// Every location by its title and its title's head.
std::vector<Place> Places(DataLint& lint)
{
    std::vector<Place> places;
    for (const LintManifest::Level& level : lint.GetManifest().levels)
    {
        const std::string title = PlaceNames::LevelTitle(lint, level.path);
        if (LevelTypeOf(level.type) != LevelType::Xo || title.empty())
            continue;
        for (const std::string& name :
             {PlaceNames::Words(title), PlaceNames::Words(PlaceNames::Head(title))})
            places.push_back(
                {ThingNames::WordList(Platform::Utf8ToWide(name)), LevelState::Folded(level.path)});
    }
    return places;
}

// The levels with a way between them, both ways round.
std::set<std::pair<std::string, std::string>> Links(DataLint& lint)
{
    std::set<std::pair<std::string, std::string>> links;
    for (const auto& [level, zone] : LevelState::AllZones(lint))
        if (!zone.target.empty())
        {
            const std::string from = LevelState::Folded(level->path);
            const std::string to = LevelState::Folded(zone.target);
            links.insert({from, to});
            links.insert({to, from});
        }
    return links;
}

// The places the clause names, by the word each starts at (the longest name there).
std::map<size_t, const Place*> NamedAt(const std::vector<std::wstring>& words,
                                       const std::vector<Place>& places)
{
    std::map<size_t, const Place*> named;
    for (const Place& place : places)
        for (size_t at = 0; at + place.words.size() <= words.size(); ++at)
            if (std::equal(place.words.begin(), place.words.end(),
                           words.begin() + static_cast<long>(at)) &&
                (!named.count(at) || named[at]->words.size() < place.words.size()))
                named[at] = &place;
    return named;
}

// The places named, less those inside the name of another ("shelf" of "lamp shelf").
std::vector<const Place*> Outermost(const std::map<size_t, const Place*>& named)
{
    std::vector<const Place*> outer;
    size_t end = 0;
    for (const auto& [at, place] : named)
        if (at >= end)
        {
            outer.push_back(place);
            end = at + place->words.size();
        }
    return outer;
}

// Reviewed answers that name where the item they ask for lies, as the explorer wants of an ask,
// though the place is shut at that point: the refusal of the shut way there says what opens it.
constexpr int kReviewedAnswers[] = {1204, 1603, 2200};

// Whether the state holds a fact; unknown for a kind of fact it does not carry.
enum class Fact
{
    Holds,
    Fails,
    Unknown
};

Fact Judge(const std::string& fact, const LintManifest::State* state)
{
    for (const auto& [kind, list] : LintManifest::kZoneLists)
    {
        const std::string prefix = std::string(kind).substr(0, std::string(kind).find('_')) + ":";
        if (fact.rfind(prefix, 0) != 0)
            continue;
        if (!state)
            return Fact::Fails;
        const std::vector<std::string>& zones = state->*list;
        return std::find(zones.begin(), zones.end(), fact.substr(prefix.size())) != zones.end()
                   ? Fact::Holds
                   : Fact::Fails;
    }
    return Fact::Unknown;
}

// Whether a text is shown in the state by its span: no fact of its start fails there and none
// of its end holds. A flag of its start fails where it cannot be set yet; one of its end holds
// where the state has set it.
bool InSpan(const LintManifest::TextState& span, const LintManifest::State* state,
            const StoryFlags& flags)
{
    std::istringstream since(span.since), until(span.until);
    for (std::string fact; since >> fact;)
        if (StoryFlags::IsFlag(fact) ? !flags.MayHold(fact, state)
                                     : Judge(fact, state) == Fact::Fails)
            return false;
    for (std::string fact; until >> fact;)
        if (StoryFlags::IsFlag(fact) ? StoryFlags::Holds(fact, state)
                                     : Judge(fact, state) == Fact::Holds)
            return false;
    return true;
}

std::wstring Joined(const std::vector<std::wstring>& words)
{
    std::wstring joined;
    for (const std::wstring& word : words)
        joined += (joined.empty() ? L"" : L" ") + word;
    return joined;
}

// Whether the text names what opens a way to the level.
bool SaysWhatOpens(const std::wstring& text,
                   const std::map<std::string, std::vector<std::wstring>>& openers,
                   const std::string& level)
{
    const auto names = openers.find(level);
    return names != openers.end() &&
           std::any_of(names->second.begin(), names->second.end(),
                       [&](const std::wstring& name) { return ThingNames::Names(text, name); });
}

// What opens the ways from the reached locations to levels not reached, by those levels: the
// names of what opens the shut zone that answers at each way's spot in the state.
std::map<std::string, std::vector<std::wstring>>
WayOpeners(DataLint& lint, const std::set<std::string>& reached, const LintManifest::State* state)
{
    std::map<std::string, std::vector<std::wstring>> openers;
    for (const LintManifest::Level& level : lint.GetManifest().levels)
    {
        if (!reached.count(LevelState::Folded(level.path)))
            continue;
        const auto root = ParseXmlFile(level.path);
        const std::string file = root ? root->AttributeValue("transfert_zones") : "";
        const std::vector<ZoneRecord> now = LevelState::ZonesIn(lint, file, state);
        for (const ZoneRecord& way : LevelState::ZonesIn(lint, file, nullptr))
        {
            if (way.target.empty() || reached.count(LevelState::Folded(way.target)))
                continue;
            const auto answer =
                std::find_if(now.begin(), now.end(),
                             [&](const ZoneRecord& zone)
                             { return zone.enabled && LintRect::Overlap(zone.rect, way.rect); });
            if (answer == now.end() || !answer->locked)
                continue;
            std::vector<std::wstring>& names = openers[LevelState::Folded(way.target)];
            for (const std::wstring& name : OpenerLint::OpenerNames(lint, now, *answer))
                names.push_back(name);
        }
    }
    return openers;
}

// What the close-ups and game dialogs a location's zones open say in the state: the answers
// of its things to the items the player tries there (a locked zone's dialog does not open).
std::vector<std::wstring> AnswersAt(DataLint& lint, const LintManifest::Level& level,
                                    const LintManifest::State* state)
{
    std::vector<std::wstring> texts;
    const auto root = ParseXmlFile(level.path);
    const std::string file = root ? root->AttributeValue("transfert_zones") : "";
    for (const ZoneRecord& zone : LevelState::ZonesIn(lint, file, state))
        if (zone.enabled && !zone.locked)
            for (const int id : CXoBoard::DialogTextIds(zone.name))
                texts.push_back(lint.Texts().Lookup(id));
    return texts;
}

} // namespace

void PlaceLinksLint::PlacesSetBeyondOthersAreLinked(DataLint& lint)
{
    const std::vector<Place> places = Places(lint);
    const auto links = Links(lint);
    for (const auto& [id, text] : lint.Texts().All())
        for (const std::wstring& clause : ThingNames::Clauses(text))
        {
            const std::vector<std::wstring> words = ThingNames::WordList(clause);
            const std::map<size_t, const Place*> named = NamedAt(words, places);
            for (const auto& [at, first] : named)
            {
                size_t next = at + first->words.size();
                while (next < words.size() && ThingNames::IsOneOf(words[next], kBetween))
                    ++next;
                if (next >= words.size() || !ThingNames::IsOneOf(words[next], kRelations))
                    continue;
                size_t after = next + 1;
                while (after < words.size() && words[after] == L"the")
                    ++after;
                const auto second = named.find(after);
                if (second == named.end() || second->second->level == first->level ||
                    links.count({first->level, second->second->level}))
                    continue;
                std::wstring relation;
                for (size_t i = at; i < after + second->second->words.size(); ++i)
                    relation += (relation.empty() ? L"" : L" ") + words[i];
                lint.Fail("text " + std::to_string(id) + " \"" + Platform::WideToUtf8(text) +
                          "\" says \"" + Platform::WideToUtf8(relation) +
                          "\", but no way leads between those places");
            }
        }
}

} // namespace Vorn

namespace Vorn
{

void PlaceLinksLint::PlacesNamedCanBeReached(DataLint& lint)
{
    const LintManifest& manifest = lint.GetManifest();
    const std::vector<Place> places = Places(lint);
    std::map<std::vector<std::wstring>, std::set<std::string>> levelsNamed;
    for (const Place& place : places)
        levelsNamed[place.words].insert(place.level);
    std::map<std::wstring, int> ids;
    for (const auto& [id, text] : lint.Texts().All())
        ids.emplace(text, id);
    std::map<int, const LintManifest::TextState*> spans;
    for (const LintManifest::TextState& span : manifest.textStates)
        spans.emplace(span.id, &span);
    std::set<std::pair<int, std::wstring>> reported;
    const std::vector<const LintManifest::State*> states = LevelState::States(manifest);
    const StoryFlags flags(lint, states);
    for (size_t i = 0; i < states.size(); ++i)
    {
        const LintManifest::State* state = states[i];
        if (!state || state->level.empty())
            continue;
        const std::set<std::string> reached = LevelState::Reachable(lint, state, true);
        const std::set<std::string> later =
            i + 1 < states.size() ? LevelState::Reachable(lint, states[i + 1], true) : reached;
        const auto openers = WayOpeners(lint, reached, state);
        const auto out = [&](const std::string& level)
        { return !reached.count(level) && !later.count(level); };
        for (const LintManifest::Level& level : manifest.levels)
        {
            if (LevelTypeOf(level.type) != LevelType::Xo ||
                !reached.count(LevelState::Folded(level.path)))
                continue;
            for (const std::wstring& text : AnswersAt(lint, level, state))
            {
                const auto id = ids.find(text);
                if (text.empty() || id == ids.end() ||
                    std::count(std::begin(kReviewedAnswers), std::end(kReviewedAnswers),
                               id->second))
                    continue;
                if (const auto span = spans.find(id->second);
                    span != spans.end() && !InSpan(*span->second, state, flags))
                    continue;
                for (const std::wstring& clause : ThingNames::Clauses(text))
                    for (const Place* place :
                         Outermost(NamedAt(ThingNames::WordList(clause), places)))
                    {
                        const std::set<std::string>& named = levelsNamed[place->words];
                        if (!std::all_of(named.begin(), named.end(), out) ||
                            std::any_of(named.begin(), named.end(),
                                        [&](const std::string& l)
                                        { return SaysWhatOpens(text, openers, l); }))
                            continue;
                        const std::wstring name = Joined(place->words);
                        if (reported.insert({id->second, name}).second)
                            lint.Fail("text " + std::to_string(id->second) + " \"" +
                                      Platform::WideToUtf8(text) + "\" shown at " +
                                      PlaceNames::LevelTitle(lint, level.path) + " names the " +
                                      Platform::WideToUtf8(name) +
                                      ", which the player cannot reach " +
                                      LevelState::Describe(state));
                    }
            }
        }
    }
}

} // namespace Vorn
