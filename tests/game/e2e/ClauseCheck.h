#pragma once

#include <string>
#include <vector>

namespace VornTest
{

// The rule that a text on the screen agrees with the story's state clause by clause
// (ThingNames::Clauses). A clause that names an item in the bar
// as missing, as lying elsewhere (beside the place where it lies, or with words such as "lies"
// or "fetch") or as still to come is a problem, unless a note's clause says so only "if not
// taken yet" or names it by where it comes from (NamesByOrigin); so is one that names an item
// used, or a thing whose use is done, as still to do, one
// that names a thing or place the player has met as met "later", and one that speaks of an item
// as found before it was ever taken. A name is read by every form the screen shows for it and by
// its head noun after "the" or an owner's word ("the key"); such a short form that several names
// share is a problem only when each of them is. A refusal of a shut thing names what opens it: one
// of the items that open it, not used yet, with the place where it lies unless it is in the bar (or
// all of them by their shared head noun, "four mirrors"); with no such item, an item not used yet,
// or a thing or place away from where the player stands. A note's clause that, as the note comes,
// asks something of the player (an order, a question wanting yes or no, a condition, a statement
// of something still to do) and names only steps done (an item used, a thing switched off, a place
// stood on or left for good) is a problem too, whatever its words: a step ahead named beside them
// is what it asks for.
class ClauseCheck
{
public:
    // An item, thing or place of the story as the screen shows it, and where it stands now.
    struct Name
    {
        std::wstring what{};               // in reports
        std::vector<std::wstring> forms{}; // the words the screen shows for it
        std::wstring shortForm{};          // its head noun, read after "the"
        bool item = false;
        bool held = false;  // an item in the bar
        bool taken = false; // an item ever held
        bool done = false;  // an item used, or a thing whose use is done
        bool met = false;   // a thing or place the player has stood before
        // A step that is not an item's use, done: a thing opened, spoken to or won (a zone of it
        // the story switched off), a place stood on or left for good (a way there switched off).
        bool stepDone = false;
        bool here = false;    // a thing on the board the player stands on, or its place
        std::wstring place{}; // where an item lies, as the texts name it
    };

    // How a text is judged for the items in the bar.
    enum class Held
    {
        Unjudged, // the found-item box, which shows the item as it is taken
        Hedged,   // a note, written once and kept: "if not taken yet" covers its clause
        Arriving, // a note as it becomes the newest: hedged, and the steps it asks for judged
        Judged,   // a text shown for the state now: the bar is known, no hedge covers it
    };
    static std::vector<std::string> Judge(const std::wstring& text, const std::vector<Name>& names,
                                          Held held = Held::Judged);
    // The refusal of the thing named shut; openers: the items that open it.
    static std::vector<std::string> JudgeRefusal(const std::wstring& text,
                                                 const std::vector<Name>& names,
                                                 const std::vector<const Name*>& openers,
                                                 const std::wstring& shut);
    // Whether the clause names the item by the place it comes from ("the ladder from the stall
    // leads up"), asking nothing of it: words a note keeps true whether the item is in the bar,
    // still at its place or used.
    static bool NamesByOrigin(const std::wstring& clause, const std::wstring& item,
                              const std::wstring& place);
    // The names the clause speaks of: by a form, or by a short form every name of it shares.
    static std::vector<std::vector<const Name*>> Named(const std::wstring& clause,
                                                       const std::vector<Name>& names);
};

} // namespace VornTest
