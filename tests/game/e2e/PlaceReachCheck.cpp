#include "PlaceReachCheck.h"

#include "framework/core/Strings.h"
#include "game/lint/ThingNames.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>

namespace VornTest
{

namespace
{

using Vorn::ThingNames;

std::wstring Called(const std::map<std::string, std::wstring>& names, const std::string& key)
{
    const auto found = names.find(key);
    return found == names.end() ? L"" : found->second;
}

bool Open(const GameProbe::Zone& zone)
{
    return zone.enabled && !zone.locked && zone.wants.empty();
}

bool Covers(const GameProbe::Zone& zone, int x, int y)
{
    return x >= zone.x && y >= zone.y && x < zone.x + zone.width && y < zone.y + zone.height;
}

void Add(std::vector<std::wstring>& names, const std::wstring& name)
{
    if (!name.empty() &&
        std::none_of(names.begin(), names.end(),
                     [&](const std::wstring& n) { return ThingNames::Same(n, name); }))
        names.push_back(name);
}

// The levels reached from the given ones over the ways that pass the filter.
template <typename Passes>
std::set<std::string> Spread(std::set<std::string> reached,
                             const std::vector<PlaceReachCheck::Way>& ways, Passes passes)
{
    for (bool grew = true; grew;)
    {
        grew = false;
        for (const PlaceReachCheck::Way& way : ways)
            if (passes(way) && reached.count(way.from) && reached.insert(way.to).second)
                grew = true;
    }
    return reached;
}

// The text's words less the longer names that hold the name ("lamp shelf" for "shelf").
std::wstring Without(const std::wstring& text, const std::wstring& name,
                     const std::vector<std::wstring>& longer)
{
    std::wstring words = ThingNames::Words(text);
    for (const std::wstring& other : longer)
    {
        const std::wstring& otherWords = ThingNames::Words(other);
        if (ThingNames::Names(other, name) && !ThingNames::Same(other, name))
            for (size_t at = words.find(otherWords); at != std::wstring::npos;
                 at = words.find(otherWords))
                words.replace(at, otherWords.size(), L" | ");
    }
    return words;
}

// Whether one of the two words before the place in the words is "a" or "an".
bool OneOfAKind(const std::wstring& words, size_t at)
{
    const std::vector<std::wstring> before = ThingNames::WordList(words.substr(0, at));
    for (size_t back = 1; back <= 2 && back <= before.size(); ++back)
        if (const std::wstring& word = before[before.size() - back]; word == L"a" || word == L"an")
            return true;
    return false;
}

// Whether the words (ThingNames::Words) name it as one thing, not as one of a kind ("a mirror
// screwed to a wall", "an open vent").
bool NamesOne(const std::wstring& words, const std::wstring& name)
{
    const std::wstring& form = ThingNames::Words(name);
    if (form == L" ")
        return false;
    for (size_t at = words.find(form); at != std::wstring::npos; at = words.find(form, at + 1))
        if (!OneOfAKind(words, at))
            return true;
    return false;
}

// The text's sentences, split after ".", "!" and "?".
std::vector<std::wstring> Sentences(const std::wstring& text)
{
    std::vector<std::wstring> sentences(1);
    for (const wchar_t c : text)
    {
        sentences.back() += c;
        if (c == L'.' || c == L'!' || c == L'?')
            sentences.emplace_back();
    }
    return sentences;
}

// Whether the words name the place by the name: as one thing, or, out of sight, in any form where
// the screen shows that thing's name there.
bool NamesPlace(const std::wstring& words, const PlaceReachCheck::Place& place,
                const std::wstring& name, bool inSight)
{
    const bool shown =
        std::any_of(place.shown.begin(), place.shown.end(),
                    [&](const std::wstring& thing) { return ThingNames::Same(thing, name); });
    return NamesOne(words, name) ||
           (shown && !inSight && words.find(ThingNames::Words(name)) != std::wstring::npos);
}

} // namespace

PlaceReachCheck::Map PlaceReachCheck::PlacesOf(const std::vector<SentPlaceCheck::Board>& boards,
                                               const SentPlaceCheck::Names& names,
                                               const std::vector<std::wstring>& items)
{
    // A place is a board with zones, or a level a way leads to (the story's own switches to a
    // view with no ways, such as a find list it opens, are not).
    std::map<std::string, Place> places;
    for (const SentPlaceCheck::Board& board : boards)
    {
        places[Vorn::LowerCaseCp1251(board.level)];
        for (const GameProbe::Zone& zone : board.zones)
            if (names.places.count(Vorn::LowerCaseCp1251(zone.target)))
                places[Vorn::LowerCaseCp1251(zone.target)];
    }
    for (const auto& [level, title] : names.places)
        if (places.count(level))
            Add(places[level].names, title);
    for (auto& [level, place] : places)
        place.level = level;
    // Things by the locations that show them, and those whose tooltip shows the name.
    std::map<std::wstring, std::set<std::string>> things;
    std::set<std::wstring> onScreen;
    for (const SentPlaceCheck::Board& board : boards)
        for (const GameProbe::Zone& zone : board.zones)
        {
            const std::wstring called = Called(names.zones, zone.name);
            const std::string to = Vorn::LowerCaseCp1251(zone.target);
            if (called.empty())
                continue;
            if (places.count(to) && to != Vorn::LowerCaseCp1251(board.level))
                Add(places[to].names, called);
            else
                things[called].insert(Vorn::LowerCaseCp1251(board.level));
            if (ThingNames::Names(zone.text, called))
                onScreen.insert(called);
        }
    const auto isItem = [&](const std::wstring& name)
    {
        return std::any_of(items.begin(), items.end(),
                           [&](const std::wstring& item) { return ThingNames::Same(item, name); });
    };
    // A thing whose name is in another place's name is met elsewhere ("farmer" of "Farmer's
    // room").
    const auto elsewhere = [&](const std::wstring& thing, const std::string& level)
    {
        return std::any_of(places.begin(), places.end(),
                           [&](const auto& other)
                           {
                               return other.first != level &&
                                      std::any_of(other.second.names.begin(),
                                                  other.second.names.end(),
                                                  [&](const std::wstring& name)
                                                  { return ThingNames::Names(name, thing); });
                           });
    };
    // The places a way leads into; the story alone takes the player to the others, showing
    // their things as it does.
    std::set<std::string> entered;
    for (const SentPlaceCheck::Board& board : boards)
        for (const GameProbe::Zone& zone : board.zones)
            if (Vorn::LowerCaseCp1251(zone.target) != Vorn::LowerCaseCp1251(board.level))
                entered.insert(Vorn::LowerCaseCp1251(zone.target));
    // A thing whose name is in an item's is of a kind the items show ("mirror" of "car mirror").
    const auto itemKind = [&](const std::wstring& thing)
    {
        return std::any_of(items.begin(), items.end(),
                           [&](const std::wstring& item)
                           { return ThingNames::Names(item, thing); });
    };
    for (const auto& [thing, levels] : things)
        if (levels.size() == 1 && !isItem(thing) && !elsewhere(thing, *levels.begin()))
        {
            Add(places[*levels.begin()].names, thing);
            if (onScreen.count(thing) && !itemKind(thing) && entered.count(*levels.begin()))
                places[*levels.begin()].shown.push_back(thing);
        }
    Map map{{}, items};
    for (auto& [level, place] : places)
        map.places.push_back(std::move(place));
    return map;
}

std::vector<PlaceReachCheck::Way>
PlaceReachCheck::WaysOf(const std::vector<SentPlaceCheck::Board>& boards,
                        const SentPlaceCheck::Names& names,
                        const std::map<std::string, std::vector<std::wstring>>& usedAt)
{
    std::set<std::string> locations;
    for (const SentPlaceCheck::Board& board : boards)
        locations.insert(Vorn::LowerCaseCp1251(board.level));
    for (const auto& [level, title] : names.places)
        locations.insert(level);
    std::vector<Way> ways;
    for (const SentPlaceCheck::Board& board : boards)
        for (const GameProbe::Zone& zone : board.zones)
        {
            Way way{Vorn::LowerCaseCp1251(board.level),
                    Vorn::LowerCaseCp1251(zone.target),
                    Open(zone),
                    false,
                    {},
                    {}};
            if (!locations.count(way.to) || way.to == way.from)
                continue;
            // What takes a click at the way's spot: a zone over it refuses with what opens it.
            const int x = zone.x + zone.width / 2, y = zone.y + zone.height / 2;
            for (const GameProbe::Zone& at : board.zones)
                if (&at == &zone || (at.enabled && at.locked && Covers(at, x, y)))
                {
                    way.shown = way.shown || at.enabled;
                    if (const auto items = usedAt.find(at.name); items != usedAt.end())
                        for (const std::wstring& item : items->second)
                        {
                            Add(way.openers, item);
                            if (&at == &zone)
                                Add(way.used, item);
                        }
                    if (!at.locked)
                        continue;
                    for (const std::wstring& thing : names.things)
                        if (ThingNames::Names(at.lockedText, thing) &&
                            !ThingNames::Same(thing, Called(names.zones, zone.name)) &&
                            !ThingNames::Same(thing, Called(names.zones, at.name)) &&
                            !ThingNames::Same(thing, Called(names.places, way.to)))
                            Add(way.openers, thing);
                }
            ways.push_back(std::move(way));
        }
    return ways;
}

std::vector<std::string> PlaceReachCheck::Judge(const Map& map, const Reach& reach,
                                                const std::wstring& text)
{
    // The way back from a place stood on is open: the player may walk on from each.
    std::set<std::string> from = reach.visited;
    from.insert(reach.here);
    const std::set<std::string> reached =
        Spread(from, reach.ways, [](const Way& way) { return way.open; });
    // In sight: the places a way shown on a place in reach leads into.
    std::set<std::string> sight = reached;
    for (const Way& way : reach.ways)
        if (way.shown && reached.count(way.from))
            sight.insert(way.to);
    std::vector<std::wstring> all = map.items;
    for (const Place& place : map.places)
        all.insert(all.end(), place.names.begin(), place.names.end());
    std::vector<std::string> found;
    for (const Place& place : map.places)
    {
        if (reached.count(place.level))
            continue;
        // A name several places share is that of the one reached.
        const auto sharedReached = [&](const std::wstring& name)
        {
            return std::any_of(map.places.begin(), map.places.end(),
                               [&](const Place& other)
                               {
                                   return reached.count(other.level) &&
                                          std::any_of(other.names.begin(), other.names.end(),
                                                      [&](const std::wstring& n)
                                                      { return ThingNames::Same(n, name); });
                               });
        };
        const auto named = std::find_if(place.names.begin(), place.names.end(),
                                        [&](const std::wstring& name)
                                        {
                                            return !sharedReached(name) &&
                                                   NamesPlace(Without(text, name, all), place, name,
                                                              sight.count(place.level));
                                        });
        if (named == place.names.end())
            continue;
        // The shut ways out of reach whose far side leads on to the place, not back through the
        // places in reach.
        const auto beyond = [&](const Way& way) { return !reached.count(way.from); };
        const auto opens = [&](const Way& way)
        {
            if (way.open || !reached.count(way.from) || reached.count(way.to))
                return false;
            if (!Spread({way.to}, reach.ways, beyond).count(place.level))
                return false;
            return std::any_of(way.openers.begin(), way.openers.end(),
                               [&](const std::wstring& opener)
                               { return ThingNames::Names(text, opener); });
        };
        if (std::none_of(reach.ways.begin(), reach.ways.end(), opens))
            found.push_back("\"" + Vorn::Platform::WideToUtf8(text) + "\" names the " +
                            Vorn::Platform::WideToUtf8(*named) + " (" + place.level +
                            "), never stood on nor in reach from " + reach.here +
                            ", and does not say what opens the way there");
    }
    return found;
}

std::vector<std::string> PlaceReachCheck::JudgeDone(const Map& map, const Reach& reach,
                                                    const std::wstring& text)
{
    std::vector<std::wstring> all = map.items;
    for (const Place& place : map.places)
        all.insert(all.end(), place.names.begin(), place.names.end());
    // What opened a way, done: an item used at it.
    const auto done = [](const Way& way, const std::wstring& opener)
    {
        return std::any_of(way.used.begin(), way.used.end(),
                           [&](const std::wstring& item)
                           { return ThingNames::Same(item, opener); });
    };
    const auto names = [&](const std::wstring& sentence, const std::wstring& name)
    { return Without(sentence, name, all).find(ThingNames::Words(name)) != std::wstring::npos; };
    std::vector<std::string> found;
    for (const std::wstring& sentence : Sentences(text))
        for (const Place& place : map.places)
        {
            const auto named = std::find_if(place.names.begin(), place.names.end(),
                                            [&](const std::wstring& name) {
                                                return NamesOne(Without(sentence, name, all), name);
                                            });
            if (named == place.names.end())
                continue;
            for (const Way& way : reach.ways)
            {
                if (!way.open || way.to != place.level)
                    continue;
                const auto opener =
                    std::find_if(way.openers.begin(), way.openers.end(),
                                 [&](const std::wstring& name)
                                 { return done(way, name) && names(sentence, name); });
                if (opener != way.openers.end())
                    found.push_back("\"" + Vorn::Platform::WideToUtf8(text) + "\" names the " +
                                    Vorn::Platform::WideToUtf8(*named) + " (" + place.level +
                                    ") with the " + Vorn::Platform::WideToUtf8(*opener) +
                                    ", which opened the way there from " + way.from +
                                    ", open now: a step already done");
            }
        }
    return found;
}

void PlaceReachCheck::Look(const std::string& source, const std::wstring& text, const Reach& reach,
                           bool kept)
{
    // Each text and place once, wherever it is read.
    for (const std::string& problem : Judge(map, reach, text))
        if (reported.insert(problem.substr(0, problem.find(", never stood on"))).second)
            problems.push_back(source + ": " + problem);
    if (kept)
        return;
    for (const std::string& problem : JudgeDone(map, reach, text))
        if (reported.insert(problem).second)
            problems.push_back(source + ": " + problem);
}

} // namespace VornTest
