#pragma once

#include "GameProbe.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace VornTest
{

// The rule that a place a text sends the player to answers. A message on the screen sends the
// player to a zone of the board it is shown on when it names the zone (its name in the texts,
// <zone called>) or the place the zone leads to (the location's title); a name inside a longer
// name of the story ("mower" in "note from the mower") is that other thing's, and no zone leads
// to the location it lies on. The newest note, while it still asks for something, sends the
// player to the zones its ask is about, and to where each item it names lies when it names that
// place too and the item was never held. Unless one zone sent to by a name is open, the zone that
// takes a click there must refuse with words that say what opens it: they name another thing,
// item or place of the story than the one sent to, one to act on (an item, a thing or place to
// go to, or a thing here that answers or takes an item). A shut place with no words, or a refusal
// that names nothing but the place itself ("The door stays shut.") or a shut thing beside it, is a
// problem. A message that says a way is "open now" names where it leads, and a way there is open:
// one that names no open way here is a problem too, and so is a locked zone's refusal that says so.
class SentPlaceCheck
{
public:
    struct Names
    {
        std::map<std::string, std::wstring> zones;  // a zone's name in the texts, by zone name
        std::map<std::string, std::wstring> places; // a location's title, by its lower-case path
        std::vector<std::wstring> things;           // every name of the story: items, zones, places
    };

    // A location's zones, in the order its board tries them; here: the player stands on it.
    struct Board
    {
        std::string level;
        std::vector<GameProbe::Zone> zones;
        bool here = false;
    };
    // A text and where it sends: the names of places and things, and zones by their names.
    struct Sent
    {
        std::wstring text;
        std::set<std::wstring> names;
        std::set<std::string> zones;
        bool saysOpen = false; // a message that says a way is open now
    };

    explicit SentPlaceCheck(Names names) : names(std::move(names)) {}

    // Where a message shown on the board sends the player.
    static Sent ByMessage(const Names& names, const Board& board, const std::wstring& text);

    // The refusals of the board's locked zones that take a click and say a way is open now, and
    // where they send.
    static std::vector<Sent> OpenRefusals(const Names& names, const Board& board);

    void Look(const Board& board, const std::vector<Sent>& sending);
    static std::vector<std::string> Judge(const Names& names, const Board& board,
                                          const std::vector<Sent>& sending);
    const std::vector<std::string>& Problems() const { return problems; }

private:
    Names names;
    std::vector<std::string> problems;
    std::set<std::string> reported;
};

} // namespace VornTest
