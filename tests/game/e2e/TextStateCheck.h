#pragma once

#include "GameProbe.h"

#include "tools/manifest/DataManifest.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Vorn
{
class CGameApp;
class UserProfile;
} // namespace Vorn

namespace VornTest
{

// The rule that the texts of the story agree with its state, checked while a game is played.
// The sample data ties a text that describes a passing state of the story to the span it is
// written for (<text since="fact" until="fact">, listed in the manifest as <text_state>); a
// fact is "note:N" (the notepad holds note N), "flag:name" (the flag is set), "flag:name=value",
// "item:name" (the inventory holds it), "disabled:zone" (the story has switched the zone off),
// "enabled:zone" (the story has switched it on), "unlocked:zone" (the story has unlocked it) or
// "at:level" (the player's level is that one).
// Look(), after each update, goes over every text shown (GameProbe::ShownTexts) with the story
// state of that moment (a message when it appears, a zone's tooltip or locked text all along):
// an object that shows a tied text before its since-fact holds, or once its until-fact holds,
// is a problem. The notepad's older notes are a diary of what happened; the newest one names
// what is still to do: each note declares, for each thing it asks for, the fact that holds once
// that is done (<text done="fact fact ...">), and on a location board, where the notepad can be
// read, a newest note without them or one of whose facts holds is a problem. Notes come at fixed
// moments while a player may do things in another order: a note that comes asking for what is
// done is a problem, and so is one asking for a zone's use (a fact "disabled:zone") when that
// zone was open on a board the player stood on before the note came (another player could have
// used it first; a zone that opens a dialog of its own or takes an item the player lacks is left
// out, as it may refuse). An inventory label that is not the text of its item's text id, the label
// read back from save.dat, is a problem too. A note names an item by what the texts call it
// (<item called>) or by its head noun that no other item shares ("the tank"). A note that, when
// it appears, names an item already used (held once, held no longer) asks for what is done too, and
// one that names an item held when it appears beside the place where it lies (<item found_at>)
// reads as an ask to fetch it unless it speaks of the item found there ("the tank found in ...") or
// says where it lies only "if not taken yet" in that clause; one that speaks of an item not taken
// yet as found reads as done; a newest note that names an item so while it is held or used, taken
// after the note came, sends the player to fetch it still, and one read on another location that
// names an item with the zone it is used at (<zone called>) once that zone is off (disabled) tells
// how to do what is done. And at every look on a location board the newest note names something
// still to do: an item it names not used yet, or a place it names (a location's title, or its head
// before a comma) not yet left (never stood on, or stood on now); a newest note that names items or
// places, each of them used or left, has outlived its ask (its done fact comes later than the ask).
// A newest note that lists where several items lie ("Where each lies, if not taken yet: ..."), each
// of them taken already, or lists one item that is held now, names as still to fetch what is done;
// so does one that says "if not taken yet" of an item in the bar. A note names an item so that it
// reads true either way by where it comes from ("the ladder from the stall").
class TextStateCheck
{
public:
    TextStateCheck(const Vorn::DataManifest& manifest, const Vorn::CGameApp& app);
    // titles: each location's title on the screen, by lower-case path (StoryBoards::TitlesOf).
    TextStateCheck(const Vorn::DataManifest& manifest, const Vorn::CGameApp& app,
                   const std::map<std::string, std::string>& titles);

    void Look(const GameProbe& probe);
    // What an earlier watch of the same play saw: the items held and the locations (lower-case
    // paths) stood on.
    void Recall(const std::set<std::string>& held, const std::set<std::string>& levels);
    // Each problem once, in the order found.
    const std::vector<std::string>& Problems() const { return problems; }

    // An item of the story, what texts call it, where it lies, and whether it was ever taken.
    struct ItemAt
    {
        std::wstring called;
        std::wstring place;
        bool taken = false;
        bool held = false; // in hand now
    };
    // What the note lists with where it lies after "if not taken yet:", when each item it lists
    // is taken and it lists several, or one that is in hand; empty otherwise.
    static std::vector<std::wstring> ListedTaken(const std::wstring& note,
                                                 const std::vector<ItemAt>& items);

