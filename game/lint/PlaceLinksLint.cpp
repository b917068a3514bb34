#include "game/lint/PlaceLinksLint.h"

#include "game/lint/DataLint.h"
#include "game/lint/LevelState.h"
#include "game/lint/PlaceNames.h"
#include "game/lint/ThingNames.h"
#include "game/story/LevelType.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>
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
