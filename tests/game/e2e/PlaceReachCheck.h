#pragma once

#include "SentPlaceCheck.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace VornTest
{

// The rule that a text names only places the player can go to. A place is a location with
// ways, or one a way leads to, named by its title or the title's head, by the name in the texts
// of a zone that leads to it, or by a thing seen only there (a zone's name in the texts that no
// other place shows; an item's name is the item's, wherever it lies), never as one of a kind ("a
// mirror") unless the thing's tooltip there shows its name, no item's name holds it and a way
// leads into its place: then it is that thing, known only from that screen ("a laser box"), and
// named so only once its place is in sight (a way shown on a place in reach leads there). A
// refusal, a found item's text, a message or the newest note may name a place once it was stood
// on, or while open ways lead there from a place stood on; else it says what opens the way: it
// names what a shut way toward the place takes (an item used at it) or what that way's refusal
// names besides the way and the place, on a way whose far side leads to the place without coming
// back through the places in reach. A text shown for the state now (not a note, which is kept as
// written, nor a message answering the step just done) never names, in the sentence that names a
// place, the item used at a way into it that is open now: that step is done.
class PlaceReachCheck
{
public:
    struct Place
    {
        std::string level; // lower-case path
        std::vector<std::wstring> names;
        std::vector<std::wstring> shown; // the things among them whose tooltip shows the name
    };
    // A way between two locations (lower-case paths) in the story's state now.
    struct Way
    {
        std::string from;
        std::string to;
        bool open = false;
        bool shown = false;                // on the screen: on, or under a refusal
        std::vector<std::wstring> openers; // for a shut way: the names of what opens it
        std::vector<std::wstring> used;    // among them, the items used at the way itself
    };
    struct Reach
    {
        std::string here;
        std::set<std::string> visited;
        std::vector<Way> ways;
    };

    // The places, and what texts call the items (a name inside an item's is the item's).
    struct Map
    {
        std::vector<Place> places;
        std::vector<std::wstring> items;
    };

    // The places of the boards (every location) by their names; items: what texts call them.
    static Map PlacesOf(const std::vector<SentPlaceCheck::Board>& boards,
                        const SentPlaceCheck::Names& names, const std::vector<std::wstring>& items);
    // The ways of the boards as the state leaves them; usedAt: the items used at each zone, by
    // what texts call them.
    static std::vector<Way> WaysOf(const std::vector<SentPlaceCheck::Board>& boards,
                                   const SentPlaceCheck::Names& names,
                                   const std::map<std::string, std::vector<std::wstring>>& usedAt);
    // What the text names that the player cannot reach, each a problem.
    static std::vector<std::string> Judge(const Map& map, const Reach& reach,
                                          const std::wstring& text);
    // The ways open now into places the text names with what opened them, each a problem.
    static std::vector<std::string> JudgeDone(const Map& map, const Reach& reach,
                                              const std::wstring& text);

    explicit PlaceReachCheck(Map map) : map(std::move(map)) {}
    // kept: a note, written once and kept, or a message answering the step just done, is not
    // judged for the steps done.
    void Look(const std::string& source, const std::wstring& text, const Reach& reach,
              bool kept = false);
    // Each problem once, in the order found.
    const std::vector<std::string>& Problems() const { return problems; }

private:
    Map map;
    std::vector<std::string> problems;
    std::set<std::string> reported;
};

} // namespace VornTest