    // Whether the profile holds the fact; false with a problem for a fact of no known kind.
    static bool Holds(const Vorn::UserProfile& profile, const std::string& fact,
                      std::string& problem);

private:
    struct Span
    {
        int id = 0;
        std::string since;
        std::string until;
    };

    void CheckSpan(const Span& span, const std::string& source, const std::string& level,
                   const Vorn::UserProfile& profile);
    void CheckInventoryLabels(const Vorn::UserProfile& profile);
    void CheckNewestNote(const Vorn::UserProfile& profile);
    // The notes added since the last look, and the zones open on the board now.
    void CheckNewNotes(const Vorn::UserProfile& profile);
    void CheckUsedItemsNamed(int noteId, const Vorn::UserProfile& profile);
    // The newest note, if it names items or places, names one not used or not left yet.
    void CheckNamesSomethingToDo(int noteId, const Vorn::UserProfile& profile);
    void CheckListsWhatIsTaken(int noteId, const Vorn::UserProfile& profile);
    // The newest note names an item taken since it came beside where it lies, as if to fetch.
    void CheckSendsToFetchTaken(int noteId, const Vorn::UserProfile& profile);
    // The newest note, read away from the zone an item is used at (<zone called>), names both
    // (the zone by its name or its head noun) once that zone is off.
    void CheckExplainsWhatIsOpen(int noteId, const Vorn::UserProfile& profile);
    // The newest note says "if not taken yet" of an item in the bar: a hedge the player can see
    // is past.
    void CheckHedgesWhatIsHeld(int noteId, const Vorn::UserProfile& profile);
    // Whether the text names the item beside the place where it lies, neither as the item found
    // there nor "if not taken yet": it reads as an ask to fetch it.
    static bool SendsToFetch(const std::wstring& text, const std::wstring& called,
                             const std::wstring& place, const std::vector<std::wstring>& others);
    static std::string AsIfToFetch(const std::wstring& called, const std::wstring& place);
    bool Used(const std::string& item, const Vorn::UserProfile& profile) const;
    void NoteOpenZones(const GameProbe& probe, const Vorn::UserProfile& profile);
    std::string Note(int id) const;
    void Report(const std::string& problem);

    const Vorn::CGameApp& app;
    std::map<std::wstring, Span> spans;               // by the words of the text
    std::map<int, std::vector<std::string>> noteAsks; // the facts that hold once each is done
    size_t notesCounted = 0;                          // the notes there at the last look
    bool notesLooked = false;
    std::map<std::string, std::string> openedZones; // zone name: the level it was first open on
    std::map<std::string, std::wstring> usedItems;  // items used somewhere, by what texts call them
    std::vector<std::wstring> itemNames;            // what the texts call every item
    std::map<std::string, std::wstring> foundAt;    // where each of them lies, as texts name it
    std::map<std::string, std::vector<std::string>> usedAtZones; // the zones each is used at
    struct ZoneAt
    {
        std::wstring called; // its name in the texts
        std::string level;   // lower-case path of the location it is on
    };
    std::map<std::string, ZoneAt> zonesCalled; // the zones with a name in the texts, by name
    std::vector<std::wstring> zoneNames;       // what the texts call every zone
    std::set<std::string> everHeld;
    std::set<std::string> heldAsNewestCame;     // everHeld as the newest note came
    std::map<std::string, std::wstring> places; // a location's place name, by its lower-case path
    std::set<std::string> visited;              // the locations stood on, lower-case paths
    std::wstring here;                          // the place stood on now
    std::string hereLevel;                      // and its lower-case path
    std::string namesJudged; // the note, place and items the newest note's names were judged with
    std::vector<std::string> problems;
    std::set<std::string> reported;
    std::set<std::pair<std::string, std::wstring>> messages; // shown at the last look
};

} // namespace VornTest
