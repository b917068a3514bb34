#pragma once

#include "GameDriver.h"
#include "NoteProgressCheck.h"
#include "PlaceReachCheck.h"
#include "Scenario.h"
#include "SentPlaceCheck.h"
#include "ShownTextsCheck.h"
#include "StoryBoards.h"
#include "StoryLeadCheck.h"
#include "TextStateCheck.h"
#include "ThingWordsCheck.h"
#include "WayBackCheck.h"

#include "game/lint/LintManifest.h"
#include "game/services/CDialog.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace VornTest
{

// What the watches of a story read of its manifest and data before they look: read once, it
// serves every watch of a run.
struct StoryFacts
{
    StoryFacts(const Scenario& scenario, const Vorn::CGameApp& app);

    Vorn::LintManifest manifest;
    StoryBoards boards;
    SentPlaceCheck::Names placeNames;
    ThingWordsCheck thingWords; // nothing judged yet
    PlaceReachCheck::Map places;
    std::map<std::string, std::vector<std::wstring>> usedAt; // items used at each zone
    // PlaceReachCheck's answer rests on the places, the reach and the text alone: each reach
    // met (written out, by its number), and the texts found to name nothing out of it.
    mutable std::map<std::string, size_t> reaches;
    mutable std::set<std::tuple<size_t, bool, std::wstring>> placesClear;
};

// The story's texts agree with its state: while a game is played, no object shows a text the
// sample data ties to a span of the story outside that span (a text written for a state the
// story has left or not reached yet), the newest note asks for nothing done, and every
// inventory label is the text of its item's text id, as it reads once the game is started again
// (TextStateCheck); the notes only go forward (NoteProgressCheck); a place a text sends the player
// to answers or says what opens it (SentPlaceCheck); a refusal, a found item's text, a message
// or the newest note names only places stood on or in reach, or says what opens the way
// (PlaceReachCheck); a thing a text names shows those words on the
// screen (ThingWordsCheck). With leads on (a game played from its start, whose every text the watch
// has seen), each item is used where it is meant to be only after a text the player has read has
// named it and the place, and used anywhere else it is answered with words (StoryLeadCheck). Every
// text on the screen agrees clause by clause with the state, and a shut thing's refusal names
// what opens it (ShownTextsCheck).
class TextStatesWatched
{
public:
    // When the texts are looked at: after every update the driver runs, or after every step
    // the scenario has passed (a text shown and gone within one step is not seen).
    enum class Looks
    {
        EveryUpdate,
        AfterEachStep
    };
    TextStatesWatched(GameDriver& driver, Scenario& scenario, bool leads,
                      Looks looks = Looks::EveryUpdate);
    // With the story's facts read before (for many watches of one game).
    TextStatesWatched(GameDriver& driver, Scenario& scenario,
                      std::shared_ptr<const StoryFacts> facts, bool leads, Looks looks);
    ~TextStatesWatched();
    TextStatesWatched(const TextStatesWatched&) = delete;
    TextStatesWatched& operator=(const TextStatesWatched&) = delete;

    // What the watch has seen of the play that the save does not keep.
    struct Memory
    {
        std::set<std::wstring> read;  // the messages and notes read
        std::set<std::string> held;   // the items held
        std::set<std::string> levels; // the locations stood on, lower-case paths
    };
    Memory Remembered() const { return {read, everHeld, stoodOn}; }
    // Goes on from what an earlier watch of the same play saw, its texts read and judged then.
    void Recall(const Memory& memory);

    // The problems of the checks that judge any order of play (all but the leads and the ways
    // back), each once.
    std::vector<std::string> Problems() const;

    GameDriver& driver;
    Scenario* scenario = nullptr;
    std::shared_ptr<const StoryFacts> facts;
    const Vorn::LintManifest& manifest;
    TextStateCheck check;
    StoryLeadCheck lead;
    WayBackCheck waysBack; // with leads: the game's whole history is known
    NoteProgressCheck notes;
    SentPlaceCheck::Names placeNames;
    SentPlaceCheck sentPlaces;
    ThingWordsCheck thingWords;
    const StoryBoards& boards;
    ShownTextsCheck shownTexts;
    PlaceReachCheck placeReach;

private:
    void Look();
    // The zone a used item goes to: the step's zone, or the one whose close-up it is used in.
    void Step(const Vorn::XmlNode& step, bool done);
    std::set<std::string> Items() const;
    // A message shows that was not shown at the last look.
    bool NewMessage() const;
    // Whether none of the facts the note's ask is done by holds yet.
    bool StillAsks(int note, const Vorn::UserProfile& profile) const;
    // Where the note sends the player: the zones its ask is about, and where each item it names
    // with its place lies, never held yet.
    SentPlaceCheck::Sent NoteSends(int note, const Vorn::UserProfile& profile) const;
    static bool Holds(const Vorn::UserProfile& profile, const std::string& fact);
    // On a location: the places the texts send to answer, and name things as the screen does.
    void LookAtLocations(const GameProbe& probe, const Vorn::UserProfile& profile,
                         const std::vector<int>& noteIds,
                         const std::vector<std::wstring>& appeared);
    // A board opened from the last location: its title names the thing of the zone that opened it.
    void LookAtOpened(const GameProbe& probe);
    // The places the newest note sends to, while it still asks for something.
    void JudgeNewestNote(const SentPlaceCheck::Board& here, const Vorn::UserProfile& profile,
                         const std::vector<int>& noteIds);
    // The places the texts shown now and the newest note name can be reached (PlaceReachCheck).
    void JudgePlacesNamed(const GameProbe& probe, const Vorn::UserProfile& profile,
                          const std::vector<int>& noteIds,
                          const std::vector<std::pair<std::string, std::wstring>>& appeared);
    // The text judged by PlaceReachCheck with the reach now, unless found clear with it before.
    void JudgePlaces(const std::string& source, const std::wstring& text, bool kept = false);
    // The locations stood on, by this watch or as the save shows.
    std::set<std::string> EverVisited(const Vorn::UserProfile& profile,
                                      const std::vector<SentPlaceCheck::Board>& now) const;
    // The inventory is as it was, the item in hand again, and no dialog (a game, a found item)
    // has opened for it.
    bool GivenBack(const std::string& item) const;

    // Updates a refusal may take to show its words, or a use to take its item or open a dialog.
    static constexpr int kAnswerUpdates = 300;
    // The source of the found-item dialog's text (GameProbe::ShownTexts).
    static inline const std::string kFoundItemDialog =
        "dialog " + std::to_string(Vorn::CDialog::kFoundItemDialog);

    std::set<std::pair<std::string, std::wstring>> messages; // shown at the last look
    std::set<std::wstring> read;                             // every message and note so far
    std::set<std::string> everHeld;
    std::set<std::string> stoodOn; // the locations, lower-case paths
    std::string lastLevel;         // the location at the last look, and its zones then
    std::vector<GameProbe::Zone> lastZones;
    std::string noteState;    // the story state the newest note was last judged in
    std::string noteLevel;    // and the location
    std::string wordsJudged;  // the location and texts read the words were judged with
    std::string openedJudged; // the board opened from a location whose title was judged
    std::string lastZone;
    std::string placesState; // the story state and location the places named were judged in
    PlaceReachCheck::Reach reach;
    size_t reachNumber = 0; // its number in facts->reaches
    bool answered = false;
    std::vector<int> dialogsBefore;    // open as the item was about to be used
    std::set<std::string> itemsBefore; // held then
    Scenario* observed = nullptr;      // whose step observer this set
};

} // namespace VornTest
