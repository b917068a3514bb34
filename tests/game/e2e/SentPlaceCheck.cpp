/*
 * Works out which zones of a board a text sends the player to, and lists the ones found shut with
 * no hint of what opens them. ByMessage and OpenRefusals turn texts into Sent records; Judge
 * matches those records against the board's zones and words the problems. Look passes its records
 * to Judge and keeps each distinct problem once. Judge, ByMessage and OpenRefusals are static and
 * depend on their arguments alone, so only Look changes the object.
 */
#include "SentPlaceCheck.h"

#include "framework/core/Strings.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/boards/base/ZoneRecord.h"
#include "game/lint/ThingNames.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>

namespace VornTest
{

namespace
{

// How a message says that a way has opened.
constexpr const wchar_t* kOpenNow = L"open now";

// An item the zone wants plays no part here: an enabled, unlocked zone counts as open even while
// it still wants one.
bool Open(const GameProbe::Zone& zone)
{
    return zone.enabled && !zone.locked;
}

std::wstring Lookup(const std::map<std::string, std::wstring>& names, const std::string& key)
{
    // A missing key gives an empty name, which SentBy and ByMessage skip instead of matching.
    const auto found = names.find(key);
    return found == names.end() ? L"" : found->second;
}

// Whether a zone of one of the places sent to is open.
bool AnyOpen(const std::map<std::wstring, std::vector<const GameProbe::Zone*>>& targets)
{
    for (const auto& [name, zones] : targets)
        if (std::any_of(zones.begin(), zones.end(), [](const auto* z) { return Open(*z); }))
            return true;
    return false;
}

// The zone a click at the centre of the given one reaches, as the board picks it with no item
// in hand.
const GameProbe::Zone* Answering(const std::vector<GameProbe::Zone>& zones,
                                 const GameProbe::Zone& sent)
{
    // One record is made per zone, in the same order, because the picked record's position is used
    // below as an index into zones.
    std::vector<Vorn::ZoneRecord> records;
    for (const GameProbe::Zone& zone : zones)
    {
        Vorn::ZoneRecord& record = records.emplace_back();
        record.name = zone.name;
        record.rect = Vorn::Rect(zone.x, zone.y, zone.width, zone.height);
        record.enabled = zone.enabled;
        record.locked = zone.locked;
        record.lockedText = zone.lockedText;
        record.itemName = zone.wants;
    }
    // The centre uses integer division: a zone at x 100 with width 51 is clicked at 125.
    const Vorn::ZoneRecord* picked = Vorn::CBaseBoard::PickZone(
        records, sent.x + sent.width / 2, sent.y + sent.height / 2, false, [](int) {});
    // The result points into the caller's vector, not into the local records, so callers may
    // compare it by address and it lives as long as that vector.
    return picked ? &zones[static_cast<size_t>(picked - records.data())] : nullptr;
}

// The text's words less the longer names of the story that hold the name ("note from the mower"
// for "mower").
std::wstring Without(const SentPlaceCheck::Names& names, const std::wstring& text,
                     const std::wstring& name)
{
    // With the name "mower", the text "read the note from the mower" loses the whole longer name,
    // so "mower" is no longer found in it; a separate "mower" elsewhere in the text stays. The bar
    // put in its place keeps the words on either side from reading as one phrase.
    std::wstring words = Vorn::ThingNames::Words(text);
    for (const std::wstring& thing : names.things)
        if (Vorn::ThingNames::Names(thing, name) && !Vorn::ThingNames::Same(thing, name))
            for (size_t at = words.find(Vorn::ThingNames::Words(thing)); at != std::wstring::npos;
                 at = words.find(Vorn::ThingNames::Words(thing)))
                words.replace(at, Vorn::ThingNames::Words(thing).size(), L" | ");
    return words;
}

// The name by which the zone is sent to, or "".
std::wstring SentBy(const SentPlaceCheck::Names& names, const SentPlaceCheck::Board& board,
                    const GameProbe::Zone& zone, const SentPlaceCheck::Sent& sent)
{
    // A zone listed by its own name matches whatever it is called; its raw name stands in when the
    // texts have none, so the result is never mistaken for "not sent to".
    if (sent.zones.count(zone.name))
    {
        const std::wstring called = Lookup(names.zones, zone.name);
        return called.empty() ? Vorn::Platform::Utf8ToWide(zone.name) : called;
    }
    // Places are keyed by lower-case path, so the level and the target are lowered before each
    // lookup.
    const std::wstring itself = Lookup(names.places, Vorn::LowerCaseCp1251(board.level));
    // The zone's own name is tried before the title of the place it leads to, so a zone matching
    // both is grouped under its own name.
    for (const std::wstring& name :
         {Lookup(names.zones, zone.name), Lookup(names.places, Vorn::LowerCaseCp1251(zone.target))})
        if (!name.empty() && !Vorn::ThingNames::Same(name, itself) &&
            std::any_of(sent.names.begin(), sent.names.end(),
                        [&](const std::wstring& to) { return Vorn::ThingNames::Same(to, name); }))
            return name;
    return L"";
}

// Whether the refusal names a thing of the story that opens it: besides the one sent to, one
// to act on (an item, a thing or place to go to, or a thing here that answers or takes an
// item); a shut thing
// beside it here says no more than that it is shut.
bool SaysWhatOpens(const SentPlaceCheck::Names& names, const SentPlaceCheck::Board& board,
                   const std::wstring& refusal, const std::wstring& sentTo)
{
    const auto shutHere = [&](const std::wstring& thing)
    {
        bool here = false;
        for (const GameProbe::Zone& zone : board.zones)
            if (Vorn::ThingNames::Same(thing, Lookup(names.zones, zone.name)))
            {
                // One open or item-taking zone of that name settles it, even after a shut one was
                // seen, since the player can act on it.
                if (Open(zone) || !zone.wants.empty())
                    return false;
                here = true;
            }
        // The title of the board's own location counts as shut here too: naming it gives the
        // player nowhere new to go.
        return here || Vorn::ThingNames::Same(
                           thing, Lookup(names.places, Vorn::LowerCaseCp1251(board.level)));
    };
    return std::any_of(names.things.begin(), names.things.end(),
                       [&](const std::wstring& thing)
                       {
                           // A name contained in the place sent to is also ruled out, as the
                           // refusal would only be repeating part of that place's name.
                           return !Vorn::ThingNames::Same(thing, sentTo) &&
                                  !Vorn::ThingNames::Names(sentTo, thing) && !shutHere(thing) &&
                                  Vorn::ThingNames::Names(refusal, thing);
                       });
}

std::string PlaceUtf8(const std::wstring& text)
{
    return Vorn::Platform::WideToUtf8(text);
}

} // namespace

SentPlaceCheck::Sent SentPlaceCheck::ByMessage(const Names& names, const Board& board,
                                               const std::wstring& text)
{
    // The set of zone names stays empty, so a message reaches zones only through the names
    // collected below.
    Sent sent{text, {}, {}, Vorn::ThingNames::Names(text, kOpenNow)};
    // The board's own title is left out only while the player stands on it; seen from elsewhere,
    // it is a place to be sent to.
    const std::wstring here =
        board.here ? Lookup(names.places, Vorn::LowerCaseCp1251(board.level)) : L"";
    for (const GameProbe::Zone& zone : board.zones)
        for (const std::wstring& name : {Lookup(names.zones, zone.name),
                                         Lookup(names.places, Vorn::LowerCaseCp1251(zone.target))})
            if (!name.empty() && !Vorn::ThingNames::Same(name, here) &&
                Vorn::ThingNames::Names(Without(names, text, name), name))
                sent.names.insert(name);
    return sent;
}

std::vector<SentPlaceCheck::Sent> SentPlaceCheck::OpenRefusals(const Names& names,
                                                               const Board& board)
{
    std::vector<Sent> sending;
    // The address comparison needs the loop to run over board.zones by reference. It drops a zone
    // whose centre is answered by another zone.
    for (const GameProbe::Zone& zone : board.zones)
        if (zone.enabled && zone.locked && Vorn::ThingNames::Names(zone.lockedText, kOpenNow) &&
            Answering(board.zones, zone) == &zone)
            sending.push_back(ByMessage(names, board, zone.lockedText));
    return sending;
}

std::vector<std::string> SentPlaceCheck::Judge(const Names& names, const Board& board,
                                               const std::vector<Sent>& sending)
{
    std::vector<std::string> found;
    for (const Sent& sent : sending)
    {

        // Zones sharing a name form one group, so two doors to the same place are judged together
        // and one open door is enough.
        std::map<std::wstring, std::vector<const GameProbe::Zone*>> targets; // by the name used
        for (const GameProbe::Zone& zone : board.zones)
            if (const std::wstring name = SentBy(names, board, zone, sent); !name.empty())
                targets[name].push_back(&zone);
        // With no targets at all AnyOpen is false, so a text that says a way is open but names
        // none here is reported as well.
        if (sent.saysOpen && !AnyOpen(targets))
            found.push_back(board.level + ": \"" + PlaceUtf8(sent.text) +
                            "\" says a way is open now, but no way to a place it names is open");
        for (const auto& [name, zones] : targets)
        {
            if (std::any_of(zones.begin(), zones.end(), [](const auto* z) { return Open(*z); }))
                continue;
            const std::string head = board.level + ": \"" + PlaceUtf8(sent.text) +
                                     "\" sends the player to the " + PlaceUtf8(name) + " (" +
                                     zones.front()->name + "), ";
            // A group exists only once a zone was added, so front() is valid; it is the first such
            // zone in board order and stands for the whole group.
            const GameProbe::Zone* answering = Answering(board.zones, *zones.front());
            // No answering zone counts the same as a locked one without words. If an unlocked zone
            // answers the click instead, nothing is reported.
            if (!answering || (answering->locked && answering->lockedText.empty()))
                found.push_back(head + "shut without a word");
            else if (answering->locked && !SaysWhatOpens(names, board, answering->lockedText, name))
                found.push_back(head + "whose refusal \"" + PlaceUtf8(answering->lockedText) +
                                "\" does not say what opens it");
        }
    }
    return found;
}

void SentPlaceCheck::Look(const Board& board, const std::vector<Sent>& sending)
{
    // Judge has no memory, so repeated looks at one board give the same strings; the set filters
    // them while the vector keeps the order of first finding.
    for (const std::string& problem : Judge(names, board, sending))
        if (reported.insert(problem).second)
            problems.push_back(problem);
}

} // namespace VornTest
